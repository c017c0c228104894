// The library's pump, tick waits and pseudo-threads on the platform's queue.
#include <gtest/gtest.h>

#include <vector>

#include "ms/msinit.h"
#include "ms/mstask.h"
#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wmhost.h"
#include "zomra/task.h"

namespace {

// Posts messages, input and repaint requests to a window whose procedure logs what reaches it,
// then runs the pump and compares the log with the expected order. Queued messages pass through
// Record into gSeen, while pseudo-thread turns call plain functions that count in gCalls. The log,
// the counter and the thread table all outlive a single test, so the fixture clears the log and
// the table, and tests that check the count reset gCalls themselves.
std::vector<UINT> gSeen;

// Logs only paints, left-button presses and messages from WM_USER up, which keeps other system
// messages out of the comparisons. Passing WM_PAINT on matters: DefWindowProc validates the
// window, and without that the paint request would keep coming back.
LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT || msg == WM_LBUTTONDOWN || msg >= WM_USER) gSeen.push_back(msg);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

class TaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The table outlives a reset of the window manager: start each test with a fresh one.
        delete GPMRPSEUDO;
        GPMRPSEUDO = nullptr;
        platform::ResetWindowManager();
        platform::ClockReset(true);
        INITCLASSES();
        MSSETMESSAGEQUEUE(64);
        WNDCLASS wc{};
        wc.lpfnWndProc = Record;
        wc.lpszClassName = "TaskTestWindow";
        RegisterClass(&wc);
        win_ = CreateWindow("TaskTestWindow", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150,
                            0, 0, 0, nullptr);
        ASSERT_NE(win_, 0);
        // Creating a visible window can queue messages of its own. They are run here and the log
        // is cleared afterwards, so a test starts with nothing pending and an empty gSeen.
        MSDOALLTASKS();
        gSeen.clear();
    }
    void TearDown() override {
        delete GPMRPSEUDO;
        GPMRPSEUDO = nullptr;
        platform::ResetWindowManager();
    }
    HWND win_ = 0;
};

TEST_F(TaskTest, DoTaskHandlesOneMessageAndReturnsAtOnceWhenThereIsNone) {
    EXPECT_EQ(MSDOTASK(), 0);
    for (int i = 0; i < 3; ++i)
        PostMessage(win_, WM_USER + i, 0, 0);
    EXPECT_EQ(MSDOTASK(), 1);
    EXPECT_EQ(gSeen, (std::vector<UINT>{WM_USER}));
    MSDOALLTASKS();
    EXPECT_EQ(gSeen.size(), 3u);
    EXPECT_EQ(MSDOTASK(), 0);
}

TEST_F(TaskTest, DoAllDrawsPaintsAndLeavesTheClickQueued) {
    platform::HostMouseButton(win_, 10, 10, platform::HOST_LEFT, true);
    InvalidateRect(win_, nullptr, FALSE);
    MSDOALLDRAWS();
    EXPECT_EQ(gSeen, (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(MSDOTASK(), 1);
    EXPECT_EQ(gSeen, (std::vector<UINT>{WM_PAINT, WM_LBUTTONDOWN}));
}

TEST_F(TaskTest, FlushingThrowsInputOrEverythingAwayWithoutDispatching) {
    platform::HostMouseButton(win_, 10, 10, platform::HOST_LEFT, true);
    platform::HostKey('A', true);
    PostMessage(win_, WM_USER, 0, 0);
    MSFLUSHINPUT();
    MSDOALLTASKS();
    EXPECT_EQ(gSeen, (std::vector<UINT>{WM_USER}));
    gSeen.clear();
    PostMessage(win_, WM_USER, 0, 0);
    InvalidateRect(win_, nullptr, FALSE); // a repaint request is thrown away too
    MSFLUSHTASKS();
    EXPECT_EQ(MSDOTASK(), 0);
    EXPECT_TRUE(gSeen.empty());
}

TEST_F(TaskTest, TickWaitsPassTheTimeAndDispatchNothing) {
    struct Case {
        int ticks;
        uint32_t expectMs;
    };
    // At 60 ticks a second one tick is 16.67 ms, rounded up to 17: 17 * 6 / 100 gives 1 tick where
    // 16 would still give 0. Zero and negative counts leave the clock where it was.
    const Case kCases[] = {{60, 1000}, {1, 17}, {0, 0}, {-5, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.ticks);
        PostMessage(win_, WM_USER, 0, 0);
        SetTimer(win_, 1, 5, nullptr);
        uint32_t startMs = platform::ClockNowMs();
        ULong startTicks = MSGETTICKS();
        MSWAITTICKS(c.ticks);
        EXPECT_EQ(platform::ClockNowMs() - startMs, c.expectMs);
        // Signed on both sides: for -5 the difference is 0, while an unsigned comparison would
        // turn -5 into a huge number and fail.
        EXPECT_GE(long(MSGETTICKS() - startTicks), long(c.ticks));
        EXPECT_TRUE(gSeen.empty());
        KillTimer(win_, 1);
        MSFLUSHTASKS();
    }
    EXPECT_EQ(MSGETTICKS(), ULong(uint64_t(platform::ClockNowMs()) * 6 / 100));
}

int gCalls = 0;
Int ReturnsZeroOnThirdCall() {
    return ++gCalls < 3 ? 1 : 0;
}
Int RunsForEver() {
    ++gCalls;
    return 1;
}

TEST_F(TaskTest, PseudoThreadThatEndsOnItsThirdCallIsCalledThreeTimes) {
    gCalls = 0;
    Int slot = STARTPSEUDOTHREAD(ReturnsZeroOnThirdCall);
    ASSERT_EQ(slot, 1);
    EXPECT_EQ(gCalls, 0); // its turns come from the pump
    for (int i = 0; i < 10; ++i)
        MSDOTASK();
    // A zero result ends the thread, so three of the ten pump calls run a turn and no fourth turn
    // is posted.
    EXPECT_EQ(gCalls, 3);
    EXPECT_EQ(GPMRPSEUDO->pThreadFunc[1], nullptr);
    EXPECT_EQ(STARTPSEUDOTHREAD(ReturnsZeroOnThirdCall), 1); // the slot is free again
}

// Slots are numbered 1 to 8, which leaves 0 free to mean refused.
TEST_F(TaskTest, NinthPseudoThreadIsRefused) {
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(STARTPSEUDOTHREAD(RunsForEver), i);
    EXPECT_EQ(STARTPSEUDOTHREAD(RunsForEver), 0);
}

TEST_F(TaskTest, StopGivesOneMoreCallThenFreesTheSlot) {
    gCalls = 0;
    Int slot = STARTPSEUDOTHREAD(RunsForEver);
    MSDOTASK();
    MSDOTASK();
    ASSERT_EQ(gCalls, 2);
    STOPPSEUDOTHREAD(slot);
    // The turn already queued at the stop still runs, taking the count from 2 to 3, but its result
    // of 1 no longer earns another turn.
    MSDOALLTASKS();
    EXPECT_EQ(gCalls, 3);
    EXPECT_EQ(GPMRPSEUDO->pThreadFunc[slot], nullptr);
    EXPECT_EQ(MSDOTASK(), 0); // no turn left queued
}

TEST_F(TaskTest, TurnsInterleaveWithOtherMessagesInPostingOrder) {
    gCalls = 0;
    PostMessage(win_, WM_USER, 0, 0);
    STARTPSEUDOTHREAD(RunsForEver);
    PostMessage(win_, WM_USER + 1, 0, 0);
    MSDOTASK(); // WM_USER
    EXPECT_EQ(gCalls, 0);
    MSDOTASK(); // the first turn; the next is posted behind WM_USER + 1
    EXPECT_EQ(gCalls, 1);
    MSDOTASK();
    EXPECT_EQ(gSeen, (std::vector<UINT>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(gCalls, 1);
}

TEST_F(TaskTest, StopBeforeAnyStartDoesNothing) {
    STOPPSEUDOTHREAD(1);
    // The table is made by a start, not by a stop, so the pointer stays null here.
    EXPECT_EQ(GPMRPSEUDO, nullptr);
}

} // namespace
