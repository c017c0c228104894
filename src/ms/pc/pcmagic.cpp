// Transition windows on the platform stand-in: their window procedure, and the pans, slides,
// curtains and zoom, which copy strips of the two bitmaps straight to the window.
#include "ms/msmagic.h"

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msgmewin.h"
#include "ms/msgraf.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "ms/mswin.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/magic.h"

namespace {

// Draws wipes between two off-screen ports straight onto a window, and lets a MagicWin take over
// that window's painting. The public wipe entries pick a mode and hand over to Transition or
// Curtain; these and the zoom get their context from BeginFrames and draw nothing when it returns
// 0. Each wipe runs to its end inside the call with no delay between frames, so the step sets how
// many frames appear. MSMAGICWININIT leaves the object pointer in the window's extra data, where
// MSMAGICWINPROC looks it up for each message until WM_DESTROY clears it.
const int kMagicWinSlot = 16;

MagicWin* MagicWinOf(HWND hWnd) {
    return reinterpret_cast<MagicWin*>(GetWindowLong(hWnd, kMagicWinSlot));
}

// The window's own context with its palette realised, for the frames of one transition.
HDC BeginFrames(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r, short step) {
    // A step below 1 would keep the callers' loops from ever ending, so it is refused here
    // together with null arguments and an unset WINGBITBLT.
    if (!pOld || !pNew || !pScreen || !r || step < 1 || !WINGBITBLT) return 0;
    HDC hdc = HDC(pScreen->hDC);
    // Only realises: the palette must already be selected into the port's own context, unlike in
    // MSLOCKSCREEN, which starts from a fresh one.
    if (hdc && pScreen->hCurPal && GPALETTEDEV == 1) RealizePalette(hdc);
    return hdc;
}

inline void Blit(HDC dst, int dx, int dy, int w, int h, MSGrafPort* src, int sx, int sy) {
    WINGBITBLT(dst, dx, dy, w, h, HDC(src->hDC), sx, sy);
}

// The moves differ only in which strips go where; `s` runs 0, step, 2 step … below the extent.
enum class Move { PanUp, PanDown, PanLeft, PanRight, SlideUp, SlideDown, SlideLeft, SlideRight };

// The rectangle serves as position in the window and in both ports, so the pictures must lie at
// the same coordinates as their place on screen.
void Transition(Move move, MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
                short step) {
    HDC hdc = BeginFrames(pOld, pNew, pScreen, r, step);
    if (!hdc) return;
    const int x = r->left, y = r->top, w = RectWidth(*r), h = RectHeight(*r);
    const bool vertical = move == Move::PanUp || move == Move::PanDown || move == Move::SlideUp ||
                          move == Move::SlideDown;
    const int extent = vertical ? h : w;
    // The last frame falls short of the full extent: with an extent of 100 and a step of 30, s is
    // 0, 30, 60 and 90, leaving 10 rows or columns of the old picture. Completing the new picture
    // is left to the caller.
    for (int s = 0; s < extent; s += step) {
        switch (move) {
        case Move::PanUp:
            // The two strips always add up to the full height, so no gap shows. With h = 100 and s
            // = 30, old rows 30 to 99 move to the top 70 rows and new rows 0 to 29 fill the bottom
            // 30.
            Blit(hdc, x, y, w, h - s, pOld, x, y + s);
            Blit(hdc, x, y + h - s, w, s, pNew, x, y);
            break;
        case Move::PanDown:
            Blit(hdc, x, y + s, w, h - s, pOld, x, y);
            Blit(hdc, x, y, w, s, pNew, x, y + h - s);
            break;
        case Move::PanLeft:
            Blit(hdc, x, y, w - s, h, pOld, x + s, y);
            Blit(hdc, x + w - s, y, s, h, pNew, x, y);
            break;
        case Move::PanRight:
            Blit(hdc, x + s, y, w - s, h, pOld, x, y);
            Blit(hdc, x, y, s, h, pNew, x + w - s, y);
            break;
        // The slides never redraw the old picture; they rely on it being in the window already.
        // Each strip is larger than the one before and covers it completely.
        case Move::SlideUp:
            Blit(hdc, x, y + h - s, w, s, pNew, x, y);
            break;
        case Move::SlideDown:
            Blit(hdc, x, y, w, s, pNew, x, y + h - s);
            break;
        // The new picture comes in from the left edge and moves right here, whereas PanLeft brings
        // it in from the right edge.
        case Move::SlideLeft:
            Blit(hdc, x, y, s, h, pNew, x + w - s, y);
            break;
        case Move::SlideRight:
            Blit(hdc, x + w - s, y, s, h, pNew, x, y);
            break;
        }
    }
}

void Curtain(bool horizontal, MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r,
             short dx, short dy, short step) {
    HDC hdc = BeginFrames(pOld, pNew, pScreen, r, step);
    if (!hdc) return;
    const int x = r->left, y = r->top, w = RectWidth(*r), h = RectHeight(*r);
    const int half = (horizontal ? h : w) / 2;
    // k is what remains of each old half. With h = 100 and a step of 20 it runs 50, 40, 30, 20,
    // 10; at k = 40, old rows 10 to 49 sit at the top, new rows 40 to 59 show in the middle and
    // old rows 50 to 89 sit at the bottom. The loop ends before k reaches 0, so the last frame
    // still has old edges.
    for (int k = half; k > 0; k -= step) {
        if (horizontal) {
            // dx and dy move only the place drawn to; both ports are still read at the rectangle's
            // own coordinates.
            Blit(hdc, x + dx, y + dy, w, k, pOld, x, y + half - k);
            Blit(hdc, x + dx, y + k + dy, w, h - 2 * k, pNew, x, y + k);
            Blit(hdc, x + dx, y + h - k + dy, w, k, pOld, x, y + half);
        } else {
            Blit(hdc, x + dx, y + dy, k, h, pOld, x + half - k, y);
            Blit(hdc, x + k + dx, y + dy, w - 2 * k, h, pNew, x + k, y);
            Blit(hdc, x + w - k + dx, y + dy, k, h, pOld, x + half, y);
        }
    }
}

} // namespace

void MSFASTPANUP(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::PanUp, o, n, s, r, step);
}
void MSFASTPANDOWN(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::PanDown, o, n, s, r, step);
}
void MSFASTPANLEFT(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::PanLeft, o, n, s, r, step);
}
void MSFASTPANRIGHT(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::PanRight, o, n, s, r, step);
}
void MSFASTSLIDEUP(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::SlideUp, o, n, s, r, step);
}
void MSFASTSLIDEDOWN(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::SlideDown, o, n, s, r, step);
}
void MSFASTSLIDELEFT(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::SlideLeft, o, n, s, r, step);
}
void MSFASTSLIDERIGHT(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Transition(Move::SlideRight, o, n, s, r, step);
}

void MSFASTCURTAINH(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Curtain(true, o, n, s, r, 0, 0, step);
}
void MSFASTCURTAINH(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short dx, short dy,
                    short step) {
    Curtain(true, o, n, s, r, dx, dy, step);
}
void MSFASTCURTAINV(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short step) {
    Curtain(false, o, n, s, r, 0, 0, step);
}
void MSFASTCURTAINV(MSGrafPort* o, MSGrafPort* n, MSScreenPort* s, tagRECT* r, short dx, short dy,
                    short step) {
    Curtain(false, o, n, s, r, dx, dy, step);
}

void MSFASTZOOMPIC(MSGrafPort* pOld, MSGrafPort* pNew, MSScreenPort* pScreen, tagRECT* r) {
    HDC hdc = BeginFrames(pOld, pNew, pScreen, r, 1);
    if (!hdc || !WINGSTRETCHBLT) return;
    const int x = r->left, y = r->top, w = RectWidth(*r), h = RectHeight(*r);
    // The square grows by 2 while its corner moves back by 1, which keeps it centred. For 200 by
    // 100 there are 50 frames, the last a 99 by 99 square at offset (51, 1), with the whole
    // picture squeezed into it.
    int hw = w / 2, hh = h / 2, d = 1;
    for (int i = Min(hw, hh); i > 0; i--, hw--, hh--, d += 2)
        WINGSTRETCHBLT(hdc, x + hw, y + hh, d, d, HDC(pNew->hDC), x, y, w, h);
    // The squares never reach the full rectangle, so one unscaled copy finishes the picture.
    Blit(hdc, x, y, w, h, pNew, x, y);
}

void MSLOCKSCREEN(MSGrafPort* pGraf, MSScreenPort* pScreen, tagRECT* r) {
    if (!pGraf || !pScreen || !pScreen->hWnd || !r || !WINGBITBLT) return;
    HWND hWnd = HWND(pScreen->hWnd);
    HDC hdc = GetDC(hWnd);
    if (!hdc) return;
    if (pScreen->hCurPal && GPALETTEDEV == 1) {
        // A context from GetDC cannot be counted on to hold the port's palette, so it is selected
        // before it is realised.
        SelectPalette(hdc, HPALETTE(pScreen->hCurPal), FALSE);
        RealizePalette(hdc);
    }
    Blit(hdc, r->left, r->top, RectWidth(*r), RectHeight(*r), pGraf, r->left, r->top);
    ReleaseDC(hWnd, hdc);
}

void MSADDTOCLIPREGION() {}

void MSMAGICWININIT(MagicWin* pMW, MSScreenPort* p) {
    if (!p || !p->hWnd) return;
    // The slot is filled before the procedure is replaced, so the new procedure finds its object
    // from the first message. A null pMW only empties the slot; the procedure then passes
    // everything to MSGAMEWINPROC.
    SetWindowLong(p->hWnd, kMagicWinSlot, reinterpret_cast<LONG_PTR>(pMW));
    if (pMW) SetWindowLong(p->hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSMAGICWINPROC));
}

intptr_t MSMAGICWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    MagicWin* mw = MagicWinOf(hWnd);
    if (!mw) return MSGAMEWINPROC(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // Messages that arrive after this one must not reach the object, so the link is cut before
        // the game window's procedure handles the destruction.
        SetWindowLong(hWnd, kMagicWinSlot, 0);
        break;
    case WM_PAINT: {
        // A minimised window keeps the game window's miniature.
        if (IsIconic(hWnd)) break;
        if (!IsWindowVisible(hWnd)) return 0;
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        tagRECT r{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
        // An empty area skips Fix, but BeginPaint and EndPaint still run as a pair, which marks
        // the window as painted and stops WM_PAINT from coming again.
        if (RectWidth(r) > 0 && RectHeight(r) > 0) mw->Fix(&r);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is erased, so no blank flash appears before Fix repaints the area.
        return 1;
    default:
        break;
    }
    return MSGAMEWINPROC(hWnd, msg, wParam, lParam);
}
