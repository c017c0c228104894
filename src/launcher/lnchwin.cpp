// The launcher window: its places, the sprites cut from the two sheets, the drawn background,
// the buttons and their enabling; and the credits window with its six entries.
#include "launcher/lnchwin.h"

#include <initializer_list>

#include "global/inline.h"
#include "ms/mstask.h"
#include "ms/mswin.h"
#include "zomra/color.h"
#include "zomra/eventwin.h"
#include "zomra/port.h"
#include "zomra/sprite.h"
#include "zomra/tools.h"

namespace {

// Window styles: the launcher has a thin frame, a caption with system menu, close and minimise
// boxes; the credits only a thin frame.
const WinStyle kLaunchStyle = SWS_FRAME | SWS_MINIMIZE | SWS_CLOSEBOX;
const WinStyle kTellStyle = SWS_FRAME;

const Int kLaunchWidth = 537;
const Int kLaunchHeight = 454;
const Int kTellWidth = 584;
const Int kTellHeight = 421;

// Every launcher picture brings its colours at this offset.
const short kPalOffset = 10;
// With the offset of 10 this spans entries 10 to 239, clear of the platform's 0-9 and 246-255.
// kColumnGrey (7) and kDarkGrey (248) therefore lie outside the pictures' colours.
const short kPalColors = 230;

const short kPicTitle = 140;
const short kPicCredits = 151;
const short kPicSheet = 372;
const short kPicPieces = 373;
const unsigned short kIcon = 900;

// Colour indices of the shared table.
const short kColumnGrey = 7;
const short kDarkGrey = 248;
const UChar kSpriteSeeThru = 34;
const UChar kTileSeeThru = 17;
const short kWritingFill = 58;
const UChar kRoleColor = 34;
const UChar kNameColor = 234;

const int kTile = 32;

// The credits' entries in showing order: role, name, portrait and slot.
const char POSITION[6][25] = {"Producer",   "Lead Programmer", "Programmer",
                              "Programmer", "Programmer",      "Programmer"};
// Each name fits the portrait beside it (PEOPLE[Choices[i]]): the bearded man, the man with
// curls and glasses, the fair man with round glasses, the woman with long hair, the woman with
// her hair in a bun, the red-bearded man.
const char NAMES[6][25] = {"Tomas Lindqvist",  "Daniel Okafor",    "Peter Ellison",
                           "Ruth Castellanos", "Helen Vandermeer", "Samuel Achterberg"};
// Indices into PEOPLE, so each must stay below 11.
const Int Choices[6] = {0, 2, 6, 5, 7, 10};
// Slots 0-2 run down the left column and 3-5 down the right, so this order alternates left and
// right, row by row.
const Int Ord[6] = {0, 3, 1, 4, 2, 5};

// The casts are needed because braces refuse an implicit narrowing from int to the 16-bit Int.
tagRECT MakeRect(int l, int t, int r, int b) {
    return tagRECT{Int(l), Int(t), Int(r), Int(b)};
}

// Grows (or shrinks, for a negative d) a rectangle on every side.
tagRECT Enlarged(const tagRECT& r, int d) {
    return MakeRect(r.left - d, r.top - d, r.right + d, r.bottom + d);
}

// Cuts `count` sprites of the same size from a sheet, `step` pixels apart.
void CutRow(Sprite* sprites, int count, GRPort& sheet, tagRECT first, int step, UChar seeThru) {
    for (int i = 0; i < count; i++) {
        // For the portraits (first 0 to 54, step 55) sprite 10 is cut from 550 to 604; the spare
        // pixel in the step is the gap between neighbours. A single sprite can pass a step of 0.
        tagRECT r =
            MakeRect(first.left + step * i, first.top, first.right + step * i, first.bottom);
        sprites[i].Extract(sheet, seeThru, &r);
        MSDOTASK();
    }
}

} // namespace

// ---- the credits window ---------------------------------------------------------------------

TellWindow::TellWindow() : rKelm{}, rTextRegion{}, rSpriteRegion{}, rClient{} {}

// Runs from LaunchWin::Init after LoadSprites, because GMAINCT goes to the sheet loads before this
// window takes it. The window is only prepared here; Go shows it. The callbacks come after
// GameWin::Init, which clears them.
void TellWindow::Init() {
    if (GQUIT) return;
    GameWin::Init("About Tavrel Development Team...", kTellStyle, 0, 0, kTellWidth, kTellHeight,
                  GMAINCT);
    rClient = MakeRect(0, 0, kTellWidth, kTellHeight);
    GPBUTTONFONT = &RF;
    InitRects();
    Fnt.InitType(FT_TIMES, 14);
    SetLMouseClick(TELLCLICK);
    SetKeyDown(TELLKEY);
    SetPortUpdate(TELLUPDATE);
}

// Rows start at 50, 161 and 272, which leaves 12 pixels between the 99-pixel portraits. Text boxes
// are centred on their portrait: in row 0, (100 + 99) / 2 - 15 gives 84, so the box runs from 84
// to 114.
void TellWindow::InitRects() {
    rKelm = MakeRect(304, 140, 444, 280);
    for (int row = 0; row < 3; row++) {
        int sy = 50 + 111 * row;
        int ty = (2 * sy + 99) / 2 - 15;
        rSpriteRegion[row] = MakeRect(40, sy, 40 + 54, sy + 99);
        rTextRegion[row] = MakeRect(40 + 82, ty, 40 + 82 + 130, ty + 30);
    }
    // The right column copies its rows from the left one, so it must be filled second. Portraits
    // land at 490 to 544 and text at 332 to 462, mirroring the left side: 40 pixels to the window
    // edge and 28 between text and portrait.
    for (int row = 0; row < 3; row++) {
        int sy = rSpriteRegion[row].top;
        int ty = rTextRegion[row].top;
        int px = rTextRegion[0].right + 238;
        int tx = rTextRegion[0].right + 80;
        rSpriteRegion[3 + row] = MakeRect(px, sy, px + 54, sy + 99);
        rTextRegion[3 + row] = MakeRect(tx, ty, tx + 130, ty + 30);
    }
}

// Paints only the backdrop, the frames and the stone behind the portraits; roles, names and
// portraits are added by Go. It runs both from Go and as the port-update callback, by way of
// TELLUPDATE and DrawTellBack.
void TellWindow::DrawIt() {
    if (GQUIT) return;
    FillColor(&rPort, GSYSBLACK);
    GRPort back;
    CTable backColors;
    back.LoadPicture(kPicCredits, kPalOffset, kPalColors, backColors);
    // Centres the 512 x 384 picture: ox is 36, and oy is 37 / 2, rounded down to 18.
    int ox = (kTellWidth - 512) / 2;
    int oy = (kTellHeight - 384) / 2;
    tagRECT src = MakeRect(0, 0, 512, 384);
    tagRECT dst = MakeRect(ox, oy, ox + 512, oy + 384);
    // A background that did not load whole was reported; the window stays black behind the frames.
    if (back.Width() >= 512 && back.Height() >= 384) back.CopyToPort(*this, &src, &dst);
    for (int k = 0; k < 6; k++) {
        tagRECT r = Enlarged(rTextRegion[k], 2);
        FRAMEINFORECT(*this, &r, 2, GSYSWHITE, kDarkGrey);
        r = Enlarged(rSpriteRegion[k], 2);
        FRAMEINFORECT(*this, &r, 2, GSYSWHITE, kDarkGrey);
        FillStonePattern(&rSpriteRegion[k]);
    }
}

// The sprite scale is global and DrawSpecial sets it to (2, 1), so it is set back to (1, 1) first.
// A 54 x 99 region takes 2 x 4 tiles, covering 64 x 128; the clip cuts the excess off, and is then
// widened to the whole window for later drawing.
void TellWindow::FillStonePattern(tagRECT* region) {
    if (GQUIT) return;
    SETGLOBALSPRITESCALE(1, 1);
    SetClip(region);
    for (int y = region->top; y < region->bottom; y += kTile)
        for (int x = region->left; x < region->right; x += kTile)
            STONETILES[0].Draw(*this, x, y);
    SetClip(&rClient);
}

// Plays the whole credits sequence before it returns: 10 ticks, then 50 for the role and 65 for
// the name of each of six entries, 700 ticks in all.
void TellWindow::Go() {
    if (GQUIT) return;
    Center();
    Screen::Show();
    SetDefaultControlFocus();
    // Shows the port as it stands, which is black after an earlier CloseTell. DrawIt then paints
    // the backdrop into the port, ahead of the copies in the loop.
    CopyToScreen(*this, &rPort, &rPort);
    ValidRect(rPort);
    DrawIt();
    MSWAITTICKS(10);
    GPCURFONT = &Fnt;
    for (int i = 0; i < 6; i++) {
        // Entry i takes its texts from POSITION and NAMES, its face from Choices and its place
        // from Ord. For i = 1 that is Daniel Okafor with PEOPLE[2] in slot 3, top right.
        tagRECT* box = &rTextRegion[Ord[i]];
        short cx = short(CntrX(box));
        short cy = short(CntrY(box));
        FillColor(box, kWritingFill);
        TEXTCOLOR(kRoleColor);
        String(POSITION[i], cx, cy, 0);
        CopyToScreen(*this, &rPort, &rPort);
        ValidRect(rPort);
        MSWAITTICKS(50);
        // The name goes where the role stood, so the box is filled again to wipe the role.
        FillColor(box, kWritingFill);
        TEXTCOLOR(kNameColor);
        String(NAMES[i], cx, cy, 0);
        PEOPLE[Choices[i]].Draw(*this, kTileSeeThru, rSpriteRegion[Ord[i]].left,
                                rSpriteRegion[Ord[i]].top);
        CopyToScreen(*this, &rPort, &rPort);
        ValidRect(rPort);
        MSWAITTICKS(65);
    }
}

// The callbacks carry no window pointer, so they reach the credits window through GMAINWIN, its
// owner.
void TELLCLICK(Int, Int) {
    if (GQUIT) return;
    GMAINWIN.CloseTell();
}

void TELLKEY(Int) {
    if (GQUIT) return;
    GMAINWIN.CloseTell();
}

void TELLUPDATE() {
    if (GQUIT) return;
    GMAINWIN.DrawTellBack();
}

void TURNOFFTELL() {
    if (GQUIT) return;
    GMAINWIN.CloseTell();
}

// ---- the launcher window --------------------------------------------------------------------

LaunchWin::LaunchWin()
    : tLevel(0), rPretty{}, rClient{}, rKelm{}, rTavrel{}, rButtons{}, bIntroDone(0) {}

// The order matters. GQUIT is cleared first because the steps below return at once while it is
// set; InitRects supplies the sizes and button places; LoadSprites passes GMAINCT to the sheet
// loads before either window uses it. The intro runs at the end, so GAMEMAIN reaches its loop only
// after it.
void LaunchWin::Init() {
    GQUIT = 0;
    bIntroDone = 0;
    tLevel = 0;
    InitRects();
    LoadSprites();
    FILEPATH[TavrelDisk][0] = 0;
    FILEPATH[TavrelCD][0] = 0;
    SPECIALFX[0] = 0;
    GetLocation(TavrelDisk);
    GetLocation(TavrelCD);
    TellMeAboutIt.Init();
    GameWin::Init("Tavrel Launcher", kLaunchStyle, 0, 0, RectWidth(rClient), RectHeight(rClient),
                  GMAINCT);
    SetIcon(kIcon);
    GPBUTTONFONT = &RF;

    // The places follow the installation state once, when the buttons are made.
    struct ButtonPlan {
        SButton* button;
        short id;
        const char* caption;
        int placeInstalled;
        int placeNot;
    };
    // Installed, the order from the top is Play, Read Me, Install, Exit; otherwise Install, Play,
    // Read Me, Exit. Each of the two place columns must use 0 to 3 once, or two buttons would
    // share a rectangle.
    const ButtonPlan plans[] = {
        {&InstallButton, ID_INSTALL, "Install Tavrel", 2, 0},
        {&PlayButton, ID_PLAY, "Play Tavrel", 0, 1},
        {&AboutButton, ID_README, "Read Me", 1, 2},
        {&ExitButton, ID_EXIT, "Exit", 3, 3},
    };
    for (const ButtonPlan& plan : plans) {
        int place = plan.placeNot;
        if (plan.id != ID_EXIT && TAVRELINSTALLED()) place = plan.placeInstalled;
        plan.button->Init(*this, plan.id, rButtons[place], plan.caption, 1);
        plan.button->SetClick(BUTTONCLICK);
        // Buttons stay disabled through the intro; EnableButtons turns them on at its end.
        plan.button->Disable();
    }

    Center();
    SetClose(IWANNAQUIT);
    SetPortUpdate(WINUPDATE);
    SetKeyDown(DOITDUMMY);
    SetLMouseDown(CHECKREGION);
    SetLMouseClick(CLICKIT);
    // ButtonHandler minimises the launcher before it starts a program, so the restore is the
    // moment to notice a finished installation.
    SetRestore(CHECKTAV);
    Redraw();
    Screen::Show();
    SetDefaultControlFocus();
    ShowPort();
    MSDOALLDRAWS();
    Focus();
    SetDefaultControlFocus();
    MSWAITTICKS(10);
    DOINTRO();
}

// The logo box is 108 to 248 across, the 140 pixels of a frame, and the title box is 300 x 230,
// the size FizzleIn copies. Buttons are 125 x 50 and start every 454 / 4 = 113 pixels, at 28, 141,
// 254 and 367.
void LaunchWin::InitRects() {
    rClient = MakeRect(0, 0, kLaunchWidth, kLaunchHeight);
    rPretty = MakeRect(0, 0, 356, 454);
    int c = RectWidth(rPretty) / 2;
    rKelm = MakeRect(c - 70, 28, c + 70, 168);
    rTavrel = MakeRect(28, rKelm.bottom + 28, 328, rKelm.bottom + 258);
    int step = RectHeight(rClient) / 4;
    for (int i = 0; i < 4; i++)
        rButtons[i] =
            MakeRect(rPretty.right + 28, step * i + 28, rPretty.right + 153, step * i + 78);
    // Fixed window coordinates that don't follow the rectangles above: 0-3 lie on the logo, 4 and
    // 5 in the gaps below the first and second buttons, 6 on the title. Moving any of those means
    // changing these too.
    EEREGION[0] = MakeRect(118, 37, 163, 125);
    EEREGION[1] = MakeRect(169, 57, 204, 127);
    EEREGION[2] = MakeRect(199, 90, 238, 126);
    EEREGION[3] = MakeRect(118, 133, 236, 159);
    EEREGION[4] = MakeRect(443, 115, 450, 132);
    EEREGION[5] = MakeRect(436, 203, 463, 249);
    EEREGION[6] = MakeRect(143, 321, 301, 383);
}

void LaunchWin::LoadSprites() {
    GRPort sheet;
    sheet.LoadPicture(kPicSheet, kPalOffset, kPalColors, GMAINCT);
    MSDOTASK();
    CutRow(KELMMOSAIC, 11, sheet, MakeRect(0, 0, 140, 140), 141, kSpriteSeeThru);
    CutRow(PEOPLE, 11, sheet, MakeRect(0, 165, 54, 264), 55, kSpriteSeeThru);
    CutRow(STONETILES, 2, sheet, MakeRect(0, 298, 32, 330), 32, kTileSeeThru);
    // The same port is loaded again, so everything wanted from the first sheet must be cut before
    // this line.
    sheet.LoadPicture(kPicPieces, kPalOffset, kPalColors, GMAINCT);
    MSDOTASK();
    // Separate calls because the widths differ: four pieces of 70 pixels, one of 20 from 280 to
    // 300, then one of 70. Their order is the one DrawSpecial indexes by tLevel.
    CutRow(SPECIALSTUFF, 4, sheet, MakeRect(0, 0, 70, 34), 70, kSpriteSeeThru);
    CutRow(SPECIALSTUFF + 4, 1, sheet, MakeRect(280, 0, 300, 34), 0, kSpriteSeeThru);
    CutRow(SPECIALSTUFF + 5, 1, sheet, MakeRect(300, 0, 370, 34), 0, kSpriteSeeThru);
}

// Repaints the background and leaves the logo and title boxes black; KelmLogo and FizzleIn supply
// their pictures.
void LaunchWin::DrawStuff() {
    if (GQUIT || Width() == 0 || Height() == 0) return;
    FillStonePattern(1);
    tagRECT column = MakeRect(rPretty.right, rClient.top, rClient.right, rClient.bottom);
    FillColor(&column, kColumnGrey);
    // FRAMEINFORECT takes a pointer, so it gets a copy and rPretty stays as InitRects set it.
    tagRECT r = rPretty;
    FRAMEINFORECT(*this, &r, 3, GSYSWHITE, GSYSBLACK);
    r = Enlarged(r, -5);
    FRAMEINFORECT(*this, &r, -3, GSYSBLACK, GSYSWHITE);
    for (tagRECT* box : {&rTavrel, &rKelm}) {
        r = Enlarged(*box, 8);
        FRAMEINFORECT(*this, &r, 4, kDarkGrey, GSYSWHITE);
        FillColor(&r, GSYSBLACK);
    }
    GetLocation(TavrelDisk);
    GetLocation(TavrelCD);
    // Before the intro is over a repaint must not enable anything. Afterwards each repaint checks
    // again, so a new installation is picked up here as well as in CHECKTAV.
    if (bIntroDone == 1) {
        if (TAVRELINSTALLED()) PlayButton.Enable();
        if (READMEPRESENT()) AboutButton.Enable();
    }
}

// Covering 356 x 454 takes 12 x 15 tiles, or 384 x 480. Unclipped, the last column would run 28
// pixels into the button column.
void LaunchWin::FillStonePattern(char ClipIt) {
    if (GQUIT || Width() == 0 || Height() == 0) return;
    SETGLOBALSPRITESCALE(1, 1);
    if (ClipIt) SetClip(&rPretty);
    for (int y = rPretty.top; y < rPretty.bottom; y += kTile)
        for (int x = rPretty.left; x < rPretty.right; x += kTile)
            STONETILES[1].Draw(*this, x, y);
    // Without this, later drawing in the button column would still be clipped away.
    if (ClipIt) SetClip(&rClient);
}

// Called at the end of the intro, and by CHECKTAV once an installation is found. Install and Exit
// need no condition; Play needs an installation directory and Read Me a README.TXT that opens.
void LaunchWin::EnableButtons() {
    if (GQUIT) return;
    bIntroDone = 1;
    if (TAVRELINSTALLED()) PlayButton.Enable();
    if (READMEPRESENT()) AboutButton.Enable();
    InstallButton.Enable();
    ExitButton.Enable();
    MSDOALLDRAWS();
}

void LaunchWin::Clear() {
    if (GQUIT || Width() == 0 || Height() == 0) return;
    DrawStuff();
    GameWin::Redraw();
}

// Blanks the title so that the typed word RUBATO can dissolve it in again from black; ClearKelm
// does the same for the logo and KOZ.
void LaunchWin::ClearTavrel() {
    if (GQUIT) return;
    FillColor(&rTavrel, GSYSBLACK);
}

void LaunchWin::ClearKelm() {
    if (GQUIT) return;
    FillColor(&rKelm, GSYSBLACK);
}

void LaunchWin::ShowPort() {
    CopyToScreen(*this, &rPort, &rPort);
    ValidRect(rPort);
}

// Eleven frames at 4 ticks each take 44 ticks. The scale is set first because DrawSpecial may have
// left it at (2, 1).
void LaunchWin::KelmLogo() {
    if (GQUIT || Width() == 0 || Height() == 0) return;
    SETGLOBALSPRITESCALE(1, 1);
    for (Sprite& frame : KELMMOSAIC) {
        MSWAITTICKS(4);
        frame.Draw(*this, rKelm.left, rKelm.top);
        ShowPort();
    }
}

void LaunchWin::FizzleIn() {
    if (GQUIT || Width() == 0 || Height() == 0) return;
    GRPort title;
    CTable titleColors;
    // The colours go to a local table, so GMAINCT is not involved in this load.
    title.LoadPicture(kPicTitle, kPalOffset, kPalColors, titleColors);
    // A title that did not load was reported; there is nothing to dissolve.
    if (title.Width() < 300 || title.Height() < 230) return;
    tagRECT src = MakeRect(0, 0, 300, 230);
    DOFIZZLE(title, *this, &src, rTavrel.left, rTavrel.top, 0, 15, 4);
}

// A width of 0 means the credits window has no port to draw in. Go leaves the sprite scale at (1,
// 1), which is why DrawSpecial sets its own again after this call.
void LaunchWin::TellMe() {
    if (GQUIT || TellMeAboutIt.Width() == 0) return;
    TellMeAboutIt.Go();
}

void LaunchWin::CloseTell() {
    if (GQUIT || TellMeAboutIt.Width() == 0) return;
    // Blackens the port before hiding, so that the first copy in the next Go does not flash the
    // old credits.
    TellMeAboutIt.FillColor(TellMeAboutIt.PortRect(), GSYSBLACK);
    TellMeAboutIt.Hide();
    MSDOALLDRAWS();
}

void LaunchWin::DrawTellBack() {
    if (GQUIT || TellMeAboutIt.Width() == 0) return;
    TellMeAboutIt.DrawIt();
}

void WINUPDATE() {
    if (GQUIT) return;
    if (GPEVENTWIN != static_cast<EventWin*>(&GMAINWIN) || GMAINWIN.Height() == 0) return;
    GMAINWIN.DrawStuff();
    GMAINWIN.Update();
}

// A press on EEREGION[6] arms the hidden sequence; later presses go on to DrawSpecial, which
// advances tLevel only when the region for the current level is hit.
void CHECKREGION(Int x, Int y) {
    if (GQUIT) return;
    if (GPEVENTWIN != static_cast<EventWin*>(&GMAINWIN) || GMAINWIN.Height() == 0) return;
    GMAINWIN.CheckKelmClick(x, y);
}

// Presses are already handled on mouse-down by CHECKREGION, so the click itself does nothing.
void CLICKIT(Int, Int) {}
