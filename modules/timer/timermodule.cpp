// "timerdll.dll": turns multimedia-timer firings into timer notices (WM_USER + 300, wParam the
// slot) for the daemon window whose handle is the timer's user value. A slot has at most one
// notice on its way: further firings before the program acknowledges it (ResetTimerNotified) are
// folded into it, so a program that is busy for a while finds one notice per slot waiting rather
// than a queue flooded with them. A notice that stays unacknowledged for several firings was
// taken from the queue unhandled (a flush) and is sent again, so that no slot falls silent.
#include <atomic>

#include "platform/mm/mmsystem.h"
#include "platform/mm/timerservice.h"

#define TIMER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr UINT kTimerNotice = 0x0400 + 300;
constexpr UINT kSlots = 32;
constexpr int kPatience = 8; // firings an outstanding notice may fold in before it counts as lost

// Set by the program's thread and read by the timer thread.
std::atomic<UINT> gTimerIds[kSlots];
// Per slot: 0 when no notice is outstanding, else the firings since it was posted.
std::atomic<int> gPending[kSlots];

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
    int pending = gPending[slot].fetch_add(1);
    if (pending != 0 && pending < kPatience) return;
    // A full queue takes no notice; the next firing tries again.
    if (!ZomraGetTimerServices()->postMessage(HWND(user), kTimerNotice, WPARAM(slot), 0))
        gPending[slot] = 0;
    else if (pending != 0)
        gPending[slot] = 1;
}

// Remembers which system timer serves the slot (0: none); answers the number it served before.
// A new timer starts without a notice outstanding.
TIMER_EXPORT UINT SetTimerID(UINT slot, UINT id) {
    if (slot >= kSlots) return 0;
    if (id) gPending[slot] = 0;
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
    return gPending[slot].exchange(0) ? 1 : 0;
}
