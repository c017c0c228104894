// Movie windows: a clip plays in its window to the end and calls back once per play, its first
// frame shows as ffmpeg decodes it (in the display's colours), clicks on the picture reach the
// window's events, and what happens without a video.
#include <gtest/gtest.h>

#include <cmath>

#include "../../platform/mm/testmedia.h"
#include "mediatest.h"
#include "ms/msmovie.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mci.h"
#include "zomra/movie.h"

using platform::ClockNowMs;

namespace {

int gEnded = 0;
uint32_t gEndedAt = 0;
int gClickX = -1, gClickY = -1;

class MovieTest : public MediaTest {
  protected:
    void SetUp() override {
        MediaTest::SetUp();
        gEnded = 0;
        gClickX = gClickY = -1;
    }
};

void CountEnd() {
    ++gEnded;
    gEndedAt = ClockNowMs();
}

TEST_F(MovieTest, AClipPlaysToItsEndAndCallsBackOncePerPlay) {
    MovieWin mw;
    mw.Init("Movie", SWS_DEFAULT, 20, 20, 64, 48);
    ASSERT_NE(mw.MSScreen(), nullptr);
    ASSERT_EQ(mw.Load(const_cast<char*>("C:\\CLIP.AVI")), 1);
    ASSERT_NE(mw.MSMovie(), nullptr);
    EXPECT_EQ(mw.MSMovie()->colorMapMode, ULong(MCI_DGV_REALIZE_BKGD));
    EXPECT_TRUE(IsChild(mw.MSScreen()->hWnd, mw.MSMovie()->hMovieWnd));
    tagRECT r{-1, -1, -1, -1};
    mw.GetMovieRect(&r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 64);
    EXPECT_EQ(r.bottom, 48);
    mw.SetMovieEnded(CountEnd);
    mw.Show();
    uint32_t start = ClockNowMs();
    mw.Play();
    EXPECT_EQ(GetFocus(), mw.MSScreen()->hWnd);
    RunFor(3000);
    EXPECT_EQ(gEnded, 1);
    EXPECT_EQ(gEndedAt - start, 1000u);

    // Played again at its end, it ends at once; reset first, it plays the whole clip again.
    mw.Reset();
    start = ClockNowMs();
    mw.Play();
    RunFor(500);
    mw.Reset(); // an interrupted play calls nothing
    mw.Play();
    RunFor(3000);
    EXPECT_EQ(gEnded, 2);
    EXPECT_EQ(gEndedAt - start, 1500u);

    mw.SetMovieEnded(nullptr);
    mw.Reset();
    mw.Play();
    RunFor(3000);
    EXPECT_EQ(gEnded, 2);
}

TEST_F(MovieTest, TheFirstFrameShowsAsFfmpegDecodesIt) {
    std::string expected = testmedia::FfmpegFirstFrame(Files() + "/clip.avi");
    ASSERT_EQ(expected.size(), 64u * 48 * 3);
    MovieWin mw;
    mw.Init("Movie", SWS_DEFAULT, 20, 20, 64, 48);
    ASSERT_EQ(mw.Load(const_cast<char*>("C:\\CLIP.AVI")), 1);
    mw.Show();
    RunFor(10);
    HWND child = mw.MSMovie()->hMovieWnd;
    HDC hdc = GetDC(child);
    int same = 0;
    double worstExtra = 0;
    auto dist = [](COLORREF a, const char* p) {
        double dr = GetRValue(a) - uint8_t(p[0]), dg = GetGValue(a) - uint8_t(p[1]),
               db = GetBValue(a) - uint8_t(p[2]);
        return std::sqrt(dr * dr + dg * dg + db * db);
    };
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const char* p = &expected[size_t((y * 64 + x) * 3)];
            COLORREF want = GetNearestColor(hdc, RGB(uint8_t(p[0]), uint8_t(p[1]), uint8_t(p[2])));
            COLORREF shown = GetPixel(hdc, x, y);
            if (shown == want) ++same;
            worstExtra = std::max(worstExtra, dist(shown, p) - dist(want, p));
        }
    ReleaseDC(child, hdc);
    // Each pixel takes the display's nearest colour, but through 15-bit colours: a pixel close to
    // the border between two colours may take the other one, which is hardly further away.
    EXPECT_GT(same, 64 * 48 * 85 / 100);
    EXPECT_LT(worstExtra, 24.0);
}

TEST_F(MovieTest, ClicksOnThePictureReachTheWindowsEvents) {
    MovieWin mw;
    mw.Init("Movie", SWS_DEFAULT, 20, 20, 64, 48);
    ASSERT_EQ(mw.Load(const_cast<char*>("C:\\CLIP.AVI")), 1);
    mw.SetLMouseDown([](Int x, Int y) {
        gClickX = x;
        gClickY = y;
    });
    mw.Show();
    SendMessage(mw.MSMovie()->hMovieWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 12));
    EXPECT_EQ(gClickX, 10);
    EXPECT_EQ(gClickY, 12);
    EXPECT_EQ(SendMessage(mw.MSScreen()->hWnd, WM_PARENTNOTIFY, WM_CREATE, 0), 0);
}

TEST_F(MovieTest, WithoutAVideo) {
    MovieWin mw;
    mw.Init("Movie", SWS_DEFAULT, 20, 20, 64, 48);
    mw.Show();
    HWND focus = GetFocus();
    mw.Play();
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_EQ(mw.Load(const_cast<char*>("C:\\NONE.AVI")), 0);
    EXPECT_EQ(mw.Load(const_cast<char*>("C:\\SONG.MID")), 0) << "not a video";
    tagRECT r{1, 2, 3, 4};
    mw.GetMovieRect(&r);
    EXPECT_EQ(r.right, 3);
    MSDISPOSEMOVIE(nullptr);
    // A completion notice to a window without a video calls nothing.
    mw.SetMovieEnded(CountEnd);
    SendMessage(mw.MSScreen()->hWnd, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 0);
    EXPECT_EQ(gEnded, 0);
}

TEST_F(MovieTest, TheVideoIsReleasedWithItsWindow) {
    {
        MovieWin mw;
        mw.Init("Movie", SWS_DEFAULT, 20, 20, 64, 48);
        ASSERT_EQ(mw.Load(const_cast<char*>("C:\\CLIP.AVI")), 1);
        EXPECT_NE(mciGetDeviceID("C:\\CLIP.AVI"), 0);
    }
    EXPECT_EQ(mciGetDeviceID("C:\\CLIP.AVI"), 0);
    EXPECT_EQ(MSMOVIEINIT(), 1);
    EXPECT_NE(mciGetDeviceID("avivideo"), 0);
    MSCLOSEMOVIE();
    EXPECT_EQ(mciGetDeviceID("avivideo"), 0);
}

} // namespace
