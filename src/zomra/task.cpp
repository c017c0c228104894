// Pseudo-threads and the portable names of the pump, the ticks and program start.
#include "zomra/task.h"

#include "ms/mstask.h"
#include "zomra/zomraerr.h"

// Runs up to eight functions in turns without real threads, and gives the platform's pump and tick
// calls portable names. Start books a slot and asks for a turn; ThreadEvent runs the function once
// and asks again until it returns 0 or Stop has marked the slot. The first STARTPSEUDOTHREAD
// creates the shared object.
MrPseudoThread* GPMRPSEUDO = nullptr;

namespace {

// Slots run from 1 to 8, as 0 means failure, so arrays indexed by slot need nine entries.
const int kSlots = 8;

bool ValidSlot(int slot) {
    return slot >= 1 && slot <= kSlots;
}

} // namespace

MrPseudoThread::MrPseudoThread() : hMrThread(0), pThreadFunc{}, terminate{} {
    hMrThread = MSINITPSEUDOTHREADDAEMON(this);
}

MrPseudoThread::~MrPseudoThread() {
    MSDESTROYPSEUDOTHREADDAEMON(hMrThread);
}

Int MrPseudoThread::Start(PFTHREADFUNC function) {
    for (int slot = 1; slot <= kSlots; ++slot) {
        if (pThreadFunc[slot]) continue;
        if (!MSCALLTHREAD(hMrThread, slot)) return 0;
        pThreadFunc[slot] = function;
        // Stop can mark a free slot, and that old mark would end the new function after one turn.
        terminate[slot] = 0;
        return Int(slot);
    }
    return 0;
}

void MrPseudoThread::Stop(int slot) {
    // Only marks the slot: a turn already asked for still runs the function once more.
    if (ValidSlot(slot)) terminate[slot] = 1;
}

void MrPseudoThread::ThreadEvent(int slot) {
    if (!ValidSlot(slot) || !pThreadFunc[slot]) return;
    Int again = pThreadFunc[slot]();
    if (again && !terminate[slot]) {
        // A full queue leaves the pseudo-thread without further turns; it keeps its slot.
        MSCALLTHREAD(hMrThread, slot);
        return;
    }
    pThreadFunc[slot] = nullptr;
    terminate[slot] = 0;
}

Int STARTPSEUDOTHREAD(PFTHREADFUNC function) {
    if (!GPMRPSEUDO) GPMRPSEUDO = new MrPseudoThread;
    return GPMRPSEUDO->Start(function);
}

void STOPPSEUDOTHREAD(int slot) {
    if (!GPMRPSEUDO) {
        GUI.Log("Error: MrPseudo not initialized in ResetTimer");
        return;
    }
    GPMRPSEUDO->Stop(slot);
}

UInt EXECUTEPROGRAM(char* command) {
    return MSEXECUTEPROGRAM(command);
}

Int DoTask() {
    return MSDOTASK();
}

void DoAllTasks() {
    MSDOALLTASKS();
}

ULong GetTicks() {
    return MSGETTICKS();
}

void WaitTicks(int n) {
    MSWAITTICKS(n);
}
