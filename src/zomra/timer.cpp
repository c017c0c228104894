// The timer table: slots, repetition counts and what a notice does.
#include "zomra/timer.h"

#include <algorithm>
#include <vector>

#include "ms/mstimer.h"
#include "zomra/zomraerr.h"

MrTimer* GPMRTIMER = nullptr;

namespace {

const int kSlots = 16;

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= kSlots;
}

// Tables alive now: a callback may end the program's timers, and the notice it came from must
// not touch its table afterwards.
std::vector<const MrTimer*>& Live() {
    static std::vector<const MrTimer*> live;
    return live;
}

bool IsLive(const MrTimer* t) {
    return std::find(Live().begin(), Live().end(), t) != Live().end();
}

} // namespace

MrTimer::MrTimer() : hDaemon(0), pfTimerFunc{}, funcReps{}, nTimers(0) {
    Live().push_back(this);
    hDaemon = MSINITTIMERDAEMON(this);
}

MrTimer::~MrTimer() {
    for (int slot = 1; slot <= kSlots; ++slot)
        if (pfTimerFunc[slot]) Reset(slot);
    MSDESTROYMRTIMER(hDaemon);
    Live().erase(std::find(Live().begin(), Live().end(), this));
}

Int MrTimer::Set(PFTIMERFUNC function, int timeout, int reps) {
    // A slot without a function counts as free, so its system timer could never be stopped.
    if (!function) return 0;
    int slot = 1;
    while (slot <= kSlots && pfTimerFunc[slot])
        ++slot;
    if (slot > kSlots) return 0;
    if (!hDaemon) return 0;
    if (!MSGETNEWTIMER(hDaemon, timeout, slot)) return 0;
    pfTimerFunc[slot] = function;
    funcReps[slot] = Int(reps);
    return Int(slot);
}

void MrTimer::Reset(int slot) {
    if (!ValidSlot(slot)) return;
    pfTimerFunc[slot] = nullptr;
    MSRESETTIMER(hDaemon, slot);
}

void MrTimer::TimerEvent(int slot) {
    if (!ValidSlot(slot) || !pfTimerFunc[slot] || funcReps[slot] == 0) return;
    if (funcReps[slot] > 0) funcReps[slot]--;
    Int reps = funcReps[slot];
    PFTIMERFUNC function = pfTimerFunc[slot];
    function(slot, reps);
    if (!IsLive(this)) return;
    // The callback may have stopped its slot, and the slot may serve a new timer now.
    if (reps == 0 && pfTimerFunc[slot] == function && funcReps[slot] == 0) Reset(slot);
}

Int SETTIMER(PFTIMERFUNC function, int timeout, int reps) {
    if (!GPMRTIMER) GPMRTIMER = new MrTimer;
    return GPMRTIMER->Set(function, timeout, reps);
}

void RESETTIMER(int slot) {
    if (!GPMRTIMER) {
        GUI.Log("Error: MrTimer not initialized in ResetTimer");
        return;
    }
    GPMRTIMER->Reset(slot);
}
