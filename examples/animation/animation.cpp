// Timers and animation: a ring of colours that turns by palette rotation every 50 ms, and a ball
// that moves every 20 ms, both on the library's multi-slot timers. Every timer call runs on the
// program's thread from its main loop, so drawing there is safe.
#include "ms/mstask.h"
#include "platform/entry/entry.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/task.h"
#include "zomra/timer.h"

namespace {

const short kRing = 10;  // the ring's colours: entries 10 to 25 of the table
const short kRingColors = 16;
const short kBall = 30;
const short kSky = 31;
const Int kWidth = 320, kHeight = 200;

CTable gColors;
GameWin gWin;
Int gBallX = 20, gStepX = 3;
bool gQuit = false;

void Draw() {
    gWin.FillColor(gWin.PortRect(), kSky);
    // Sixteen bands, each in a colour of the ring; rotating the colours turns the bands.
    for (short i = 0; i < kRingColors; i++) {
        tagRECT band = {Int(i * (kWidth / kRingColors)), 0, Int((i + 1) * (kWidth / kRingColors)), 40};
        gWin.FillColor(&band, short(kRing + i));
    }
    tagRECT ball = {gBallX, 100, Int(gBallX + 20), 120};
    gWin.FillColor(&ball, kBall);
}

// Every 50 ms: the ring's colours move on by one; the pixels stay as they are.
void TurnRing(int, int) {
    gColors.Rotate(kRing, kRingColors, 1);
}

// Every 20 ms: the ball moves and bounces off the sides; only its strip is shown anew.
void MoveBall(int, int) {
    gBallX = Int(gBallX + gStepX);
    if (gBallX <= 0 || gBallX + 20 >= kWidth) gStepX = Int(-gStepX);
    tagRECT strip = {0, 100, kWidth, 120};
    gWin.FillColor(&strip, kSky);
    tagRECT ball = {gBallX, 100, Int(gBallX + 20), 120};
    gWin.FillColor(&ball, kBall);
    gWin.Update(&strip);
}

Int Close() {
    gQuit = true;
    return 1;
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR, int) {
    APPINIT(instance, previous);
    for (short i = 0; i < kRingColors; i++)
        gColors.Set(short(kRing + i), UChar(i * 16), UChar(255 - i * 16), UChar(128));
    gColors.Set(kBall, 240, 200, 40);
    gColors.Set(kSky, 20, 30, 60);
    // Entries that change while shown are tagged for animation before the window opens.
    gColors.SetAnimate(kRing, kRingColors);

    gWin.Init("Animation", SWS_CLOSEBOX | SWS_FRAME, 0, 0, kWidth, kHeight, gColors);
    gWin.SetClose(Close);
    gWin.SetPortUpdate(Draw);
    gWin.Center();
    gWin.Redraw();
    gWin.Show();

    // Negative counts: call until stopped.
    int ring = SETTIMER(TurnRing, 50, -1);
    int ball = SETTIMER(MoveBall, 20, -1);
    while (!gQuit)
        if (!DoTask() && !gQuit) MSWAITFOREVENT();
    RESETTIMER(ring);
    RESETTIMER(ball);
    APPCLOSE();
    return 0;
}
