// Pictures and sprites from the program's own resources: a title picture copied into the window's
// port, and a sprite cut from a sheet and drawn over it, following the pointer.
#include "ms/mstask.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/sprite.h"
#include "zomra/task.h"

namespace {

// Pictures bring their colours into the window's table: both at entry 10, 230 colours, so that
// the platform keeps its own 20 and the two pictures share one palette.
const short kPalOffset = 10;
const short kPalColors = 230;
const short kTitle = 140;
const short kSheet = 373;
const UChar kSeeThru = 34; // the sheet's see-through colour

CTable gColors;
GameWin gWin;
GRPort gTitle;
Sprite gKey;
short gKeyX = 140, gKeyY = 100;
bool gQuit = false;

void Draw() {
    tagRECT all = {0, 0, 300, 230};
    gTitle.CopyToPort(gWin, &all, &all);
    gKey.Draw(gWin, gKeyX, gKeyY);
}

// The key follows the pointer: the window is drawn anew and shown.
void Moved(Int x, Int y) {
    gKeyX = short(x);
    gKeyY = short(y);
    gWin.Redraw();
    gWin.Update();
}

Int Close() {
    gQuit = true;
    return 1;
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    APPINIT(instance, previous);
    // Load before the window opens, so the table holds the pictures' colours when it is shown.
    if (gTitle.LoadPicture(kTitle, kPalOffset, kPalColors, gColors) != SUCCESS) return 1;
    GRPort sheet;
    if (sheet.LoadPicture(kSheet, kPalOffset, kPalColors, gColors) != SUCCESS) return 1;
    tagRECT key = {280, 0, 300, 34};
    gKey.Extract(sheet, kSeeThru, &key);

    gWin.Init("Pictures", SWS_CLOSEBOX | SWS_FRAME, 0, 0, 300, 230, gColors);
    gWin.SetClose(Close);
    gWin.SetPortUpdate(Draw);
    gWin.SetMouseMove(Moved);
    gWin.Center();
    gWin.Redraw();
    gWin.Show();
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    APPCLOSE();
    return 0;
}
