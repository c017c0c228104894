// Controls in a window: push buttons that report to one callback, a default button that Return
// presses, a cancel button that Escape presses, and a line of text that says what happened.
#include <cstdio>

#include "ms/mstask.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/task.h"
#include "zomra/text.h"
#include "zomra/tools.h"

namespace {

enum : short { ID_COUNT = 1, ID_DONE, ID_RESET };

const UChar kPanel = 7; // the platform's light grey
const tagRECT kStatus = {16, 120, 304, 144};

CTable gColors;
GameWin gWin;
Font gFont;
SButton gCount, gDone, gReset;
int gClicks = 0;
bool gQuit = false;

void DrawStatus() {
    char text[64];
    std::snprintf(text, sizeof text, "Clicks: %d", gClicks);
    tagRECT r = kStatus;
    FRAMEINFORECT(gWin, &r, -1, GSYSWHITE, GSYSBLACK);
    gWin.FillColor(&r, GSYSWHITE);
    TEXTCOLOR(GSYSBLACK);
    gWin.String(gFont, text, &r, TJ_CENTER);
}

void Draw() {
    gWin.FillColor(gWin.PortRect(), kPanel);
    DrawStatus();
}

// One callback serves every button; the identifier tells them apart.
void Clicked(short id) {
    switch (id) {
    case ID_COUNT: gClicks++; break;
    case ID_RESET: gClicks = 0; break;
    case ID_DONE: gQuit = true; return;
    }
    DrawStatus();
    tagRECT r = kStatus;
    gWin.Update(&r);
}

Int Close() {
    gQuit = true;
    return 1;
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    APPINIT(instance, previous);
    gFont.InitType(FT_HELV, 14);
    SetButtonFont(gFont);
    gWin.Init("Dialog", SWS_CLOSEBOX | SWS_FRAME, 0, 0, 320, 160, gColors);
    gWin.SetClose(Close);
    gWin.SetPortUpdate(Draw);

    struct Plan {
        SButton* button;
        short id;
        const char* caption; // a tilde marks the hot key
        Int left;
    };
    const Plan plans[] = {
        {&gCount, ID_COUNT, "~Count", 16}, {&gReset, ID_RESET, "~Reset", 116}, {&gDone, ID_DONE, "Done", 216}};
    for (const Plan& plan : plans) {
        tagRECT r = {plan.left, 40, Int(plan.left + 88), 70};
        plan.button->Init(gWin, plan.id, r, plan.caption);
        plan.button->SetClick(Clicked);
    }
    gCount.MakeDefault(); // the focus starts here
    gCount.MakeDefaultOnEnterKey();
    gDone.MakeDefaultOnEscapeKey();

    gWin.Center();
    gWin.Redraw();
    gWin.Show();
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    APPCLOSE();
    return 0;
}
