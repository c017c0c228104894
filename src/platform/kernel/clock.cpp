// The platform's one clock: the host's monotonic time, or a virtual time that moves only while the
// program waits, and the waits that fire the due sources on their way.
#include "platform/kernel/clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "global/ticks.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"

namespace {

using Steady = std::chrono::steady_clock;

constexpr int kMaxRounds = 1000;

struct ClockState {
    std::atomic<bool> isVirtual{false};
    std::atomic<uint32_t> virtualNow{0};
    std::atomic<int64_t> epochNs{0}; // steady clock reading at the start
    std::vector<const platform::ClockDueSource*> sources;
    std::atomic<int> hostWakers{0};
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

// The earliest due time of the sources and the source it belongs to (the first added on a tie);
// with `after`, only due times later than it count; sources in `skip` do not count.
uint32_t Earliest(const ClockState& s, const platform::ClockDueSource** which,
                  const uint32_t* after = nullptr,
                  const std::vector<const platform::ClockDueSource*>* skip = nullptr) {
    uint32_t best = UINT32_MAX;
    *which = nullptr;
    for (const platform::ClockDueSource* src : s.sources) {
        if (skip && std::find(skip->begin(), skip->end(), src) != skip->end()) continue;
        uint32_t due = src->nextDue(src->ctx);
        if (due == UINT32_MAX || (after && !TimeBefore(*after, due))) continue;
        if (!*which || TimeBefore(due, best)) {
            best = due;
            *which = src;
        }
    }
    return best;
}

// Fires, in due order, what is due at `now`. Firing may make further events due at the same
// moment; a source that keeps an event due however often it fires would stall the wait, so after
// a bound it is looked past until time moves on, and the others still get their turn.
void FireDue(const ClockState& s, uint32_t now) {
    std::vector<std::pair<const platform::ClockDueSource*, int>> fired;
    std::vector<const platform::ClockDueSource*> lookedPast;
    for (;;) {
        const platform::ClockDueSource* source;
        uint32_t due = Earliest(s, &source, nullptr, &lookedPast);
        if (due == UINT32_MAX || TimeBefore(now, due)) return;
        auto it = std::find_if(fired.begin(), fired.end(),
                               [source](const auto& f) { return f.first == source; });
        if (it == fired.end()) it = fired.insert(fired.end(), {source, 0});
        if (++it->second > kMaxRounds) {
            lookedPast.push_back(source);
            continue;
        }
        source->fire(source->ctx, now);
    }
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
        FireDue(s, now);
        if (!TimeBefore(now, deadline)) return;
        // What is still due now has been looked past; the wait goes on to what lies ahead.
        const platform::ClockDueSource* source;
        uint32_t due = Earliest(s, &source, &now);
        uint32_t target = deadline;
        if (due != UINT32_MAX && TimeBefore(due, deadline)) target = due;
        if (s.isVirtual) {
            s.virtualNow = target;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(target - now));
        }
    }
}

void WaitMs(uint32_t ms) {
    ClockWaitUntil(ClockNowMs() + ms);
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

void ClockAddDueSource(const ClockDueSource* source) {
    if (source) State().sources.push_back(source);
}

void ClockRemoveDueSource(const ClockDueSource* source) {
    auto& v = State().sources;
    v.erase(std::remove(v.begin(), v.end(), source), v.end());
}

uint32_t ClockNextDue() {
    const ClockDueSource* source;
    return Earliest(State(), &source);
}

void ClockFireDue() {
    ClockWaitUntil(ClockNowMs());
}

void ClockHoldHostWaker() {
    State().hostWakers++;
}

void ClockReleaseHostWaker() {
    State().hostWakers--;
}

bool ClockHostWakerHeld() {
    return State().hostWakers > 0;
}

} // namespace platform

DWORD GetTickCount() {
    return platform::ClockNowMs();
}
