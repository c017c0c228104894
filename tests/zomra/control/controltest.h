// What the control and dialog tests share: a shown dialog window on the headless display, a log
// of the callbacks with the window the library made current for them, and what a control's
// client area shows.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../zomra/screen/wintest.h"
#include "platform/user/wincore.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/dialog.h"
#include "zomra/text.h"

namespace ctltest {

using wintest::Pump;

extern std::vector<std::string> gLog;
extern DialogWin* gDialog;

// "click 7", with "@?" appended when the current event window is not the dialog.
void Note(const char* what, short id);
void OnClick(short id);
void OnRClick(short id);

// The client pixels of a window as the display holds them, top row first.
std::vector<uint8_t> Shown(HWND h);

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    HWND Top() { return dlg->MSScreen()->hWnd; }
    // Client coordinates of the dialog.
    void Move(int x, int y);
    void Press(int x, int y) { wintest::Button(Top(), x, y, true); }
    void Release(int x, int y) { wintest::Button(Top(), x, y, false); }
    SButton& AddButton(short id, tagRECT r, const char* caption);

    CTable table;
    std::unique_ptr<DialogWin> dlg;
    std::vector<std::unique_ptr<SButton>> buttons;
};

} // namespace ctltest
