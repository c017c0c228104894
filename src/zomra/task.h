// Tasks: the portable pump and tick wrappers, pseudo-threads (functions called once per turn,
// their turns interleaved with the other queued messages) and starting programs.
#pragma once

#include "global/basetype.h"

typedef Int (*PFTHREADFUNC)();

class MrPseudoThread {
  public:
    MrPseudoThread();
    ~MrPseudoThread();
    MrPseudoThread(const MrPseudoThread&) = delete;
    MrPseudoThread& operator=(const MrPseudoThread&) = delete;

    // The slot (1 to 8) of the new pseudo-thread, 0 when none could start.
    Int Start(PFTHREADFUNC function);
    // The function gets one more turn, then its slot is free.
    void Stop(int slot);
    // A turn message of `slot` was dispatched.
    void ThreadEvent(int slot);

    UInt hMrThread;
    PFTHREADFUNC pThreadFunc[9];
    Int terminate[9];
};

// Created by the first STARTPSEUDOTHREAD; lives until the program ends.
extern MrPseudoThread* GPMRPSEUDO;

Int STARTPSEUDOTHREAD(PFTHREADFUNC function);
void STOPPSEUDOTHREAD(int slot);
UInt EXECUTEPROGRAM(char* command);

Int DoTask();
void DoAllTasks();
ULong GetTicks();
void WaitTicks(int n);
