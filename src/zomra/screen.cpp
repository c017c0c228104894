// Screen's forwarding operations.
#include "zomra/screen.h"

#include "zomra/color.h"
#include "zomra/eventwin.h"
#include "ms/msmovie.h"

// Wraps one machine-layer window, pScreen, and passes nearly every operation straight on to it. A
// new object has no window until one of the Init or InitMovieWin calls opens one, and calling them
// again replaces the window. The class itself keeps little state beside that pointer: the style,
// the address of the colour table and the enabled flag. Sizes, visibility and the maximised or
// minimised state are asked of the window each time, so they cannot go stale here.
Screen::Screen() : style(0), pCTable(nullptr), pScreen(nullptr), hMenu(0), differentlyabled(0) {}

Screen::~Screen() {
    pScreen = MSCLOSEWINDOW(pScreen);
}

void Screen::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab) {
    style = wstyle;
    // Any earlier window is closed before its pointer is overwritten, so the object holds one
    // window at a time.
    pScreen = MSCLOSEWINDOW(pScreen);
    pScreen = MSOPENWINDOW(title, wstyle, x, y, w, h, nullptr);
    MSSCREENINIT(this, pScreen);
    // This comes last because it assigns the palette to the window, which has to be open by then.
    SetColorTable(rfCTab);
}

void Screen::Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
                  Screen& rfScrn) {
    style = wstyle;
    pScreen = MSCLOSEWINDOW(pScreen);
    // The other screen's window is passed as the last argument, where the version without that
    // screen passes null, so rfScrn should have its own window open before this call.
    pScreen = MSOPENWINDOW(title, wstyle, x, y, w, h, rfScrn.pScreen);
    MSSCREENINIT(this, pScreen);
    SetColorTable(rfCTab);
}

void Screen::InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h) {
    style = wstyle;
    pScreen = MSCLOSEWINDOW(pScreen);
    // Movie windows get no colour table here: pCTable stays as it was, which is null for a new
    // Screen.
    pScreen = MSOPENMOVIEWINDOW(title, wstyle, x, y, w, h, nullptr);
    MSSCREENINIT(this, pScreen);
}

void Screen::InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h,
                          Screen& rfParent) {
    style = wstyle;
    pScreen = MSCLOSEWINDOW(pScreen);
    pScreen = MSOPENMOVIEWINDOW(title, wstyle, x, y, w, h, rfParent.pScreen);
    MSSCREENINIT(this, pScreen);
}

void Screen::SetColorTable(CTable& rfCTab) {
    // Only the address is stored, so the table must live as long as this screen uses it.
    pCTable = &rfCTab;
    AssignPal(rfCTab);
}

void Screen::AssignPal(CTable& rfCTab) {
    // Hands over the palette without changing pCTable, so the screen's recorded table can differ
    // from the palette last assigned.
    MSASSIGNPAL(pScreen, rfCTab.MShPal());
}

void Screen::Show() {
    MSSHOWWINDOW(pScreen);
}
void Screen::Hide() {
    MSHIDEWINDOW(pScreen);
}
Int Screen::IsVisible() {
    return MSISWINDOWVISIBLE(pScreen);
}

void Screen::Disable() {
    // The flag records the last request made through Disable or Enable; it is not read back from
    // the window.
    differentlyabled = 1;
    MSENABLEWINDOW(pScreen, 0);
}

void Screen::Enable() {
    differentlyabled = 0;
    MSENABLEWINDOW(pScreen, 1);
}

void Screen::Focus() {
    MSSETFOCUS(pScreen);
}
void Screen::KeyboardFocus() {
    MSSETKEYBOARDFOCUS(pScreen);
}
void Screen::SetTitle(const char* title) {
    MSSETWINTITLE(pScreen, title);
}
void Screen::SetCursor(Int ID) {
    MSSETCURSOR(pScreen, ID);
}
void Screen::SetCursor(Int ID, Int show) {
    MSSETCURSOR(pScreen, ID, show);
}
void Screen::SetCursor(CursorClass& rfCursor) {
    // Only the cursor's handle is passed on; the Screen keeps no link to the CursorClass object.
    MSSETCURSOR(pScreen, rfCursor.hCurs);
}
void Screen::SetCursor(CursorClass& rfCursor, Int show) {
    MSSETCURSOR(pScreen, rfCursor.hCurs, show);
}
void Screen::SetIcon(unsigned short ID) {
    MSSETICON(pScreen, ID);
}
void Screen::SetBackground(char color) {
    MSSETBACKGROUND(pScreen, color);
}
void Screen::SetTiling(GRPort* pPort) {
    MSSETTILING(pScreen, pPort);
}
void Screen::SetNCTiling(GRPort* pPort) {
    MSSETNCTILING(pScreen, pPort);
}
void Screen::SetCenterTile(GRPort* pPort) {
    MSSETCENTERTILE(pScreen, pPort);
}

void Screen::Size(Int w, Int h) {
    MSSIZEWINDOW(pScreen, w, h);
}
void Screen::Maximize() {
    MSMAXIMIZEWINDOW(pScreen);
}
void Screen::Minimize() {
    MSMINIMIZEWINDOW(pScreen);
}
void Screen::Restore() {
    MSRESTOREWINDOW(pScreen);
}
Int Screen::IsMaximized() {
    return MSISWINDOWMAXIMIZED(pScreen);
}
Int Screen::IsMinimized() {
    return MSISWINDOWMINIMIZED(pScreen);
}
void Screen::Move(Int x, Int y) {
    MSMOVEWINDOW(pScreen, x, y);
}
void Screen::Fit(tagRECT& r) {
    MSFITWINDOW(pScreen, &r);
}
void Screen::Center() {
    // The same as Center(0, 0), with no offset from the centre.
    MSCENTERWINDOW(pScreen, 0, 0);
}
void Screen::Center(Int dx, Int dy) {
    MSCENTERWINDOW(pScreen, dx, dy);
}
Int Screen::Width() {
    return MSWINWIDTH(pScreen);
}
Int Screen::Height() {
    return MSWINHEIGHT(pScreen);
}
void Screen::GetSize(tagRECT& r) {
    MSGETWINSIZE(pScreen, &r);
}
Int Screen::NonClientWidth() {
    return MSNONCLIENTWIDTH(pScreen);
}
Int Screen::NonClientHeight() {
    return MSNONCLIENTHEIGHT(pScreen);
}
void Screen::MapToParent(Int x, Int y, Int* px, Int* py) {
    MSSCREENTOPARENT(pScreen, x, y, px, py);
}
void Screen::GetSizeParent(tagRECT& r) {
    MSGETSIZEPARENT(pScreen, &r);
}
void Screen::ValidRect(tagRECT& r) {
    MSVALIDRECT(pScreen, &r);
}
void Screen::InvalidRect(tagRECT& r) {
    MSINVALIDRECT(pScreen, &r);
}
void Screen::SetModalWindow() {
    MSSETMODALWINDOW(pScreen);
}
void Screen::ResetModalWindow() {
    MSRESETMODALWINDOW(pScreen);
}
void Screen::SetClientDragHeight(short height) {
    MSSETCLIENTDRAGHEIGHT(pScreen, height);
}
void Screen::SetClientSizeWidth(short width) {
    MSSETCLIENTSIZEWIDTH(pScreen, width);
}
void Screen::SetTopMostChild(Screen& child) {
    // The child's window still belongs to its own Screen, whose destructor closes it.
    MSSETTOPMOSTCHILD(pScreen, child.pScreen);
}

Int Screen::LButtonPressed(char bThisWindow, char bRemoveEvent, char bWait) {
    // A zero bThisWindow passes null in place of this window. The second argument picks the
    // button: 1 here for the left, 0 in RButtonPressed for the right.
    return MSBUTTONPRESSED(bThisWindow ? pScreen : nullptr, 1, bRemoveEvent, bWait);
}

Int Screen::RButtonPressed(char bThisWindow, char bRemoveEvent, char bWait) {
    return MSBUTTONPRESSED(bThisWindow ? pScreen : nullptr, 0, bRemoveEvent, bWait);
}

Int Screen::AltKeyPressed() {
    // The key and button state queries from here on do not pass pScreen, so their answer is not
    // tied to this window.
    return MSKEYPRESSED(KEY_ALT);
}
Int Screen::ShiftKeyPressed() {
    return MSKEYPRESSED(KEY_SHIFT);
}
Int Screen::CtrlKeyPressed() {
    return MSKEYPRESSED(KEY_CTRL);
}
Int Screen::LButtonDownNow() {
    return MSLBUTTONDOWN();
}
Int Screen::RButtonDownNow() {
    return MSRBUTTONDOWN();
}
