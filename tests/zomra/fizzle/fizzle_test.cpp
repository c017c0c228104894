// Frames drawn pixel by pixel on a small port, and the dissolve into a game window: every pixel
// of the area arrives exactly once whatever the random numbers, pass by pass, with transparent
// pixels left out, in either row order, clipped to both ports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "../port/graftest.h"
#include "global/inline.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/memory.h"
#include "zomra/gamewin.h"
#include "zomra/task.h"
#include "zomra/tools.h"
#include "zomra/zomraerr.h"

namespace {

// ---- frames ---------------------------------------------------------------------------------

const int kFW = 12, kFH = 10;
// The three values differ from each other and from the 99 used as text colour, so a wrong pixel or
// colour cannot pass for a right one.
const UChar kBack = 7, kLight = 255, kDark = 248;

struct FrameCase {
    const char* name;
    tagRECT rect;
    // The sign picks the light side and the size is the number of rings: 1 is one ring with light
    // on top and left, -2 is two rings with dark there. At 0 the rectangle and the text colour
    // stay as they were.
    short level;
    const char* art[kFH]; // '.' untouched, 'L' light, 'D' dark
    tagRECT after;
    UChar colourAfter;
};

// A ring's bottom-right corner pixel belongs to neither side and stays background: {1, 1, 11, 9}
// covers columns 1 to 10 and rows 1 to 8, and pixel (10, 8) is a dot. Each ring moves every edge
// in by one, so two rings leave {3, 3, 9, 7}.
const FrameCase kFrameCases[] = {
    {"raised, one ring",
     {1, 1, 11, 9},
     1,
     {"............", ".LLLLLLLLLD.", ".L........D.", ".L........D.", ".L........D.",
      ".L........D.", ".L........D.", ".L........D.", ".DDDDDDDDD..", "............"},
     {2, 2, 10, 8},
     kLight},
    {"sunken, two rings",
     {1, 1, 11, 9},
     -2,
     {"............", ".DDDDDDDDDL.", ".DDDDDDDDLL.", ".DD......LL.", ".DD......LL.",
      ".DD......LL.", ".DD......LL.", ".DLLLLLLL.L.", ".LLLLLLLLL..", "............"},
     {3, 3, 9, 7},
     kDark},
    {"level 0 draws nothing",
     {1, 1, 11, 9},
     0,
     {"............", "............", "............", "............", "............",
      "............", "............", "............", "............", "............"},
     {1, 1, 11, 9},
     99},
    {"clipped at the port's corner",
     {-3, -3, 5, 4},
     1,
     {"....D.......", "....D.......", "....D.......", "DDDD........", "............",
      "............", "............", "............", "............", "............"},
     {-2, -2, 4, 3},
     kLight},
};

class FrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(port.Init(kFW, kFH), SUCCESS);
        port.FillColor(kBack);
    }
    GRPort port;
};

TEST_F(FrameTest, RingsLandOnExactlyTheirPixelsAndInsetTheRectangle) {
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        port.FillColor(kBack);
        TEXTCOLOR(99);
        tagRECT r = c.rect;
        FRAMEINFORECT(port, &r, c.level, kLight, kDark);
        std::vector<UChar> want;
        for (const char* row : c.art)
            for (int x = 0; x < kFW; x++)
                want.push_back(row[x] == 'L' ? kLight : row[x] == 'D' ? kDark : kBack);
        EXPECT_EQ(Difference(want, ImageOf(port), kFW), "");
        EXPECT_EQ(r.left, c.after.left);
        EXPECT_EQ(r.top, c.after.top);
        EXPECT_EQ(r.right, c.after.right);
        EXPECT_EQ(r.bottom, c.after.bottom);
        EXPECT_EQ(GCURTEXTCOLOR, c.colourAfter);
    }
}

// ---- random numbers -------------------------------------------------------------------------

TEST(Rnd, StaysBelowItsBoundAndReachesEveryValueOfASmallRange) {
    const short kBounds[] = {1, 2, 7, 230, 32767};
    for (short n : kBounds) {
        SCOPED_TRACE(n);
        std::srand(unsigned(n));
        // Only bounds under 8 get a counter per value; at 7 each is due about 2857 times, so a
        // zero means a value that never comes up. For larger bounds the vector stays empty and
        // just the range is checked.
        std::vector<int> seen(size_t(n < 8 ? n : 0), 0);
        int lo = n, hi = -1;
        for (int k = 0; k < 20000; k++) {
            const int v = rnd(n);
            lo = Min(lo, v);
            hi = Max(hi, v);
            if (!seen.empty()) seen[size_t(v)]++;
        }
        EXPECT_GE(lo, 0);
        EXPECT_LT(hi, int(n));
        for (int count : seen)
            EXPECT_GT(count, 0);
    }
    EXPECT_EQ(rnd(0), 0);
}

// ---- the dissolve ---------------------------------------------------------------------------

const int kWinW = 320, kWinH = 250;
// 230 rows are fifteen steps of 15 and a rest of 5, so the last pass is a short one.
const int kSrcW = 300, kSrcH = 230;

// Source pixels: even values, zeros included; the window starts with odd ones, so no pixel holds
// a source value before it has been copied.
UChar SourceAt(int x, int y) {
    // Clearing bit 0 makes the value even: (3, 0) gives 21 and is stored as 20. (0, 0) gives 0, so
    // a see-through value of 0 has pixels to leave out.
    return UChar((x * 7 + y * 13 + (x * y >> 3)) & 0xFE);
}
UChar OldAt(int x, int y) {
    return UChar((0x5A + x + 2 * y) | 1);
}

// Each copy of a port to a window: its rectangle, and how many of the watched area's pixels hold
// their source value by then.
struct Blit {
    int x, y, w, h;
    long copied;
};
std::vector<Blit> gBlits;
WINGBITBLTPROC gRealBlit = nullptr;
GRPort* gWatchSrc = nullptr;
GRPort* gWatchDst = nullptr;
tagRECT gWatchArea;
int gWatchX = 0, gWatchY = 0;

// Reads both ports without clipping, so the watched area has to lie inside both; the clipping test
// therefore passes the rectangle that is left after clipping.
long CopiedSoFar() {
    if (!gWatchSrc || !gWatchDst) return -1;
    long n = 0;
    for (int y = 0; y < RectHeight(gWatchArea); y++)
        for (int x = 0; x < RectWidth(gWatchArea); x++)
            n += *gWatchSrc->PixelMap(short(gWatchArea.left + x), short(gWatchArea.top + y)) ==
                 *gWatchDst->PixelMap(short(gWatchX + x), short(gWatchY + y));
    return n;
}

// Takes the place of WINGBITBLT. It counts before it forwards the call, so the record shows the
// window's pixels as they are about to be shown, and the real copy still happens.
BOOL RecordingBlit(HDC dst, int xd, int yd, int w, int h, HDC src, int xs, int ys) {
    gBlits.push_back(Blit{xd, yd, w, h, CopiedSoFar()});
    return gRealBlit(dst, xd, yd, w, h, src, xs, ys);
}

class FizzleTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { INITCLASSES(); }

    void SetUp() override {
        platform::ClockReset(true);
        FillDistinct(table);
        // The real pointer must be saved before the replacement goes in; in the other order
        // RecordingBlit would call itself without end.
        gRealBlit = WINGBITBLT;
        WINGBITBLT = RecordingBlit;
    }
    void TearDown() override {
        // The blit pointer and the watched ports are globals, while src and win die with the
        // fixture, so both are reset before the next test.
        WINGBITBLT = gRealBlit;
        gWatchSrc = gWatchDst = nullptr;
    }

    // A new source port and window (Init replaces both) in the given row order, drawn as above.
    void Open(short rowOrder) {
        RowOrder order(rowOrder);
        // A copy made during Init or Show comes before the new pixels exist; with no ports watched
        // it records -1 instead of reading them.
        gWatchSrc = gWatchDst = nullptr;
        win.Init("Fizzle", SWS_DEFAULT, 10, 10, kWinW, kWinH, table);
        win.Show();
        ASSERT_EQ(src.Init(kSrcW, kSrcH), SUCCESS);
        ASSERT_EQ(win.Width(), kWinW);
        if (rowOrder != 0) {
            ASSERT_EQ(MSGRAFORIENT(src.MSGraf()), rowOrder > 0 ? 1 : 0);
            ASSERT_EQ(MSGRAFORIENT(win.MSGraf()), rowOrder > 0 ? 1 : 0);
        }
        for (int y = 0; y < kSrcH; y++)
            for (int x = 0; x < kSrcW; x++)
                *src.PixelMap(short(x), short(y)) = SourceAt(x, y);
        for (int y = 0; y < kWinH; y++)
            for (int x = 0; x < kWinW; x++)
                *win.PixelMap(short(x), short(y)) = OldAt(x, y);
        // Drops what opening the window recorded, so that gBlits holds the copies of the dissolve
        // alone.
        gBlits.clear();
    }

    void Watch(const tagRECT& area, int x, int y) {
        gWatchSrc = &src;
        gWatchDst = &win;
        gWatchArea = area;
        gWatchX = x;
        gWatchY = y;
    }

    // Pixels of the window that do not hold what they should: the source inside `copied` (shifted
    // by the area's corner), the old value elsewhere and under transparent source pixels.
    int WrongPixels(const tagRECT& copied, const tagRECT& srcArea, short seeThru) {
        int wrong = 0;
        for (int y = 0; y < kWinH; y++)
            for (int x = 0; x < kWinW; x++) {
                UChar want = OldAt(x, y);
                if (x >= copied.left && x < copied.right && y >= copied.top && y < copied.bottom) {
                    // With the copied corner at (0, 0) and the source corner at (30, 40), window
                    // pixel (5, 6) expects source pixel (35, 46).
                    const UChar s =
                        SourceAt(srcArea.left + x - copied.left, srcArea.top + y - copied.top);
                    if (seeThru < 0 || s != UChar(seeThru)) want = s;
                }
                const UChar got = *win.PixelMap(short(x), short(y));
                if (got != want && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " holds " << int(got)
                                  << ", wants " << int(want);
            }
        return wrong;
    }

    CTable table;
    GameWin win;
    GRPort src;
};

struct SeedCase {
    unsigned seed;
    short seeThru;
    short rowOrder; // 1 top-down, -1 bottom-up
};

// Both see-through settings meet both row orders, each combination twice with different seeds.
const SeedCase kSeedCases[] = {
    {1, 0, 1},     {2, -1, 1},  {12345, 0, -1}, {0xBEEF, -1, -1},
    {31337, 0, 1}, {7, -1, -1}, {99991, 0, -1}, {424242, -1, 1},
};

// 230 rows at step 15 take 16 passes, each followed by an update of the whole area, and one more
// update closes the call, which makes 17.
TEST_F(FizzleTest, TheLaunchersCaseArrivesWholeInSeventeenUpdatesForAnySeed) {
    const tagRECT area{0, 0, kSrcW, kSrcH};
    const int x = 12, y = 9;
    const tagRECT shown{x, y, x + kSrcW, y + kSrcH};
    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " seeThru " + std::to_string(c.seeThru) +
                     " rows " + std::to_string(c.rowOrder));
        Open(c.rowOrder);
        // A see-through pixel keeps its odd old value and never matches the source, so the count
        // per pass is exact only when nothing is left out.
        if (c.seeThru < 0) Watch(area, x, y);
        std::srand(c.seed);
        tagRECT rs = area;
        DOFIZZLE(src, win, &rs, x, y, c.seeThru, 15);
        EXPECT_EQ(WrongPixels(shown, area, c.seeThru), 0);
        ASSERT_EQ(gBlits.size(), 17u);
        for (size_t k = 0; k < gBlits.size(); k++) {
            const Blit& b = gBlits[k];
            EXPECT_TRUE(b.x == x && b.y == y && b.w == kSrcW && b.h == kSrcH) << "update " << k;
            // Each pass brings exactly 15 rows' worth of new pixels, the last one 5.
            if (c.seeThru < 0) {
                // The first update sees 15 * 300 = 4500 pixels, the sixteenth min(240, 230) * 300
                // = 69000, and the closing one the same.
                EXPECT_EQ(b.copied, long(Min<int>(15 * int(k + 1), kSrcH)) * kSrcW);
            }
        }
    }
}

struct ClipCase {
    const char* name;
    tagRECT area;
    short x, y, step;
    tagRECT copied; // in the window; its source is the clipped area's corner onwards
    tagRECT srcUsed;
    // Passes plus the closing update: 40 rows at step 15 are 3 passes, so 4; an empty area has no
    // pass and gets 1.
    size_t updates;
};

// What is cut off at one port's top or left also moves the corner in the other: {-10, -20, 50, 40}
// drawn at (30, 30) loses 10 columns and 20 rows, so source (0, 0) lands at (40, 50).
const ClipCase kClipCases[] = {
    {"step 0 copies all rows in one pass",
     {0, 0, 300, 230},
     10,
     12,
     0,
     {10, 12, 310, 242},
     {0, 0, 300, 230},
     2},
    {"step larger than the area", {20, 30, 60, 50}, 0, 0, 500, {0, 0, 40, 20}, {20, 30, 60, 50}, 2},
    {"empty width copies nothing", {5, 5, 5, 100}, 0, 0, 15, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
    {"inverted rectangle copies nothing",
     {50, 50, 40, 60},
     0,
     0,
     15,
     {0, 0, 0, 0},
     {0, 0, 0, 0},
     1},
    {"past the window's right and bottom",
     {0, 0, 300, 230},
     100,
     100,
     15,
     {100, 100, 320, 250},
     {0, 0, 220, 150},
     11},
    {"before the source's corner",
     {-10, -20, 50, 40},
     30,
     30,
     15,
     {40, 50, 90, 90},
     {0, 0, 50, 40},
     4},
    {"before the window's corner",
     {0, 0, 100, 100},
     -30,
     -40,
     15,
     {0, 0, 70, 60},
     {30, 40, 100, 100},
     5},
};

TEST_F(FizzleTest, AreasOutsideEitherPortAreClippedToWhatBothHold) {
    for (const ClipCase& c : kClipCases) {
        SCOPED_TRACE(c.name);
        Open(0);
        Watch(c.srcUsed, c.copied.left, c.copied.top);
        tagRECT rs = c.area;
        DOFIZZLE(src, win, &rs, c.x, c.y, -1, c.step);
        EXPECT_EQ(WrongPixels(c.copied, c.srcUsed, -1), 0);
        EXPECT_EQ(gBlits.size(), c.updates);
        if (!gBlits.empty()) {
            EXPECT_EQ(gBlits.back().copied, long(RectWidth(c.srcUsed)) * RectHeight(c.srcUsed));
        }
    }
}

TEST_F(FizzleTest, TheDelayWaitsAfterEveryPassAndDispatchesNothing) {
    Open(0);
    const short kDelays[] = {0, 4};
    for (short delay : kDelays) {
        SCOPED_TRACE(delay);
        PostMessage(win.MSScreen()->hWnd, WM_USER + 7, 0, 0);
        const ULong before = GetTicks();
        tagRECT rs{0, 0, kSrcW, kSrcH};
        DOFIZZLE(src, win, &rs, 0, 0, 0, 15, delay);
        // Sixteen passes of delay 4 add exactly 64 ticks; the closing seventeenth update is not
        // followed by a wait.
        EXPECT_EQ(GetTicks() - before, ULong(16 * delay));
        MSG m;
        // Finding the message shows that the waits left it in the queue; removing it lets the next
        // delay start without it.
        EXPECT_TRUE(PeekMessage(&m, 0, WM_USER + 7, WM_USER + 7, PM_REMOVE));
    }
}

TEST_F(FizzleTest, AnUnlockedPortIsLockedForTheCallAndLeftAsItWas) {
    Open(0);
    src.Unlock();
    tagRECT rs{0, 0, 40, 30};
    DOFIZZLE(src, win, &rs, 5, 6, -1, 15);
    EXPECT_FALSE(src.IsLocked());
    src.Lock();
    EXPECT_EQ(WrongPixels(tagRECT{5, 6, 45, 36}, rs, -1), 0);
}

TEST_F(FizzleTest, WithoutRoomForItsTablesThePictureStillArrivesInOnePiece) {
    Open(0);
    MRED.Clear();
    testing::internal::CaptureStderr();
    // Less than the 2 × (300 + 230) bytes of the tables.
    platform::SetMemoryLimit(platform::MemoryInUse() + 100);
    tagRECT rs{0, 0, kSrcW, kSrcH};
    DOFIZZLE(src, win, &rs, 12, 9, 0, 15);
    // The limit is lifted before the checks, which need memory of their own for strings and
    // messages.
    platform::SetMemoryLimit(platform::kNoMemoryLimit);
    testing::internal::GetCapturedStderr();
    // The failed allocation has to be recorded even though the picture arrives; the next check
    // shows that see-through pixels are still left out on this path.
    EXPECT_EQ(MRED.GetLastError(), ERR_MEMALLOCFAILED);
    EXPECT_EQ(WrongPixels(tagRECT{12, 9, 12 + kSrcW, 9 + kSrcH}, rs, 0), 0);
}

} // namespace
