// zomra-view: shows a picture in a game window of its own size, with its colours from entry 0 of
// the window's table, until the window is closed. For the people who make the library's art.
//
//   zomra-view PICTURE.pic | PICTURE.gif | CONTAINER.res:TYPE:NUMBER
#include <cstdio>
#include <string>

#include "picsource.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/task.h"
#include "zomra/zomraerr.h"

namespace {

const char kUsage[] =
    "usage: zomra-view PICTURE.pic | PICTURE.gif | CONTAINER.res:TYPE:NUMBER\n"
    "Shows a picture in a window of its own size as the library loads it, until the window is\n"
    "closed.\n";

// Titles longer than this are cut; a window caption shows no more anyway.
const size_t kMaxTitle = 200;

CTable gColors;
GRPort gPicture; // the decoded picture, which the window is redrawn from
GameWin gWin;
Char gQuit = 0;

Int Quit() {
    gQuit = 1;
    return 1;
}

void DrawPicture() {
    gPicture.CopyToPort(gWin, gPicture.PortRect(), gWin.PortRect());
}

// Said on stderr for a terminal and in the error box for a desktop.
int Fail(const std::string& name, const std::string& why) {
    std::string text = name + " " + why + ".";
    std::fprintf(stderr, "zomra-view: %s\n", text.c_str());
    MRED.DisplayError(text.c_str());
    return 1;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    return base.size() > kMaxTitle ? base.substr(0, kMaxTitle) : base;
}

int View(const std::string& arg) {
    PicSource src = ParsePicSource(arg);
    std::vector<UChar> pic;
    PicLayout layout;
    std::string why;
    if (!ReadPicture(src, pic, why) || !CheckPicture(pic, layout, why) ||
        !DecodePicture(pic, layout, gPicture, gColors, why))
        return Fail(arg, why);
    // Shown as the library would show it, and said for the person who made it.
    if (!why.empty()) std::fprintf(stderr, "zomra-view: %s %s.\n", arg.c_str(), why.c_str());

    gWin.Init(BaseName(arg).c_str(), SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0,
              Int(layout.width), Int(layout.height), gColors);
    if (!gWin.MSScreen()) return Fail(arg, "is too large for a window");
    // Callbacks go in after Init, which clears the event table.
    gWin.SetClose(Quit);
    gWin.SetPortUpdate(DrawPicture);
    gWin.Center();
    gWin.Redraw();
    gWin.Show();
    // An empty queue waits for input instead of spinning; the quit flag is tested after every
    // dispatched message.
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    return 0;
}

} // namespace

int WINMAIN(HINSTANCE hCurInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    // The command line is the one argument, spaces and all.
    std::string arg = lpCmdLine ? lpCmdLine : "";
    if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (arg.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    APPINIT(hCurInstance, hPrevInstance);
    int status = View(arg);
    APPCLOSE();
    return status;
}
