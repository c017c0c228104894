// Port fills, copies and lines on the launcher's port sizes, each beside memset or memcpy over the
// same rows as its anchor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/port.h"

namespace {

// Called through volatile pointers so that the compiler cannot inline or merge them: the anchors
// are the C library's own routines.
void* (*volatile gMemset)(void*, int, size_t) = std::memset;
void* (*volatile gMemcpy)(void*, const void*, size_t) = std::memcpy;

struct WinG {
    WinG() {
        setenv("ZOMRA_DISPLAY", "headless", 0);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 0);
        WINGINIT();
    }
};

void NeedWinG() {
    static WinG wing;
}

// Rows of rowBytes bytes, as a port of that size keeps them.
struct Rows {
    Rows(int w, int h) : width(w), height(h), rowBytes((w + 3) / 4 * 4), bytes(rowBytes * h) {}
    UChar* Row(int y) { return bytes.data() + size_t(y) * rowBytes; }
    int width, height, rowBytes;
    std::vector<UChar> bytes;
};

void SetBytes(benchmark::State& state, int w, int h) {
    state.SetBytesProcessed(int64_t(state.iterations()) * w * h);
}

void BM_FillColor(benchmark::State& state) {
    NeedWinG();
    const int w = int(state.range(0)), h = int(state.range(1));
    GRPort port;
    port.Init(short(w), short(h));
    short color = 0;
    for (auto _ : state) {
        port.FillColor(color++ & 0xFF);
        benchmark::ClobberMemory();
    }
    SetBytes(state, w, h);
}

void BM_MemsetRows(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Rows rows(w, h);
    int color = 0;
    for (auto _ : state) {
        for (int y = 0; y < h; y++)
            gMemset(rows.Row(y), color & 0xFF, size_t(w));
        color++;
        benchmark::ClobberMemory();
    }
    SetBytes(state, w, h);
}

void BM_CopyToPort(benchmark::State& state) {
    NeedWinG();
    const int w = int(state.range(0)), h = int(state.range(1));
    GRPort src, dst;
    src.Init(short(w), short(h));
    dst.Init(short(w), short(h));
    src.FillColor(7);
    tagRECT r{0, 0, Int(w), Int(h)};
    for (auto _ : state) {
        src.CopyToPort(dst, &r, &r);
        benchmark::ClobberMemory();
    }
    SetBytes(state, w, h);
}

void BM_MemcpyRows(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Rows src(w, h), dst(w, h);
    for (auto _ : state) {
        for (int y = 0; y < h; y++)
            gMemcpy(dst.Row(y), src.Row(y), size_t(w));
        benchmark::ClobberMemory();
    }
    SetBytes(state, w, h);
}

// One horizontal line over every row of the port.
void BM_HorizontalLines(benchmark::State& state) {
    NeedWinG();
    const int w = int(state.range(0)), h = int(state.range(1));
    GRPort port;
    port.Init(short(w), short(h));
    for (auto _ : state) {
        TEXTCOLOR(UChar(TEXTCOLOR(0) + 1));
        for (int y = 0; y < h; y++)
            port.DrawLine(0, short(y), short(w), short(y));
        benchmark::ClobberMemory();
    }
    SetBytes(state, w, h);
}

// One vertical line down the whole port, beside a one-byte memset on each of its rows.
void BM_VerticalLine(benchmark::State& state) {
    NeedWinG();
    const int w = int(state.range(0)), h = int(state.range(1));
    GRPort port;
    port.Init(short(w), short(h));
    for (auto _ : state) {
        TEXTCOLOR(UChar(TEXTCOLOR(0) + 1));
        port.DrawLine(short(w / 2), 0, short(w / 2), short(h));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * h);
}

void BM_MemsetColumn(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    Rows rows(w, h);
    int color = 0;
    for (auto _ : state) {
        for (int y = 0; y < h; y++)
            gMemset(rows.Row(y) + w / 2, color & 0xFF, 1);
        color++;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * h);
}

#define PORT_SIZES Args({537, 454})->Args({1556, 356})

BENCHMARK(BM_FillColor)->PORT_SIZES;
BENCHMARK(BM_MemsetRows)->PORT_SIZES;
BENCHMARK(BM_CopyToPort)->PORT_SIZES;
BENCHMARK(BM_MemcpyRows)->PORT_SIZES;
BENCHMARK(BM_HorizontalLines)->PORT_SIZES;
BENCHMARK(BM_VerticalLine)->PORT_SIZES;
BENCHMARK(BM_MemsetColumn)->PORT_SIZES;

} // namespace

BENCHMARK_MAIN();
