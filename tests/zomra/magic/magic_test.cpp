// Transition windows on the headless display: what each transition leaves on the screen, how many
// frames it draws, buffered pictures remapped onto the window's colours, the dissolves and the
// fade, repaints of an attached animation; and animations played under the library timers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../picture/picmake.h"
#include "../screen/wintest.h"
#include "flicenc.h"
#include "ms/mscolor.h"
#include "ms/mstask.h"
#include "ms/mswing.h"
#include "platform/display/display.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/rescontainer.h"
#include "platform/mm/mmsystem.h"
#include "platform/user/wincore.h"
#include "zomra/color.h"
#include "zomra/flic.h"
#include "zomra/magic.h"
#include "zomra/rsrc.h"
#include "zomra/timer.h"

namespace {

using wintest::Pump;

const short kW = 40, kH = 30;

struct Rgb {
    UChar r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// The old picture in the window's port, the new one in the buffer: indices 10 … 109 and
// 120 … 219, different in every row and column.
UChar OldAt(int x, int y) {
    return UChar(10 + (x + 3 * y) % 100);
}
UChar NewAt(int x, int y) {
    return UChar(120 + (2 * x + y) % 100);
}

// Counts the copies to windows and where they came from, passing each on.
int gBlits = 0;
WINGBITBLTPROC gRealBlit = nullptr;
std::vector<std::pair<HDC, uint32_t>> gSources;
BOOL CountingBlit(HDC dst, int xd, int yd, int w, int h, HDC src, int xs, int ys) {
    gBlits++;
    gSources.push_back({src, platform::ClockNowMs()});
    return gRealBlit(dst, xd, yd, w, h, src, xs, ys);
}

class BlitCounter {
  public:
    BlitCounter() {
        gBlits = 0;
        gSources.clear();
        gRealBlit = WINGBITBLT;
        WINGBITBLT = CountingBlit;
    }
    ~BlitCounter() { WINGBITBLT = gRealBlit; }
    BlitCounter(const BlitCounter&) = delete;
    BlitCounter& operator=(const BlitCounter&) = delete;
};

int gEnds = 0, gLoops = 0;
void OnEnd() {
    gEnds++;
}
void OnLoop() {
    gLoops++;
}

class MagicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClockReset(true);
        UChar data[3 * 230];
        for (int k = 0; k < 230; k++) {
            data[3 * k] = UChar(40 + k);
            data[3 * k + 1] = UChar(k * 3);
            data[3 * k + 2] = UChar(255 - k);
        }
        table.Fill(10, 230, data);
        win.Init("Magic", SWS_DEFAULT, 20, 20, kW, kH, table);
        win.Show();
        Pump();
        gEnds = gLoops = 0;
    }
    void TearDown() override {
        delete GPMRTIMER;
        GPMRTIMER = nullptr;
        platform::ResetMultimediaTimers();
        Pump();
        platform::ClockReset(false);
    }

    // Old picture in the port and on the screen, new one in the buffer.
    void Pictures() {
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                *win.PixelMap(short(x), short(y)) = OldAt(x, y);
                *win.Buffer().PixelMap(short(x), short(y)) = NewAt(x, y);
            }
        win.Buffer().ColorSync(table);
        win.Update();
    }

    Rgb Shown(int x, int y) {
        platform::WindowDrawTarget t;
        if (!platform::GetWindowDrawTarget(win.MSScreen()->hWnd, true, &t)) return Rgb{1, 2, 3};
        const platform::Surface& s = *t.surface;
        UChar index = s.pixels[size_t(t.originY + y) * s.pitch + t.originX + x];
        const UChar* c = platform::GetHardwarePalette().rgb[index];
        return Rgb{c[0], c[1], c[2]};
    }
    Rgb Colour(int index) {
        Rgb c;
        table.Get(short(index), &c.r, &c.g, &c.b);
        return c;
    }
    // Pixels of the screen that do not show what `indexAt` says, the first few reported.
    int Wrong(const std::function<int(int, int)>& indexAt) {
        int wrong = 0;
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                const int index = indexAt(x, y) & 0xFF;
                // Only the table's own range: the rest are the display's static colours.
                if (index < 10 || index >= 240) continue;
                if (!(Shown(x, y) == Colour(index)) && wrong++ < 3)
                    ADD_FAILURE() << "screen pixel " << x << "," << y;
            }
        return wrong;
    }

    CTable table;
    MagicWin win;
};

} // namespace

TEST_F(MagicTest, EveryTransitionStartsFromTheOldPictureAndEndsOnTheNewOne) {
    // For each move: the call, how many frames and copies a step of 7 gives over the area, and
    // where the screen shows the new picture (and which of its pixels) after the last frame.
    typedef void (MagicWin::*Move)(short, tagRECT*);
    struct Case {
        const char* what;
        Move move;
        int frames, blitsPerFrame;
        // The new picture's pixel shown at (x, y) after the last frame, or -1 for the old one's.
        std::function<int(int, int, int)> last; // (x, y, s) with s the last frame's step
        int extent;
    };
    auto sOf = [](int extent) { return ((extent - 1) / 7) * 7; };
    const Case cases[] = {
        {"pan up", &MagicWin::FastPanUp, 5, 2,
         [](int x, int y, int s) { return y >= kH - s ? NewAt(x, y - (kH - s)) : OldAt(x, y + s); },
         kH},
        {"pan down", &MagicWin::FastPanDown, 5, 2,
         [](int x, int y, int s) { return y < s ? NewAt(x, y + kH - s) : OldAt(x, y - s); }, kH},
        {"pan left", &MagicWin::FastPanLeft, 6, 2,
         [](int x, int y, int s) { return x >= kW - s ? NewAt(x - (kW - s), y) : OldAt(x + s, y); },
         kW},
        {"pan right", &MagicWin::FastPanRight, 6, 2,
         [](int x, int y, int s) { return x < s ? NewAt(x + kW - s, y) : OldAt(x - s, y); }, kW},
        {"slide up", &MagicWin::FastSlideUp, 5, 1,
         [](int x, int y, int s) { return y >= kH - s ? NewAt(x, y - (kH - s)) : OldAt(x, y); },
         kH},
        {"slide down", &MagicWin::FastSlideDown, 5, 1,
         [](int x, int y, int s) { return y < s ? NewAt(x, y + kH - s) : OldAt(x, y); }, kH},
        {"slide left", &MagicWin::FastSlideLeft, 6, 1,
         [](int x, int y, int s) { return x < s ? NewAt(x + kW - s, y) : OldAt(x, y); }, kW},
        {"slide right", &MagicWin::FastSlideRight, 6, 1,
         [](int x, int y, int s) { return x >= kW - s ? NewAt(x - (kW - s), y) : OldAt(x, y); },
         kW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pictures();
        const int s = sOf(c.extent);
        {
            BlitCounter counter;
            (win.*c.move)(7, nullptr);
            EXPECT_EQ(gBlits, c.frames * c.blitsPerFrame);
        }
        EXPECT_EQ(Wrong([&](int x, int y) { return c.last(x, y, s); }), 0) << "the last frame";
        win.Blast();
        win.Update();
        EXPECT_EQ(Wrong(NewAt), 0) << "after Blast and Update";
        // A step past the extent draws only the frame s = 0: the old picture (pans), nothing new.
        Pictures();
        (win.*c.move)(short(c.extent + 5), nullptr);
        EXPECT_EQ(Wrong(OldAt), 0) << "the first frame";
    }
}

TEST_F(MagicTest, CurtainsPartTheOldPictureAndTheZoomEndsOnTheNewOne) {
    Pictures();
    {
        BlitCounter counter;
        win.FastCurtainH(4, nullptr); // k = 15, 11, 7, 3
        EXPECT_EQ(gBlits, 4 * 3);
    }
    // The last frame, k = 3: the old halves' outer 3 rows at top and bottom, the new middle.
    EXPECT_EQ(Wrong([](int x, int y) {
                  if (y < 3) return int(OldAt(x, y + 15 - 3));
                  if (y >= kH - 3) return int(OldAt(x, y - (kH - 3) + 15));
                  return int(NewAt(x, y));
              }),
              0);
    Pictures();
    {
        BlitCounter counter;
        win.FastCurtainV(100, nullptr);
        EXPECT_EQ(gBlits, 3) << "a step past half the width draws one frame";
    }
    EXPECT_EQ(Wrong(OldAt), 0) << "k = half: the old picture, parted by nothing";

    Pictures();
    int stretches = 0;
    static int* counted;
    counted = &stretches;
    static WINGSTRETCHBLTPROC real;
    real = WINGSTRETCHBLT;
    WINGSTRETCHBLT = [](HDC d, int xd, int yd, int wd, int hd, HDC s, int xs, int ys, int ws,
                        int hs) -> BOOL {
        ++*counted;
        return real(d, xd, yd, wd, hd, s, xs, ys, ws, hs);
    };
    win.FastZoomPic(1, nullptr);
    WINGSTRETCHBLT = real;
    EXPECT_EQ(stretches, 15) << "sides 1, 3 … 29 for a 40 x 30 area";
    EXPECT_EQ(Wrong(NewAt), 0) << "the zoom ends with the new picture shown";
    EXPECT_EQ(*win.PixelMap(0, 0), OldAt(0, 0)) << "but not in the window's port";
}

TEST_F(MagicTest, TransitionsWithoutABufferOrAStepShowNothing) {
    Pictures();
    BlitCounter counter;
    win.FastPanUp(0, nullptr);
    win.FastSlideLeft(-3, nullptr);
    win.FastCurtainH(0, nullptr);
    MagicWin closed;
    closed.FastPanUp(5, nullptr);
    closed.FastZoomPic(1, nullptr);
    EXPECT_EQ(gBlits, 0);
}

TEST_F(MagicTest, DissolvesAndTheFadeEndExactlyOnTheNewPicture) {
    Pictures();
    win.FillBuffer(0); // dirtyRect = the whole buffer
    Pictures();
    win.Fizzle();
    EXPECT_EQ(Wrong(NewAt), 0) << "Fizzle";

    Pictures();
    win.EZFizzle();
    EXPECT_EQ(Wrong(NewAt), 0) << "EZFizzle";
    for (int y = 0; y < kH; y++)
        EXPECT_EQ(*win.PixelMap(3, short(y)), NewAt(3, y));

    // An empty area copies nothing but is still shown.
    Pictures();
    tagRECT none{5, 5, 5, 5};
    win.CopyToBuffer(win.Buffer(), &none, &none);
    win.EZFizzle();
    EXPECT_EQ(Wrong(OldAt), 0) << "EZFizzle of nothing";

    Pictures();
    win.FillBuffer(0);
    Pictures();
    // A range tagged after the window was shown darkens on the screen at once.
    table.SetScale(10, 230, 16, 0, 0, 0);
    table.Scale(0);
    if (GPALETTEDEV == 1) {
        EXPECT_TRUE(Shown(5, 5) == (Rgb{0, 0, 0})) << "the range is dark on the screen";
    }
    table.ResetScale();
    // Untagging the range leaves the display's entries dark until the window is shown again.
    win.Update();
    EXPECT_EQ(Wrong(OldAt), 0) << "and comes back";
    Rgb before = Colour(50);
    const uint32_t start = platform::ClockNowMs();
    win.Fade(10, 230, 16);
    EXPECT_GE(platform::ClockNowMs() - start, 32u * 1000 / 60) << "one tick per step, both ways";
    EXPECT_TRUE(Colour(50) == before) << "the colours come back";
    EXPECT_EQ(*win.PixelMap(7, 9), NewAt(7, 9)) << "the new picture is in the port";
    win.Update();
    EXPECT_EQ(Wrong(NewAt), 0) << "and shows at the next update";
}

TEST_F(MagicTest, BufferedPicturesTakeTheWindowsColoursUnlessTheyShareItsTable) {
    // A GIF of 16 colours whose colour k is the window's colour 10 + (15 - k).
    std::vector<uint8_t> pixels(kW * kH);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = uint8_t(i % 16);
    GifSpec spec{kW, kH, 4, pixels};
    std::vector<uint8_t> gif = MakeGif(spec);
    for (int k = 0; k < 16; k++) {
        Rgb c = Colour(10 + 15 - k);
        gif[size_t(13 + 3 * k)] = c.r;
        gif[size_t(14 + 3 * k)] = c.g;
        gif[size_t(15 + 3 * k)] = c.b;
    }
    platform::ResContainerWriter w;
    w.Add(platform::ResId::Text("GIFS"), platform::ResId::Number(77), gif.data(), gif.size());
    std::vector<uint8_t> bytes = w.Finish();
    char tmpl[] = "/tmp/zomra-magic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/pictures.res";
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ResourceFile res(path.c_str());

    CTable own;
    ASSERT_EQ(win.LoadGIF(77, 10, 16, own), SUCCESS);
    for (int x = 0; x < 16; x++)
        EXPECT_EQ(*win.Buffer().PixelMap(short(x), 0), UChar(10 + 15 - x)) << "remapped " << x;
    EXPECT_EQ(win.DirtyRect().right, kW);

    ASSERT_EQ(win.LoadGIF(77, 10, 16, table), SUCCESS);
    for (int x = 0; x < 16; x++)
        EXPECT_EQ(*win.Buffer().PixelMap(short(x), 0), UChar(10 + x)) << "as loaded " << x;
    std::remove(path.c_str());
    rmdir(tmpl);
}

TEST_F(MagicTest, AnAttachedAnimationIsWhatRepaintsShow) {
    Pictures();
    const flicenc::Animation a = flicenc::Demo(kW, kH, 1, false);
    char tmpl[] = "/tmp/zomra-magic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/a.flc";
    std::vector<uint8_t> bytes = flicenc::Encode(a);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    Flic flic;
    flic.Init(path.c_str(), 10, 236);
    flic.ColorSync(table);
    win.LoadFlic(flic);
    RECT all{0, 0, kW, kH};
    InvalidateRect(win.MSScreen()->hWnd, &all, FALSE);
    Pump();
    EXPECT_EQ(Wrong([&](int x, int y) { return a.frames[0].pixels[size_t(y * kW + x)] + 10; }), 0);
    win.UnloadFlic();
    InvalidateRect(win.MSScreen()->hWnd, &all, FALSE);
    Pump();
    EXPECT_EQ(Wrong([&](int x, int y) { return a.frames[0].pixels[size_t(y * kW + x)] + 10; }), 0)
        << "the animation's picture is in the window's port now";
    std::remove(path.c_str());
    rmdir(tmpl);
}

namespace {

// The program idle for `ms`: it dispatches what is queued and waits for the next due time.
void RunFor(uint32_t ms) {
    const uint32_t end = platform::ClockNowMs() + ms;
    for (;;) {
        MSDOALLTASKS();
        const uint32_t now = platform::ClockNowMs();
        if (int32_t(now - end) >= 0) return;
        const uint32_t next = platform::ClockNextDue();
        platform::ClockWaitUntil(next != UINT32_MAX && int32_t(next - end) < 0 ? next : end);
    }
}

bool AnySlotTaken() {
    if (!GPMRTIMER) return false;
    for (int s = 1; s <= 16; s++)
        if (GPMRTIMER->pfTimerFunc[s]) return true;
    return false;
}

} // namespace

TEST_F(MagicTest, PlayShowsEveryFrameAtTheHeadersSpeedThenEndsOnceAndFreesItsSlot) {
    struct Case {
        const char* what;
        bool fli;
        uint32_t speed, periodMs;
    };
    const Case cases[] = {{"FLC at 66 ms", false, 66, 66}, {"FLI at 5/70 s", true, 5, 71}};
    char tmpl[] = "/tmp/zomra-magic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/a.flc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        flicenc::Animation a = flicenc::Demo(kW, kH, 10, c.fli);
        a.speed = c.speed;
        std::vector<uint8_t> bytes = flicenc::Encode(a);
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        Flic flic;
        flic.Init(path.c_str(), 10, 236);
        flic.SetEndCallback(OnEnd);
        gEnds = 0;
        BlitCounter counter;
        const uint32_t start = platform::ClockNowMs();
        flic.Play(win);
        EXPECT_EQ(win.AttachedFlic(), &flic);
        RunFor(c.periodMs * 10 + 500);
        std::vector<uint32_t> shown;
        for (const auto& src : gSources)
            if (src.first == HDC(flic.MSGraf()->hDC)) shown.push_back(src.second - start);
        ASSERT_EQ(shown.size(), 10u);
        for (size_t k = 0; k < shown.size(); k++)
            EXPECT_EQ(shown[k], c.periodMs * (k + 1)) << "picture " << k + 1;
        EXPECT_EQ(gEnds, 1);
        EXPECT_EQ(win.AttachedFlic(), nullptr);
        EXPECT_FALSE(AnySlotTaken());
        EXPECT_EQ(flic.Timer(), -1);
        // The last picture stays in the animation's port; the screen shows it.
        const std::vector<uint8_t>& last = a.frames[9].pixels;
        EXPECT_EQ(Wrong([&](int x, int y) { return last[size_t(y * kW + x)] + 10; }), 0);
    }
    std::remove(path.c_str());
    rmdir(tmpl);
}

TEST_F(MagicTest, LoopStartsEveryCycleWithItsCallbackUntilReset) {
    const flicenc::Animation a = flicenc::Demo(kW, kH, 4, false);
    char tmpl[] = "/tmp/zomra-magic-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string path = std::string(tmpl) + "/a.flc";
    std::vector<uint8_t> bytes = flicenc::Encode(a);
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    for (bool toScreen : {false, true}) {
        SCOPED_TRACE(toScreen ? "LoopToScreen" : "Loop");
        Flic flic;
        flic.Init(path.c_str(), 10, 236);
        flic.SetLoopCallback(OnLoop);
        flic.SetEndCallback(OnEnd);
        gLoops = gEnds = 0;
        if (toScreen)
            flic.LoopToScreen(win);
        else
            flic.Loop(win);
        RunFor(66 * 4 * 2 + 33); // two and a half cycles
        EXPECT_EQ(gLoops, 3);
        EXPECT_EQ(gEnds, 0);
        EXPECT_TRUE(AnySlotTaken());
        flic.Reset();
        EXPECT_FALSE(AnySlotTaken());
        win.UnloadFlic();
    }
    std::remove(path.c_str());
    rmdir(tmpl);
}
