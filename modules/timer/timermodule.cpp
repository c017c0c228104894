// "timerdll.dll": turns multimedia-timer firings into timer notices (WM_USER + 300, wParam the
// slot) for the daemon window whose handle is the timer's user value. At most one notice of a
// slot waits in the queue: a firing while the slot's notice is still queued is folded into it,
// so a program that is busy for a while finds one notice per slot rather than a queue flooded
// with them, and the timers of sixteen slots never take more than sixteen of its places. Once
// the notice has been taken (being handled, acknowledged, or flushed unhandled) the next firing
// sends a new one, so no slot falls silent.
#include <atomic>

#include "platform/mm/mmsystem.h"
#include "platform/mm/timerservice.h"

#define TIMER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr UINT kTimerNotice = 0x0400 + 300;
constexpr UINT kSlots = 32;

// Set by the program's thread and read by the timer thread.
std::atomic<UINT> gTimerIds[kSlots];
// Per slot: a notice was sent and not yet acknowledged.
std::atomic<bool> gNotified[kSlots];

UINT SlotOf(UINT id) {
    if (id == 0) return 0;
    for (UINT slot = 1; slot < kSlots; ++slot)
        if (gTimerIds[slot] == id) return slot;
    return 0;
}

} // namespace

TIMER_EXPORT void TimerCallBack(UINT id, UINT, DWORD_PTR user, DWORD, DWORD) {
    UINT slot = SlotOf(id);
    if (!slot) return; // stopped, or fired before the program told which slot it serves
    const ZomraTimerServices* services = ZomraGetTimerServices();
    HWND daemon = HWND(user);
    if (services->messageQueued(daemon, kTimerNotice, WPARAM(slot))) return;
    // A full queue takes no notice; the next firing tries again.
    if (services->postMessage(daemon, kTimerNotice, WPARAM(slot), 0)) gNotified[slot] = true;
}

// Remembers which system timer serves the slot (0: none); answers the number it served before.
TIMER_EXPORT UINT SetTimerID(UINT slot, UINT id) {
    if (slot >= kSlots) return 0;
    return gTimerIds[slot].exchange(id);
}

TIMER_EXPORT UINT GetTimerID(UINT slot) {
    return slot < kSlots ? gTimerIds[slot].load() : 0;
}

// The slot a system timer serves, 0 for none.
TIMER_EXPORT UINT GetTimerIndex(UINT id) {
    return SlotOf(id);
}

// The program has handled the slot's notice; answers 1 when one was outstanding.
TIMER_EXPORT UINT ResetTimerNotified(UINT slot) {
    if (slot >= kSlots) return 0;
    return gNotified[slot].exchange(false) ? 1 : 0;
}
