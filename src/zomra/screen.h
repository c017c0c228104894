// Screen: the portable face of one on-screen window. It owns the machine record and forwards
// every operation to the machine layer.
#pragma once

#include "global/basetype.h"
#include "ms/mswin.h"

class CTable;
class GRPort;

// A loaded cursor and the resource number it came from.
struct CursorClass {
    // The cursor handle from MSLOADCURSOR; 0 when none is loaded.
    Handle hCurs;
    // The cursor resource number it was loaded from.
    Int resID;
};

// One on-screen window of the program. Init opens it; the destructor closes it. A Screen
// cannot be copied.
class Screen {
  public:
    // An empty Screen without a window; Init opens one.
    Screen();
    // Closes the window if one is open.
    ~Screen();

    // Opens the window (closing any earlier one) with the given title, style bits (SWS_...),
    // position and client size in pixels, and selects the colour table, which the caller keeps
    // alive; -1 for x, y, w or h lets the platform choose. With rfScrn the window is opened as a
    // child of that window.
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfScrn);
    // A window of the movie-window class, without a colour table.
    void InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h);
    void InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h,
                      Screen& rfParent);

    // Makes rfCTab the window's colour table (kept by pointer, not copied) and realises its
    // palette.
    void SetColorTable(CTable& rfCTab);
    // Realises rfCTab's palette in the window without making it the window's colour table.
    void AssignPal(CTable& rfCTab);
    // The colour table given to Init or SetColorTable; null for a movie window. ColorTable is the
    // same.
    CTable* GetCTable() { return pCTable; }
    CTable* ColorTable() { return pCTable; }
    // The machine record of the window; null before Init.
    MSScreenPort* MSScreen() { return pScreen; }
    // The style bits exactly as passed to Init.
    Int Style() { return style; }

    // Show and Hide the window; IsVisible is nonzero while it is shown.
    void Show();
    void Hide();
    Int IsVisible();
    // Disable stops mouse and keyboard input to the window until Enable; Differentlyabled is
    // nonzero while it is disabled.
    void Disable();
    void Enable();
    Int Differentlyabled() { return differentlyabled; }
    // Brings the window to the front and makes it active.
    void Focus();
    // Sends keyboard input to the window without raising it.
    void KeyboardFocus();
    // Changes the caption text.
    void SetTitle(const char* title);
    // The cursor shown over the client area: a cursor resource number (MS_SYSCURSOR_... below 0
    // for the system's own) or a loaded CursorClass; with show nonzero it is also made visible now.
    void SetCursor(Int ID);
    void SetCursor(Int ID, Int show);
    void SetCursor(CursorClass& rfCursor);
    void SetCursor(CursorClass& rfCursor, Int show);
    // The icon resource drawn while the window is minimised.
    void SetIcon(unsigned short ID);
    // Fills the client background with this palette index.
    void SetBackground(char color);
    // Tiles the picture in pPort over the client area; the port stays the caller's, null stops it.
    void SetTiling(GRPort* pPort);
    // Keeps a port for the non-client area; nothing draws it yet.
    void SetNCTiling(GRPort* pPort);
    // Draws the picture in pPort centred in the client area; null stops it.
    void SetCenterTile(GRPort* pPort);

    // Resizes the client area to w by h pixels.
    void Size(Int w, Int h);
    // Reaction to a size change made by the user; a game window gives it a body of its own.
    void SysSize(Int, Int) {}
    // Maximize, Minimize and Restore change the window state; IsMaximized and IsMinimized report
    // it.
    void Maximize();
    void Minimize();
    void Restore();
    Int IsMaximized();
    Int IsMinimized();
    // Moves the window: in the parent's client coordinates for an attached window, desktop
    // coordinates otherwise.
    void Move(Int x, Int y);
    // Moves and sizes the window so that its client area covers r.
    void Fit(tagRECT& r);
    // Centres the window on its parent or the desktop, shifted by dx, dy pixels.
    void Center();
    void Center(Int dx, Int dy);
    // The client area's width and height in pixels.
    Int Width();
    Int Height();
    // Stores the client area's rectangle in r.
    void GetSize(tagRECT& r);
    // How many pixels the frame, caption and menu bar add to the width and the height.
    Int NonClientWidth();
    Int NonClientHeight();
    // Converts a client point of this window to the parent's client coordinates (the desktop's
    // for a top-level window).
    void MapToParent(Int x, Int y, Int* px, Int* py);
    // Stores the window's outer rectangle in its parent's coordinates in r.
    void GetSizeParent(tagRECT& r);
    // ValidRect marks r as painted; InvalidRect asks for it to be repainted, without erasing.
    void ValidRect(tagRECT& r);
    void InvalidRect(tagRECT& r);
    // SetModalWindow makes this window the only one of the program that takes input until
    // ResetModalWindow.
    void SetModalWindow();
    void ResetModalWindow();
    // With SWS_CLIENTDRAG: the height in pixels of the band at the client top that drags the
    // window; 0 means all of the client area.
    void SetClientDragHeight(short height);
    // With SWS_CLIENTSIZE: the width in pixels of the band along the client edges that sizes the
    // window; 0 means 5 pixels.
    void SetClientSizeWidth(short width);
    // Keeps the attached child above its visible siblings.
    void SetTopMostChild(Screen& child);

    // Nonzero if a release of the left (or right) button is queued, for this window only when
    // bThisWindow is set (else any window of the program); bRemoveEvent takes it off the queue and
    // bWait blocks until one comes.
    Int LButtonPressed(char bThisWindow, char bRemoveEvent, char bWait);
    Int RButtonPressed(char bThisWindow, char bRemoveEvent, char bWait);
    // Nonzero while Shift or Ctrl is held; for Alt, when a system key is among the queued messages.
    Int AltKeyPressed();
    Int ShiftKeyPressed();
    Int CtrlKeyPressed();
    // Nonzero while the left (or right) mouse button is held down now.
    Int LButtonDownNow();
    Int RButtonDownNow();

  protected:
    WinStyle style; // exactly as passed to Init
    // The colour table in use; not owned.
    CTable* pCTable;
    // The machine record, owned; null before Init.
    MSScreenPort* pScreen;
    // The attached menu bar; 0: none.
    UInt hMenu;
    // Nonzero between Disable and Enable.
    UChar differentlyabled;

  private:
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};
