// The multi-slot timers over the timer module: repetition counts on exact times, the sixteen
// slots, bad slots and periods, callbacks that stop, start or end timers, the failure paths of a
// missing or broken module, shut-down, and the notices the module folds together.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "idle.h"
#include "ms/msinit.h"
#include "ms/mstask.h"
#include "ms/mstimer.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mmsystem.h"
#include "platform/user/user.h"
#include "zomra/init.h"
#include "zomra/timer.h"
#include "zomra/zomraerr.h"

namespace {

class TimerEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        INITCLASSES();
    }
};

::testing::Environment* const kTimerEnvironment =
    ::testing::AddGlobalTestEnvironment(new TimerEnvironment);

struct Call {
    int slot;
    int reps;
    uint32_t at;
    bool operator==(const Call& o) const { return slot == o.slot && reps == o.reps && at == o.at; }
};

std::ostream& operator<<(std::ostream& os, const Call& c) {
    return os << "{" << c.slot << ", " << c.reps << ", " << c.at << "}";
}

std::vector<Call> gCalls;

void Record(int slot, int reps) {
    gCalls.push_back({slot, reps, platform::ClockNowMs()});
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

class TimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        platform::ClockReset(true);
        gCalls.clear();
        MRED.Clear();
    }
    void TearDown() override {
        delete GPMRTIMER;
        GPMRTIMER = nullptr;
        platform::ResetMultimediaTimers();
        platform::ClockReset(false);
    }

    static void Run(uint32_t ms) { RunIdle(ms); }

    static bool SlotTaken(int slot) { return GPMRTIMER && GPMRTIMER->pfTimerFunc[slot]; }
};

TEST_F(TimerTest, RepetitionCountsPositiveNegativeAndZero) {
    struct Case {
        int period, reps;
        uint32_t runMs;
        std::vector<Call> want; // slot 1 each time
        bool takenAfter;
    };
    const Case cases[] = {
        {100, 3, 1000, {{1, 2, 100}, {1, 1, 200}, {1, 0, 300}}, false},
        {50, -1, 220, {{1, -1, 50}, {1, -1, 100}, {1, -1, 150}, {1, -1, 200}}, true},
        {50, 0, 500, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reps);
        platform::ClockReset(true);
        gCalls.clear();
        ASSERT_EQ(SETTIMER(Record, c.period, c.reps), 1);
        Run(c.runMs);
        EXPECT_EQ(gCalls, c.want);
        EXPECT_EQ(SlotTaken(1), c.takenAfter);
        if (c.takenAfter) {
            RESETTIMER(1);
            gCalls.clear();
            Run(500);
            EXPECT_TRUE(gCalls.empty());
        }
        EXPECT_FALSE(SlotTaken(1));
        EXPECT_EQ(platform::MultimediaTimersRunning(), 0);
    }
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
}

TEST_F(TimerTest, SixteenSlotsThenRefusedAndTheLowestFreeIsTakenAgain) {
    for (int i = 1; i <= 16; ++i)
        ASSERT_EQ(SETTIMER(Record, 1000, -1), i);
    EXPECT_EQ(SETTIMER(Record, 1000, -1), 0);
    RESETTIMER(5);
    RESETTIMER(9);
    EXPECT_EQ(SETTIMER(Record, 1000, -1), 5);
    EXPECT_EQ(platform::MultimediaTimersRunning(), 15);
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
}

TEST_F(TimerTest, BadSlotsAndPeriodsGetTheirResultsAndHarmNoOtherSlot) {
    ASSERT_EQ(SETTIMER(Record, 40, -1), 1);
    for (int slot : {0, 17, -3, 5, 1000})
        RESETTIMER(slot);
    EXPECT_EQ(SETTIMER(nullptr, 40, -1), 0); // a slot without a function could never be stopped

    testing::internal::CaptureStderr();
    EXPECT_EQ(SETTIMER(Record, 0, 3), 0);
    std::string shown = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(shown, "ERR_TIMERSETFAILED"), 1);
    EXPECT_FALSE(SlotTaken(2));

    // A negative period is the 16-bit count the system takes: -1 is the longest period.
    MRED.Clear();
    ASSERT_EQ(SETTIMER(Record, -1, 1), 2);
    Run(200);
    EXPECT_EQ(gCalls.size(), 5u);
    EXPECT_EQ(gCalls.back(), (Call{1, -1, 200}));
    gCalls.clear();
    RESETTIMER(1);
    Run(65535 - 200);
    EXPECT_EQ(gCalls, (std::vector<Call>{{2, 0, 65535}}));
    EXPECT_EQ(MRED.GetLastError(), ERR_NOERROR);
}

// A notice already queued for a slot that was stopped is ignored, unless the slot serves a new
// timer by then: it counts as that timer's.
TEST_F(TimerTest, AQueuedNoticeOfAStoppedSlotCountsOnlyForANewTimerThere) {
    ASSERT_EQ(SETTIMER(Record, 10, -1), 1);
    platform::ClockWaitUntil(10); // the notice is queued, not yet dispatched
    RESETTIMER(1);
    Run(50);
    EXPECT_TRUE(gCalls.empty());

    ASSERT_EQ(SETTIMER(Record, 10, -1), 1);
    platform::ClockWaitUntil(platform::ClockNowMs() + 10);
    RESETTIMER(1);
    ASSERT_EQ(SETTIMER(Record, 100, 5), 1);
    Run(1);
    EXPECT_EQ(gCalls, (std::vector<Call>{{1, 4, 70}}));
}

void ResetsItself(int slot, int reps) {
    Record(slot, reps);
    RESETTIMER(slot);
}
void SetsAnother(int slot, int reps) {
    Record(slot, reps);
    // Its own slot is still taken during its last call.
    if (reps == 0) {
        EXPECT_EQ(SETTIMER(Record, 30, 1), 2);
    }
}
void EndsTheProgram(int slot, int reps) {
    Record(slot, reps);
    APPCLOSE();
}

TEST_F(TimerTest, CallbacksThatStopStartOrEndTimers) {
    struct Case {
        PFTIMERFUNC function;
        int reps;
        std::vector<Call> want;
    };
    const Case cases[] = {
        {ResetsItself, -1, {{1, -1, 20}}},
        {SetsAnother, 1, {{1, 0, 20}, {2, 0, 50}}},
        {EndsTheProgram, -1, {{1, -1, 20}}},
    };
    for (const Case& c : cases) {
        platform::ClockReset(true);
        gCalls.clear();
        ASSERT_EQ(SETTIMER(c.function, 20, c.reps), 1);
        Run(300);
        EXPECT_EQ(gCalls, c.want);
        EXPECT_EQ(platform::MultimediaTimersRunning(), 0);
        delete GPMRTIMER;
        GPMRTIMER = nullptr;
    }
    EXPECT_EQ(platform::MultimediaPeriodsHeld(), 0);
}

TEST_F(TimerTest, WithoutTheModuleSetTimerReportsOnceAndReturnsZero) {
    RESETTIMER(1); // before any table: only the discarding log hears of it
    EXPECT_EQ(GPMRTIMER, nullptr);

    struct Case {
        const char* modules;
        bool withoutClass; // the daemon's window class is not registered
        const char* report;
    };
    const Case cases[] = {
        {"/nonexistent-timer-modules", false, "ERR_LOADMODULEFAILED"},
        {BROKEN_TIMER_MODULE_DIR, false, "ERR_DYNAMICLINKFAILED"},
        {ZOMRA_BIN_DIR, true, "ERR_CANTCREATEWINDOW"},
    };
    for (const Case& c : cases) {
        setenv("ZOMRA_MODULES", c.modules, 1);
        if (c.withoutClass) UnregisterClass("MSMrTimerClass", GHCURINSTANCE);
        testing::internal::CaptureStderr();
        EXPECT_EQ(SETTIMER(Record, 10, -1), 0);
        EXPECT_EQ(SETTIMER(Record, 10, -1), 0);
        std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Count(shown, "Error: \t"), 1) << shown;
        EXPECT_EQ(Count(shown, c.report), 1) << shown;
        ASSERT_NE(GPMRTIMER, nullptr);
        EXPECT_EQ(GPMRTIMER->hDaemon, 0);
        EXPECT_EQ(HTIMERDLLINSTANCE, 0);
        RESETTIMER(1);
        Run(100);
        EXPECT_TRUE(gCalls.empty());
        EXPECT_EQ(platform::MultimediaPeriodsHeld(), 0);
        delete GPMRTIMER;
        GPMRTIMER = nullptr;
        if (c.withoutClass) INITCLASSES();
    }
}

TEST_F(TimerTest, ShutDownStopsEverySlotBeforeTheDaemonGoes) {
    APPCLOSE(); // no timer ever set: no table is made
    EXPECT_EQ(GPMRTIMER, nullptr);

    for (int period : {7, 10, 13})
        ASSERT_NE(SETTIMER(Record, period, -1), 0);
    Run(30);
    ASSERT_FALSE(gCalls.empty());
    HWND daemon = GPMRTIMER->hDaemon;
    platform::ClockWaitUntil(platform::ClockNowMs() + 20); // notices queued at shut-down
    gCalls.clear();
    APPCLOSE();
    EXPECT_EQ(GPMRTIMER, nullptr);
    EXPECT_FALSE(IsWindow(daemon));
    EXPECT_EQ(platform::MultimediaTimersRunning(), 0);
    EXPECT_EQ(platform::MultimediaPeriodsHeld(), 0);
    Run(200);
    EXPECT_TRUE(gCalls.empty());
}

int QueuedNotices() {
    int n = 0;
    MSG m;
    while (PeekMessage(&m, 0, MS_TIMERMSG, MS_TIMERMSG, PM_REMOVE))
        ++n;
    return n;
}

// A slot has at most one notice waiting in the queue; once it was taken, even unhandled, the next
// firing sends a new one.
TEST_F(TimerTest, NoticesOfABusyProgramFoldIntoOneAndALostOneIsSentAgain) {
    ASSERT_EQ(SETTIMER(Record, 5, -1), 1);
    ASSERT_EQ(SETTIMER(Record, 7, -1), 2);
    platform::ClockWaitUntil(30);  // busy: 6 and 4 firings
    EXPECT_EQ(QueuedNotices(), 2); // and taken unhandled, as a flush would
    Run(100);
    ASSERT_GE(gCalls.size(), 4u);
    EXPECT_EQ(gCalls.front(), (Call{1, -1, 35})); // both slots fire again at 35
    // Back in step: calls on every period again.
    std::vector<uint32_t> slot1;
    for (const Call& c : gCalls)
        if (c.slot == 1) slot1.push_back(c.at);
    ASSERT_GE(slot1.size(), 2u);
    EXPECT_EQ(slot1.back() - slot1[slot1.size() - 2], 5u);
}

TEST_F(TimerTest, OnTheRealClockCallbacksArriveOnTheProgramsThreadThroughItsWait) {
    platform::ClockReset(false);
    uint32_t start = platform::ClockNowMs();
    ASSERT_EQ(SETTIMER(Record, 20, 3), 1);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    MSG m;
    while (gCalls.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        // An idle program: the wait sleeps until the timer thread posts.
        GetMessage(&m, 0, 0, 0);
        DispatchMessage(&m);
    }
    ASSERT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(gCalls[2].reps, 0);
    // Each call stands for at least one firing, and none comes before its time.
    EXPECT_GE(gCalls[2].at - start, 60u);
    EXPECT_FALSE(SlotTaken(1));
}

} // namespace
