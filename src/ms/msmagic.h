// Machine side of transition windows: the window procedure that repaints from the buffer or an
// attached animation, and the transitions that copy moving strips of two bitmaps to a window.
#pragma once

#include <cstdint>

#include "global/basetype.h"

class MagicWin;
struct MSGrafPort;
struct MSScreenPort;

// Puts the transition window into window slot 4 and its procedure in front of the game window's;
// a null window only empties the slot.
void MSMAGICWININIT(MagicWin* pMW, MSScreenPort* p);
// The transition window procedure; the rest goes on to the game window procedure.
intptr_t MSMAGICWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

// Each transition shows frames of the old picture (pOld) giving way to the new one (pNew) over
// the area r of the window, `step` pixels further each frame, without waiting between frames and
// without the final frame; a null record, a null area or a step below 1 shows nothing.
// Pans: the new picture pushes the old one out (up: the new one comes in from the bottom).
void MSFASTPANUP(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r, short step);
void MSFASTPANDOWN(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                   short step);
void MSFASTPANLEFT(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                   short step);
void MSFASTPANRIGHT(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                    short step);
// Slides: the new picture moves in over the old one (up: from the bottom edge).
void MSFASTSLIDEUP(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                   short step);
void MSFASTSLIDEDOWN(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                     short step);
void MSFASTSLIDELEFT(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                     short step);
void MSFASTSLIDERIGHT(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                      short step);
// Curtains: the old picture parts in the middle, its halves moving out (H: up and down), every
// destination moved by (dx, dy) in the seven-argument forms.
void MSFASTCURTAINH(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                    short step);
void MSFASTCURTAINH(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r, short dx,
                    short dy, short step);
// The vertical curtain: the old picture's halves move out left and right.
void MSFASTCURTAINV(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                    short step);
void MSFASTCURTAINV(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r, short dx,
                    short dy, short step);
// The new picture grows out of the area's centre in squares of sides 1, 3, 5 …, then is copied
// whole; this one ends with the new picture on the screen.
void MSFASTZOOMPIC(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r);
// One copy of the area of the bitmap to the same place in the window.
void MSLOCKSCREEN(MSGrafPort* pGraf, MSScreenPort* pScreen, tagRECT* r);
// Kept for old callers; does nothing.
void MSADDTOCLIPREGION();
