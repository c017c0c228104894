// Decoding the largest launcher picture (372, 1556 x 356) with the library's decoder, beside
// giflib decoding the same image from its GIF source in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "global/byteorder.h"
#include "ms/mspic.h"

namespace {

struct Source {
    std::vector<UChar> gif;
    std::vector<UChar> pic;
    unsigned width = 0;
    unsigned height = 0;
    bool ok = false;
};

const Source& Picture372() {
    static Source src = [] {
        Source s;
        const std::string path = std::string(ZOMRA_ART_DIR) + "/pic372.gif";
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return s;
        UChar buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.gif.insert(s.gif.end(), buf, buf + n);
        std::fclose(f);
        if (!GIFTOPICDATA(s.gif.data(), s.gif.size(), path.c_str(), s.pic)) return s;
        s.width = GetMacInt(PeekInt(&s.pic[0]));
        s.height = GetMacInt(PeekInt(&s.pic[2]));
        s.ok = true;
        return s;
    }();
    return src;
}

int ReadMemory(GifFileType* gif, GifByteType* buf, int want) {
    auto* at = static_cast<std::pair<const UChar*, size_t>*>(gif->UserData);
    size_t n = std::min(size_t(want), at->second);
    std::memcpy(buf, at->first, n);
    at->first += n;
    at->second -= n;
    return int(n);
}

void BM_MSPicDecompress(benchmark::State& state) {
    const Source& s = Picture372();
    if (!s.ok) {
        state.SkipWithError("assets/art/pic372.gif is missing or not convertible");
        return;
    }
    const size_t data = kPicHeaderSize + 3 * (size_t(s.pic[5]) + 1);
    std::vector<UChar> out(size_t(s.width) * s.height);
    for (auto _ : state) {
        MSPICDECOMPRESS(s.pic.data() + data, 10, s.pic[4], s.width, s.width, s.height, out.data(),
                        s.pic.size() - data);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s.width * s.height);
}

// The anchor: giflib's whole decode of the GIF from memory into its raster.
void BM_GifLibSlurp(benchmark::State& state) {
    const Source& s = Picture372();
    if (!s.ok) {
        state.SkipWithError("assets/art/pic372.gif is missing or not convertible");
        return;
    }
    for (auto _ : state) {
        std::pair<const UChar*, size_t> at(s.gif.data(), s.gif.size());
        int err = 0;
        GifFileType* gif = DGifOpen(&at, ReadMemory, &err);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib cannot decode the picture");
            break;
        }
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &err);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * s.width * s.height);
}

} // namespace

BENCHMARK(BM_MSPicDecompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GifLibSlurp)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
