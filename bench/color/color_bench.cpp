// Nearest-colour search: Map of the launcher's 230 picture colours and single Matches through the
// search tree, beside a plain search over the same entries.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "zomra/color.h"

namespace {

const int kOffset = 10;
const int kCount = 230;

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
    }
    CTable mine;
    CTable other;
};

Tables& GetTables() {
    static Tables tables;
    return tables;
}

// The plain search over a block of triples: every entry for every colour, the first nearest one
// wins. Like the tree, it starts from the table's colours copied out as triples.
int PlainNearest(const UChar* block, int count, UChar r, UChar g, UChar b) {
    long best = 0x7FFFFFFF;
    int found = 0;
    for (int i = 0; i < count; i++) {
        const UChar* e = block + 3 * i;
        long d =
            long(e[0] - r) * (e[0] - r) + long(e[1] - g) * (e[1] - g) + long(e[2] - b) * (e[2] - b);
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

void BM_Map230(benchmark::State& state) {
    Tables& t = GetTables();
    UChar map[kCount];
    for (auto _ : state) {
        t.mine.Map(map, t.other, kOffset, kCount);
        benchmark::DoNotOptimize(map);
    }
}

void BM_PlainMap230(benchmark::State& state) {
    Tables& t = GetTables();
    UChar map[kCount];
    UChar entries[3 * kCount], colors[3 * kCount];
    for (auto _ : state) {
        t.mine.CopyRawColors(entries, kOffset, kCount);
        t.other.CopyRawColors(colors, kOffset, kCount);
        for (int k = 0; k < kCount; k++)
            map[k] = UChar(kOffset + PlainNearest(entries, kCount, colors[3 * k], colors[3 * k + 1],
                                                  colors[3 * k + 2]));
        benchmark::DoNotOptimize(map);
    }
}

void BM_Match(benchmark::State& state) {
    Tables& t = GetTables();
    UChar colors[3 * kCount];
    t.other.CopyRawColors(colors, kOffset, kCount);
    int k = 0;
    for (auto _ : state) {
        const UChar* c = colors + 3 * k;
        benchmark::DoNotOptimize(t.mine.Match(c[0], c[1], c[2]));
        k = (k + 1) % kCount;
    }
}

void BM_PlainMatch(benchmark::State& state) {
    Tables& t = GetTables();
    UChar colors[3 * kCount];
    t.other.CopyRawColors(colors, kOffset, kCount);
    UChar entries[PALMAX];
    int k = 0;
    for (auto _ : state) {
        const UChar* c = colors + 3 * k;
        t.mine.CopyRawColors(entries, 0, DACMAX);
        benchmark::DoNotOptimize(PlainNearest(entries, DACMAX, c[0], c[1], c[2]));
        k = (k + 1) % kCount;
    }
}

BENCHMARK(BM_Map230);
BENCHMARK(BM_PlainMap230);
BENCHMARK(BM_Match);
BENCHMARK(BM_PlainMatch);

} // namespace

BENCHMARK_MAIN();
