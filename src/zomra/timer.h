// Multi-slot timers: functions called every so many milliseconds in numbered slots (1 to 16), a
// given number of times or until stopped. Every call comes from ordinary message dispatch on the
// program's thread, as a notice of the hidden daemon window.
#pragma once

#include "global/basetype.h"

typedef void (*PFTIMERFUNC)(int slot, int reps);

class MrTimer {
  public:
    MrTimer();
    ~MrTimer();
    MrTimer(const MrTimer&) = delete;
    MrTimer& operator=(const MrTimer&) = delete;

    // The slot of the new timer, 0 when none started. `reps` > 0: that many calls, each getting
    // the count still to come; < 0: calls until stopped, each getting `reps`; 0: the slot is
    // taken and never called.
    Int Set(PFTIMERFUNC function, int timeout, int reps);
    // Frees the slot; a notice of it still queued is ignored unless the slot is taken again.
    void Reset(int slot);
    // One notice of `slot` was dispatched.
    void TimerEvent(int slot);

    UInt hDaemon;
    PFTIMERFUNC pfTimerFunc[17];
    Int funcReps[17];
    Int nTimers;
};

// Created by the first SETTIMER; destroyed by APPCLOSE.
extern MrTimer* GPMRTIMER;

Int SETTIMER(PFTIMERFUNC function, int timeout, int reps);
void RESETTIMER(int slot);
