// The dialog window procedure: Tab order, the Return and Escape buttons, hot keys, and the
// notifications of child controls handed on to their objects.
#include "ms/msdlgwin.h"

#include "ms/msctrl.h"
#include "ms/msevtwin.h"
#include "ms/pc/winslots.h"
#include "platform/user/user.h"
#include "zomra/control.h"
#include "zomra/dialog.h"

namespace {

// Notification codes of list, combo and edit controls.
const UInt kSelChange = 1;
const UInt kDblClick = 2;
const UInt kEditChange = 0x300;

// Null for a window that was not set up by MSDIALOGWININIT or has already been through WM_DESTROY,
// which clears the slot.
DialogWin* DialogOf(HWND hWnd) {
    return reinterpret_cast<DialogWin*>(GetWindowLong(hWnd, kDialogSlot));
}

// Accepts a null dialog as well as one without a screen port; both give 0.
HWND DialogWindow(DialogWin* dw) {
    MSScreenPort* p = dw ? dw->MSScreen() : nullptr;
    return p ? p->hWnd : 0;
}

// Radio sets are missing here on purpose: the Tab search recognises their buttons by window and
// picks the selected one itself.
bool TakesFocus(const DlgControl* c) {
    switch (c->cType) {
    case DC_BUTTON:
        return static_cast<const SButton*>(c)->enabled != 0;
    case DC_CHECK:
        return static_cast<const SCheckBox*>(c)->enabled != 0;
    case DC_EDITBOX:
    case DC_LISTBOX:
    case DC_COMBOBOX:
        return true;
    default:
        return false;
    }
}

HWND Step(HWND h, unsigned dir) {
    return dir == MS_FOCUSPREV ? MSGETPREVWINDOW(h) : MSGETNEXTWINDOW(h);
}

} // namespace

// The slot is filled before the procedure is replaced, so MSDIALOGWINPROC finds its object from
// the first message on.
void MSDIALOGWININIT(DialogWin* pDW, MSScreenPort* p) {
    if (!p || !p->hWnd) return;
    SetWindowLong(p->hWnd, kDialogSlot, reinterpret_cast<LONG_PTR>(pDW));
    SetWindowLong(p->hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSDIALOGWINPROC));
}

DlgControl* FINDDLGCONTROLFROMHANDLE(unsigned hControl, DlgControl* pList) {
    for (DlgControl* c = pList; c; c = c->pNext)
        if (c->hControl == hControl) return c;
    return nullptr;
}

// Treats the sibling windows as a ring: behind the last comes the first, so a lone child is its
// own neighbour. The answer is 0 for a handle that is no window.
unsigned MSGETNEXTWINDOW(unsigned h) {
    if (!IsWindow(HWND(h))) return 0;
    HWND next = GetNextWindow(HWND(h), GW_HWNDNEXT);
    return next ? next : GetWindow(HWND(h), GW_HWNDFIRST);
}

unsigned MSGETPREVWINDOW(unsigned h) {
    if (!IsWindow(HWND(h))) return 0;
    HWND prev = GetNextWindow(HWND(h), GW_HWNDPREV);
    return prev ? prev : GetWindow(HWND(h), GW_HWNDLAST);
}

// Looks from hFocus in the given direction for the next visible window that can take the focus. A
// zero hFocus means the window that has the focus now.
void MSSETFOCUSTONEXTWINDOW(DialogWin* pGW, unsigned hFocus, unsigned nuDir) {
    HWND dlg = DialogWindow(pGW);
    if (!dlg) return;
    HWND start = HWND(hFocus);
    // A radio set without a selected button starts the search again behind it; in a ring that
    // holds nothing else that can take the focus, that would go round for ever. The search ends
    // when it meets the very first window it looked at.
    HWND outerFirst = 0;
    for (;;) {
        if (!start) {
            HWND f = GetFocus();
            start = f && IsChild(dlg, f) ? f : 0;
        }
        HWND cand;
        // With a start window the search begins behind it. Without one the first child, or the
        // last when going backwards, is itself a candidate.
        if (start) {
            cand = Step(start, nuDir);
        } else {
            if (!pGW->ControlList()) return;
            cand = GetWindow(dlg, GW_CHILD);
            if (nuDir == MS_FOCUSPREV && cand) cand = GetWindow(cand, GW_HWNDLAST);
        }
        // Coming back to this window means a full circle without a taker; the focus then stays
        // where it is.
        const HWND first = cand;
        const bool again = outerFirst != 0;
        if (!again) outerFirst = first;
        HWND restartFrom = 0;
        while (cand && IsWindow(cand)) {
            if (again && cand == outerFirst) return;
            if (!IsWindowVisible(cand)) {
                // passed over
            } else if (MSISRADIOBUTTON(cand)) {
                // A radio set counts as one Tab stop, its selected button. With buttons A, B, C
                // and B selected, Tab into the set skips A and lands on B. Tab from B meets only
                // C, finds it not selected, and restarts behind C, which leaves the set.
                HWND walk = cand, last = cand;
                do {
                    if (MSRADIOISSET(walk)) {
                        SetFocus(walk);
                        return;
                    }
                    last = walk;
                    walk = Step(walk, nuDir);
                    if (again && walk == outerFirst) return;
                } while (walk && walk != cand && MSSAMERADIOGROUP(walk, cand));
                if (walk == cand) return; // every window of the ring is in this set
                restartFrom = last;
                break;
            } else if (DlgControl* c = FINDDLGCONTROLFROMHANDLE(cand, pGW->ControlList())) {
                if (TakesFocus(c)) {
                    SetFocus(cand);
                    return;
                }
            }
            cand = Step(cand, nuDir);
            if (cand == first) return;
        }
        if (!restartFrom) return;
        start = restartFrom;
    }
}

// Steps back one window and searches forward from there, so the control itself is the first
// candidate under the usual rules: a disabled button passes the focus on, and a radio set, entered
// at its first button, gives it to the selected one.
void MSSETCONTROLFOCUS(DialogWin* pGW, DlgControl* pCtrl) {
    if (!pGW || !pCtrl || !pGW->FocusSwitching()) return;
    unsigned h = pCtrl->hControl;
    if (pCtrl->cType == DC_RADIO) {
        SRadioSet* set = static_cast<SRadioSet*>(pCtrl);
        h = set->pRadios && set->nSels > 0 ? set->pRadios[0].hCtrl : 0;
    }
    if (!IsWindow(HWND(h))) return;
    MSSETFOCUSTONEXTWINDOW(pGW, MSGETPREVWINDOW(h), MS_FOCUSNEXT);
}

// Cases that break hand the message on to the event window procedure as well; those that return
// keep it from the event window.
intptr_t MSDIALOGWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    DialogWin* dw = DialogOf(hWnd);
    if (!dw) return MSEVENTWINPROC(hWnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The child windows go with this one; the control objects stay with their owner.
        dw->pCList = nullptr;
        SetWindowLong(hWnd, kDialogSlot, 0);
        break;
    case WM_KEYDOWN: {
        // The down state is the top bit. Shifting the low byte away also drops the lowest bit,
        // which reports an earlier press and must not count as Shift held now.
        bool shift = (UInt(GetAsyncKeyState(VK_SHIFT)) >> 8) != 0;
        if (wParam == VK_TAB) {
            if (dw->bFocusSwitching == 1)
                MSSETFOCUSTONEXTWINDOW(dw, 0, shift ? MS_FOCUSPREV : MS_FOCUSNEXT);
        } else if (wParam == VK_RETURN && !shift) {
            if (dw->pDefaultButton) MSPUSHBUTTON(dw->pDefaultButton->hControl);
        } else if (wParam == VK_ESCAPE && !shift) {
            if (dw->pESCDefaultButton) MSPUSHBUTTON(dw->pESCDefaultButton->hControl);
        } else {
            // Return and Escape with Shift held arrive here too, as do all keys without a role of
            // their own.
            dw->CheckControlHotKeys(UChar(KEYTRANS(Int(wParam)) & 0xFF));
        }
        // A pressed button's callback may have closed the dialog.
        if (!IsWindow(hWnd)) return 0;
        break;
    }
    case WM_COMMAND: {
        // On this platform the low word of lParam is the control's window and the high word its
        // notification code; a zero window means a menu command, left to the event window.
        HWND hCtrl = LOWORD(lParam);
        UInt code = HIWORD(lParam);
        if (!hCtrl) break;
        // Sent back to the control's own window, whose procedure knows the object behind it.
        if (code == kSelChange || code == kDblClick) {
            SendMessage(hCtrl, MS_CTRLNOTIFY, wParam, lParam);
            return 0;
        }
        if (code == kEditChange) {
            // The edit box's object pointer sits in the last four of the class's extra window
            // bytes: with 10 extra bytes it is read at offset 6. A class with fewer than four has
            // no room for one.
            int extra = GetClassWord(hCtrl, GCW_CBWNDEXTRA);
            if (extra >= 4) {
                if (SEditBox* box = reinterpret_cast<SEditBox*>(GetWindowLong(hCtrl, extra - 4)))
                    box->Changed();
            }
            return 0;
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A dialog with scroll bars of its own leaves the message to the event window. Otherwise
        // it came from a scroll bar control, whose window is in the high word and thumb position
        // in the low word.
        if (dw->MSScreen() && (dw->MSScreen()->style & (SWS_VSCROLL | SWS_HSCROLL))) break;
        MSSCROLLBARPROC(HIWORD(lParam), msg, wParam, Int(LOWORD(lParam)));
        return 0;
    default:
        break;
    }
    return MSEVENTWINPROC(hWnd, msg, wParam, lParam);
}
