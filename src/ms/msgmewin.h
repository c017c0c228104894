// Machine side of game windows: the game window procedure, which serves repaints from the
// window's port, and the per-window platform timers.
#pragma once

#include <cstdint>

#include "global/basetype.h"
#include "ms/mswin.h"

class GameWin;

// Puts the game window into slot 3 and its procedure in front of the one below it; a null game
// window only empties the slot.
void MSGAMEWININIT(GameWin* pGW, MSScreenPort* p);
// The game window procedure: it repaints from the window's port; the rest goes on below.
intptr_t MSGAMEWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// Where a minimised window without an icon shows its port of pw × ph: scaled to fit the paint
// rectangle's size with the port's proportions, centred in it.
void MSMINIATURERECT(Int pw, Int ph, const tagRECT& paint, tagRECT* out);

// A repeating platform timer of this number and period (milliseconds) on the window; the
// platform's result (0: none started). No window procedure of the library handles its messages.
Int MSINITTIMER(MSScreenPort* p, Int id, Int elapse);
// Stops the window's timer id; nonzero when there was one.
Int MSKILLTIMER(MSScreenPort* p, Int id);
