// DialogWin: an event window with a list of controls, the keyboard behaviour of a dialog (Tab
// order, Return and Escape buttons, hot keys) and the routing of its controls' notifications.
#pragma once

#include "global/basetype.h"
#include "ms/msdlgwin.h"
#include "zomra/eventwin.h"

class DlgControl;
class SButton;

// An event window holding dialog controls: Tab moves the focus among them, Return and Escape
// click their buttons, '~' hot keys press them, and their notifications reach their callbacks.
class DialogWin : public EventWin {
  public:
    // A dialog not yet open; Init opens it with Tab focus switching on.
    DialogWin();
    ~DialogWin() {}

    // Opens the dialog window as EventWin::Init does, with an optional menu and parent window.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              MenuClass& menu);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent, MenuClass& menu);

    // The list does not own its controls.
    void AddControl(void* pCtrl);
    // Takes the first control with this id out of the list; the control itself is not destroyed.
    void RemoveControl(short id);
    // Takes this very control out of the list (a destroyed control must not stay listed).
    void UnlinkControl(DlgControl* pCtrl);
    // Empties the list; the controls themselves stay and are destroyed by their owners.
    void DestroyControls();
    // Redraws every listed control.
    void RenderControls();
    // The first control marked default; null: none.
    DlgControl* GetDefaultControl();
    // The first listed control, the rest following through Next; null: none.
    DlgControl* ControlList() { return pCList; }
    // Gives the focus to the default control, else the first one, while focus switching is on.
    void SetDefaultControlFocus();
    // 1 when a control took the key as its hot key.
    char CheckControlHotKeys(unsigned char key);
    // Turns Tab focus switching on or off (it starts on), and reads it.
    void FocusSwitching(char on) { bFocusSwitching = Bool(on ? 1 : 0); }
    char FocusSwitching() const { return char(bFocusSwitching); }

    // The buttons Enter and Escape click; null: none. The dialog does not own them.
    void SetDefaultButton(SButton* p) { pDefaultButton = p; }
    void SetESCDefaultButton(SButton* p) { pESCDefaultButton = p; }
    SButton* DefaultButton() const { return pDefaultButton; }
    SButton* ESCDefaultButton() const { return pESCDefaultButton; }

    // Shows the dialog and focuses its default control.
    void Show();

  protected:
    friend intptr_t MSDIALOGWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam);

    // The first listed control; null: none.
    DlgControl* pCList;
    // The buttons Enter and Escape click.
    SButton* pDefaultButton;
    SButton* pESCDefaultButton;
    // Nonzero while Tab moves the focus.
    Bool bFocusSwitching;
};
