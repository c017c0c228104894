// The game window procedure: repaints copied from the window's port (a miniature of it while
// minimised without an icon), size changes handed to the port, and per-window timers.
#include "ms/msgmewin.h"

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msdlgwin.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "ms/pc/serve.h"
#include "ms/pc/winslots.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/gamewin.h"

namespace {

GameWin* GameWinOf(HWND hWnd) {
    return reinterpret_cast<GameWin*>(GetWindowLong(hWnd, kGameWinSlot));
}

void PaintPort(HWND hWnd, GameWin* gw) {
    PAINTSTRUCT ps;
    BeginPaint(hWnd, &ps);
    tagRECT r{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    if (gw->MSGraf() && RectWidth(r) > 0 && RectHeight(r) > 0) gw->CopyToScreen(*gw, &r, &r);
    EndPaint(hWnd, &ps);
}

void PaintMiniature(HWND hWnd, GameWin* gw) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    MSGrafPort* graf = gw->MSGraf();
    tagRECT paint{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom};
    tagRECT pic;
    MSMINIATURERECT(gw->Width(), gw->Height(), paint, &pic);
    if (hdc && graf && WINGSTRETCHBLT && RectWidth(pic) > 0 && RectHeight(pic) > 0) {
        MSScreenPort* p = gw->MSScreen();
        if (p && p->hCurPal && GPALETTEDEV == 1) {
            SelectPalette(hdc, p->hCurPal, FALSE);
            RealizePalette(hdc);
        }
        if (gw->ColorTable()) gw->ColorSync(*gw->ColorTable());
        WINGSTRETCHBLT(hdc, pic.left, pic.top, RectWidth(pic), RectHeight(pic), graf->hDC, 0, 0,
                       gw->Width(), gw->Height());
    }
    EndPaint(hWnd, &ps);
}

} // namespace

void MSMINIATURERECT(Int pw, Int ph, const tagRECT& paint, tagRECT* out) {
    if (!out) return;
    const long PW = RectWidth(paint), PH = RectHeight(paint);
    long w = 0, h = 0;
    // 32-bit products: a large paint area must not wrap into a negative size.
    if (pw > 0 && ph > 0 && PW > 0 && PH > 0) {
        if (pw < ph) {
            w = long(pw) * PW / ph;
            h = PH;
        } else {
            w = PW;
            h = long(ph) * PH / pw;
        }
    }
    const long x = paint.left + ((PW - w) >> 1), y = paint.top + ((PH - h) >> 1);
    SetRect16(*out, int(x), int(y), int(x + w), int(y + h));
}

intptr_t MSGAMEWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    GameWin* gw = GameWinOf(hWnd);
    // What the game window leaves goes on to the dialog window procedure below it.
    if (!gw) return MSDIALOGWINPROC(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The port's bitmap goes with the window; the object lives on until its owner ends it.
        gw->GRPort::Init(0, 0);
        SetWindowLong(hWnd, kGameWinSlot, 0);
        break;
    case WM_SIZE:
        if (!IsIconic(hWnd))
            ServeEvent(gw, [&] { gw->SysSize(Int(LOWORD(lParam)), Int(HIWORD(lParam))); });
        break;
    case WM_PAINT:
        if (!IsIconic(hWnd)) {
            if (!IsWindowVisible(hWnd)) return 0;
            PaintPort(hWnd, gw);
            return 0;
        }
        if (gw->MSScreen() && gw->MSScreen()->hIcon) return MSWINDOWPROC(hWnd, msg, wParam, lParam);
        PaintMiniature(hWnd, gw);
        return 0;
    default:
        break;
    }
    return MSDIALOGWINPROC(hWnd, msg, wParam, lParam);
}

void MSGAMEWININIT(GameWin* pGW, MSScreenPort* p) {
    if (!p || !p->hWnd) return;
    SetWindowLong(p->hWnd, kGameWinSlot, reinterpret_cast<LONG_PTR>(pGW));
    if (pGW) SetWindowLong(p->hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSGAMEWINPROC));
}

Int MSINITTIMER(MSScreenPort* p, Int id, Int elapse) {
    if (!p || !p->hWnd) return 0;
    return Int(SetTimer(p->hWnd, UINT(UInt(id)), UINT(UInt(elapse)), nullptr));
}

Int MSKILLTIMER(MSScreenPort* p, Int id) {
    if (!p || !p->hWnd) return 0;
    return Int(KillTimer(p->hWnd, UINT(UInt(id))));
}
