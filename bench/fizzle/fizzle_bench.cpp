// The intro's dissolve (300 × 230, 15 rows of the order per pass, no delay) into a shown game
// window, beside a plain copy of the same area shown once and shown as often as the dissolve
// shows it; and its passes alone beside memcpy over the same rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/color.h"
#include "zomra/gamewin.h"
#include "zomra/tools.h"

namespace {

const int kW = 300, kH = 230, kStep = 15;
// The dissolve shows the area after each of its passes and once more at the end.
const int kUpdates = (kH + kStep - 1) / kStep + 1;

void* (*volatile gMemcpy)(void*, const void*, size_t) = std::memcpy;

// A shown game window of the launcher's size and a source port with a picture in it.
struct Scene {
    Scene() {
        setenv("ZOMRA_DISPLAY", "headless", 0);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 0);
        INITCLASSES();
        WINGINIT();
        win.Init("Fizzle", SWS_DEFAULT, 0, 0, 537, 454, table);
        win.Show();
        src.Init(kW, kH);
        for (int y = 0; y < kH; y++)
            for (int x = 0; x < kW; x++)
                *src.PixelMap(short(x), short(y)) = UChar(10 + (x * 7 + y * 3) % 230);
    }
    CTable table;
    GameWin win;
    GRPort src;
};

Scene& TheScene() {
    static Scene scene;
    return scene;
}

void SetPixels(benchmark::State& state) {
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_DoFizzle(benchmark::State& state) {
    Scene& s = TheScene();
    std::srand(1);
    for (auto _ : state) {
        tagRECT area{0, 0, kW, kH};
        DOFIZZLE(s.src, s.win, &area, 28, 196, 0, kStep, 0);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

// A plain copy into the window's port, shown `state.range(0)` times.
void BM_CopyAndUpdate(benchmark::State& state) {
    Scene& s = TheScene();
    const int updates = int(state.range(0));
    for (auto _ : state) {
        tagRECT area{0, 0, kW, kH}, dst{28, 196, 28 + kW, 196 + kH};
        s.src.CopyToPort(s.win, &area, &dst);
        for (int k = 0; k < updates; k++)
            s.win.Update(&dst);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

// The dissolve's passes without any screen update, the random tables made once.
void BM_FizzlePasses(benchmark::State& state) {
    Scene& s = TheScene();
    std::vector<UInt> order(kH), shift(kW);
    std::srand(1);
    for (int k = 0; k < kH; k++)
        order[size_t(k)] = UInt(k);
    for (int c = 0; c < kW; c++)
        shift[size_t(c)] = UInt(rnd(kH));
    for (int k = 0; k < kH; k++)
        std::swap(order[size_t(rnd(kH))], order[size_t(rnd(kH))]);
    for (auto _ : state) {
        for (int i = 0; i < kH; i += kStep)
            FIZZLELINEASM(s.src.BaseAddr(), s.win.BaseAddr(), shift.data(), order.data(),
                          s.src.GetRowArray(), s.win.GetRowArray(), short(i), kW, kH, kStep, 0, 0,
                          28, 196, 0);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

void BM_MemcpyRows(benchmark::State& state) {
    const int rowBytes = (kW + 3) / 4 * 4;
    std::vector<UChar> src(size_t(rowBytes) * kH, 1), dst(size_t(rowBytes) * kH);
    for (auto _ : state) {
        for (int y = 0; y < kH; y++)
            gMemcpy(&dst[size_t(y) * rowBytes], &src[size_t(y) * rowBytes], size_t(kW));
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}

BENCHMARK(BM_DoFizzle);
BENCHMARK(BM_CopyAndUpdate)->Arg(1)->Arg(kUpdates);
BENCHMARK(BM_FizzlePasses);
BENCHMARK(BM_MemcpyRows);

} // namespace

BENCHMARK_MAIN();
