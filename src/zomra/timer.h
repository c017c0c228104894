// Multi-slot timers: functions called every so many milliseconds in numbered slots (1 to 16), a
// given number of times or until stopped. Every call comes from ordinary message dispatch on the
// program's thread, as a notice of the hidden daemon window.
#pragma once

#include "global/basetype.h"

// A timer's function: gets its slot and the repetitions still to come (or the negative count of
// an endless timer).
typedef void (*PFTIMERFUNC)(int slot, int reps);

// The timer daemon: up to 16 timers in slots 1 … 16, called from the message queue.
class MrTimer {
  public:
    // Makes the daemon window and loads the timer library.
    MrTimer();
    // Stops every timer and destroys the daemon window.
    ~MrTimer();
    // The daemon owns its window and system timers, so it cannot be copied.
    MrTimer(const MrTimer&) = delete;
    // Not assignable, for the same reason.
    MrTimer& operator=(const MrTimer&) = delete;

    // The slot of the new timer, 0 when none started. `reps` > 0: that many calls, each getting
    // the count still to come; < 0: calls until stopped, each getting `reps`; 0: the slot is
    // taken and never called.
    Int Set(PFTIMERFUNC function, int timeout, int reps);
    // Frees the slot; a notice of it still queued is ignored unless the slot is taken again.
    void Reset(int slot);
    // One notice of `slot` was dispatched.
    void TimerEvent(int slot);

    // The daemon window; 0 when it could not be made (no timer can start).
    UInt hDaemon;
    // The function of each slot 1 … 16 (entry 0 unused); null for a free slot.
    PFTIMERFUNC pfTimerFunc[17];
    // The repetitions still to come of each slot; negative for an endless timer.
    Int funcReps[17];
    // Not used; always 0.
    Int nTimers;
};

// Created by the first SETTIMER; destroyed by APPCLOSE.
extern MrTimer* GPMRTIMER;

// Starts a timer calling function every timeout milliseconds, as MrTimer::Set; makes the daemon
// if needed. The slot, or 0 (also for a null function).
Int SETTIMER(PFTIMERFUNC function, int timeout, int reps);
// Stops the timer in slot; logged when no timer was ever set.
void RESETTIMER(int slot);
