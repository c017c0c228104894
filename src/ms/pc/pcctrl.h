// What the machine layer's control files share: finding a control's object and dialog window,
// and the small window chores every control kind does the same way.
#pragma once

#include "ms/msctrl.h"
#include "platform/user/user.h"

namespace pcctl {

DlgControl* ControlOf(const CtrlBlock* b);
// The platform window of the control's dialog; 0 before the dialog has one.
HWND DialogWindow(const DlgControl* c);
bool FocusSwitching(const DlgControl* c);
// A mouse message's point lies inside a control of that area (client coordinates).
bool Inside(const tagRECT& area, LPARAM lParam);
void RepaintNow(HWND h);
// Waits, without serving the queue, until the space bar is up again.
void WaitForSpaceRelease();
HWND CreateControlWindow(DWORD style, int x, int y, int w, int h, HWND parent);
// Takes the '~' out of a caption in place: the position and lower-case key it marked, or
// position -1 (the key is then left as it was).
void ParseHotKey(char* caption, Int* pos, UChar* key);
// Where the 10-pixel hot-key mark starts: centred on the marked character of a caption drawn
// from textLeft.
int HotKeyMarkLeft(HDC dc, const char* text, Int hotPos, int textLeft);

// What the push button and the image button share while a mouse button or the space bar holds
// them down: BeginPress takes the focus and the mouse; TrackPress shows the pressed face only
// while the pointer is inside; EndPress answers whether the release came inside (the click);
// SpacePress holds the face down until the key is up, serving the queue first when asked, and
// answers false when that took the control away.
void BeginPress(HWND hWnd, Int& held);
void TrackPress(HWND hWnd, CtrlBlock* b, const tagRECT& area, LPARAM lParam);
bool EndPress(HWND hWnd, CtrlBlock* b, Int& held, const tagRECT& area, LPARAM lParam);
bool SpacePress(HWND hWnd, CtrlBlock* b, bool serveQueue);
// A region's window goes away: if it held the pointer, the regions' shared state lets go.
void LetGoOfRegion(HWND hWnd);

} // namespace pcctl
