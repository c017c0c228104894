// From a host input event to the window procedure: a key through our SDL display and the window
// manager's queue, the same key entering at the window manager, and SDL's own event round trip.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cstdlib>

#include "platform/display/backend.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"

namespace {

int gKeys = 0;

LRESULT CountKeys(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN) {
        gKeys++;
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// One focused window on the SDL display (SDL's dummy video driver: no host needed).
HWND FocusedWindow() {
    static HWND hwnd = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::SetDisplay(platform::FindDisplayBootstrap("sdl")->create());
        WNDCLASS wc = {};
        wc.lpfnWndProc = CountKeys;
        wc.lpszClassName = "BenchInput";
        RegisterClass(&wc);
        HWND w = CreateWindow("BenchInput", "bench", WS_OVERLAPPED | WS_CAPTION, 0, 0, 100, 80, 0,
                              0, 0, nullptr);
        ShowWindow(w, SW_SHOWNORMAL);
        SetFocus(w);
        return w;
    }();
    return hwnd;
}

void DispatchAll() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

void BM_SdlKeyToWindowProc(benchmark::State& state) {
    FocusedWindow();
    DispatchAll();
    SDL_Event ev = {};
    ev.key.keysym.sym = SDLK_a;
    int before = gKeys;
    for (auto _ : state) {
        ev.type = SDL_KEYDOWN;
        SDL_PushEvent(&ev);
        ev.type = SDL_KEYUP;
        SDL_PushEvent(&ev);
        platform::CurrentDisplay().PollInput();
        DispatchAll();
    }
    if (gKeys - before != int(state.iterations())) state.SkipWithError("keys were lost");
}
BENCHMARK(BM_SdlKeyToWindowProc);

void BM_HostKeyToWindowProc(benchmark::State& state) {
    FocusedWindow();
    DispatchAll();
    int before = gKeys;
    for (auto _ : state) {
        platform::HostKey('A', true);
        platform::HostKey('A', false);
        DispatchAll();
    }
    if (gKeys - before != int(state.iterations())) state.SkipWithError("keys were lost");
}
BENCHMARK(BM_HostKeyToWindowProc);

// The anchor: SDL's own queue, a key down and up pushed and polled.
void BM_SdlPushPoll(benchmark::State& state) {
    FocusedWindow();
    SDL_Event ev = {}, out;
    ev.key.keysym.sym = SDLK_a;
    for (auto _ : state) {
        ev.type = SDL_KEYDOWN;
        SDL_PushEvent(&ev);
        ev.type = SDL_KEYUP;
        SDL_PushEvent(&ev);
        while (SDL_PollEvent(&out))
            benchmark::DoNotOptimize(out.type);
    }
}
BENCHMARK(BM_SdlPushPoll);

} // namespace

BENCHMARK_MAIN();
