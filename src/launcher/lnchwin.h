// The launcher window with its stone panel, logo and title boxes and four buttons, and the hidden
// credits window it carries.
#pragma once

#include "global/basetype.h"
#include "launcher/lnchmain.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/text.h"

// The credits: six roles, names and portraits revealed one by one over a background picture.
class TellWindow : public GameWin {
  public:
    TellWindow();

    // Opens the window hidden.
    void Init();
    void InitRects();
    // The background, the frames and the portrait panels, into the port only.
    void DrawIt();
    // Shows the window and plays the six entries; returns when the last one is shown.
    void Go();
    void FillStonePattern(tagRECT* region);
    static Int CntrX(tagRECT* r) { return Int((r->left + r->right) / 2); }
    static Int CntrY(tagRECT* r) { return Int((r->top + r->bottom) / 2); }

    Font Fnt;
    tagRECT rKelm;
    tagRECT rTextRegion[6];
    tagRECT rSpriteRegion[6];
    tagRECT rClient;
};

class LaunchWin : public GameWin {
  public:
    LaunchWin();

    void Init();
    void InitRects();
    void LoadSprites();
    // The static background: stone panel, right column, frames, black boxes.
    void DrawStuff();
    void FillStonePattern(char ClipIt);
    // The end of the intro: the buttons whose conditions hold become usable.
    void EnableButtons();
    void Clear();
    void ClearTavrel();
    void ClearKelm();

    Char QueryQuit() { return GQUIT; }
    // Reads one location of the initialisation file into its FILEPATH buffer.
    Int GetLocation(LocType Loc);
    Int ButtonHandler(int ID);

    void KelmLogo();
    void FizzleIn();
    void CheckKelmClick(int x, int y);
    void DrawSpecial(int mx, int my);

    void TellMe();
    void CloseTell();
    void DrawTellBack();

    Int TheWidth() { return Int(rClient.right - rClient.left); }
    Int TheHeight() { return Int(rClient.bottom - rClient.top); }
    Int ThePWidth() { return Int(rPretty.right - rPretty.left); }
    Int ThePHeight() { return Int(rPretty.bottom - rPretty.top); }

    Int tLevel;
    tagRECT rPretty;
    tagRECT rClient;
    tagRECT rKelm;
    tagRECT rTavrel;
    tagRECT rButtons[4];
    Char bIntroDone;
    TellWindow TellMeAboutIt;
    SButton InstallButton;
    SButton PlayButton;
    SButton AboutButton;
    SButton ExitButton;

  private:
    // Copies the whole port to the window and marks the client area drawn.
    void ShowPort();
};

// The launcher window's callbacks.
void WINUPDATE();
void CHECKREGION(Int x, Int y);
void CLICKIT(Int x, Int y);
// The credits window's callbacks: a click or a key hides it, a port update redraws it.
void TELLCLICK(Int x, Int y);
void TELLKEY(Int key);
void TELLUPDATE();
void TURNOFFTELL();
