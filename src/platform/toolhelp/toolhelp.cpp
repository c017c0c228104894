// Stack walks over glibc's backtrace() with dladdr for the module of each return address; memory
// page counts from /proc/meminfo.
#include "platform/toolhelp/toolhelp.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kMaxFrames = 256;
// Module handles of the walk: the host module's number plus this base, so that 0 means none.
constexpr HMODULE kModuleBase = 1;

// The frames of the walk that runs on this thread.
struct Walk {
    void* pcs[kMaxFrames];
    int count = 0;
    int startup = kMaxFrames; // first frame of the start-up code
};
thread_local Walk tWalk;

struct HostModule {
    std::string path;
    uintptr_t base = 0;
};

std::mutex gMutex;
// Numbered in the order the walks meet them; never destroyed, so a report at exit still works.
std::vector<HostModule>& Modules() {
    static auto* modules = new std::vector<HostModule>;
    return *modules;
}

// The number of the host module with load address `base`, added when new.
int ModuleNumber(const char* path, uintptr_t base) {
    std::lock_guard<std::mutex> lock(gMutex);
    for (size_t i = 0; i < Modules().size(); ++i)
        if (Modules()[i].base == base) return int(i);
    Modules().push_back({path ? path : "", base});
    return int(Modules().size() - 1);
}

void* LibcBase() {
    static void* base = [] {
        Dl_info info;
        void* sym = dlsym(RTLD_DEFAULT, "__libc_start_main");
        return sym && dladdr(sym, &info) ? info.dli_fbase : nullptr;
    }();
    return base;
}

void* FrameBase(void* pc) {
    Dl_info info;
    // A return address points after the call; one byte back lies inside the caller.
    return dladdr(static_cast<char*>(pc) - 1, &info) ? info.dli_fbase : nullptr;
}

// The start-up code is the outermost run of frames in the C library (its start of main or of a
// thread; the program's own entry code may be the very last frame) together with the function it
// called: main, the platform's entry that calls WINMAIN, or a thread's start routine. So a trace
// ends at WINMAIN as the platform's ended at WinMain.
int FirstStartupFrame(void* const* pcs, int count) {
    void* libc = LibcBase();
    if (!libc) return count;
    int first = count;
    for (int i = count - 1; i >= 0; --i) {
        bool inLibc = FrameBase(pcs[i]) == libc;
        if (!inLibc && i != count - 1) break;
        if (inLibc) first = i;
    }
    return first > 0 && first < count ? first - 1 : first;
}

void Fill(STACKTRACEENTRY* ste, int frame) {
    Walk& w = tWalk;
    void* pc = w.pcs[frame];
    Dl_info info;
    uintptr_t addr = reinterpret_cast<uintptr_t>(pc);
    int number = 0;
    uintptr_t base = 0;
    if (dladdr(reinterpret_cast<void*>(addr - 1), &info) && info.dli_fbase) {
        base = reinterpret_cast<uintptr_t>(info.dli_fbase);
        number = ModuleNumber(info.dli_fname, base);
    } else {
        number = ModuleNumber("", 0);
    }
    ste->dwSize = sizeof *ste;
    ste->wCS = WORD(number);
    ste->wIP = DWORD(addr - base);
    ste->hModule = HMODULE(number + kModuleBase);
    ste->wSegment = frame >= w.startup ? 1 : 2;
    ste->wFlags = 0;
    ste->wFrame = WORD(frame);
}

std::string ModuleNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find('.');
    if (dot != std::string::npos) base.erase(dot);
    if (base.size() > MAX_MODULE_NAME) base.resize(MAX_MODULE_NAME);
    for (char& c : base)
        c = char(toupper((unsigned char)c));
    return base;
}

std::string ProgramPath() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return std::string();
    buf[n] = 0;
    return buf;
}

} // namespace

__attribute__((noinline)) BOOL StackTraceFirst(STACKTRACEENTRY* ste) {
    if (!ste) return FALSE;
    Walk& w = tWalk;
    w.count = backtrace(w.pcs, kMaxFrames);
    // The walk starts at the caller: skip this function's frame and whatever frames the host's
    // backtrace put before it (a sanitizer's interceptor adds one).
    void* caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < w.count; ++i) {
        if (w.pcs[i] == caller) {
            first = i;
            break;
        }
    }
    if (w.count <= first) return FALSE;
    memmove(w.pcs, w.pcs + first, sizeof(void*) * size_t(w.count - first));
    w.count -= first;
    w.startup = FirstStartupFrame(w.pcs, w.count);
    Fill(ste, 0);
    return TRUE;
}

BOOL StackTraceNext(STACKTRACEENTRY* ste) {
    if (!ste) return FALSE;
    int next = ste->wFrame + 1;
    if (next >= tWalk.count) return FALSE;
    Fill(ste, next);
    return TRUE;
}

HMODULE ModuleFindHandle(MODULEENTRY* me, HMODULE h) {
    if (!me || h < kModuleBase) return 0;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        size_t i = size_t(h - kModuleBase);
        if (i >= Modules().size()) return 0;
        path = Modules()[i].path;
    }
    // The program itself is reported by the host with an empty name.
    if (path.empty()) path = ProgramPath();
    std::string name = ModuleNameOf(path);
    me->dwSize = sizeof *me;
    snprintf(me->szModule, sizeof me->szModule, "%s", name.c_str());
    snprintf(me->szExePath, sizeof me->szExePath, "%s", path.c_str());
    me->hModule = h;
    me->wcUsage = 1;
    me->wNext = 0;
    return h;
}

BOOL MemManInfo(MEMMANINFO* info) {
    if (!info) return FALSE;
    unsigned long long total = 0, avail = 0, swapTotal = 0, swapFree = 0;
    FILE* f = fopen("/proc/meminfo", "r");
    if (!f) return FALSE;
    char line[256];
    while (fgets(line, sizeof line, f)) {
        sscanf(line, "MemTotal: %llu kB", &total);
        sscanf(line, "MemAvailable: %llu kB", &avail);
        sscanf(line, "SwapTotal: %llu kB", &swapTotal);
        sscanf(line, "SwapFree: %llu kB", &swapFree);
    }
    fclose(f);
    long page = sysconf(_SC_PAGESIZE);
    unsigned long long kbPerPage = page > 0 ? (unsigned long long)page / 1024 : 4;
    auto pages = [kbPerPage](unsigned long long kb) {
        unsigned long long p = kb / kbPerPage;
        return p > 0xFFFFFFFFull ? 0xFFFFFFFFu : DWORD(p);
    };
    memset(info, 0, sizeof *info);
    info->dwSize = sizeof *info;
    info->dwTotalPages = pages(total);
    info->dwFreePages = pages(avail);
    info->dwTotalLinearSpace = pages(total + swapTotal);
    info->dwFreeLinearSpace = pages(avail + swapFree);
    info->dwMaxPagesAvailable = info->dwFreePages;
    info->dwLargestFreeBlock = info->dwFreePages > 0xFFFFFFFFu / DWORD(kbPerPage * 1024)
                                   ? 0xFFFFFFFFu
                                   : info->dwFreePages * DWORD(kbPerPage * 1024);
    info->dwTotalUnlockedPages = info->dwTotalPages;
    info->dwMaxPagesLockable = info->dwFreePages;
    info->dwSwapFilePages = pages(swapTotal);
    info->wPageSize = WORD(page > 0 && page <= 0xFFFF ? page : 4096);
    return TRUE;
}
