// zomra-demo: a small gallery of the library for the people who build on it. One game window
// holds push buttons in every state, an image button, a hot region, a bevelled frame and a
// picture that dissolves in; a status line says what each control and menu reported.
#include <cstdio>
#include <cstring>

#include "controls_page.h"
#include "menus.h"
#include "ms/mstask.h"
#include "sounddemo.h"
#include "platform/entry/entry.h"
#include "timerpage.h"
#include "transitionpage.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/sprite.h"
#include "zomra/task.h"
#include "zomra/text.h"
#include "zomra/tools.h"

namespace {

// Identifiers that the controls hand to their callbacks.
enum : short {
    ID_HELLO = 101,
    ID_OK,
    ID_CANCEL,
    ID_DISABLED,
    ID_DISSOLVE,
    ID_KEY,
    ID_PICTURE,
    ID_SOUND,
};

const Int kWidth = 504;
const Int kHeight = 344;

// Pictures come with their colours at entry 10 of the window's table, so that the platform's
// own colours keep entries 0-9 and 246-255; the demo draws its panel in those.
const short kPalOffset = 10;
const short kPalColors = 230;
const short kPicTitle = 140;
const short kPicSheet = 373;
const unsigned short kIcon = 900;
const UChar kPanelGrey = 7;   // the platform's light grey
const UChar kFrameGrey = 248; // its dark grey
const UChar kSheetSeeThru = 34;

const tagRECT kPicture = {24, 24, 324, 254};
const tagRECT kStatus = {16, 276, 488, 302};
const tagRECT kRegionStatus = {16, 308, 488, 334};

// The window, its colours and what it shows. Globals, as the library's callbacks take no object.
CTable gColors;
GameWin gWin;
Font gFont;
GRPort gTitle; // the picture to dissolve in
Sprite gKey;
SButton gHello, gOk, gCancel, gDisabled, gDissolve;
SImageButton gKeyButton;
SRegion gPictureRegion;
Char gQuit = 0;
bool gPictureShown = false;
char gStatusText[96] = "Press a button, or use Tab, Return, Escape, H, D or S.";
char gRegionText[64] = "The pointer is off the picture.";
int gEvents = 0;

tagRECT Grown(const tagRECT& r, int d) {
    return tagRECT{Int(r.left - d), Int(r.top - d), Int(r.right + d), Int(r.bottom + d)};
}

// A sunken box with one line of text, drawn into the window's port.
void DrawTextBox(const tagRECT& box, const char* text) {
    tagRECT r = box;
    FRAMEINFORECT(gWin, &r, -1, GSYSWHITE, kFrameGrey);
    gWin.FillColor(&r, GSYSWHITE);
    r.left += 6;
    TEXTCOLOR(GSYSBLACK);
    gWin.String(gFont, text, &r, TJ_LEFT);
}

void ShowTextBox(const tagRECT& box, const char* text) {
    DrawTextBox(box, text);
    tagRECT r = box;
    gWin.Update(&r);
}

// The port-update callback: the window's whole contents, drawn from scratch.
void DrawWindow() {
    gWin.FillColor(gWin.PortRect(), kPanelGrey);
    // A raised frame around a sunken one, three pixels each, ending on the picture's edge.
    tagRECT frame = Grown(kPicture, 6);
    FRAMEINFORECT(gWin, &frame, 3, GSYSWHITE, kFrameGrey);
    FRAMEINFORECT(gWin, &frame, -3, GSYSWHITE, kFrameGrey);
    tagRECT picture = kPicture;
    if (gPictureShown) {
        tagRECT src = {0, 0, 300, 230};
        gTitle.CopyToPort(gWin, &src, &picture);
    } else {
        gWin.FillColor(&picture, GSYSBLACK);
    }
    DrawTextBox(kStatus, gStatusText);
    DrawTextBox(kRegionStatus, gRegionText);
}

// Every report numbers itself, so that two equal reports in a row can be told apart.
void Report(const char* what) {
    std::snprintf(gStatusText, sizeof gStatusText, "%d. %s", ++gEvents, what);
    ShowTextBox(kStatus, gStatusText);
}

// The title picture comes in grain by grain: 16 passes of 15 rows, 4 ticks apart.
void Dissolve() {
    tagRECT picture = kPicture;
    gWin.FillColor(&picture, GSYSBLACK);
    gWin.Update(&picture);
    if (gTitle.Width() < 300 || gTitle.Height() < 230) return;
    tagRECT src = {0, 0, 300, 230};
    // The region over the picture is a child window, and the window's own copies to the screen
    // leave its children out: it is hidden while the passes are shown.
    gPictureRegion.Hide();
    DOFIZZLE(gTitle, gWin, &src, kPicture.left, kPicture.top, NORMSEETHRU, 15, 4);
    gPictureRegion.Show();
    gPictureShown = true;
}

// One click callback serves all push buttons; the identifier says which one it was.
void ButtonClicked(short id) {
    switch (id) {
    case ID_HELLO:
        Report("Hello was clicked.");
        break;
    case ID_OK:
        Report("OK was clicked (Return presses it).");
        break;
    case ID_CANCEL:
        Report("Cancel was clicked (Escape presses it).");
        break;
    case ID_DISABLED:
        Report("The disabled button was clicked: this must never show.");
        break;
    case ID_DISSOLVE:
        Report("Dissolve was clicked.");
        Dissolve();
        break;
    }
}

void KeyClicked(short) {
    Report("The key was clicked.");
}

void KeyRightClicked(short) {
    Report("The key was clicked with the right button.");
}

// The region's reports keep a line of their own, so that its state stays in sight.
void PointerEntered(short) {
    std::snprintf(gRegionText, sizeof gRegionText, "The pointer is over the picture.");
    ShowTextBox(kRegionStatus, gRegionText);
}

void PointerLeft(short) {
    std::snprintf(gRegionText, sizeof gRegionText, "The pointer is off the picture.");
    ShowTextBox(kRegionStatus, gRegionText);
}

void PictureClicked(short) {
    Report("The picture was clicked.");
}

Int Quit() {
    gQuit = 1;
    return 1;
}

// Pictures and sprites are loaded before the window opens: each brings its colours into the
// window's table at the same offset, so the window shows them without a remap.
void LoadArt() {
    gTitle.LoadPicture(kPicTitle, kPalOffset, kPalColors, gColors);
    GRPort sheet;
    if (sheet.LoadPicture(kPicSheet, kPalOffset, kPalColors, gColors) == SUCCESS) {
        tagRECT key = {280, 0, 300, 34};
        gKey.Extract(sheet, kSheetSeeThru, &key);
    }
}

void MakeControls() {
    struct Plan {
        SButton* button;
        short id;
        const char* caption; // a tilde marks the hot key
        Int top;
    };
    const Plan plans[] = {
        {&gHello, ID_HELLO, "~Hello", 18},           {&gOk, ID_OK, "OK", 56},
        {&gCancel, ID_CANCEL, "Cancel", 94},         {&gDisabled, ID_DISABLED, "Disabled", 132},
        {&gDissolve, ID_DISSOLVE, "~Dissolve", 170},
    };
    for (const Plan& plan : plans) {
        tagRECT r = {348, plan.top, 488, Int(plan.top + 30)};
        plan.button->Init(gWin, plan.id, r, plan.caption);
        plan.button->SetClick(ButtonClicked);
    }
    gOk.MakeDefault(); // takes the focus first
    gOk.MakeDefaultOnEnterKey();
    gCancel.MakeDefaultOnEscapeKey();
    gDisabled.Disable();

    gKeyButton.Init(gWin, ID_KEY, 348, 208, 48, 48, gKey, kPanelGrey);
    gKeyButton.SetClick(KeyClicked);
    gKeyButton.SetRClick(KeyRightClicked);

    MakeSoundButton(gWin, ID_SOUND, tagRECT{404, 218, 488, 248}, Report);

    tagRECT picture = kPicture;
    gPictureRegion.Init(gWin, ID_PICTURE, picture);
    gPictureRegion.SetEnter(PointerEntered);
    gPictureRegion.SetExit(PointerLeft);
    gPictureRegion.SetClick(PictureClicked);
}

void DemoMain() {
    gFont.InitType(FT_HELV, 14);
    SetButtonFont(gFont);
    LoadArt();
    gWin.Init("ZOMRA Demo", SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0, kWidth, kHeight,
              gColors);
    gWin.SetIcon(kIcon);
    // Callbacks are set after Init, which clears the event table.
    gWin.SetClose(Quit);
    gWin.SetPortUpdate(DrawWindow);
    MakeControls();
    AddTimerPage(gWin, gColors); // T opens it
    AddTransitionPage(gWin);     // P opens it
    AddControlsPage(gWin);       // C opens it
    AttachDemoMenus(gWin, DemoActions{Report, Dissolve});
    gWin.Center();
    gWin.Redraw();
    gWin.Show(); // also gives the focus to the default control
    // The dissolve waits between passes without serving the queue; the window's first paint
    // and the controls' faces are done before it.
    MSDOALLDRAWS();
    Dissolve();
    // Input that came during the dissolve waits in the queue and is handled now. An empty
    // queue waits for input instead of spinning.
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
}

} // namespace

int WINMAIN(HINSTANCE hCurInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int) {
    if (lpCmdLine && (!std::strcmp(lpCmdLine, "--help") || !std::strcmp(lpCmdLine, "-h"))) {
        std::fputs(
            "usage: zomra-demo\n"
            "Shows the library's buttons, image button, region, focus, frame and dissolve in\n"
            "one window, until it is closed.\n",
            stdout);
        return 0;
    }
    APPINIT(hCurInstance, hPrevInstance);
    DemoMain();
    APPCLOSE();
    return 0;
}
