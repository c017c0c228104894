// Game windows on the headless display: what the window shows after Redraw, repaints and size
// changes, measured in the colours the display shows; when the port-update callback runs; the
// size limits; the port's life with the platform window; per-window timers.
#include <gtest/gtest.h>

#include <iterator>

#include "../screen/wintest.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/display/display.h"
#include "platform/user/wincore.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/zomraerr.h"

namespace {

using wintest::Pump;

const Int kW = 80, kH = 60;

struct Rgb {
    UChar r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Picture indices 10 ... 239 in a pattern that moves with `shade`.
void FillPattern(GRPort& port, int shade) {
    // A port whose memory could not be had has a null base address, and the callback still runs on
    // it; without this return the loop would write through null.
    if (!port.BaseAddr()) return;
    for (int y = 0; y < port.Height(); y++)
        for (int x = 0; x < port.Width(); x++)
            *port.PixelMap(short(x), short(y)) = UChar(10 + (x + 3 * y + shade) % 230);
}

// What the port-update callback saw each time it ran.
GameWin* gWin = nullptr;
int gUpdates = 0;
EventWin* gCurrent = nullptr;
int gShade = 0;
int gSizeEvents = 0;
int gPortWidthAtSizeEvent = 0;

// Stores what the tests check afterwards: how often it ran and which window was current. The
// picture goes to the port behind gWin, so once gWin is null a late call still counts but draws
// nothing.
void DrawContents() {
    gUpdates++;
    gCurrent = GPEVENTWIN;
    if (gWin) FillPattern(*gWin, gShade);
}

void OnSize(Int) {
    gSizeEvents++;
    // The width is taken while the callback runs, so a port rebuilt too late would show its old
    // width here; -1 means that no window was open.
    gPortWidthAtSizeEvent = gWin ? gWin->Width() : -1;
}

// Counts the copies from ports to windows, passing each on.
int gBlits = 0;
WINGBITBLTPROC gRealBlit = nullptr;
BOOL CountingBlit(HDC dst, int xd, int yd, int w, int h, HDC src, int xs, int ys) {
    gBlits++;
    return gRealBlit(dst, xd, yd, w, h, src, xs, ys);
}

// For its lifetime, copies made through the WINGBITBLT pointer go through CountingBlit. Use one at
// a time: a second one would save CountingBlit itself as the real function, which would then call
// itself without end.
class BlitCounter {
  public:
    BlitCounter() {
        gBlits = 0;
        gRealBlit = WINGBITBLT;
        WINGBITBLT = CountingBlit;
    }
    ~BlitCounter() { WINGBITBLT = gRealBlit; }
    BlitCounter(const BlitCounter&) = delete;
    BlitCounter& operator=(const BlitCounter&) = delete;
};

class GameWinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClockReset(true);
        UChar data[3 * 230];
        for (int k = 0; k < 230; k++) {
            // Red is 40 + k modulo 256, which differs for all 230 values of k (k = 216 wraps to
            // 0). No two entries share a colour, so comparing colours on the display tells apart
            // any two indices the pattern uses.
            data[3 * k] = UChar(40 + k);
            data[3 * k + 1] = UChar(k * 3);
            data[3 * k + 2] = UChar(255 - k);
        }
        table.Fill(10, 230, data);
        Open();
    }
    void TearDown() override {
        // The window member is destroyed only after this function, so gWin is cleared first and a
        // callback that runs in between finds no port to fill.
        gWin = nullptr;
        Pump();
    }

    // A new window in place of the one before (Init replaces it), with nothing counted yet.
    void Open() {
        win.Init("Game", SWS_DEFAULT | SWS_SIZEABLE, 20, 20, kW, kH, table);
        gWin = &win;
        // The counters are cleared after Init, so nothing that happens while the old window goes
        // and the new one opens is counted in a test.
        gUpdates = gShade = gSizeEvents = 0;
        gCurrent = nullptr;
        MRED.Clear();
    }

    HWND Hwnd() { return win.MSScreen()->hWnd; }

    // Leaves the window showing the pattern for the current gShade, which is 0 after Open, and
    // sets the count back to 0 so that a test sees just the callbacks it causes itself. The
    // callback has to be set after Init, which drops it.
    void ShowDrawn() {
        win.SetPortUpdate(DrawContents);
        win.Show();
        Pump();
        win.Redraw();
        gUpdates = 0;
    }

    // The colour the window shows at client (x, y).
    Rgb Shown(int x, int y) {
        platform::WindowDrawTarget t;
        if (!platform::GetWindowDrawTarget(Hwnd(), true, &t)) return Rgb{1, 2, 3};
        const platform::Surface& s = *t.surface;
        UChar index = s.pixels[size_t(t.originY + y) * s.pitch + t.originX + x];
        // The index is looked up in the palette of the display surface, not in the test's table,
        // so a wrong colour mapping shows up even where the copied bytes are right.
        const UChar* c = platform::SurfacePalette(s).rgb[index];
        return Rgb{c[0], c[1], c[2]};
    }

    Rgb Colour(int index) {
        Rgb c;
        table.Get(short(index), &c.r, &c.g, &c.b);
        return c;
    }

    // Pixels of the client area that do not show what `indexAt` says they hold.
    template <typename F> int WrongPixels(int w, int h, F indexAt) {
        int wrong = 0;
        // The count goes up for each wrong pixel, as wrong++ runs whenever the colours differ, but
        // no more than five are reported by position.
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (!(Shown(x, y) == Colour(indexAt(x, y))) && wrong++ < 5)
                    ADD_FAILURE() << "client pixel " << x << "," << y;
        return wrong;
    }

    // Proves that the window shows what the port holds, not that the callback drew it. An empty
    // port has no pixels to compare and gives 0, so tests that expect a port check its size as
    // well.
    int WrongPixelsAgainstPort() {
        return WrongPixels(win.Width(), win.Height(),
                           [&](int x, int y) { return *win.PixelMap(short(x), short(y)); });
    }

    // Declared before the window, so it is destroyed after it.
    CTable table;
    GameWin win;
};

TEST_F(GameWinTest, InitOpensAHiddenWindowWithAPortOfTheClientSizeInItsColours) {
    EXPECT_EQ(win.Width(), kW);
    EXPECT_EQ(win.Height(), kH);
    EXPECT_EQ(MSWINWIDTH(win.MSScreen()), kW);
    EXPECT_EQ(MSWINHEIGHT(win.MSScreen()), kH);
    EXPECT_TRUE(win.IsLocked());
    EXPECT_EQ(win.IsVisible(), 0);
    RGBQUAD q[DACMAX];
    ASSERT_EQ(WINGGETDIBCOLORTABLE(win.MSGraf()->hDC, 0, DACMAX, q), UINT(DACMAX));
    // Ten samples, entries 10, 33 and so on up to 217, all inside the range that SetUp filled.
    for (int k = 10; k < 240; k += 23) {
        Rgb c = Colour(k);
        EXPECT_TRUE((Rgb{q[k].rgbRed, q[k].rgbGreen, q[k].rgbBlue} == c)) << "entry " << k;
    }
}

TEST_F(GameWinTest, ASecondInitReplacesWindowAndPort) {
    ShowDrawn();
    HWND first = Hwnd();
    win.Init("Again", SWS_DEFAULT, 30, 30, 44, 33, table);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(win.Width(), 44);
    EXPECT_EQ(win.Height(), 33);
    EXPECT_EQ(win.GetPortUpdate(), nullptr);
    win.SetPortUpdate(DrawContents);
    win.Show();
    Pump();
    win.Redraw();
    EXPECT_EQ(WrongPixelsAgainstPort(), 0);
}

TEST_F(GameWinTest, RedrawRunsTheCallbackInItsWindowAndShowsThePortExactly) {
    win.SetPortUpdate(DrawContents);
    win.Show();
    Pump();
    gShade = 17;
    win.Redraw();
    // One run in all since Open: neither Show nor the pumped messages called the callback, Redraw
    // did.
    EXPECT_EQ(gUpdates, 1);
    EXPECT_EQ(gCurrent, static_cast<EventWin*>(&win));
    EXPECT_EQ(WrongPixelsAgainstPort(), 0);
    // What Redraw showed is marked drawn: no repaint follows.
    RECT pending;
    EXPECT_FALSE(GetUpdateRect(Hwnd(), &pending, FALSE));
}

TEST_F(GameWinTest, CallbacksSetBeforeInitAreLostAndRedrawThenCopiesTheBlankPort) {
    GameWin other;
    other.SetPortUpdate(DrawContents);
    other.Init("Other", SWS_DEFAULT, 40, 40, 30, 20, table);
    other.Show();
    Pump();
    other.Redraw();
    EXPECT_EQ(gUpdates, 0);
    EXPECT_EQ(other.GetPortUpdate(), nullptr);
}

TEST_F(GameWinTest, RepaintsCopyOnlyTheRequestedPartWithoutRebuilding) {
    ShowDrawn();
    // The port now holds shade 50 while the window still shows shade 0, so each pixel tells
    // whether it was copied. Right and bottom are exclusive: (10, 5) must show index 10 + 75 = 85,
    // while (9, 5) keeps 10 + 24 = 34.
    FillPattern(win, 50); // drawn, not yet shown
    tagRECT part{10, 5, 30, 25};
    win.InvalidRect(part);
    Pump();
    EXPECT_EQ(gUpdates, 0);
    EXPECT_EQ(WrongPixels(kW, kH,
                          [&](int x, int y) {
                              bool inside = x >= 10 && x < 30 && y >= 5 && y < 25;
                              return 10 + (x + 3 * y + (inside ? 50 : 0)) % 230;
                          }),
              0);
}

TEST_F(GameWinTest, HiddenWindowIgnoresPaintRequests) {
    ShowDrawn();
    win.Hide();
    RECT all{0, 0, kW, kH};
    InvalidateRect(Hwnd(), &all, FALSE);
    BlitCounter blits;
    // Sent straight to the window procedure, so the paint request arrives even though the window
    // is hidden. The counter was set up after Hide and sees no earlier copies.
    EXPECT_EQ(SendMessage(Hwnd(), WM_PAINT, 0, 0), 0);
    EXPECT_EQ(gBlits, 0);
    EXPECT_EQ(gUpdates, 0);
}

struct SizeCase {
    const char* name;
    Int w, h;
    int updates;
};

const SizeCase kSizeCases[] = {
    {"same size", kW, kH, 0},
    {"larger", 120, 90, 1},
    {"smaller", 50, 33, 1},
    {"wider only", 100, kH, 1},
};

TEST_F(GameWinTest, ASizeChangeRebuildsThePortOnceBeforeTheSizeCallback) {
    for (const SizeCase& c : kSizeCases) {
        SCOPED_TRACE(c.name);
        Open();
        ShowDrawn();
        win.SetSize(OnSize);
        // A new shade makes a rebuilt picture differ from the one already shown. In the same-size
        // case no callback runs, and port and window both keep shade 0.
        gShade = 9;
        win.Screen::Size(c.w, c.h);
        Pump();
        EXPECT_EQ(gUpdates, c.updates);
        EXPECT_EQ(win.Width(), c.w);
        EXPECT_EQ(win.Height(), c.h);
        EXPECT_EQ(MSWINWIDTH(win.MSScreen()), c.w);
        EXPECT_EQ(MSWINHEIGHT(win.MSScreen()), c.h);
        if (c.updates) {
            EXPECT_EQ(gSizeEvents, 1);
            // The new width seen from inside the size callback proves the order: the port is
            // rebuilt first, then the callback runs.
            EXPECT_EQ(gPortWidthAtSizeEvent, c.w);
            EXPECT_EQ(gCurrent, static_cast<EventWin*>(&win));
        }
        EXPECT_EQ(WrongPixelsAgainstPort(), 0);
    }
}

TEST_F(GameWinTest, AWindowSizeMessageOfThePortsOwnSizeDoesNotRebuild) {
    ShowDrawn();
    SendMessage(Hwnd(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(kW, kH));
    EXPECT_EQ(gUpdates, 0);
}

TEST_F(GameWinTest, MinimisingAndRestoringKeepThePort) {
    ShowDrawn();
    UChar* pixels = win.BaseAddr();
    win.Minimize();
    Pump();
    EXPECT_EQ(win.IsMinimized(), 1);
    win.Restore();
    Pump();
    EXPECT_EQ(gUpdates, 0);
    EXPECT_EQ(win.Width(), kW);
    // The same address, together with no callback run, shows that the port was kept and not built
    // anew with an equal size.
    EXPECT_EQ(win.BaseAddr(), pixels);
    EXPECT_EQ(WrongPixelsAgainstPort(), 0);
}

struct ResizeCase {
    const char* name;
    short minX, minY, maxX, maxY;
    Int askX, askY;
    Int wantX, wantY;
};

const ResizeCase kResizeCases[] = {
    {"inside the limits", 20, 20, 200, 200, 100, 70, 100, 70},
    {"below the minimum", 50, 40, 200, 200, 30, 10, 50, 40},
    {"above the maximum", 20, 20, 110, 90, 300, 300, 110, 90},
    {"minimum above maximum ends at the maximum", 150, 120, 100, 70, 30, 30, 100, 70},
};

// The minimum is applied before the maximum, so the maximum wins when they conflict: with minimum
// 150 and maximum 100, a request for 30 ends at 100. Each wanted size differs from 80 x 60, which
// is why one rebuild is expected in each case.
TEST_F(GameWinTest, ResizeKeepsTheClientInsideTheLimitsAndThePortFollows) {
    for (const ResizeCase& c : kResizeCases) {
        SCOPED_TRACE(c.name);
        Open();
        ShowDrawn();
        win.SetMinSize(c.minX, c.minY);
        win.SetMaxSize(c.maxX, c.maxY);
        win.Resize(c.askX, c.askY);
        Pump();
        EXPECT_EQ(MSWINWIDTH(win.MSScreen()), c.wantX);
        EXPECT_EQ(MSWINHEIGHT(win.MSScreen()), c.wantY);
        EXPECT_EQ(win.Width(), c.wantX);
        EXPECT_EQ(win.Height(), c.wantY);
        EXPECT_EQ(gUpdates, 1);
        EXPECT_EQ(WrongPixelsAgainstPort(), 0);
    }
}

TEST_F(GameWinTest, APortThatCannotBeHadLeavesTheWindowAlone) {
    ShowDrawn();
    const WINGCREATEDCPROC createDC = WINGCREATEDC;
    // With no function to create a device context, a port cannot be allocated. Up to the line that
    // puts the pointer back there are only EXPECT checks, since a failing ASSERT would leave the
    // test with the pointer still null.
    WINGCREATEDC = nullptr;
    tagRECT bigger{0, 0, 100, 70};
    EXPECT_EQ(win.ResizePort(&bigger), FAILED);
    EXPECT_EQ(MRED.GetLastError(), ERR_PORTALLOCFAILED);
    EXPECT_EQ(MSWINWIDTH(win.MSScreen()), kW);
    EXPECT_EQ(MSWINHEIGHT(win.MSScreen()), kH);
    // A size change the user made still runs the callback, on the empty port.
    win.Screen::Size(90, 66);
    Pump();
    WINGCREATEDC = createDC;
    EXPECT_EQ(gUpdates, 1);
    EXPECT_EQ(win.BaseAddr(), nullptr);
    EXPECT_EQ(MSWINWIDTH(win.MSScreen()), 90);
    // The next size change that can have its port brings the window back to normal.
    win.Screen::Size(70, 50);
    Pump();
    EXPECT_EQ(win.Width(), 70);
    EXPECT_EQ(WrongPixelsAgainstPort(), 0);
}

TEST_F(GameWinTest, DestroyedByThePlatformTheWindowReleasesItsPortAtOnce) {
    ShowDrawn();
    HWND hWnd = Hwnd();
    DestroyWindow(hWnd);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(win.Width(), 0);
    EXPECT_EQ(win.MSGraf(), nullptr);
    EXPECT_EQ(win.BaseAddr(), nullptr);
    // Drawing and showing on the empty port stay harmless until the owner ends the object.
    win.Redraw();
    // The callback does run for this Redraw, and FillPattern returns at the null base address.
    EXPECT_EQ(gUpdates, 1);
}

TEST_F(GameWinTest, PlatformTimersArriveAsWindowMessagesUntilKilled) {
    MSScreenPort* p = win.MSScreen();
    EXPECT_EQ(MSINITTIMER(nullptr, 5, 50), 0);
    EXPECT_NE(MSINITTIMER(p, 5, 50), 0);
    // 60 passes one period of 50 but not a second, so one message is due; the later step of 200
    // would cover several periods if the timer were still alive.
    platform::ClockAdvance(60);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, Hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);
    // No procedure of the library takes it; dispatching it must change nothing.
    DispatchMessage(&m);
    EXPECT_NE(MSKILLTIMER(p, 5), 0);
    platform::ClockAdvance(200);
    EXPECT_FALSE(PeekMessage(&m, Hwnd(), WM_TIMER, WM_TIMER, PM_REMOVE));
}

struct MiniatureCase {
    const char* name;
    Int pw, ph;
    tagRECT paint;
    tagRECT want;
};

// The longer side of the port fills the area and the other side is rounded down, then centred. For
// 300 x 230 in 32 x 32 the height is 32 * 230 / 300 = 24, leaving 4 above and below. For 537 x 454
// in 1000 x 1000 it is 845, from 77 to 922; the product 454000 does not fit in 16 bits.
const MiniatureCase kMiniatureCases[] = {
    {"wide port fills the width", 300, 230, {0, 0, 32, 32}, {0, 4, 32, 28}},
    {"tall port fills the height", 58, 103, {0, 0, 32, 32}, {7, 0, 25, 32}},
    {"square port fills the square", 40, 40, {0, 0, 36, 36}, {0, 0, 36, 36}},
    {"centred inside a placed paint area", 100, 50, {4, 6, 36, 38}, {4, 14, 36, 30}},
    {"large area does not wrap", 537, 454, {0, 0, 1000, 1000}, {0, 77, 1000, 922}},
    {"empty port draws nothing", 0, 0, {0, 0, 32, 32}, {16, 16, 16, 16}},
};

TEST(GameWinMiniature, KeepsThePortsProportionsCentredInThePaintArea) {
    for (const MiniatureCase& c : kMiniatureCases) {
        SCOPED_TRACE(c.name);
        // Starts at values that no case wants, so a field left unwritten is noticed.
        tagRECT got{-1, -1, -1, -1};
        MSMINIATURERECT(c.pw, c.ph, c.paint, &got);
        EXPECT_EQ(got.left, c.want.left);
        EXPECT_EQ(got.top, c.want.top);
        EXPECT_EQ(got.right, c.want.right);
        EXPECT_EQ(got.bottom, c.want.bottom);
    }
}

} // namespace
