// Machine side of event windows: the event window procedure, key translation and the window's
// own scroll bars.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

class EventWin;

// Puts the event window into slot 1 and its procedure in front of the base procedure.
void MSEVENTWININIT(EventWin* pEW, MSScreenPort* p);
intptr_t MSEVENTWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);
// A platform key number as a library key code with the Ctrl and Shift bits held now; 0 for a key
// the library has no code for.
Int KEYTRANS(Int keyIn);

void MSSETSBRANGE(MSScreenPort* p, Int min, Int max, Int vertical);
void MSGETSBRANGE(MSScreenPort* p, Int* min, Int* max, Int vertical);
void MSSETSBVALUE(MSScreenPort* p, Int value, Int vertical);
// Reads the bar's position back (the platform keeps it inside the range).
Int MSGETSBVALUE(MSScreenPort* p, Int vertical);
void MSSETMENUEVTWIN(EventWin* pEW);

// Waits, without spinning, until the program has input or another message waiting; the modal
// loop uses it between task steps.
void MSWAITFOREVENT();
