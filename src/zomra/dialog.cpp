// DialogWin: initialisation, the control list, the default focus and the hot keys.
#include "zomra/dialog.h"

#include <cctype>

#include "zomra/control.h"

// Keeps a dialog's controls in a singly linked list, threaded through each control's pNext, and
// walks it to redraw them, choose the one to focus and match hot keys. Init opens the window
// through EventWin and then applies the dialog setup; Show displays it and passes the focus on.
// List order matters: the earliest control wins when ids, default marks or hot keys repeat.
DialogWin::DialogWin()
    : pCList(nullptr), pDefaultButton(nullptr), pESCDefaultButton(nullptr), bFocusSwitching(1) {}

void DialogWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h,
                     CTable& rfCTab) {
    EventWin::Init(title, wstyle, x, y, w, h, rfCTab);
    MSDIALOGWININIT(this, pScreen);
}

void DialogWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                     MenuClass& menu) {
    // Going through the form without a menu runs the dialog setup once, before the menu is
    // attached.
    Init(title, wstyle, x, y, w, h, rfCTab);
    EventWin::SetMenu(menu);
}

void DialogWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                     Screen& rfParent) {
    EventWin::Init(title, wstyle, x, y, w, h, rfCTab, rfParent);
    MSDIALOGWININIT(this, pScreen);
}

void DialogWin::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                     Screen& rfParent, MenuClass& menu) {
    Init(title, wstyle, x, y, w, h, rfCTab, rfParent);
    EventWin::SetMenu(menu);
}

// The pointer must have been a DlgControl* before it became void*, since the cast back adjusts
// nothing. Its pNext is not reset here, so it has to arrive null, as RemoveControl and
// UnlinkControl leave it.
void DialogWin::AddControl(void* pCtrl) {
    DlgControl* c = static_cast<DlgControl*>(pCtrl);
    if (!c) return;
    DlgControl** link = &pCList;
    while (*link) {
        // A control already listed would close the list into a ring.
        if (*link == c) return;
        link = &(*link)->pNext;
    }
    *link = c;
}

void DialogWin::RemoveControl(short id) {
    for (DlgControl** link = &pCList; *link; link = &(*link)->pNext) {
        if ((*link)->cID == id) {
            DlgControl* found = *link;
            *link = found->pNext;
            found->pNext = nullptr;
            return;
        }
    }
}

// Matches by address, so another control sharing the id stays listed; an unlisted or null pointer
// changes nothing.
void DialogWin::UnlinkControl(DlgControl* pCtrl) {
    for (DlgControl** link = &pCList; *link; link = &(*link)->pNext) {
        if (*link == pCtrl) {
            *link = pCtrl->pNext;
            pCtrl->pNext = nullptr;
            return;
        }
    }
}

// The id passed is the head's own, so the search stops at the head and each pass shortens the
// list, even with repeated ids.
void DialogWin::DestroyControls() {
    while (pCList)
        RemoveControl(pCList->cID);
}

void DialogWin::RenderControls() {
    for (DlgControl* c = pCList; c; c = c->pNext)
        MSDRAWCONTROL(c->hControl);
}

DlgControl* DialogWin::GetDefaultControl() {
    for (DlgControl* c = pCList; c; c = c->pNext)
        if (c->bIsDefault) return c;
    return nullptr;
}

void DialogWin::SetDefaultControlFocus() {
    if (bFocusSwitching != 1) return;
    DlgControl* c = GetDefaultControl();
    if (!c) c = pCList;
    if (c) MSSETCONTROLFOCUS(this, c);
}

char DialogWin::CheckControlHotKeys(unsigned char key) {
    UChar k = UChar(std::tolower(key));
    for (DlgControl* c = pCList; c; c = c->pNext) {
        if (c->nHotKeyPos >= 0) {
            // Only the typed key was lowered, so cHotKey must already be lowercase: typing 'S'
            // gives 's' and matches a stored 's'.
            if (c->cHotKey != k) continue;
            // A disabled button or check box does not consume the key; the search goes on to later
            // controls.
            if (c->cType == DC_BUTTON && static_cast<SButton*>(c)->enabled) {
                MSPUSHBUTTON(c->hControl);
                return 1;
            }
            if (c->cType == DC_CHECK && static_cast<SCheckBox*>(c)->enabled) {
                MSTOGGLECHECK(c->hControl);
                return 1;
            }
        } else if (c->cType == DC_RADIO) {
            SRadioSet* set = static_cast<SRadioSet*>(c);
            // Radio entries carry their own hot keys, and a set without an entry array is skipped.
            for (int i = 0; set->pRadios && i < set->nSels; i++) {
                const SRadioEntry& e = set->pRadios[i];
                if (e.nHotKeyPos >= 0 && e.cHotKey == k) {
                    MSTOGGLERADIOBUTTON(e.hCtrl);
                    return 1;
                }
            }
        }
    }
    return 0;
}

void DialogWin::Show() {
    Screen::Show();
    SetDefaultControlFocus();
}
