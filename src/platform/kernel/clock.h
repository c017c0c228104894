// The one clock of the platform. Real: milliseconds of the host's monotonic clock since start.
// Virtual (ZOMRA_CLOCK=virtual): time stands still until the program waits, then jumps to the
// moment the wait ends, so scripted sessions run fast and give the same result every time.
#pragma once

#include <cstdint>

namespace platform {

bool ClockIsVirtual();
// Milliseconds since the platform started (wraps like the platform's counter).
uint32_t ClockNowMs();
// Block until the clock reads at least `ms`: the real clock sleeps, the virtual one jumps. Events
// of the due source (below) that fall inside the wait fire at their time on the way; the wait
// itself dispatches nothing.
void ClockWaitUntil(uint32_t ms);
// Move a virtual clock forward by `ms` (no effect on the real clock), firing due events passed.
void ClockAdvance(uint32_t ms);
// Tests: pick the clock kind explicitly (normally read once from ZOMRA_CLOCK) and restart it at 0.
void ClockReset(bool isVirtual);

// Something that has work at given times (a session script, timers): `nextDue` answers the next
// time in ms or UINT32_MAX for none; `fire` runs what is due at `now`. One source at a time.
struct ClockDueSource {
    uint32_t (*nextDue)(void* ctx);
    void (*fire)(void* ctx, uint32_t now);
    void* ctx;
};
void ClockSetDueSource(const ClockDueSource* source); // null: none

} // namespace platform
