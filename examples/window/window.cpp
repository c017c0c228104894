// The smallest program of the library: a game window with its own 8-bit port and colour table,
// drawn by the program and closed by its close box.
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/task.h"
#include "zomra/text.h"

#include "ms/mstask.h"

namespace {

CTable gColors; // the window's 256 colours
GameWin gWin;   // the window and its off-screen port
Font gFont;
bool gQuit = false;

// Entries 0-9 and 246-255 belong to the platform; a program's own colours go in between.
const short kSky = 10;
const short kGround = 11;

// The port-update callback draws the whole window; the library shows the port afterwards.
void Draw() {
    tagRECT sky = {0, 0, 320, 150};
    tagRECT ground = {0, 150, 320, 200};
    gWin.FillColor(&sky, kSky);
    gWin.FillColor(&ground, kGround);
    TEXTCOLOR(GSYSWHITE);
    gWin.String(gFont, "Hello from ZOMRA", &sky, TJ_CENTER);
}

Int Close() {
    gQuit = true;
    return 1;
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    APPINIT(instance, previous);
    gFont.InitType(FT_HELV, 16);
    gColors.Set(kSky, 40, 80, 160);
    gColors.Set(kGround, 40, 120, 40);

    gWin.Init("Window", SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0, 320, 200, gColors);
    gWin.SetClose(Close); // callbacks are set after Init, which clears them
    gWin.SetPortUpdate(Draw);
    gWin.Center();
    gWin.Redraw();
    gWin.Show();

    // The main loop: serve the queue, and wait for input when it is empty.
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    APPCLOSE();
    return 0;
}
