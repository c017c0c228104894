// Regions: invisible controls over an area of a dialog that report the pointer entering, leaving,
// pressing and clicking there.
#include "ms/msctrl.h"

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msinit.h"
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

// Shared by every region: only the region holding the mouse capture changes them. The window
// that holds them is kept too: when it goes away under the pointer, they must be let go.
Int sInRegion = 0;
// Set to 1 by a press and back to 0 by the release. While it is 1 the capture stays, even with the
// pointer outside, so the release still arrives here.
Int sRegionLB = 0;
HWND sRegionHolder = 0;

} // namespace

// Clears the state only when hWnd is the recorded holder, so another window's end cannot disturb a
// region still in use.
void pcctl::LetGoOfRegion(HWND hWnd) {
    if (sRegionHolder != hWnd) return;
    sInRegion = sRegionLB = 0;
    sRegionHolder = 0;
}

unsigned MSINITREGION(tagRECT* prArea, void* pRgn) {
    SRegion* rgn = static_cast<SRegion*>(pRgn);
    if (!prArea || !rgn) return 0;
    HWND hWnd = CreateControlWindow(WS_CHILD | WS_VISIBLE, prArea->left, prArea->top,
                                    RectWidth(*prArea), RectHeight(*prArea), DialogWindow(rgn));
    if (!hWnd) return 0;
    CtrlBlock* b = INITCTRLBLOCK(hWnd, rgn);
    // Without a control block the window could not find its region, so it is destroyed and the
    // caller gets 0, as for every other failure.
    if (!b) {
        DestroyWindow(hWnd);
        return 0;
    }
    b->type = DC_REGION;
    SetWindowLong(hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSREGIONPROC));
    return hWnd;
}

void MSDISPOSEREGION(unsigned hControl) {
    if (!hControl) GUI.Log("Error: Tried to dispose NULL region in MSDisposeRegion");
}

intptr_t MSREGIONPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    CtrlBlock* b = GETCTRLBLOCK(hWnd);
    if (!b) return MSCONTROLPROC(hWnd, msg, wParam, lParam);
    SRegion* rgn = static_cast<SRegion*>(ControlOf(b));
    switch (msg) {
    case WM_MOUSEMOVE:
        if (sInRegion == 1) {
            if (Inside(rgn->rArea, lParam)) return 0;
            sInRegion = 0;
            // With the button down, the capture is kept and RgnExit waits for WM_LBUTTONUP.
            if (sRegionLB != 1) {
                ReleaseCapture();
                ServeEvent(rgn->pParent, [&] { rgn->RgnExit(rgn->cID); });
            }
        } else if (sRegionLB == 0) {
            sInRegion = 1;
            sRegionHolder = hWnd;
            // The capture brings in moves from outside the window too; without it the pointer's
            // leaving would go unnoticed.
            SetCapture(hWnd);
            ServeEvent(rgn->pParent, [&] { rgn->RgnEnter(rgn->cID); });
        }
        return 0;
    case WM_LBUTTONDOWN:
        if (sInRegion) {
            sRegionLB = 1;
            ServeEvent(rgn->pParent, [&] { rgn->RgnMouseDown(rgn->cID); });
        }
        return 0;
    case WM_LBUTTONUP:
        if (sRegionLB == 1) {
            sRegionLB = 0;
            ServeEvent(rgn->pParent, [&] {
                // sInRegion is 0 here if the pointer left during the press. Coming back before the
                // release does not set it again, so that release also reports an exit, not a
                // click.
                if (sInRegion == 0) {
                    ReleaseCapture();
                    rgn->RgnExit(rgn->cID);
                } else {
                    rgn->RgnClick(rgn->cID);
                }
            });
        }
        return 0;
    // This message replaces the second WM_LBUTTONDOWN and leaves sRegionLB at 0, so the release
    // after it gives no second RgnClick.
    case WM_LBUTTONDBLCLK:
        if (sInRegion) {
            ServeEvent(rgn->pParent, [&] { rgn->RgnMouseDblClick(rgn->cID); });
        }
        return 0;
    default:
        break;
    }
    return MSCONTROLPROC(hWnd, msg, wParam, lParam);
}
