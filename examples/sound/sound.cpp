// Sound: a wave sound on the space bar, and a MIDI tune on M whose end the library reports through
// a callback. Without a sound device (headless, or a machine without one) both play silently and
// the tune still ends at its natural time. The media folder is the command line (default ".").
#include <cstdio>
#include <string>

#include "ms/mssound.h"
#include "ms/mstask.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/sound.h"
#include "zomra/task.h"
#include "zomra/text.h"

namespace {

const UChar kPanel = 7; // the platform's light grey

CTable gColors;
GameWin gWin;
Font gFont;
std::string gFolder = ".";
const char* gStatus = "Space: a click.  M: a tune.";
bool gQuit = false;

void Draw() {
    gWin.FillColor(gWin.PortRect(), kPanel);
    TEXTCOLOR(GSYSBLACK);
    gWin.String(gFont, gStatus, gWin.PortRect(), TJ_CENTER);
}

void Show(const char* status) {
    gStatus = status;
    gWin.Redraw();
    gWin.Update();
}

// Called once, when the tune has played to its end (not when it is stopped).
void TuneEnded() {
    Show("The tune has ended.");
}

void KeyDown(Int key) {
    if (key == KEY_SPACE) {
        std::string wave = gFolder + "/click.wav";
        PLAYSND(wave.data());
        Show("Click.");
    } else if (key == KEY_M) {
        std::string tune = gFolder + "/tune.mid";
        SETMIDICALLBACK(TuneEnded);
        PLAYMIDI(tune.data());
        Show("The tune plays...");
    }
}

Int Close() {
    gQuit = true;
    return 1;
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    APPINIT(instance, previous);
    if (commandLine && *commandLine) gFolder = commandLine;
    // Start-up leaves the sound devices closed: a program that wants their end notices opens them.
    MSSOUNDINIT();
    gFont.InitType(FT_HELV, 14);
    gWin.Init("Sound", SWS_CLOSEBOX | SWS_FRAME, 0, 0, 320, 80, gColors);
    gWin.SetClose(Close);
    gWin.SetPortUpdate(Draw);
    gWin.SetKeyDown(KeyDown);
    gWin.Center();
    gWin.Redraw();
    gWin.Show();
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    CLOSEMIDI();
    CLOSESND();
    APPCLOSE();
    return 0;
}
