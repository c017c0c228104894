// The timer page: a clock whose second hand moves once a second, a colour strip that steps ten
// times a second, a count-down of five calls half a second apart, and on M the low-memory watch
// (with ZOMRA_MEMLIMIT capping memory, its report comes at the next check).
#include "timerpage.h"

#include <cmath>
#include <cstdio>

#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/lowmem.h"
#include "zomra/text.h"
#include "zomra/timer.h"
#include "zomra/tools.h"

namespace {

const Int kWidth = 300;
const Int kHeight = 204;
const UChar kPanelGrey = 7;
const UChar kFrameGrey = 248;
const unsigned kReportText = 710;
// Free memory below this many KB counts as low; far below what a desktop has free, far above
// what a session capped with ZOMRA_MEMLIMIT leaves.
const int kThresholdK = 16384;

const tagRECT kClock = {12, 12, 124, 124};
const tagRECT kLines = {136, 20, 292, 124};
const tagRECT kStrip = {30, 140, 270, 164};
const tagRECT kHint = {12, 174, 288, 196};
// The strip's bands in the platform's own colours, so that any picture's table shows them.
const UChar kBands[] = {249, 251, 250, 254, 252, 253, 1, 3, 2, 6, 4, 5};
const int kBandWidth = 20;

CTable* gColors = nullptr;
GameWin gPage;
bool gOpen = false;
int gSeconds = 0;
int gStep = 0;
int gCountdown = -1;
bool gWatching = false;

void DrawClock() {
    tagRECT face = kClock;
    gPage.FillColor(&face, GSYSWHITE);
    FRAMEINFORECT(gPage, &face, -2, GSYSWHITE, kFrameGrey);
    const int cx = (kClock.left + kClock.right) / 2, cy = (kClock.top + kClock.bottom) / 2;
    const double kPi = 3.14159265358979;
    for (int h = 0; h < 12; ++h) {
        double a = h * kPi / 6;
        int x = cx + int(std::lround(46 * std::sin(a))),
            y = cy - int(std::lround(46 * std::cos(a)));
        tagRECT dot = {Int(x - 2), Int(y - 2), Int(x + 2), Int(y + 2)};
        gPage.FillColor(&dot, GSYSBLACK);
    }
    double a = (gSeconds % 60) * kPi / 30;
    TEXTCOLOR(249);
    gPage.DrawLine(short(cx), short(cy), short(cx + std::lround(40 * std::sin(a))),
                   short(cy - std::lround(40 * std::cos(a))));
}

void DrawStrip() {
    const int n = int(sizeof kBands);
    for (int i = 0; i < n; ++i) {
        tagRECT band = {Int(kStrip.left + i * kBandWidth), kStrip.top,
                        Int(kStrip.left + (i + 1) * kBandWidth), kStrip.bottom};
        gPage.FillColor(&band, kBands[(i + gStep) % n]);
    }
}

void DrawLines() {
    tagRECT r = kLines;
    gPage.FillColor(&r, kPanelGrey);
    char text[160];
    char count[24];
    if (gCountdown < 0)
        std::snprintf(count, sizeof count, "-");
    else if (gCountdown > 0)
        std::snprintf(count, sizeof count, "%d", gCountdown);
    else
        std::snprintf(count, sizeof count, "0, done");
    std::snprintf(text, sizeof text, "Seconds: %d\nStrip: %d\nCount-down: %s\nWatch: %s", gSeconds,
                  gStep, count, gWatching ? "on" : "off");
    TEXTCOLOR(GSYSBLACK);
    gPage.Text(GSYSFONT, text, &r, TJ_LEFT);
}

void DrawPage() {
    gPage.FillColor(gPage.PortRect(), kPanelGrey);
    DrawClock();
    DrawLines();
    DrawStrip();
    tagRECT hint = kHint;
    TEXTCOLOR(GSYSBLACK);
    gPage.Text(GSYSFONT, "M: the low-memory watch", &hint, TJ_CENTER);
}

void Show(const tagRECT& area) {
    tagRECT r = area;
    gPage.Update(&r);
}

void SecondTick(int, int) {
    ++gSeconds;
    DrawClock();
    Show(kClock);
    DrawLines();
    Show(kLines);
}

void StripTick(int, int) {
    ++gStep;
    DrawStrip();
    Show(kStrip);
    DrawLines();
    Show(kLines);
}

// A timer of five calls: each gets the count still to come, the last one 0.
void CountdownTick(int, int reps) {
    gCountdown = reps;
    DrawLines();
    Show(kLines);
}

void PageKey(Int key) {
    if (key != 'M' || gWatching) return;
    gWatching = true;
    ENABLELOWMEMORYCHECK(kThresholdK, 1, kReportText, gPage, 1);
    DrawLines();
    Show(kLines);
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
    gPage.Init("ZOMRA Timers", SWS_CLOSEBOX | SWS_FRAME, 0, 0, kWidth, kHeight, *gColors);
    gPage.SetPortUpdate(DrawPage);
    gPage.SetKeyDown(PageKey);
    gPage.SetClose(ClosePage);
    gPage.Center();
    gPage.Redraw();
    gPage.Show();
    SETTIMER(SecondTick, 1000, -1);
    SETTIMER(StripTick, 100, -1);
    SETTIMER(CountdownTick, 500, 5);
}

void MainKey(Int key) {
    if (key == 'T') OpenPage();
}

} // namespace

void AddTimerPage(GameWin& main, CTable& colors) {
    gColors = &colors;
    main.SetKeyDown(MainKey);
}
