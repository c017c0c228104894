// The multimedia timers: exact due times on the virtual clock, refusals, periods, and the real
// clock's timer thread (generous bounds, since other work shares the machine).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "platform/display/backend.h"
#include "platform/kernel/clock.h"
#include "platform/mm/mmsystem.h"

namespace {

// Checks the multimedia timers, first on the virtual clock, where firings can be compared to the
// millisecond, and last on the real one. In the virtual tests ClockWaitUntil or the display's
// WaitInput moves time on, the callbacks append to gLog, and the test reads the log afterwards.
// The real-clock test is called back on another thread, so it counts through atomics instead.
// Timers, clock and log are shared by the whole program, which is why the fixture resets them
// around each test.
struct Firing {
    UINT id;
    uint32_t at;
};

std::vector<Firing> gLog;

void Record(UINT id, UINT, DWORD_PTR, DWORD, DWORD) {
    gLog.push_back({id, platform::ClockNowMs()});
}

class MmTimers : public testing::Test {
  protected:
    void SetUp() override {
        // Timers are dropped before the clock restarts from 0, so none is left with a due time
        // from the old clock.
        platform::ResetMultimediaTimers();
        platform::ClockReset(true);
        gLog.clear();
    }
    void TearDown() override {
        platform::ResetMultimediaTimers();
        platform::ClockReset(false);
    }
};

TEST_F(MmTimers, VirtualTimersFireOnTheirExactTimesInDueOrder) {
    UINT every30 = timeSetEvent(30, 5, Record, 0, TIME_PERIODIC);
    UINT once45 = timeSetEvent(45, 5, Record, 0, TIME_ONESHOT);
    UINT every20 = timeSetEvent(20, 5, Record, 0, TIME_PERIODIC);
    ASSERT_TRUE(every30 && once45 && every20);
    EXPECT_NE(every30, every20);
    EXPECT_EQ(platform::ClockNextDue(), 20u);
    // Up to 95 the 20 ms timer fires four times, the 30 ms timer three times and the one-shot
    // once, which gives the eight entries below.
    platform::ClockWaitUntil(95);
    // At 60 both periodic timers are due; the one set first fires first.
    const Firing want[] = {{every20, 20}, {every30, 30}, {every20, 40}, {once45, 45},
                           {every30, 60}, {every20, 60}, {every20, 80}, {every30, 90}};
    ASSERT_EQ(gLog.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(gLog[i].id, want[i].id) << i;
        EXPECT_EQ(gLog[i].at, want[i].at) << i;
    }
    EXPECT_EQ(platform::MultimediaTimersRunning(), 2);
    EXPECT_EQ(timeKillEvent(every20), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(every20), TIMERR_NOCANDO);
    EXPECT_EQ(timeKillEvent(once45), TIMERR_NOCANDO); // a one-shot timer is gone after it fired
    gLog.clear();
    // With the 20 ms timer killed, only the 30 ms one is left; it last fired at 90, so 120 is its
    // one due time up to 130.
    platform::ClockWaitUntil(130);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0].at, 120u);
    // The clock stops at the time asked for, not at the last firing.
    EXPECT_EQ(timeGetTime(), 130u);
}

TEST_F(MmTimers, RefusesWhatItCannotDo) {
    struct Case {
        UINT delay;
        LPTIMECALLBACK callback;
        UINT kind;
    };
    // One entry each for a zero delay, a null callback and a kind that is neither periodic nor
    // one-shot.
    const Case refused[] = {
        {0, Record, TIME_PERIODIC}, {10, nullptr, TIME_PERIODIC}, {10, Record, 7}};
    for (const Case& c : refused)
        EXPECT_EQ(timeSetEvent(c.delay, 5, c.callback, 0, c.kind), 0u) << c.delay << " " << c.kind;
    EXPECT_NE(timeSetEvent(0xFFFF, 5, Record, 0, TIME_PERIODIC), 0u); // the longest period
    // Starts at 1 because the 0xFFFF timer above is still running and holds a place, so 31 more
    // fit before the limit of 32. The bound of 1000 ends the loop if no limit is ever reported.
    int taken = 1;
    while (timeSetEvent(100, 5, Record, 0, TIME_PERIODIC))
        ASSERT_LT(++taken, 1000);
    EXPECT_EQ(taken, 32);

    TIMECAPS caps;
    EXPECT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1);
    EXPECT_EQ(timeGetDevCaps(&caps, 1), TIMERR_STRUCT);
}

TEST_F(MmTimers, PeriodsAreCountedPerValue) {
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeBeginPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(1), TIMERR_NOCANDO);
    // Both calls for 5 count separately, and the refused end of 1 took nothing away; two ends of 5
    // therefore succeed and the third fails.
    EXPECT_EQ(platform::MultimediaPeriodsHeld(), 2);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(5), TIMERR_NOCANDO);
}

UINT gSelf = 0;
UINT gSetFromCallback = 0;
void KillSelfAndSetAnother(UINT id, UINT, DWORD_PTR, DWORD, DWORD) {
    gLog.push_back({id, platform::ClockNowMs()});
    // A kill from inside the timer's own callback has to return at once; waiting for the running
    // callback to finish would never end.
    timeKillEvent(id);
    gSetFromCallback = timeSetEvent(7, 5, Record, 0, TIME_ONESHOT);
}

TEST_F(MmTimers, ACallbackMayKillItselfAndSetANewTimer) {
    gSelf = timeSetEvent(10, 5, KillSelfAndSetAnother, 0, TIME_PERIODIC);
    platform::ClockWaitUntil(100);
    ASSERT_EQ(gLog.size(), 2u);
    EXPECT_EQ(gLog[0].id, gSelf);
    EXPECT_EQ(gLog[0].at, 10u);
    EXPECT_EQ(gLog[1].id, gSetFromCallback);
    // The new timer is set at 10 with a delay of 7, so it fires at 17 within the same wait. No
    // entry at 20 shows that the periodic timer is really gone.
    EXPECT_EQ(gLog[1].at, 17u);
}

// An idle program waiting for input on the headless display still gets its timers: the wait ends
// at the timer's due time.
TEST_F(MmTimers, AnIdleWaitForInputEndsAtTheNextTimer) {
    std::unique_ptr<platform::Display> display{
        platform::FindDisplayBootstrap("headless")->create()};
    timeSetEvent(250, 5, Record, 0, TIME_ONESHOT);
    display->WaitInput(UINT32_MAX);
    ASSERT_EQ(gLog.size(), 1u);
    EXPECT_EQ(gLog[0].at, 250u);
    EXPECT_EQ(platform::ClockNowMs(), 250u);
}

std::atomic<int> gRealFirings{0};
std::atomic<bool> gOnProgramThread{false};
std::thread::id gMainThread;
void CountReal(UINT, UINT, DWORD_PTR user, DWORD, DWORD) {
    if (std::this_thread::get_id() == gMainThread) gOnProgramThread = true;
    // Counting only calls that carry 42 also checks that the user value given to timeSetEvent
    // reaches the callback.
    if (user == 42) gRealFirings++;
}

std::atomic<bool> gInSlowCallback{false};
std::atomic<bool> gSlowDone{false};
void Slow(UINT, UINT, DWORD_PTR, DWORD, DWORD) {
    gInSlowCallback = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    gSlowDone = true;
}

TEST_F(MmTimers, RealTimersRunOnTheTimerThreadAndAKillWaitsForARunningCallback) {
    // The fixture chose the virtual clock, so the real one must be in place before a timer is set.
    // gMainThread is a plain variable and is likewise written before the timer that reads it
    // starts.
    platform::ClockReset(false);
    gMainThread = std::this_thread::get_id();
    UINT id = timeSetEvent(5, 5, CountReal, 42, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    // One deadline of 10 s serves both waiting loops, so a timer that never fires fails the test
    // instead of hanging it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gRealFirings < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GE(gRealFirings.load(), 3);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // Read only after the kill has returned. The 30 ms that follow would hold about six periods,
    // enough for a timer still alive to show itself.
    int after = gRealFirings;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(gRealFirings.load(), after);
    EXPECT_FALSE(gOnProgramThread.load());

    UINT slow = timeSetEvent(1, 5, Slow, 0, TIME_ONESHOT);
    // The kill must come while the callback sleeps for its 60 ms, so the test waits until it has
    // begun. gSlowDone is set as the callback's last step; finding it true straight after the kill
    // shows that the kill waited.
    while (!gInSlowCallback && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(gInSlowCallback.load());
    timeKillEvent(slow);
    EXPECT_TRUE(gSlowDone.load());
}

} // namespace
