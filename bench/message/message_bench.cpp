// Post-and-dispatch round trips through the window manager's queue (one message, and a batch of
// 32 as a busy program queues them), beside SDL's own SDL_PushEvent/SDL_PollEvent in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "platform/user/user.h"

namespace {

long gDispatched = 0;

LRESULT Count(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_USER) {
        gDispatched++;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND Target() {
    static HWND hwnd = [] {
        WNDCLASS wc = {};
        wc.lpfnWndProc = Count;
        wc.lpszClassName = "BenchMessage";
        RegisterClass(&wc);
        SetMessageQueue(64);
        return CreateWindow("BenchMessage", "bench", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    }();
    return hwnd;
}

void BM_PostDispatch(benchmark::State& state) {
    HWND w = Target();
    const int batch = int(state.range(0));
    MSG msg;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            PostMessage(w, WM_USER, WPARAM(i), 0);
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    state.SetItemsProcessed(state.iterations() * batch);
    benchmark::DoNotOptimize(gDispatched);
}
BENCHMARK(BM_PostDispatch)->Arg(1)->Arg(32);

// The anchor: SDL's event queue, pushing user events and polling them back.
void BM_SdlPushPoll(benchmark::State& state) {
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_EVENTS) == 0;
    }();
    if (!ready) {
        state.SkipWithError("SDL events subsystem unavailable");
        return;
    }
    static Uint32 type = SDL_RegisterEvents(1);
    const int batch = int(state.range(0));
    SDL_Event ev = {};
    ev.type = type;
    long polled = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            SDL_PushEvent(&ev);
        SDL_Event out;
        while (SDL_PollEvent(&out))
            polled++;
    }
    state.SetItemsProcessed(state.iterations() * batch);
    benchmark::DoNotOptimize(polled);
}
BENCHMARK(BM_SdlPushPoll)->Arg(1)->Arg(32);

} // namespace

BENCHMARK_MAIN();
