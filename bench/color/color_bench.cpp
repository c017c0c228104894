// Nearest-colour search: Map of the launcher's 230 picture colours and single Matches through the
// search tree, beside two plain searches over the same entries in int arithmetic: the exact
// nearest colour, and the nearest within the same ±32 window the tree searches.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "zomra/color.h"

namespace {

const int kOffset = 10;
const int kCount = 230;
const int kWindow = 32;

[[noreturn]] void Fail(const char* why) {
    fprintf(stderr, "bench_color: %s\n", why);
    std::exit(1);
}

// A picture's colours: deterministic, spread over the whole cube.
void FillPicture(CTable& table, unsigned seed) {
    UChar data[3 * kCount];
    for (int i = 0; i < 3 * kCount; i++) {
        seed = seed * 1103515245u + 12345u;
        data[i] = UChar(seed >> 16);
    }
    table.Fill(kOffset, kCount, data);
}

struct Tables {
    Tables() {
        setenv("ZOMRA_DISPLAY", "headless", 0);
        FillPicture(mine, 1);
        FillPicture(other, 2);
        mine.CopyRawColors(entries, kOffset, kCount);
        other.CopyRawColors(colors, kOffset, kCount);
        mine.CopyRawColors(all, 0, DACMAX);
    }
    CTable mine;
    CTable other;
    UChar entries[3 * kCount]; // the table searched, as triples
    UChar colors[3 * kCount];  // the colours looked up
    UChar all[PALMAX];         // every entry of the table searched
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

int Distance(const UChar* e, int r, int g, int b) {
    return (e[0] - r) * (e[0] - r) + (e[1] - g) * (e[1] - g) + (e[2] - b) * (e[2] - b);
}

// Every entry for every colour; the first nearest one wins.
int PlainNearest(const UChar* block, int count, int r, int g, int b) {
    int best = 0x7FFFFFFF, found = 0;
    for (int i = 0; i < count; i++) {
        int d = Distance(block + 3 * i, r, g, b);
        if (d < best) best = d, found = i;
    }
    return found;
}

// Only entries whose every component lies in (c − 32, c + 32], as the tree's window; -1 for none.
int WindowNearest(const UChar* block, int count, int r, int g, int b) {
    int best = 0x30000, found = -1;
    for (int i = 0; i < count; i++) {
        const UChar* e = block + 3 * i;
        if (e[0] <= r - kWindow || e[0] > r + kWindow || e[1] <= g - kWindow ||
            e[1] > g + kWindow || e[2] <= b - kWindow || e[2] > b + kWindow)
            continue;
        int d = Distance(e, r, g, b);
        if (d < best) best = d, found = i;
    }
    return found;
}

// The answers the plain searches should give: the exact one is the nearest of all; every entry
// inside the window is among the tree's candidates, so the tree's answer is at least as near as
// the window's, and the window's answer is as near as the tree's when the tree's lies inside.
void CheckAnswers(const UChar* block, int count, const UChar* c, int ours, int exact, int window) {
    int best = 0x7FFFFFFF;
    for (int i = 0; i < count; i++)
        best = std::min(best, Distance(block + 3 * i, c[0], c[1], c[2]));
    if (Distance(block + 3 * exact, c[0], c[1], c[2]) != best)
        Fail("the exact plain search missed the nearest colour");
    if (window < 0) return;
    int dOurs = Distance(block + 3 * ours, c[0], c[1], c[2]);
    int dWindow = Distance(block + 3 * window, c[0], c[1], c[2]);
    if (dOurs > dWindow) Fail("the tree missed an entry of its window");
    if (WindowNearest(block + 3 * ours, 1, c[0], c[1], c[2]) == 0 && dOurs != dWindow)
        Fail("the window search missed the tree's answer");
}

void CheckMap(const Tables& t, const UChar* ours, const UChar* exact, const UChar* window) {
    for (int k = 0; k < kCount; k++)
        CheckAnswers(t.entries, kCount, t.colors + 3 * k, ours[k] - kOffset, exact[k] - kOffset,
                     window[k] == 0 ? -1 : window[k] - kOffset);
}

// Answers of the three searches for the Map of the picture colours, for the checks.
struct MapAnswers {
    UChar ours[kCount], exact[kCount], window[kCount];
};

MapAnswers& Answers() {
    static MapAnswers a = [] {
        MapAnswers m;
        Tables& t = GetTables();
        t.mine.Map(m.ours, t.other, kOffset, kCount);
        for (int k = 0; k < kCount; k++) {
            const UChar* c = t.colors + 3 * k;
            m.exact[k] = UChar(kOffset + PlainNearest(t.entries, kCount, c[0], c[1], c[2]));
            int w = WindowNearest(t.entries, kCount, c[0], c[1], c[2]);
            m.window[k] = UChar(w < 0 ? 0 : kOffset + w);
        }
        CheckMap(t, m.ours, m.exact, m.window);
        // Map's answers are the search tree's, colour by colour.
        RGBTree tree;
        tree.build(t.entries, kOffset, kCount);
        for (int k = 0; k < kCount; k++) {
            const UChar* c = t.colors + 3 * k;
            if (m.ours[k] != UChar(tree.rgbMatch(c[0], c[1], c[2], kWindow)))
                Fail("Map answered differently from the search tree");
        }
        return m;
    }();
    return a;
}

void BM_Map(benchmark::State& state) {
    Tables& t = GetTables();
    UChar map[kCount];
    for (auto _ : state) {
        t.mine.Map(map, t.other, kOffset, kCount);
        benchmark::DoNotOptimize(map);
    }
    if (!std::equal(map, map + kCount, Answers().ours)) Fail("Map answered differently");
}

// Like the tree, the plain searches start from the table's colours copied out as triples.
template <bool kWindowed> void BM_PlainMap(benchmark::State& state) {
    Tables& t = GetTables();
    UChar map[kCount];
    UChar entries[3 * kCount], colors[3 * kCount];
    for (auto _ : state) {
        t.mine.CopyRawColors(entries, kOffset, kCount);
        t.other.CopyRawColors(colors, kOffset, kCount);
        for (int k = 0; k < kCount; k++) {
            const UChar* c = colors + 3 * k;
            int found = kWindowed ? WindowNearest(entries, kCount, c[0], c[1], c[2])
                                  : PlainNearest(entries, kCount, c[0], c[1], c[2]);
            map[k] = UChar(found < 0 ? 0 : kOffset + found);
        }
        benchmark::DoNotOptimize(map);
    }
    const UChar* want = kWindowed ? Answers().window : Answers().exact;
    if (!std::equal(map, map + kCount, want)) Fail("a plain Map answered differently");
}

void BM_Match(benchmark::State& state) {
    Tables& t = GetTables();
    int k = 0;
    for (auto _ : state) {
        const UChar* c = t.colors + 3 * k;
        benchmark::DoNotOptimize(t.mine.Match(c[0], c[1], c[2]));
        k = (k + 1) % kCount;
    }
    for (k = 0; k < kCount; k++) {
        const UChar* c = t.colors + 3 * k;
        int w = WindowNearest(t.all, DACMAX, c[0], c[1], c[2]);
        CheckAnswers(t.all, DACMAX, c, t.mine.Match(c[0], c[1], c[2]),
                     PlainNearest(t.all, DACMAX, c[0], c[1], c[2]), w);
    }
}

template <bool kWindowed> void BM_PlainMatch(benchmark::State& state) {
    Tables& t = GetTables();
    UChar entries[PALMAX];
    int k = 0;
    long sum = 0;
    for (auto _ : state) {
        const UChar* c = t.colors + 3 * k;
        t.mine.CopyRawColors(entries, 0, DACMAX);
        int found = kWindowed ? WindowNearest(entries, DACMAX, c[0], c[1], c[2])
                              : PlainNearest(entries, DACMAX, c[0], c[1], c[2]);
        benchmark::DoNotOptimize(found);
        sum += found;
        k = (k + 1) % kCount;
    }
    benchmark::DoNotOptimize(sum);
    for (k = 0; k < kCount; k++) {
        const UChar* c = t.colors + 3 * k;
        int w = WindowNearest(t.all, DACMAX, c[0], c[1], c[2]);
        CheckAnswers(t.all, DACMAX, c, t.mine.Match(c[0], c[1], c[2]),
                     PlainNearest(t.all, DACMAX, c[0], c[1], c[2]), w);
    }
}

} // namespace

BENCHMARK(BM_Map)->Name("nearest colours Map of 230/ours");
BENCHMARK(BM_PlainMap<false>)->Name("nearest colours Map of 230/vs:plain exact search int@3");
BENCHMARK(BM_PlainMap<true>)->Name("nearest colours Map of 230/vs:plain search +-32 window@3");
BENCHMARK(BM_Match)->Name("nearest colour Match of 256/ours");
BENCHMARK(BM_PlainMatch<false>)->Name("nearest colour Match of 256/vs:plain exact search int@3");
BENCHMARK(BM_PlainMatch<true>)->Name("nearest colour Match of 256/vs:plain search +-32 window@3");

BENCHMARK_MAIN();
