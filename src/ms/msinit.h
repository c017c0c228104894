// Start-up and shut-down of the machine layer: the process-wide values it sets and the window
// classes it registers (the off-screen bitmap service it loads is in ms/mswing.h).
#pragma once

#include <cstdint>

#include "global/basetype.h"

// This program instance, a previous instance of the same program (0 for none).
extern Handle GHCURINSTANCE;
extern Handle GHPREVINSTANCE;
// The 20000-byte shareable block that edit controls use as their text heap.
extern Handle GHEDITBOXHEAP;

// The number of posted messages the program's queue holds.
void MSSETMESSAGEQUEUE(Int size);
// Start-up: registers the classes (first instance only), loads the off-screen bitmap service,
// seeds rand and allocates the edit heap. MSCLOSESYSTEM releases what it made and closes sound.
void MSINITSYSTEM();
void MSCLOSESYSTEM();
// Registers "MSWindowClass", "MSMovieClass", "MSControlClass", "MSMrTimerClass" and
// "MSMrThreadClass"; DISPOSECLASSES unregisters them (nothing calls it at shut-down).
void INITCLASSES();
void DISPOSECLASSES();

// The window procedures of the classes registered at start-up (MSWINDOWPROC is in ms/mswin.h;
// MSMRTHREADPROC in ms/mstask.h).
intptr_t MSCONTROLPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
intptr_t MSMOVIEPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
intptr_t MSMRTIMERPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
