// The low-memory watch on the virtual clock: the report's window as it is built, at most three
// reports while memory stays low (a minute apart after each is closed), a new cycle once memory
// was found sufficient, and the watch switched off or silenced by a missing text.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "idle.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/kernel/memory.h"
#include "platform/mm/mmsystem.h"
#include "platform/user/user.h"
#include "zomra/color.h"
#include "zomra/control.h"
#include "zomra/gamewin.h"
#include "zomra/init.h"
#include "zomra/lowmem.h"
#include "ms/mstext.h"
#include "zomra/text.h"
#include "zomra/timer.h"

namespace {

const unsigned kText = 700;
const int kThresholdK = 200;

class LowMemEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_COLORS", "256", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        INITCLASSES();
        WINGINIT();
        ZOMRAINIT();
    }
};

::testing::Environment* const kLowMemEnvironment =
    ::testing::AddGlobalTestEnvironment(new LowMemEnvironment);

HWND Hwnd(Screen& s) {
    return s.MSScreen() ? s.MSScreen()->hWnd : 0;
}

class LowMemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClockReset(true);
        parent_.Init("Parent", SWS_FRAME, 0, 0, 200, 100, colors_);
        parent_.Show();
        RunIdle(0);
    }
    void TearDown() override {
        DISABLELOWMEMORYCHECK();
        if (pgwLowMem) ENDLOWMEMREPORT(101);
        platform::SetMemoryLimit(platform::kNoMemoryLimit);
        delete GPMRTIMER;
        GPMRTIMER = nullptr;
        platform::ResetMultimediaTimers();
        platform::ClockReset(false);
    }

    static void MemoryLow(bool low) {
        platform::SetMemoryLimit(low ? platform::MemoryInUse() + kThresholdK * 1024 / 2
                                     : platform::kNoMemoryLimit);
    }

    // Idle for `ms`; every report that comes is noted with its time and closed at once.
    static std::vector<uint32_t> ReportsClosedAtOnce(uint32_t ms) {
        std::vector<uint32_t> at;
        uint32_t end = platform::ClockNowMs() + ms;
        while (int32_t(platform::ClockNowMs() - end) < 0) {
            RunIdle(1000);
            if (pgwLowMem) {
                at.push_back(platform::ClockNowMs());
                ENDLOWMEMREPORT(101);
            }
        }
        return at;
    }

    CTable colors_;
    GameWin parent_;
};

TEST_F(LowMemTest, TheReportShowsItsTextWithAnOkayButtonAndDisablesTheParent) {
    MemoryLow(true);
    ENABLELOWMEMORYCHECK(kThresholdK, 1, kText, parent_, 1);
    ASSERT_NE(lmdCheck.timerID, 0);
    RunIdle(999);
    EXPECT_EQ(pgwLowMem, nullptr);
    RunIdle(1);
    ASSERT_NE(pgwLowMem, nullptr);
    ASSERT_NE(pbtnLowMem, nullptr);
    EXPECT_EQ(lmdCheck.warnPosted, 1);

    HWND report = Hwnd(*pgwLowMem);
    EXPECT_TRUE(IsWindowVisible(report));
    EXPECT_FALSE(IsWindowEnabled(Hwnd(parent_)));
    // The window is the wrapped text and a margin of 16 around it, with room for the button.
    tagRECT text = MSCALCTEXTRECT(GSYSFONT.Hdl(),
                                  "Memory is running low. Save your work and close other "
                                  "programs before you go on, so that nothing is lost.",
                                  420);
    RECT client;
    GetClientRect(report, &client);
    const int w = text.right - text.left + 32, h = text.bottom - text.top + 72;
    EXPECT_EQ(client.right, w);
    EXPECT_GT(text.bottom - text.top, GSYSFONT.Height()); // wrapped over several lines
    EXPECT_EQ(pbtnLowMem->rArea.left, (w - 64) >> 1);
    EXPECT_EQ(pbtnLowMem->rArea.top, h - 48);
    char caption[16] = {};
    GetWindowText(pbtnLowMem->hControl, caption, sizeof caption);
    EXPECT_STREQ(caption, "Okay");
    // The outer bevel is light at the top left and dark at the bottom right.
    EXPECT_EQ(pgwLowMem->GetPixel(0, 0), 255);
    EXPECT_EQ(pgwLowMem->GetPixel(short(w - 1), short(h / 2)), 248);
    EXPECT_EQ(pgwLowMem->GetPixel(short(w / 2), 12), 7);

    RunIdle(3000); // no second report while one is up
    EXPECT_EQ(Hwnd(*pgwLowMem), report);

    ENDLOWMEMREPORT(101);
    EXPECT_EQ(pgwLowMem, nullptr);
    EXPECT_EQ(pbtnLowMem, nullptr);
    EXPECT_FALSE(IsWindow(report));
    EXPECT_TRUE(IsWindowEnabled(Hwnd(parent_)));
    EXPECT_EQ(lmdCheck.warnPosted, 0);
}

TEST_F(LowMemTest, ThreeReportsAMinuteApartThenQuietUntilMemoryWasSufficient) {
    MemoryLow(true);
    ENABLELOWMEMORYCHECK(kThresholdK, 1, kText, parent_, 0);
    // Closed at 1 s (tick 60), the next may come once the ticks are past 60 + 3600.
    std::vector<uint32_t> want = {1000, 62000, 123000};
    EXPECT_EQ(ReportsClosedAtOnce(300000), want);

    MemoryLow(false);
    RunIdle(1000);
    EXPECT_EQ(lmdCheck.nWarns, 0);
    MemoryLow(true);
    EXPECT_EQ(ReportsClosedAtOnce(1000), std::vector<uint32_t>{302000});
}

TEST_F(LowMemTest, SwitchingOffLeavesTheReportAndAMissingTextSilencesTheWatch) {
    MemoryLow(true);
    ENABLELOWMEMORYCHECK(kThresholdK, 1, kText, parent_, 0);
    RunIdle(1000);
    ASSERT_NE(pgwLowMem, nullptr);
    DISABLELOWMEMORYCHECK();
    EXPECT_EQ(lmdCheck.timerID, 0);
    EXPECT_EQ(platform::MultimediaTimersRunning(), 0);
    RunIdle(2000);
    EXPECT_NE(pgwLowMem, nullptr); // stays until its button is clicked
    ENDLOWMEMREPORT(101);

    // Enabling again replaces the watch: one timer, now with a text that is not there.
    ENABLELOWMEMORYCHECK(kThresholdK, 2, kText + 1, parent_, 1);
    ENABLELOWMEMORYCHECK(kThresholdK, 2, kText + 1, parent_, 1);
    EXPECT_EQ(platform::MultimediaTimersRunning(), 1);
    EXPECT_TRUE(ReportsClosedAtOnce(200000).empty());
    EXPECT_EQ(lmdCheck.warnPosted, 1);
    EXPECT_TRUE(IsWindowEnabled(Hwnd(parent_)));
}

} // namespace
