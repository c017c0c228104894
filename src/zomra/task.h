// Tasks: the portable pump and tick wrappers, pseudo-threads (functions called once per turn,
// their turns interleaved with the other queued messages) and starting programs.
#pragma once

#include "global/basetype.h"

// A pseudo-thread's function: does one turn of work and returns non-zero to be called again, 0 to
// end.
typedef Int (*PFTHREADFUNC)();

// The pseudo-thread daemon: up to 8 functions, each called once per turn from the message queue.
class MrPseudoThread {
  public:
    // Makes the hidden daemon window whose messages give the turns.
    MrPseudoThread();
    // Destroys the daemon window; functions still running get no further turns.
    ~MrPseudoThread();
    // The daemon owns its window, so it cannot be copied.
    MrPseudoThread(const MrPseudoThread&) = delete;
    // Not assignable, for the same reason.
    MrPseudoThread& operator=(const MrPseudoThread&) = delete;

    // The slot (1 to 8) of the new pseudo-thread, 0 when none could start.
    Int Start(PFTHREADFUNC function);
    // The function gets one more turn, then its slot is free.
    void Stop(int slot);
    // A turn message of `slot` was dispatched.
    void ThreadEvent(int slot);

    // The daemon window; 0 when it could not be made.
    UInt hMrThread;
    // The function of each slot 1 … 8 (entry 0 unused); null for a free slot.
    PFTHREADFUNC pThreadFunc[9];
    // 1 for a slot whose function was asked to stop.
    Int terminate[9];
};

// Created by the first STARTPSEUDOTHREAD; lives until the program ends.
extern MrPseudoThread* GPMRPSEUDO;

// Starts a pseudo-thread of function, making the daemon if needed; its slot (1 … 8), 0 if none.
Int STARTPSEUDOTHREAD(PFTHREADFUNC function);
// Stops the pseudo-thread in slot after one more turn.
void STOPPSEUDOTHREAD(int slot);
// Starts the program the command line names; above 31 on success, else the reason it failed.
UInt EXECUTEPROGRAM(char* command);

// Dispatches one waiting message, if any; 1 if it did, 0 when the queue was empty.
Int DoTask();
// Dispatches messages until the queue is empty.
void DoAllTasks();
// The tick count (60 a second) since the system started.
ULong GetTicks();
// Waits n ticks without dispatching messages, after showing what was drawn.
void WaitTicks(int n);
