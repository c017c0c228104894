// The error box, the stack trace with the memory summary, and the debugger output, on the
// platform's message box, stack-trace helper and debugger calls.
#include "ms/mserror.h"

#include <cstdio>
#include <cstring>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"
#include "platform/toolhelp/toolhelp.h"
#include "platform/user/user.h"

namespace {

// The error box: task-modal, so the program's windows wait until the user has read it.
void ShowErrorBox(const char* title, const char* text) {
    MessageBox(0, text ? text : "", title ? title : "", MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

} // namespace

void MSDISPLAYERROR(const char* title, const char* text) {
    // Without the off-screen bitmap module every port fails: the terminal gets the reports too,
    // beside the reason wing.dll gave there.
    if (!GWINGINSTANCE && platform::DisplayShowsHostWindows())
        fprintf(stderr, "%s\n%s\n", title ? title : "", text ? text : "");
    ShowErrorBox(title, text);
    DebugBreak();
}

__attribute__((noinline)) void MSBUILDSTACKTRACE(char* pText) {
    if (!pText) return;
    MEMMANINFO mmi;
    memset(&mmi, 0, sizeof mmi);
    MemManInfo(&mmi);
    char memory[256];
    snprintf(memory, sizeof memory,
             "\nMemory Info:\n"
             "     Total linear space:\t%ld\n"
             "     Free linear space:\t%ld\n"
             "     Total pages:\t\t%ld\n"
             "     Free pages:\t\t%ld\n",
             long(mmi.dwTotalLinearSpace), long(mmi.dwFreeLinearSpace), long(mmi.dwTotalPages),
             long(mmi.dwFreePages));
    // Frame lines take only the room the memory summary leaves.
    const size_t room = MSSTACKTRACESIZE - 1 - strlen(memory);
    size_t used = size_t(snprintf(pText, MSSTACKTRACESIZE, "Stack trace:\n"));

    STACKTRACEENTRY ste;
    int giveup = 32;
    bool more = StackTraceFirst(&ste);
    while (more) {
        if (ste.wSegment == 1) // the start-up code
            break;
        if (--giveup == 0) break;
        if (giveup <= 27) {
            MODULEENTRY me;
            const char* name = ModuleFindHandle(&me, ste.hModule) ? me.szModule : "";
            char line[64];
            int n = snprintf(line, sizeof line, "%04X:%04X\t%s\t%s\n", unsigned(ste.wCS),
                             unsigned(ste.wIP), name, "");
            if (n < 0 || used + size_t(n) > room) break;
            memcpy(pText + used, line, size_t(n) + 1);
            used += size_t(n);
        }
        more = StackTraceNext(&ste);
    }
    memcpy(pText + used, memory, strlen(memory) + 1);
}

Int MSDEBUGOUT(const char* text) {
    OutputDebugString(text);
    OutputDebugString("\n");
    return 1;
}
