// Image buttons: a control showing an up and a down picture (from sprites or picture resources)
// that answers both mouse buttons and the space bar.
#include "ms/msctrl.h"

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msinit.h"
#include "ms/mstask.h"
#include "ms/mswing.h"
#include "ms/pc/pcctrl.h"
#include "ms/pc/serve.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/dialog.h"

using namespace pcctl;

namespace {

// Shows one of two ready-made pictures according to the pressed state in the control block, and
// turns mouse and keyboard messages into click calls on the button object. Creation comes in two
// layers: the resource version loads both pictures and takes the size from them, then calls the
// plain version, which makes the window, attaches the control block and installs the procedure.
// The painting and message code both find their button through that block. Clicks run through
// ServeEvent with the button's parent.
void PaintImageButton(HWND h, CtrlBlock* b) {
    SImageButton* btn = static_cast<SImageButton*>(ControlOf(b));
    HWND dlg = DialogWindow(btn);
    if (dlg) {
        RECT area = {btn->rArea.left, btn->rArea.top, btn->rArea.right, btn->rArea.bottom};
        // Takes the button's area out of the dialog's pending repaint, since the button paints it
        // itself.
        ValidateRect(dlg, &area);
    }
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    MSScreenPort* rec = btn->pParent ? btn->pParent->MSScreen() : nullptr;
    if (GPALETTEDEV == 1 && rec && rec->hCurPal) SelectPalette(hdc, rec->hCurPal, FALSE);
    GRPort& port = b->state ? btn->DnPort : btn->UpPort;
    // The port's colour table is brought up to date before the copy below, which draws with it.
    if (btn->pCTable) port.ColorSync(*btn->pCTable);
    if (GPALETTEDEV == 1 && rec && rec->hCurPal) RealizePalette(hdc);
    if (port.MSGraf() && WINGBITBLT)
        WINGBITBLT(hdc, 0, 0, port.Width(), port.Height(), port.MSGraf()->hDC, 0, 0);
    EndPaint(h, &ps);
}

} // namespace

unsigned MSINITIMAGEBUTTON(short x, short y, short w, short h, void* pBtn, short visible) {
    SImageButton* btn = static_cast<SImageButton*>(pBtn);
    if (!btn) return 0;
    DWORD style = WS_CHILD | WS_BORDER | WS_TABSTOP | (visible ? WS_VISIBLE : 0);
    HWND hWnd = CreateControlWindow(style, x, y, w, h, DialogWindow(btn));
    if (!hWnd) return 0;
    CtrlBlock* b = INITCTRLBLOCK(hWnd, btn);
    if (!b) {
        // Without a control block the window could not find its button, so it is destroyed and the
        // caller gets 0.
        DestroyWindow(hWnd);
        return 0;
    }
    b->type = DC_IMAGEBUTTON;
    // The procedure is swapped in only once the block exists and has its type, because it reads
    // the block on every message.
    SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSIMAGEBUTTONPROC));
    return hWnd;
}

unsigned MSINITIMAGEBUTTON(short x, short y, void* pBtn, short upResID, short dnResID, short palOff,
                           short palNum, short visible) {
    SImageButton* btn = static_cast<SImageButton*>(pBtn);
    // The colour table is required here, as both loading and colour matching use it.
    if (!btn || !btn->pCTable) return 0;
    CTable& table = *btn->pCTable;
    SResult up, dn;
    if (btn->bIsTavPic) {
        up = btn->UpPort.Init(upResID, palOff, palNum, table);
        dn = btn->DnPort.Init(dnResID, palOff, palNum, table);
    } else {
        up = btn->UpPort.LoadPicture(upResID, palOff, palNum, table);
        dn = btn->DnPort.LoadPicture(dnResID, palOff, palNum, table);
    }
    if (up != SUCCESS || dn != SUCCESS) return 0;
    MSDOALLTASKS();
    const Int w = Int(btn->DnPort.Width()), h = Int(btn->DnPort.Height());
    // One picture for both states: the pressed look is the up picture moved down and right by 2 on
    // black. At a width of 40 the source spans 0 to 37 and the target 2 to 39, both 37 wide, so
    // nothing is scaled.
    if (upResID == dnResID) {
        btn->DnPort.FillColor(GSYSBLACK);
        tagRECT src = {0, 0, Int(w - 3), Int(h - 3)};
        tagRECT dst = {2, 2, Int(w - 1), Int(h - 1)};
        btn->UpPort.CopyToPort(btn->DnPort, &src, &dst);
    }
    btn->UpPort.ColorSync(table);
    btn->DnPort.ColorSync(table);
    // This index is shared by all ports and is not put back, so later text and lines use entry 255
    // until someone changes it.
    GCURTEXTCOLOR = 255;
    // The procedure tests mouse positions against this area, so it is set before the window is
    // made.
    btn->rArea = tagRECT{x, y, Int(x + w), Int(y + h)};
    return MSINITIMAGEBUTTON(x, y, w, h, btn, visible);
}

void MSDISPOSEIMAGEBUTTON(unsigned) {}

intptr_t MSIMAGEBUTTONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    if (!b) return 1;
    SImageButton* btn = static_cast<SImageButton*>(ControlOf(b));
    const bool switching = FocusSwitching(btn);
    switch (msg) {
    case WM_PAINT:
        PaintImageButton(hWnd, b);
        return 0;
    case WM_SETFOCUS:
        if (!switching) return 0;
        break;
    case WM_KILLFOCUS:
        MSCONTROLPAINT(hWnd);
        return 0;
    case WM_LBUTTONDOWN:
        // The press is recorded first, then the fall-through tracks it at once at the position of
        // the click, without waiting for a mouse move.
        BeginPress(hWnd, b->LB);
        [[fallthrough]];
    case WM_MOUSEMOVE:
        TrackPress(hWnd, b, btn->rArea, lParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // The right button has a flag of its own, so that moving with it held never shows the
        // pressed picture.
        Int& held = msg == WM_LBUTTONUP ? b->LB : b->RB;
        // EndPress decides whether this release counts as a click; the message then selects the
        // left or right handler.
        if (EndPress(hWnd, b, held, btn->rArea, lParam))
            ServeEvent(btn->pParent, [&] {
                msg == WM_LBUTTONUP ? btn->BtnClick(btn->cID) : btn->RBtnClick(btn->cID);
            });
        return 0;
    }
    case WM_RBUTTONDOWN:
        BeginPress(hWnd, b->RB);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && switching) {
            if (SpacePress(hWnd, b, false))
                ServeEvent(btn->pParent, [&] { btn->BtnClick(btn->cID); });
        } else {
            // Keys the button does not use, and the space bar while focus switching is off, go to
            // the parent window.
            SendMessage(GetParent(hWnd), msg, wParam, lParam);
        }
        return 0;
    default:
        break;
    }
    return MSCONTROLPROC(hWnd, msg, wParam, lParam);
}
