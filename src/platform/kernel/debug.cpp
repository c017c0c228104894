// Debugging aids and system figures: debugger output and break, free memory from the host, and
// the free-resource percentages.
#include <signal.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/kernel.h"
#include "platform/kernel/memory.h"

namespace {

bool DebuggerAttached() {
    FILE* f = fopen("/proc/self/status", "r");
    if (!f) return false;
    char line[256];
    long tracer = 0;
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, "TracerPid:", 10) == 0) {
            tracer = strtol(line + 10, nullptr, 10);
            break;
        }
    }
    fclose(f);
    return tracer != 0;
}

// MemAvailable of /proc/meminfo, else the free RAM of sysinfo.
uint64_t HostAvailableBytes() {
    if (FILE* f = fopen("/proc/meminfo", "r")) {
        char line[256];
        while (fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            if (sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                fclose(f);
                return uint64_t(kb) * 1024;
            }
        }
        fclose(f);
    }
    struct sysinfo si;
    if (sysinfo(&si) == 0) return uint64_t(si.freeram) * si.mem_unit;
    return 0;
}

} // namespace

void OutputDebugString(LPCSTR text) {
    const char* env = getenv("ZOMRA_DEBUG");
    if (!env || !*env || !text) return;
    fputs(text, stderr);
    fflush(stderr);
}

void DebugBreak() {
    if (DebuggerAttached()) raise(SIGTRAP);
}

// What the host can give, and never more than the memory cap leaves.
DWORD GetFreeSpace(UINT) {
    uint64_t avail = HostAvailableBytes();
    uint64_t limit = platform::MemoryLimit();
    if (limit != platform::kNoMemoryLimit) {
        uint64_t used = platform::MemoryInUse();
        uint64_t left = used < limit ? limit - used : 0;
        if (left < avail) avail = left;
    }
    return avail > 0xFFFFFFFFull ? 0xFFFFFFFFu : DWORD(avail);
}

// The resource that runs out in this platform is its table of 65535 memory handles (the heaps
// whose fill the original percentages measured are not limited here), so every kind of resource
// reports the free share of that table.
UINT GetFreeSystemResources(UINT) {
    const unsigned total = 65535;
    unsigned used = platform::GlobalHandlesInUse();
    return UINT((total - (used < total ? used : total)) * 100u / total);
}
