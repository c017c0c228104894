// Machine side of event windows: the event window procedure, key translation and the window's
// own scroll bars.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

class EventWin;

// Puts the event window into slot 1 and its procedure in front of the base procedure.
void MSEVENTWININIT(EventWin* pEW, MSScreenPort* p);
// The event window procedure: it turns input, paint, size and scroll messages into the window's
// event callbacks; the rest goes on to the base procedure.
intptr_t MSEVENTWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
// A platform key number as a library key code with the Ctrl and Shift bits held now; 0 for a key
// the library has no code for.
Int KEYTRANS(Int keyIn);

// The range and the value of the window's own horizontal (vertical 0) or vertical scroll bar.
void MSSETSBRANGE(MSScreenPort* p, Int min, Int max, Int vertical);
void MSGETSBRANGE(MSScreenPort* p, Int* min, Int* max, Int vertical);
void MSSETSBVALUE(MSScreenPort* p, Int value, Int vertical);
// Reads the bar's position back (the platform keeps it inside the range).
Int MSGETSBVALUE(MSScreenPort* p, Int vertical);
// Kept for old callers; does nothing.
void MSSETMENUEVTWIN(EventWin* pEW);

// Waits, without spinning, until the program has input or another message waiting; the modal
// loop uses it between task steps.
void MSWAITFOREVENT();
