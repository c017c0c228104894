// Waiting on the headless display: for a timeout, for the script's next command, for a Wake, and
// never for ever.
#include <gtest/gtest.h>
#include <memory>
#include <thread>

#include "platform/display/backend.h"
#include "platform/kernel/clock.h"

namespace platform {
namespace {

// The tests wait on the headless display and read the clock afterwards to see when the wait ended.
// FakeScript stands in for a script: registered as a clock due source, it gives its next time
// through NextDue and is run through Fire, which sets `due` back to UINT32_MAX so that a command
// runs once. The fixture starts each test on the virtual clock, and the last test changes to the
// real one because its wake comes from another thread.
struct FakeScript {
    uint32_t due = UINT32_MAX;
    int fired = 0;
    uint32_t firedAt = 0;
    ClockDueSource source = {NextDue, Fire, this};

    static uint32_t NextDue(void* ctx) { return static_cast<FakeScript*>(ctx)->due; }
    static void Fire(void* ctx, uint32_t now) {
        FakeScript* s = static_cast<FakeScript*>(ctx);
        s->fired++;
        s->firedAt = now;
        s->due = UINT32_MAX;
    }
};

class HeadlessWait : public testing::Test {
  protected:
    void SetUp() override { ClockReset(true); }
    void TearDown() override {
        if (used_) ClockRemoveDueSource(&used_->source);
    }
    void UseScript(FakeScript& script) {
        used_ = &script;
        ClockAddDueSource(&script.source);
    }
    FakeScript* used_ = nullptr;
    // Created with the fixture object, so before SetUp resets the clock.
    std::unique_ptr<Display> display{FindDisplayBootstrap("headless")->create()};
};

TEST_F(HeadlessWait, ATimeoutPassesOnTheVirtualClockAtOnce) {
    display->WaitInput(500);
    EXPECT_EQ(ClockNowMs(), 500u);
}

TEST_F(HeadlessWait, EndsAtTheScriptsNextCommandAndRunsIt) {
    FakeScript script;
    script.due = 200;
    UseScript(script);
    display->WaitInput(500);
    // The command at 200 comes before the timeout at 500, so the wait stops there and the other
    // 300 ms never pass.
    EXPECT_EQ(ClockNowMs(), 200u);
    EXPECT_EQ(script.fired, 1);
    EXPECT_EQ(script.firedAt, 200u);

    // With no timeout the script's command is still something to wait for.
    script.due = 1000;
    display->WaitInput(UINT32_MAX);
    EXPECT_EQ(ClockNowMs(), 1000u);
    // Fire had cleared `due`, so setting it to 1000 armed the same source again and the count goes
    // from 1 to 2.
    EXPECT_EQ(script.fired, 2);
}

TEST_F(HeadlessWait, EndsTheProcessWhenNothingCanEverArrive) {
    // The wait ends the whole process, so EXPECT_EXIT runs it in a child and matches the text
    // against its stderr.
    EXPECT_EXIT(display->WaitInput(UINT32_MAX), testing::ExitedWithCode(3), "none can ever arrive");
}

TEST_F(HeadlessWait, AWakeFromAnotherThreadEndsARealClockWait) {
    ClockReset(false);
    display->Wake();
    display->WaitInput(60000); // the earlier wake counts
    std::thread waker([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        display->Wake();
    });
    display->WaitInput(60000);
    // The thread uses `display` through `this`, so it has to end before the fixture goes.
    waker.join();
    EXPECT_LT(ClockNowMs(), 60000u);
}

} // namespace
} // namespace platform
