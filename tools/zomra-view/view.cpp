// zomra-view: shows a picture in a game window of its own size, with its colours from entry 0 of
// the window's table, or plays an animation over and over, until the window is closed. For the
// people who make the library's art.
//
//   zomra-view PICTURE.pic | PICTURE.gif | PICTURE.lbm | PICTURE.pcx | ANIMATION.flc |
//              CONTAINER.res:TYPE:NUMBER
#include <cstdio>
#include <cstring>
#include <string>

#include "picsource.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/flic.h"
#include "zomra/gamewin.h"
#include "zomra/magic.h"
#include "zomra/picload.h"
#include "zomra/rsrc.h"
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
MagicWin gPlayer; // the animation's window
Flic gFlic;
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

void RunUntilClosed() {
    // An empty queue waits for input instead of spinning; the quit flag is tested after every
    // dispatched message.
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
}

// Plays the animation over and over in a transition window of its size.
int Play(const std::string& arg, const PicSource& src) {
    // A resource is played straight out of its container, which stays open meanwhile.
    ResourceFile container;
    if (src.resource) {
        const std::string path =
            src.file.find_first_of("/\\:") == std::string::npos ? "./" + src.file : src.file;
        if (!container.Open(path.c_str()) || std::memcmp(src.type, "FLIC", 4) != 0)
            return Fail(arg, "is no \"FLIC\" resource");
        gFlic.Init(unsigned(src.number), 0, 256);
    } else {
        gFlic.Init(src.file.c_str(), 0, 256);
    }
    if (!gFlic.BaseAddr()) return Fail(arg, "is an animation that cannot be shown");
    gPlayer.Init(BaseName(arg).c_str(), SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0,
                 short(gFlic.Width()), short(gFlic.Height()), gColors);
    if (!gPlayer.MSScreen()) return Fail(arg, "is too large for a window");
    gPlayer.SetClose(Quit);
    gPlayer.Center();
    // The first frame is already decoded: its colours and picture show before the first tick.
    gFlic.LoadFrame(0, gColors);
    gFlic.CopyToPort(gPlayer, gFlic.PortRect(), gPlayer.PortRect());
    gPlayer.Show();
    gFlic.Loop(gPlayer);
    RunUntilClosed();
    gFlic.Reset();
    gPlayer.UnloadFlic();
    return 0;
}

int View(const std::string& arg) {
    PicSource src = ParsePicSource(arg);
    std::vector<UChar> bytes, pic;
    PicLayout layout;
    std::string why;
    if (!ReadSource(src, bytes, why)) return Fail(arg, why);
    const SourceKind kind = KindOf(bytes);
    if (kind == SourceKind::Flic) return Play(arg, src);
    if (kind == SourceKind::Lbm || kind == SourceKind::Pcx) {
        // The library's loaders report what they reject themselves.
        const PicName name{arg.c_str(), 0};
        const SResult loaded =
            kind == SourceKind::Lbm
                ? gPicture.ReadLBM(bytes.data(), bytes.size(), 0, 256, &gColors, name)
                : gPicture.ReadPCX(bytes.data(), bytes.size(), 0, 256, &gColors, name);
        if (loaded != SUCCESS || !gPicture.BaseAddr()) return Fail(arg, "cannot be shown");
        layout.width = unsigned(gPicture.Width());
        layout.height = unsigned(gPicture.Height());
    } else if (!ToPicture(bytes, src.file, pic, why) || !CheckPicture(pic, layout, why) ||
               !DecodePicture(pic, layout, gPicture, gColors, why)) {
        return Fail(arg, why);
    }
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
    RunUntilClosed();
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
        std::fprintf(stderr,
                     "usage: zomra-view PICTURE.pic | PICTURE.gif | PICTURE.lbm | PICTURE.pcx |\n"
                     "                  ANIMATION.flc | CONTAINER.res:TYPE:NUMBER\n");
        std::fputs(kUsage, stderr);
        return 2;
    }
    APPINIT(hCurInstance, hPrevInstance);
    int status = View(arg);
    APPCLOSE();
    return status;
}
