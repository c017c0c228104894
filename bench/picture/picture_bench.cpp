// Decoding pictures with the library's decoder beside giflib decoding the same images from their
// GIF source in the same run: the largest launcher picture (372, 1556 × 356), a noisy one and a
// smooth one. Both decoders' pixels are checked against the images.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gif_lib.h>

#include "global/byteorder.h"
#include "ms/mspic.h"

namespace {

// Both sides of the pixel check use this value: the decoder receives it and the expected index has
// it added. The check wraps to 8 bits, so index 250 would be expected as 4.
const UChar kOffset = 10;

[[noreturn]] void Fail(const std::string& why) {
    fprintf(stderr, "bench_picture: %s\n", why.c_str());
    std::exit(1);
}

// FromGif fills all of this from one GIF, so both decoders work on the same image. In pic, bytes 0
// and 2 start the width and height, and byte 5 holds the colour count less one.
struct Source {
    std::vector<UChar> gif;
    std::vector<UChar> pic;
    std::vector<UChar> pixels; // the image's own indices, as giflib reads them
    unsigned width = 0;
    unsigned height = 0;
};

using Cursor = std::pair<const UChar*, size_t>;

// Advances the cursor that Slurp put in UserData. Near the end it returns fewer bytes than asked,
// down to 0, which giflib takes as a failed read.
int ReadMemory(GifFileType* gif, GifByteType* buf, int want) {
    auto* at = static_cast<Cursor*>(gif->UserData);
    size_t n = std::min(size_t(want), at->second);
    std::memcpy(buf, at->first, n);
    at->first += n;
    at->second -= n;
    return int(n);
}

int WriteMemory(GifFileType* gif, const GifByteType* buf, int n) {
    auto* out = static_cast<std::vector<UChar>*>(gif->UserData);
    out->insert(out->end(), buf, buf + n);
    return n;
}

// giflib's whole decode of a GIF in memory; null when it fails.
GifFileType* Slurp(const std::vector<UChar>& gif) {
    // The handle keeps a pointer to this local, so after Slurp returns callers may use the decoded
    // images and close the handle, but not read more through it.
    Cursor at(gif.data(), gif.size());
    int err = 0;
    GifFileType* g = DGifOpen(&at, ReadMemory, &err);
    // Callers index SavedImages[0] without a test, so a GIF with no image counts as a failure. On
    // success the caller must close the handle.
    if (g && DGifSlurp(g) == GIF_OK && g->ImageCount > 0) return g;
    if (g) DGifCloseFile(g, &err);
    return nullptr;
}

// A GIF of the given 8-bit pixels, written by giflib.
std::vector<UChar> Encode(const std::vector<UChar>& px, unsigned w, unsigned h) {
    std::vector<UChar> out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, WriteMemory, &err);
    if (!g) Fail("giflib cannot start a GIF");
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; i < 256; i++)
        map->Colors[i] = GifColorType{GifByteType(i), GifByteType(255 - i), GifByteType(i * 5)};
    bool ok = EGifPutScreenDesc(g, int(w), int(h), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(g, 0, 0, int(w), int(h), false, nullptr) == GIF_OK;
    for (unsigned y = 0; ok && y < h; y++)
        ok = EGifPutLine(g, const_cast<GifPixelType*>(&px[size_t(y) * w]), int(w)) == GIF_OK;
    // giflib took its own copy of the map with the screen descriptor, so this one is freed whether
    // or not the rows succeeded.
    GifFreeMapObject(map);
    // Closing writes the GIF's last bytes through WriteMemory, so out is complete only after this
    // call. It runs first in the test so that it happens even when a row failed.
    if (EGifCloseFile(g, &err) != GIF_OK || !ok) Fail("giflib cannot write a GIF");
    return out;
}

Source FromGif(std::vector<UChar> gif, const std::string& name) {
    Source s;
    s.gif = std::move(gif);
    GifFileType* g = Slurp(s.gif);
    if (!g) Fail("giflib cannot decode " + name);
    s.width = unsigned(g->SWidth);
    s.height = unsigned(g->SHeight);
    // The length comes from the screen size, so the first image must fill the screen. The copy is
    // made before the close, which frees the raster.
    s.pixels.assign(g->SavedImages[0].RasterBits,
                    g->SavedImages[0].RasterBits + size_t(s.width) * s.height);
    int err = 0;
    DGifCloseFile(g, &err);
    if (!GIFTOPICDATA(s.gif.data(), s.gif.size(), name.c_str(), s.pic))
        Fail("the converter refuses " + name);
    if (GetMacInt(PeekInt(&s.pic[0])) != s.width || GetMacInt(PeekInt(&s.pic[2])) != s.height)
        Fail("the converter changed the size of " + name);
    return s;
}

Source Picture372() {
    const std::string path = std::string(ZOMRA_ART_DIR) + "/pic372.gif";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) Fail("cannot open " + path);
    std::vector<UChar> gif;
    UChar buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        gif.insert(gif.end(), buf, buf + n);
    std::fclose(f);
    return FromGif(std::move(gif), path);
}

// 640 × 480 of 230 colours: every pixel independent (noisy), or slow gradients (smooth).
Source Generated(bool noisy) {
    const unsigned w = 640, h = 480;
    std::vector<UChar> px(size_t(w) * h);
    uint32_t seed = 77;
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < w; x++) {
            // A fixed seed gives the same picture on every run. The high bits are used because the
            // low bits of such a generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            // The smooth sum peaks at 639 / 7 + 479 / 5 + 3 = 91 + 95 + 3 = 189, so its modulo
            // never bites.
            px[size_t(y) * w + x] =
                UChar(noisy ? (seed >> 16) % 230 : (x / 7 + y / 5 + (seed >> 30)) % 230);
        }
    return FromGif(Encode(px, w, h), noisy ? "the noisy picture" : "the smooth picture");
}

const Source& Image(int which) {
    // Built on the first call, before that benchmark's timed loop, and all three together even if
    // a filter picks one. The order must match the names in Register.
    static const Source sources[] = {Picture372(), Generated(true), Generated(false)};
    return sources[which];
}

void BM_Ours(benchmark::State& state, int which) {
    const Source& s = Image(which);
    // Compressed data follows the header and 3 bytes per colour: a byte 5 of 255 skips 768 bytes.
    const size_t data = kPicHeaderSize + 3 * (size_t(s.pic[5]) + 1);
    std::vector<UChar> out(size_t(s.width) * s.height);
    int ok = 1;
    for (auto _ : state) {
        ok &= MSPICDECOMPRESS(s.pic.data() + data, kOffset, s.pic[4], s.width, s.width, s.height,
                              out.data(), s.pic.size() - data);
        benchmark::ClobberMemory();
    }
    // Checked after the loop to stay out of the timing. One failed call leaves ok at 0, while the
    // pixel check sees the last decode.
    if (!ok) Fail("the decoder could not allocate its tables");
    for (size_t i = 0; i < out.size(); i++)
        if (out[i] != UChar(s.pixels[i] + kOffset)) Fail("the decoder's pixels are wrong");
    state.SetItemsProcessed(int64_t(state.iterations()) * s.width * s.height);
}

void BM_GifLib(benchmark::State& state, int which) {
    const Source& s = Image(which);
    bool same = true;
    for (auto _ : state) {
        GifFileType* g = Slurp(s.gif);
        if (!g) Fail("giflib cannot decode the picture");
        benchmark::DoNotOptimize(g->SavedImages[0].RasterBits);
        // Only the first row is compared, since this runs inside the timed loop.
        same = same && std::equal(s.pixels.begin(), s.pixels.begin() + s.width,
                                  g->SavedImages[0].RasterBits);
        int err = 0;
        DGifCloseFile(g, &err);
    }
    if (!same) Fail("giflib's pixels changed between decodes");
    state.SetItemsProcessed(int64_t(state.iterations()) * s.width * s.height);
}

void Register() {
    const char* const names[] = {"decode picture 372 1556x356", "decode noisy picture 640x480",
                                 "decode smooth picture 640x480"};
    for (int which = 0; which < 3; which++) {
        benchmark::RegisterBenchmark((std::string(names[which]) + "/ours").c_str(), BM_Ours, which)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string(names[which]) + "/vs:giflib@1.5").c_str(),
                                     BM_GifLib, which)
            ->Unit(benchmark::kMicrosecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
