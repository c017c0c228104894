// The platform's one clock: the host's monotonic time, or a virtual time that moves only while the
// program waits, and the waits that fire the due source on their way.
#include "platform/kernel/clock.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/kernel/kernel.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kMaxRounds = 1000;

struct ClockState {
    std::atomic<bool> isVirtual{false};
    std::atomic<uint32_t> virtualNow{0};
    std::atomic<int64_t> epochNs{0}; // steady clock reading at the start
    const platform::ClockDueSource* source = nullptr;
};

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch())
        .count();
}

ClockState& State() {
    // ZOMRA_CLOCK is read once, at the first use of the clock.
    static ClockState* state = [] {
        ClockState* s = new ClockState;
        const char* env = getenv("ZOMRA_CLOCK");
        s->isVirtual = env && strcmp(env, "virtual") == 0;
        s->epochNs = SteadyNs();
        return s;
    }();
    return *state;
}

// True when `a` comes before `b` on the wrapping millisecond counter.
bool Before(uint32_t a, uint32_t b) {
    return int32_t(a - b) < 0;
}

uint32_t NextDue(const platform::ClockDueSource* source) {
    return source ? source->nextDue(source->ctx) : UINT32_MAX;
}

} // namespace

namespace platform {

bool ClockIsVirtual() {
    return State().isVirtual;
}

uint32_t ClockNowMs() {
    ClockState& s = State();
    if (s.isVirtual) return s.virtualNow;
    return uint32_t((SteadyNs() - s.epochNs) / 1000000);
}

void ClockWaitUntil(uint32_t deadline) {
    ClockState& s = State();
    for (;;) {
        uint32_t now = ClockNowMs();
        uint32_t due = NextDue(s.source);
        // Firing may make further events due at the same moment. A source that keeps an event
        // due however often it fires would stall the wait, so after a bound it is looked past
        // until time moves on.
        for (int round = 0; due != UINT32_MAX && !Before(now, due) && round < kMaxRounds; ++round) {
            s.source->fire(s.source->ctx, now);
            due = NextDue(s.source);
        }
        if (due != UINT32_MAX && !Before(now, due)) due = UINT32_MAX;
        if (!Before(now, deadline)) return;
        uint32_t target = deadline;
        if (due != UINT32_MAX && Before(due, deadline)) target = due;
        if (s.isVirtual) {
            s.virtualNow = target;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(target - now));
        }
    }
}

void ClockAdvance(uint32_t ms) {
    if (ClockIsVirtual()) ClockWaitUntil(ClockNowMs() + ms);
}

void ClockReset(bool isVirtual) {
    ClockState& s = State();
    s.isVirtual = isVirtual;
    s.virtualNow = 0;
    s.epochNs = SteadyNs();
}

void ClockSetDueSource(const ClockDueSource* source) {
    State().source = source;
}

} // namespace platform

DWORD GetTickCount() {
    return platform::ClockNowMs();
}
DWORD GetCurrentTime() {
    return platform::ClockNowMs();
}
