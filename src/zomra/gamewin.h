// GameWin: a window whose whole client area is an off-screen port of the same size. The program
// draws into the port; the window shows it by copying rectangles of it to the screen.
#pragma once

#include "global/basetype.h"
#include "ms/msgmewin.h"
#include "zomra/dialog.h"
#include "zomra/port.h"

class CTable;
class MenuClass;
class Screen;

// The port-update callback: redraws the whole port (the window is in GPEVENTWIN).
typedef void (*PFPORTUPDATE)();

// A window whose client area shows a port of its own size.
class GameWin : public GRPort, public DialogWin {
  public:
    // A window not yet made; Init makes it.
    GameWin();
    // Closes the window and frees the port.
    ~GameWin();

    // Makes the window titled title at (x, y) with a w x h pixel client area and a port of that
    // size in the colours of rfCTab. Callbacks, the port-update one included, are set after Init:
    // Init clears them.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    // The same with a menu.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              MenuClass& menu);
    // The same as a child window of rfParent.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent);
    // The same as a child window of rfParent with a menu.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent, MenuClass& menu);

    // Sets the callback that redraws the port (when the window resizes, on Redraw); null for none.
    void SetPortUpdate(PFPORTUPDATE pf) { pfPortUpdate = pf; }
    // The port-update callback, or null.
    PFPORTUPDATE GetPortUpdate() const { return pfPortUpdate; }
    // Calls the port-update callback, if any, without showing the result.
    void PortUpdate();

    // Copies the rectangle of the port (null: all of it) to the window now and marks it drawn.
    void Update();
    // The same for rectangle r of the port.
    void Update(tagRECT* r);
    // Rebuilds the whole contents through the port-update callback and shows them.
    void Redraw();

    // Resizing the port resizes the client area with it; a port that cannot be re-created
    // leaves the window alone.
    SResult ResizePort(tagRECT* pArea) override;
    // The client area changed size: the port follows and its contents are rebuilt.
    void SysSize(Int x, Int y);
    // A new client size inside the window's size limits.
    void Resize(Int x, Int y);

    // Width of the port, which is the client area's width, in pixels.
    Int Width() const { return Int(GRPort::Width()); }
    // Height of the port and client area in pixels.
    Int Height() const { return Int(GRPort::Height()); }
    // Shows the window.
    void Show();

  protected:
    // The port-update callback, or null.
    PFPORTUPDATE pfPortUpdate;

  private:
    void InitGame(CTable& rfCTab, Int w, Int h);
};
