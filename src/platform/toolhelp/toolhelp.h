// The stack-trace and memory-report helper of the platform: a walk over the caller's frames from
// the host's unwinder, module names of the frames, and the memory manager's page counts.
#pragma once

#include "platform/wintypes.h"

#define MAX_MODULE_NAME 8
#define MAX_PATH 255

// One frame of a walk. The platform named a frame by code segment and offset; here the segment
// field holds the number of the host module the code lies in and the offset is that of the
// return address within the module. `wSegment` is 1 for frames of the program's start-up code
// (the C library's start, and the main function or thread routine it calls), else 2.
struct STACKTRACEENTRY {
    DWORD dwSize;
    WORD wCS;  // host module number
    DWORD wIP; // offset of the return address within its module
    HMODULE hModule;
    WORD wSegment;
    WORD wFlags;
    // Where the walk stands (ours).
    WORD wFrame;
};

struct MODULEENTRY {
    DWORD dwSize;
    char szModule[MAX_MODULE_NAME + 1]; // upper case, without folder and extension
    HMODULE hModule;
    WORD wcUsage;
    char szExePath[MAX_PATH + 1];
    WORD wNext;
};

// Page counts of the host (4 KB pages): linear space is memory plus swap.
struct MEMMANINFO {
    DWORD dwSize;
    DWORD dwLargestFreeBlock;
    DWORD dwMaxPagesAvailable;
    DWORD dwMaxPagesLockable;
    DWORD dwTotalLinearSpace;
    DWORD dwTotalUnlockedPages;
    DWORD dwFreePages;
    DWORD dwTotalPages;
    DWORD dwFreeLinearSpace;
    DWORD dwSwapFilePages;
    WORD wPageSize;
};

// Starts a walk at the frame of the function that calls it. FALSE when there is no frame.
BOOL StackTraceFirst(STACKTRACEENTRY* ste);
// Moves to the next outer frame; FALSE when the stack has none.
BOOL StackTraceNext(STACKTRACEENTRY* ste);
// Fills `me` for module `h` of a stack entry; answers the module, 0 when unknown.
HMODULE ModuleFindHandle(MODULEENTRY* me, HMODULE h);
BOOL MemManInfo(MEMMANINFO* info);
