// Post-and-dispatch round trips through the window manager's queue (one message, and a batch of
// 32 as a busy program queues them), beside SDL's own SDL_PushEvent/SDL_PollEvent in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

#include "platform/user/user.h"

namespace {

long gDispatched = 0;

[[noreturn]] void Fail(const char* why) {
    fprintf(stderr, "bench_message: %s\n", why);
    std::exit(1);
}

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
    if (!w) Fail("no window to post to");
    MSG msg;
    gDispatched = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            PostMessage(w, WM_USER, WPARAM(i), 0);
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&msg);
    }
    if (gDispatched != long(state.iterations()) * batch) Fail("messages were lost");
    state.SetItemsProcessed(state.iterations() * batch);
}

// The anchor: SDL's event queue, pushing user events and polling them back.
void BM_SdlPushPoll(benchmark::State& state) {
    static bool ready = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_EVENTS) == 0;
    }();
    if (!ready) Fail("SDL's event subsystem is unavailable");
    static Uint32 type = SDL_RegisterEvents(1);
    const int batch = int(state.range(0));
    SDL_Event ev = {};
    ev.type = type;
    long pushed = 0, polled = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            pushed += SDL_PushEvent(&ev) == 1;
        SDL_Event out;
        while (SDL_PollEvent(&out))
            polled += out.type == type;
    }
    if (pushed != long(state.iterations()) * batch || polled != pushed)
        Fail("SDL lost or refused events");
    state.SetItemsProcessed(state.iterations() * batch);
}

} // namespace

// Ours must be at least as fast as SDL's queue.
BENCHMARK(BM_PostDispatch)->Name("messages one at a time/ours")->Arg(1);
BENCHMARK(BM_SdlPushPoll)->Name("messages one at a time/vs:SDL push+poll@1")->Arg(1);
BENCHMARK(BM_PostDispatch)->Name("messages in batches of 32/ours")->Arg(32);
BENCHMARK(BM_SdlPushPoll)->Name("messages in batches of 32/vs:SDL push+poll@1")->Arg(32);

BENCHMARK_MAIN();
