// The transitions page: each press of N (or each tick of a slow timer while it runs on its own)
// loads the next picture into the buffer, remapped onto the window's colours, and shows it with
// the next transition; after the last transition the animation plays once.
#include "transitionpage.h"

#include <iterator>

#include "zomra/color.h"
#include "zomra/flic.h"
#include "zomra/gamewin.h"
#include "zomra/magic.h"
#include "zomra/text.h"
#include "zomra/timer.h"

namespace {

const short kWidth = 300;
const short kHeight = 230;
const short kStep = 4;
// Pictures keep their colours in entries 10 … 209; the animation has 220 … 227 to itself.
const short kPicOffset = 10;
const short kPicColors = 200;
const short kFlicOffset = 220;
const short kFlicColors = 8;
// A transition every so many milliseconds while the page runs on its own.
const int kPeriod = 1500;

enum Source : short { TITLE = 140, DUSK_GIF = 160, TILES_LBM = 161, RINGS_PCX = 162, BOUNCE = 163 };

struct Transition {
    const char* name; // as the session scripts call it
    void (*run)(MagicWin& w);
};

CTable gColors;  // the window's
CTable gPicture; // each picture's own, before it is remapped
MagicWin gPage;
Flic gBounce;
bool gOpen = false, gPlaying = false;
int gNext = 0;         // the next transition
int gPictureIndex = 0; // the next picture
PFKEYEVENT gOtherKeys = nullptr;

tagRECT* All() {
    static tagRECT r{0, 0, kWidth, kHeight};
    return &r;
}

// The moves draw their frames only: the new picture is put in and shown afterwards.
template <void (MagicWin::*Move)(short, tagRECT*)> void Machine(MagicWin& w) {
    (w.*Move)(kStep, All());
    w.Blast();
    w.Update();
}

const Transition kTransitions[] = {
    {"pan up", Machine<&MagicWin::FastPanUp>},
    {"pan down", Machine<&MagicWin::FastPanDown>},
    {"pan left", Machine<&MagicWin::FastPanLeft>},
    {"pan right", Machine<&MagicWin::FastPanRight>},
    {"slide up", Machine<&MagicWin::FastSlideUp>},
    {"slide down", Machine<&MagicWin::FastSlideDown>},
    {"slide left", Machine<&MagicWin::FastSlideLeft>},
    {"slide right", Machine<&MagicWin::FastSlideRight>},
    {"curtain, across", Machine<&MagicWin::FastCurtainH>},
    {"curtain, upright", Machine<&MagicWin::FastCurtainV>},
    {"zoom", Machine<&MagicWin::FastZoomPic>},
    {"dissolve", [](MagicWin& w) { w.Fizzle(); }},
    {"random dissolve", [](MagicWin& w) { w.EZFizzle(); }},
    {"fade",
     [](MagicWin& w) {
         w.Fade(kPicOffset, kPicColors, 16);
         w.Update();
     }},
};

// One picture of each format in turn, each in its own colours.
void LoadNextPicture() {
    const short order[] = {DUSK_GIF, TILES_LBM, RINGS_PCX, TITLE};
    const short id = order[gPictureIndex];
    gPictureIndex = (gPictureIndex + 1) % 4;
    if (id == DUSK_GIF) gPage.LoadGIF(id, kPicOffset, kPicColors, gPicture);
    if (id == TILES_LBM) gPage.LoadLBM(id, kPicOffset, kPicColors, gPicture);
    if (id == RINGS_PCX) gPage.LoadPCX(id, kPicOffset, kPicColors, gPicture);
    if (id == TITLE) gPage.LoadPicture(id, kPicOffset, kPicColors, gPicture);
}

void BounceEnded() {
    gPlaying = false;
    // What the animation left is repainted from the window's own port.
    gPage.Update();
}

void Next() {
    if (gPlaying) return;
    if (gNext == int(std::size(kTransitions))) {
        gNext = 0;
        gPlaying = true;
        gBounce.Play(gPage);
        return;
    }
    LoadNextPicture();
    kTransitions[gNext++].run(gPage);
}

void Tick(int, int) {
    if (gOpen && gPage.IsVisible()) Next();
}

void PageKey(Int key) {
    if (key == 'N') Next();
}

Int ClosePage() {
    gPage.Hide();
    return 1;
}

void OpenPage() {
    if (gOpen) {
        gPage.Show();
        return;
    }
    gOpen = true;
    // The window's colours are the title picture's, which every other picture is mapped onto.
    GRPort title;
    title.LoadPicture(TITLE, kPicOffset, kPicColors, gColors);
    gPage.Init("ZOMRA Transitions", SWS_CLOSEBOX | SWS_FRAME, 0, 0, kWidth, kHeight, gColors);
    gPage.SetKeyDown(PageKey);
    gPage.SetClose(ClosePage);
    gPage.LoadPicture(TITLE, kPicOffset, kPicColors, gColors);
    gPage.Blast();
    gPage.Center();
    gPage.Show();
    gPage.Update();
    gBounce.Init(unsigned(BOUNCE), kFlicOffset, kFlicColors);
    gBounce.SetEndCallback(BounceEnded);
    SETTIMER(Tick, kPeriod, -1);
}

void MainKey(Int key) {
    if (key == 'P')
        OpenPage();
    else if (gOtherKeys)
        gOtherKeys(key);
}

} // namespace

void AddTransitionPage(GameWin& main) {
    gOtherKeys = main.SetKeyDown(MainKey);
}
