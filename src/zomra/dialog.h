// DialogWin: an event window with a list of controls, the keyboard behaviour of a dialog (Tab
// order, Return and Escape buttons, hot keys) and the routing of its controls' notifications.
#pragma once

#include "global/basetype.h"
#include "ms/msdlgwin.h"
#include "zomra/eventwin.h"

class DlgControl;
class SButton;

class DialogWin : public EventWin {
  public:
    DialogWin();
    ~DialogWin() {}

    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              MenuClass& menu);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent, MenuClass& menu);

    // The list does not own its controls.
    void AddControl(void* pCtrl);
    void RemoveControl(short id);
    // Takes this very control out of the list (a destroyed control must not stay listed).
    void UnlinkControl(DlgControl* pCtrl);
    void DestroyControls();
    void RenderControls();
    DlgControl* GetDefaultControl();
    DlgControl* ControlList() { return pCList; }
    void SetDefaultControlFocus();
    // 1 when a control took the key as its hot key.
    char CheckControlHotKeys(unsigned char key);
    void FocusSwitching(char on) { bFocusSwitching = Bool(on ? 1 : 0); }
    char FocusSwitching() const { return char(bFocusSwitching); }

    void SetDefaultButton(SButton* p) { pDefaultButton = p; }
    void SetESCDefaultButton(SButton* p) { pESCDefaultButton = p; }
    SButton* DefaultButton() const { return pDefaultButton; }
    SButton* ESCDefaultButton() const { return pESCDefaultButton; }

    void Show();

  protected:
    friend intptr_t MSDIALOGWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

    DlgControl* pCList;
    SButton* pDefaultButton;
    SButton* pESCDefaultButton;
    Bool bFocusSwitching;
};
