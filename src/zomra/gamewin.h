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

typedef void (*PFPORTUPDATE)();

class GameWin : public GRPort, public DialogWin {
  public:
    GameWin();
    ~GameWin();

    // Callbacks, the port-update one included, are set after Init: Init clears them.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              MenuClass& menu);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfParent, MenuClass& menu);

    void SetPortUpdate(PFPORTUPDATE pf) { pfPortUpdate = pf; }
    PFPORTUPDATE GetPortUpdate() const { return pfPortUpdate; }
    void PortUpdate();

    // Copies the rectangle of the port (null: all of it) to the window now and marks it drawn.
    void Update();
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

    Int Width() const { return Int(GRPort::Width()); }
    Int Height() const { return Int(GRPort::Height()); }
    void Show();

  protected:
    PFPORTUPDATE pfPortUpdate;

  private:
    void InitGame(CTable& rfCTab, Int w, Int h);
};
