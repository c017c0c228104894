// Start-up and shut-down of the machine layer: the process-wide values it sets, the window
// classes it registers, and the off-screen bitmap service it loads by name.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "platform/wing/wing.h"

// This program instance, a previous instance of the same program (0 for none).
extern Handle GHCURINSTANCE;
extern Handle GHPREVINSTANCE;
// The 20000-byte shareable block that edit controls use as their text heap.
extern Handle GHEDITBOXHEAP;

// The loaded off-screen bitmap service and its ten entry points (null until loaded, and when
// the service or an entry is missing).
extern Handle GWINGINSTANCE;
extern WINGCREATEDCPROC WINGCREATEDC;
extern WINGRECOMMENDDIBFORMATPROC WINGRECOMMENDDIBFORMAT;
extern WINGCREATEBITMAPPROC WINGCREATEBITMAP;
extern WINGGETDIBPOINTERPROC WINGGETDIBPOINTER;
extern WINGGETDIBCOLORTABLEPROC WINGGETDIBCOLORTABLE;
extern WINGSETDIBCOLORTABLEPROC WINGSETDIBCOLORTABLE;
extern WINGCREATEHALFTONEPALETTEPROC WINGCREATEHALFTONEPALETTE;
extern WINGCREATEHALFTONEBRUSHPROC WINGCREATEHALFTONEBRUSH;
extern WINGBITBLTPROC WINGBITBLT;
extern WINGSTRETCHBLTPROC WINGSTRETCHBLT;

// The number of posted messages the program's queue holds.
void MSSETMESSAGEQUEUE(Int size);
void MSINITSYSTEM();
void MSCLOSESYSTEM();
// Registers "MSWindowClass", "MSMovieClass", "MSControlClass", "MSMrTimerClass" and
// "MSMrThreadClass"; DISPOSECLASSES unregisters them (nothing calls it at shut-down).
void INITCLASSES();
void DISPOSECLASSES();
void WINGINIT();
void WINGDISPOSE();
void LOADWING();
void FREEWING();

// The window procedures of the classes registered at start-up (MSWINDOWPROC is in ms/mswin.h;
// MSMRTHREADPROC in ms/mstask.h).
intptr_t MSCONTROLPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
intptr_t MSMOVIEPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
intptr_t MSMRTIMERPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
