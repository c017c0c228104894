// Transitions over a 640 x 480 window: one frame of a pan and of a slide beside a memcpy of the
// bytes the frame moves (and two pan frames that move every row), and one step of a full-window
// fade beside a plain present of the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "platform/display/display.h"
#include "platform/user/wincore.h"
#include "zomra/color.h"
#include "zomra/magic.h"

namespace {

const short kW = 640, kH = 480;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "magic_bench: %s\n", what);
    std::abort();
}

struct Fixture {
    CTable table;
    MagicWin win;
    Fixture() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        INITCLASSES();
        WINGINIT();
        UChar data[3 * 230];
        for (int k = 0; k < 230; k++) {
            data[3 * k] = UChar(40 + k);
            data[3 * k + 1] = UChar(k * 3);
            data[3 * k + 2] = UChar(255 - k);
        }
        table.Fill(10, 230, data);
        win.Init("Bench", SWS_DEFAULT, 0, 0, kW, kH, table);
        win.Show();
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++) {
                *win.PixelMap(short(x), short(y)) = UChar(10 + (x + y) % 100);
                *win.Buffer().PixelMap(short(x), short(y)) = UChar(120 + (x * 3 + y) % 100);
            }
        win.Buffer().ColorSync(table);
        win.Update();
    }
    // The window's pixel at (x, y) as an index of its surface.
    UChar Shown(int x, int y) {
        platform::WindowDrawTarget t;
        if (!platform::GetWindowDrawTarget(win.MSScreen()->hWnd, true, &t)) Fail("no surface");
        return t.surface->pixels[size_t(t.originY + y) * t.surface->pitch + t.originX + x];
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

// One frame: a step of the whole height draws only s = 0, the old picture moved in full.
void BM_PanFrame640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    for (auto _ : state)
        d.win.FastPanUp(kH, nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
}

// Two frames, s = 0 (nothing new) and s = 240: half the new picture moved.
void BM_SlideFrame640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    for (auto _ : state)
        d.win.FastSlideUp(kH / 2, nullptr);
    if (d.Shown(5, kH - 1) == d.Shown(5, 0)) Fail("the slide showed nothing");
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH / 2);
}

// Two frames that move every row: s = 0 puts the old picture back in full over the last call's
// s = 240, which shows the old picture's lower half and the new one's upper half.
void BM_PanMovingFrames640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    for (auto _ : state)
        d.win.FastPanUp(kH / 2, nullptr);
    if (d.Shown(5, 0) != 10 + (5 + kH / 2) % 100 || d.Shown(5, kH / 2) != 120 + (5 * 3) % 100)
        Fail("the pan does not show its last frame");
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * kW * kH);
}

void Memcpy(benchmark::State& state, size_t bytes) {
    std::vector<uint8_t> src(bytes, 7), dst(bytes, 0);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), bytes);
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    if (dst[bytes - 1] != 7) Fail("memcpy copied nothing");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

void BM_PanFrame640x480_Memcpy(benchmark::State& state) {
    Memcpy(state, size_t(kW) * kH);
}
void BM_PanMovingFrames640x480_Memcpy(benchmark::State& state) {
    Memcpy(state, size_t(2) * kW * kH);
}
void BM_SlideFrame640x480_Memcpy(benchmark::State& state) {
    Memcpy(state, size_t(kW) * kH / 2);
}

// A fade step: the range's colours scaled, which the palette display shows at once.
void BM_FadeStep640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    d.table.SetScale(10, 230, 16, 0, 0, 0);
    int i = 0;
    for (auto _ : state) {
        d.table.Scale(short(i));
        i = (i + 1) % 17;
    }
    d.table.ResetScale();
    d.win.Update();
}

void BM_FadeStep640x480_Present(benchmark::State& state) {
    Fixture& d = Data();
    for (auto _ : state)
        d.win.Update();
}

} // namespace

BENCHMARK(BM_PanFrame640x480_Ours);
BENCHMARK(BM_PanFrame640x480_Memcpy);
BENCHMARK(BM_PanMovingFrames640x480_Ours);
BENCHMARK(BM_PanMovingFrames640x480_Memcpy);
BENCHMARK(BM_SlideFrame640x480_Ours);
BENCHMARK(BM_SlideFrame640x480_Memcpy);
BENCHMARK(BM_FadeStep640x480_Ours);
BENCHMARK(BM_FadeStep640x480_Present);
BENCHMARK_MAIN();
