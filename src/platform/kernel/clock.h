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
// of the due sources (below) that fall inside the wait fire at their time on the way; the wait
// itself dispatches nothing.
void ClockWaitUntil(uint32_t ms);
// Move a virtual clock forward by `ms` (no effect on the real clock), firing due events passed.
void ClockAdvance(uint32_t ms);
// Tests: pick the clock kind explicitly (normally read once from ZOMRA_CLOCK) and restart it at 0.
void ClockReset(bool isVirtual);

// Something that has work at given times (a session script, multimedia timers, media devices):
// `nextDue` answers the next time in ms or UINT32_MAX for none; `fire` runs what is due at `now`.
//
// Contract: any number of sources may be added; every wait of the clock (ClockWaitUntil, and the
// displays' waits for input, which end at ClockNextDue) stops at the earliest due time of all of
// them and fires the source that is due first, one at a time in due order (ties in the order the
// sources were added), until none is due. `fire` should consume what it ran, so that the source's
// next due time moves on. Sources are added, removed and fired on the program's thread only; a
// source may be added or removed from inside `fire`. The caller keeps the struct alive while added.
struct ClockDueSource {
    uint32_t (*nextDue)(void* ctx);
    void (*fire)(void* ctx, uint32_t now);
    void* ctx;
};
void ClockAddDueSource(const ClockDueSource* source);
void ClockRemoveDueSource(const ClockDueSource* source); // one not added is ignored
// The earliest due time of all sources (UINT32_MAX: none).
uint32_t ClockNextDue();
// Fires every source that is due by now, without waiting.
void ClockFireDue();

// Work on host threads that will end a wait of the program by posting (the real clock's timer
// thread while it has timers): while any is held, a wait for input without a timeout is not
// hopeless. Counted; may be called from any thread.
void ClockHoldHostWaker();
void ClockReleaseHostWaker();
bool ClockHostWakerHeld();

} // namespace platform
