// Screen: the portable face of one on-screen window. It owns the machine record and forwards
// every operation to the machine layer.
#pragma once

#include "global/basetype.h"
#include "ms/mswin.h"

class CTable;
class GRPort;

// A loaded cursor and the resource number it came from.
struct CursorClass {
    Handle hCurs;
    Int resID;
};

class Screen {
  public:
    Screen();
    ~Screen();

    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab);
    void Init(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h, CTable& rfCTab,
              Screen& rfScrn);
    // A window of the movie-window class, without a colour table.
    void InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h);
    void InitMovieWin(const char* title, WinStyle wstyle, Int x, Int y, Int w, Int h,
                      Screen& rfParent);

    void SetColorTable(CTable& rfCTab);
    void AssignPal(CTable& rfCTab);
    CTable* GetCTable() { return pCTable; }
    CTable* ColorTable() { return pCTable; }
    MSScreenPort* MSScreen() { return pScreen; }
    Int Style() { return style; }

    void Show();
    void Hide();
    Int IsVisible();
    void Disable();
    void Enable();
    Int Differentlyabled() { return differentlyabled; }
    void Focus();
    void KeyboardFocus();
    void SetTitle(const char* title);
    void SetCursor(Int ID);
    void SetCursor(Int ID, Int show);
    void SetCursor(CursorClass& rfCursor);
    void SetCursor(CursorClass& rfCursor, Int show);
    void SetIcon(unsigned short ID);
    void SetBackground(char color);
    void SetTiling(GRPort* pPort);
    void SetNCTiling(GRPort* pPort);
    void SetCenterTile(GRPort* pPort);

    void Size(Int w, Int h);
    // Reaction to a size change made by the user; a game window gives it a body of its own.
    void SysSize(Int, Int) {}
    void Maximize();
    void Minimize();
    void Restore();
    Int IsMaximized();
    Int IsMinimized();
    void Move(Int x, Int y);
    void Fit(tagRECT& r);
    void Center();
    void Center(Int dx, Int dy);
    Int Width();
    Int Height();
    void GetSize(tagRECT& r);
    Int NonClientWidth();
    Int NonClientHeight();
    void MapToParent(Int x, Int y, Int* px, Int* py);
    void GetSizeParent(tagRECT& r);
    void ValidRect(tagRECT& r);
    void InvalidRect(tagRECT& r);
    void SetModalWindow();
    void ResetModalWindow();
    void SetClientDragHeight(short height);
    void SetClientSizeWidth(short width);
    void SetTopMostChild(Screen& child);

    Int LButtonPressed(char bThisWindow, char bRemoveEvent, char bWait);
    Int RButtonPressed(char bThisWindow, char bRemoveEvent, char bWait);
    Int AltKeyPressed();
    Int ShiftKeyPressed();
    Int CtrlKeyPressed();
    Int LButtonDownNow();
    Int RButtonDownNow();

  protected:
    WinStyle style; // exactly as passed to Init
    CTable* pCTable;
    MSScreenPort* pScreen;
    UInt hMenu;
    UChar differentlyabled;

  private:
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
};
