// The clock: a virtual clock jumps to the end of a wait and fires due events on the way; a real
// wait sleeps until its deadline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/kernel.h"

namespace {

// Events at given times, each fired once; records when it was fired.
struct Events {
    std::vector<uint32_t> at;
    size_t next = 0;
    std::vector<uint32_t> firedAt;
    bool rearmSame = false; // a faulty source that never consumes its event
};

uint32_t NextDue(void* ctx) {
    auto* e = static_cast<Events*>(ctx);
    return e->next < e->at.size() ? e->at[e->next] : UINT32_MAX;
}

void Fire(void* ctx, uint32_t now) {
    auto* e = static_cast<Events*>(ctx);
    e->firedAt.push_back(now);
    if (!e->rearmSame) ++e->next;
}

class ClockTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (const platform::ClockDueSource* s : added_)
            platform::ClockRemoveDueSource(s);
        platform::ClockReset(false);
    }
    void Add(const platform::ClockDueSource* s) {
        added_.push_back(s);
        platform::ClockAddDueSource(s);
    }
    std::vector<const platform::ClockDueSource*> added_;
};

TEST_F(ClockTest, VirtualWaitFiresDueEventsAtTheirTime) {
    platform::ClockReset(true);
    Events e;
    e.at = {10, 10, 25, 500};
    platform::ClockDueSource src{NextDue, Fire, &e};
    Add(&src);
    EXPECT_EQ(GetTickCount(), 0u);
    EXPECT_EQ(GetTickCount(), 0u); // virtual time stands still outside waits
    platform::ClockWaitUntil(100);
    EXPECT_EQ(platform::ClockNowMs(), 100u);
    EXPECT_EQ(e.firedAt, (std::vector<uint32_t>{10, 10, 25}));
    platform::ClockAdvance(400);
    EXPECT_EQ(e.firedAt.back(), 500u);
    platform::ClockWaitUntil(50); // a deadline in the past returns at once
    EXPECT_EQ(platform::ClockNowMs(), 500u);
}

TEST_F(ClockTest, SourceThatNeverConsumesItsEventDoesNotStallTheWait) {
    platform::ClockReset(true);
    Events e;
    e.at = {5};
    e.rearmSame = true;
    platform::ClockDueSource src{NextDue, Fire, &e};
    Add(&src);
    platform::ClockWaitUntil(20);
    EXPECT_EQ(platform::ClockNowMs(), 20u);
    EXPECT_FALSE(e.firedAt.empty());
}

TEST_F(ClockTest, VirtualWaitAcrossTheWrap) {
    platform::ClockReset(true);
    platform::ClockAdvance(0x7FFFFFFFu); // a wait spans at most half the counter
    platform::ClockAdvance(0x7FFFFFF1u);
    ASSERT_EQ(platform::ClockNowMs(), 0xFFFFFFF0u);
    Events e;
    e.at = {0xFFFFFFF8u, 4};
    platform::ClockDueSource src{NextDue, Fire, &e};
    Add(&src);
    platform::ClockWaitUntil(8);
    EXPECT_EQ(platform::ClockNowMs(), 8u);
    EXPECT_EQ(e.firedAt, (std::vector<uint32_t>{0xFFFFFFF8u, 4}));
}

TEST_F(ClockTest, RealWaitReachesItsDeadlineAndAdvanceDoesNothing) {
    platform::ClockReset(false);
    EXPECT_FALSE(platform::ClockIsVirtual());
    uint32_t start = platform::ClockNowMs();
    platform::ClockWaitUntil(start + 30);
    EXPECT_GE(platform::ClockNowMs() - start, 30u);
    uint32_t before = platform::ClockNowMs();
    platform::ClockAdvance(100000);
    EXPECT_LT(platform::ClockNowMs() - before, 100000u);
}

// Several sources: every wait stops at the earliest due time of all of them and fires them one
// at a time in due order, whoever added first; a source may leave from inside its own firing.
TEST_F(ClockTest, SeveralSourcesFireInDueOrder) {
    platform::ClockReset(true);
    struct Tagged {
        Events events;
        char tag;
        std::string* log;
    };
    std::string log;
    Tagged a{{}, 'a', &log}, b{{}, 'b', &log};
    a.events.at = {10, 30, 30, 60};
    b.events.at = {5, 30, 40};
    auto next = [](void* ctx) { return NextDue(&static_cast<Tagged*>(ctx)->events); };
    auto fire = [](void* ctx, uint32_t now) {
        auto* t = static_cast<Tagged*>(ctx);
        Fire(&t->events, now);
        *t->log += t->tag;
    };
    platform::ClockDueSource sa{next, fire, &a}, sb{next, fire, &b};
    Add(&sa);
    Add(&sb);
    EXPECT_EQ(platform::ClockNextDue(), 5u);
    platform::ClockWaitUntil(50);
    EXPECT_EQ(log, "baaabb"); // 5 10 30(a) 30(a) 30(b) 40
    EXPECT_EQ(b.events.firedAt, (std::vector<uint32_t>{5, 30, 40}));
    EXPECT_EQ(platform::ClockNextDue(), 60u);
    platform::ClockRemoveDueSource(&sa);
    EXPECT_EQ(platform::ClockNextDue(), UINT32_MAX);

    // A source that stalls at one moment does not hide the later time of another.
    platform::ClockReset(true);
    Events stuck, later;
    stuck.at = {0};
    stuck.rearmSame = true;
    later.at = {15};
    platform::ClockDueSource s1{NextDue, Fire, &stuck}, s2{NextDue, Fire, &later};
    Add(&s1);
    Add(&s2);
    platform::ClockWaitUntil(40);
    EXPECT_EQ(later.firedAt, (std::vector<uint32_t>{15}));
}

TEST_F(ClockTest, ASourceMayRemoveItselfWhileItFires) {
    platform::ClockReset(true);
    struct Once {
        platform::ClockDueSource src;
        int fired = 0;
    } once;
    once.src = {[](void*) { return 10u; },
                [](void* ctx, uint32_t) {
                    auto* o = static_cast<Once*>(ctx);
                    o->fired++;
                    platform::ClockRemoveDueSource(&o->src);
                },
                &once};
    platform::ClockAddDueSource(&once.src);
    platform::ClockWaitUntil(100);
    EXPECT_EQ(once.fired, 1);
    EXPECT_EQ(platform::ClockNowMs(), 100u);
}

} // namespace
