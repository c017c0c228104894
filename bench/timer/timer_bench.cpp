// Timers as an idle program sees them, on the real clock: how late periodic callbacks are when
// they are dispatched (16 ms and 100 ms), and the processor time of 16 timers at 5 ms per second
// of wall time; beside SDL_AddTimer callbacks that reach the program's thread through SDL's event
// queue, in the same run. Lateness is measured against the ideal grid start + k * period (what an
// animation sees) and as the error of each interval between two callbacks. A thread that only
// sleeps to the same due times shows the floor the machine itself sets.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <sys/prctl.h>
#include <thread>
#include <vector>

#include "ms/msevtwin.h"
#include "platform/mm/mmsystem.h"
#include "zomra/init.h"
#include "zomra/task.h"
#include "zomra/timer.h"

namespace {

using Steady = std::chrono::steady_clock;

[[noreturn]] void Fail(const char* what) {
    fprintf(stderr, "bench_timer: %s\n", what);
    exit(1);
}

void Count(int, int);

void SetUpLibrary() {
    static bool done = [] {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        // As a program starts: the window classes, and the queue of 64 messages. The timer table
        // is made by the first timer, before anything is measured.
        APPINIT(1, 0);
        RESETTIMER(SETTIMER(Count, 1000, -1));
        return true;
    }();
    (void)done;
}

void SetUpSdl() {
    static bool done = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) Fail(SDL_GetError());
        return true;
    }();
    (void)done;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(p * double(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

// Microseconds of lateness against the grid, and of interval error, from the callbacks' times.
void Report(benchmark::State& state, Steady::time_point start,
            const std::vector<Steady::time_point>& at, int periodMs) {
    std::vector<double> late, jitter;
    for (size_t k = 0; k < at.size(); ++k) {
        auto due = start + std::chrono::milliseconds(periodMs * int64_t(k + 1));
        late.push_back(std::chrono::duration<double, std::micro>(at[k] - due).count());
        if (k > 0) {
            double step = std::chrono::duration<double, std::micro>(at[k] - at[k - 1]).count();
            jitter.push_back(std::abs(step - periodMs * 1000.0));
        }
    }
    state.counters["late_median_us"] = Percentile(late, 0.5);
    state.counters["late_p99_us"] = Percentile(late, 0.99);
    state.counters["interval_err_median_us"] = Percentile(jitter, 0.5);
    state.counters["interval_err_p99_us"] = Percentile(jitter, 0.99);
    state.counters["callbacks"] = double(at.size());
    // Periods that passed without a callback of their own (a timer that was held up too long
    // moves on to its next period; one that reschedules from its late run drifts instead).
    if (!at.empty()) {
        double periods =
            std::chrono::duration<double, std::milli>(at.back() - start).count() / periodMs;
        state.counters["periods_without_callback"] =
            std::max(0.0, std::floor(periods) - double(at.size()));
    }
}

int Periods(int periodMs) {
    return periodMs <= 16 ? 300 : 200;
}

// ---- the library's timers -------------------------------------------------------------------

std::vector<Steady::time_point> gAt;
int gCalls = 0;

void Stamp(int, int) {
    gAt.push_back(Steady::now());
}

void Count(int, int) {
    ++gCalls;
}

// The program's main loop: one message at a time, waiting for input when there is none.
void Loop(bool (*done)()) {
    while (!done())
        if (!DoTask() && !done()) MSWAITFOREVENT();
}

void BM_MrTimerLateness(benchmark::State& state) {
    SetUpLibrary();
    const int period = int(state.range(0));
    const size_t n = size_t(Periods(period));
    for (auto _ : state) {
        gAt.clear();
        gAt.reserve(n);
        Steady::time_point start = Steady::now();
        int slot = SETTIMER(Stamp, period, int(n));
        if (!slot) Fail("SETTIMER refused the timer");
        static size_t want;
        want = n;
        Loop([] { return gAt.size() >= want; });
        Report(state, start, gAt, period);
    }
}
BENCHMARK(BM_MrTimerLateness)->Arg(16)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

const int kBusyTimers = 16;
const int kBusyPeriodMs = 5;
const int kBusyWallMs = 2000;

void CpuReport(benchmark::State& state, double cpu, double wall, int calls) {
    state.counters["cpu_ms_per_wall_s"] = cpu * 1000 / wall;
    state.counters["callbacks_per_s"] = calls / wall;
}

void BM_MrTimerCpu16x5ms(benchmark::State& state) {
    SetUpLibrary();
    for (auto _ : state) {
        gCalls = 0;
        int slots[kBusyTimers];
        for (int& s : slots) {
            s = SETTIMER(Count, kBusyPeriodMs, -1);
            if (!s) Fail("SETTIMER refused a timer");
        }
        static Steady::time_point end;
        Steady::time_point start = Steady::now();
        end = start + std::chrono::milliseconds(kBusyWallMs);
        double cpu0 = CpuSeconds();
        // The timers themselves end each wait, so the loop sees the end within a period.
        Loop([] { return Steady::now() >= end; });
        double cpu = CpuSeconds() - cpu0;
        double wall = std::chrono::duration<double>(Steady::now() - start).count();
        for (int s : slots)
            RESETTIMER(s);
        CpuReport(state, cpu, wall, gCalls);
    }
}
BENCHMARK(BM_MrTimerCpu16x5ms)->Iterations(1)->Unit(benchmark::kMillisecond);

// Where the lateness comes from: the same periods stamped on the timer thread itself, before
// any message reaches the program's thread.
std::vector<Steady::time_point> gThreadAt;
std::atomic<size_t> gThreadCalls{0};

void StampOnThread(UINT, UINT, DWORD_PTR, DWORD, DWORD) {
    size_t i = gThreadCalls.load();
    if (i < gThreadAt.size()) gThreadAt[i] = Steady::now();
    gThreadCalls = i + 1;
}

void WaitForCalls(const std::atomic<size_t>& calls, size_t n) {
    while (calls.load() < n)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

void BM_MmTimerThreadLateness(benchmark::State& state) {
    const int period = int(state.range(0));
    const size_t n = size_t(Periods(period));
    for (auto _ : state) {
        gThreadAt.assign(n, Steady::time_point());
        gThreadCalls = 0;
        Steady::time_point start = Steady::now();
        UINT id = timeSetEvent(UINT(period), 5, StampOnThread, 0, TIME_PERIODIC);
        if (!id) Fail("timeSetEvent refused the timer");
        WaitForCalls(gThreadCalls, n);
        if (timeKillEvent(id) != TIMERR_NOERROR) Fail("timeKillEvent failed");
        Report(state, start, gThreadAt, period);
    }
}
BENCHMARK(BM_MmTimerThreadLateness)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the anchor: SDL timers whose callbacks post to SDL's event queue -------------------------

Uint32 gSdlEvent = 0;

Uint32 PushTick(Uint32 interval, void*) {
    SDL_Event ev = {};
    ev.type = gSdlEvent;
    if (SDL_PushEvent(&ev) != 1) Fail("SDL_PushEvent failed");
    return interval;
}

std::vector<Steady::time_point> gSdlThreadAt;
std::atomic<size_t> gSdlThreadCalls{0};

Uint32 StampOnSdlThread(Uint32 interval, void*) {
    size_t i = gSdlThreadCalls.load();
    if (i < gSdlThreadAt.size()) gSdlThreadAt[i] = Steady::now();
    gSdlThreadCalls = i + 1;
    return interval;
}

void SdlLoop(size_t want, std::vector<Steady::time_point>* at, const Steady::time_point* end,
             int* calls) {
    SDL_Event ev;
    for (;;) {
        if (at && at->size() >= want) return;
        if (end && Steady::now() >= *end) return;
        if (!SDL_WaitEvent(&ev)) Fail(SDL_GetError());
        if (ev.type != gSdlEvent) continue;
        if (at) at->push_back(Steady::now());
        if (calls) ++*calls;
    }
}

void BM_SdlTimerLateness(benchmark::State& state) {
    SetUpSdl();
    if (!gSdlEvent) gSdlEvent = SDL_RegisterEvents(1);
    const int period = int(state.range(0));
    const size_t n = size_t(Periods(period));
    for (auto _ : state) {
        std::vector<Steady::time_point> at;
        at.reserve(n);
        Steady::time_point start = Steady::now();
        SDL_TimerID id = SDL_AddTimer(Uint32(period), PushTick, nullptr);
        if (!id) Fail(SDL_GetError());
        SdlLoop(n, &at, nullptr, nullptr);
        if (!SDL_RemoveTimer(id)) Fail("SDL_RemoveTimer failed");
        SDL_FlushEvent(gSdlEvent);
        Report(state, start, at, period);
    }
}
BENCHMARK(BM_SdlTimerLateness)->Arg(16)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SdlTimerThreadLateness(benchmark::State& state) {
    SetUpSdl();
    const int period = int(state.range(0));
    const size_t n = size_t(Periods(period));
    for (auto _ : state) {
        gSdlThreadAt.assign(n, Steady::time_point());
        gSdlThreadCalls = 0;
        Steady::time_point start = Steady::now();
        SDL_TimerID id = SDL_AddTimer(Uint32(period), StampOnSdlThread, nullptr);
        if (!id) Fail(SDL_GetError());
        WaitForCalls(gSdlThreadCalls, n);
        if (!SDL_RemoveTimer(id)) Fail("SDL_RemoveTimer failed");
        Report(state, start, gSdlThreadAt, period);
    }
}
BENCHMARK(BM_SdlTimerThreadLateness)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SdlTimerCpu16x5ms(benchmark::State& state) {
    SetUpSdl();
    if (!gSdlEvent) gSdlEvent = SDL_RegisterEvents(1);
    for (auto _ : state) {
        SDL_TimerID ids[kBusyTimers];
        for (SDL_TimerID& id : ids) {
            id = SDL_AddTimer(kBusyPeriodMs, PushTick, nullptr);
            if (!id) Fail(SDL_GetError());
        }
        int calls = 0;
        Steady::time_point start = Steady::now();
        Steady::time_point end = start + std::chrono::milliseconds(kBusyWallMs);
        double cpu0 = CpuSeconds();
        SdlLoop(0, nullptr, &end, &calls);
        double cpu = CpuSeconds() - cpu0;
        double wall = std::chrono::duration<double>(Steady::now() - start).count();
        for (SDL_TimerID id : ids)
            if (!SDL_RemoveTimer(id)) Fail("SDL_RemoveTimer failed");
        SDL_FlushEvent(gSdlEvent);
        CpuReport(state, cpu, wall, calls);
    }
}
BENCHMARK(BM_SdlTimerCpu16x5ms)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- the machine's floor: a thread that only sleeps to each due time --------------------------

// What the kernel gives any timer thread: clock_nanosleep to the absolute due times, with the
// timer slack the library's own thread sets. No timer can be dispatched earlier than this wakes.
void BM_SleepFloorLateness(benchmark::State& state) {
    prctl(PR_SET_TIMERSLACK, 1UL);
    const int period = int(state.range(0));
    const size_t n = size_t(Periods(period));
    for (auto _ : state) {
        std::vector<Steady::time_point> at;
        at.reserve(n);
        Steady::time_point start = Steady::now();
        for (size_t k = 1; k <= n; ++k) {
            auto due = start + std::chrono::milliseconds(period * int64_t(k));
            auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due.time_since_epoch());
            timespec ts = {time_t(ns.count() / 1000000000), long(ns.count() % 1000000000)};
            int err;
            while ((err = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr)) == EINTR)
                ;
            if (err) Fail("clock_nanosleep failed");
            at.push_back(Steady::now());
        }
        Report(state, start, at, period);
    }
}
BENCHMARK(BM_SleepFloorLateness)->Arg(16)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
