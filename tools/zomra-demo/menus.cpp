// The demo's menus. The bar shows what markup text can say: mnemonics, a separator, a checked
// and a grayed item, a sub-menu and a pop-up long enough to need a second column. A right click
// in the window opens a floating pop-up of its own.
#include "menus.h"

#include <cstdio>
#include <string>

#include "zomra/gamewin.h"
#include "zomra/menu.h"
#include "zomra/tools.h"

namespace {

// The first menu built from text numbers its items from 100, in text order; the second from 200.
enum : Long {
    CMD_DISSOLVE = 100,
    CMD_CHOOSE = 102,
    CMD_INPUT,
    CMD_EXIT = 105,
    CMD_SOUND,
    CMD_NETWORK,
    CMD_SLOW,
    CMD_NORMAL,
    CMD_FAST,
    CMD_NUMBER_1,
    CMD_POPUP_HELLO = 200,
    CMD_POPUP_DISSOLVE,
};

const int kNumbers = 30;

MenuClass gBar, gPopup;
GameWin* gWin = nullptr;
DemoActions gDo;
bool gSound = true;
char gName[40] = "Visitor";

std::string BarText() {
    std::string text = "&File{&Dissolve again_@SEP_&Choose a colour..._&Enter a name..._@SEP_"
                       "E&xit}&Options{*&Sound_!&Network_S&peed{&Slow_*&Normal_&Fast}}&Numbers{";
    for (int i = 1; i <= kNumbers; i++)
        text += std::to_string(i) + (i < kNumbers ? "_" : "}");
    return text;
}

void Speed(Long chosen, const char* name) {
    for (Long id : {CMD_SLOW, CMD_NORMAL, CMD_FAST})
        gBar.CheckMenuItem(id, char(id == chosen));
    char what[64];
    std::snprintf(what, sizeof what, "The speed is now %s.", name);
    gDo.report(what);
}

void OnCommand(Long id) {
    switch (id) {
    case CMD_DISSOLVE:
    case CMD_POPUP_DISSOLVE:
        gDo.report("Dissolve was chosen from a menu.");
        gDo.dissolve();
        return;
    case CMD_CHOOSE: {
        static const char* const kColours[] = {"red", "green", "blue"};
        int answer = CHOOSEONE("Which colour do you like best?", "~red_~green_~blue", gWin);
        char what[64];
        if (answer < 0)
            std::snprintf(what, sizeof what, "No colour was chosen.");
        else
            std::snprintf(what, sizeof what, "The colour chosen is %s.", kColours[answer % 3]);
        gDo.report(what);
        return;
    }
    case CMD_INPUT: {
        char what[96];
        if (GETINPUT("What is your name?", gName, sizeof gName))
            std::snprintf(what, sizeof what, "Hello, %s.", gName);
        else
            std::snprintf(what, sizeof what, "No name was given.");
        gDo.report(what);
        return;
    }
    case CMD_EXIT:
        // As the close box does: the window's close callback decides.
        MSPOSTDESTROY(gWin->MSScreen());
        return;
    case CMD_SOUND:
        gSound = !gSound;
        gBar.CheckMenuItem(CMD_SOUND, char(gSound));
        gDo.report(gSound ? "Sound is on." : "Sound is off.");
        return;
    case CMD_SLOW:
        Speed(id, "slow");
        return;
    case CMD_NORMAL:
        Speed(id, "normal");
        return;
    case CMD_FAST:
        Speed(id, "fast");
        return;
    case CMD_POPUP_HELLO:
        gDo.report("Hello from the pop-up menu.");
        return;
    }
    if (id >= CMD_NUMBER_1 && id < CMD_NUMBER_1 + kNumbers) {
        char what[64];
        std::snprintf(what, sizeof what, "Number %d was chosen.", int(id - CMD_NUMBER_1 + 1));
        gDo.report(what);
    }
}

void OnRightClick(Int x, Int y) {
    gWin->TrackMenu(gPopup, 1, x, y);
}

} // namespace

void AttachDemoMenus(GameWin& win, const DemoActions& actions) {
    gWin = &win;
    gDo = actions;
    gBar.Init(BarText().c_str());
    gPopup.Init("Pop-up{&Hello_&Dissolve}");
    win.SetMenu(gBar);
    win.SetMenuProc(OnCommand);
    win.SetRMouseClick(OnRightClick);
}
