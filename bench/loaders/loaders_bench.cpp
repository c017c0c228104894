// Loading 640 x 480 pictures into a port: LoadGIF's work beside giflib's DGifSlurp of the same
// file, and LoadPCX's beside libavcodec's PCX decoder.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "../../tests/zomra/picture/picmake.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/color.h"
#include "zomra/picload.h"
#include "zomra/port.h"

namespace {

const int kW = 640, kH = 480;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "loaders_bench: %s\n", what);
    std::abort();
}

// A picture-like image: runs of a few pixels in 200 colours, shaded across.
std::vector<uint8_t> Image() {
    std::vector<uint8_t> px(size_t(kW) * kH);
    uint32_t seed = 12345;
    uint8_t v = 0;
    for (size_t i = 0; i < px.size(); i++) {
        // A new value comes every 5 pixels, and 640 divides by 5, so each row starts a fresh run.
        // The fixed seed makes the same picture on every start.
        if (i % 5 == 0) {
            seed = seed * 1103515245u + 12345u;
            v = uint8_t((seed >> 16) % 200);
        }
        px[i] = v;
    }
    return px;
}

// An 8-bit PCX file of the image: runs of 2 or more, or pixels of the run tag's range, coded.
std::vector<uint8_t> Pcx(const std::vector<uint8_t>& px) {
    // Fields not set below stay zero, among them the left and top edges at bytes 4 to 7.
    std::vector<uint8_t> f(128, 0);
    f[0] = 10;
    f[1] = 5;
    f[2] = 1;
    f[3] = 8;
    // PCX stores the last column and row, not the size: 639 is 0x27F, written low byte first as 7F
    // 02.
    f[8] = uint8_t(kW - 1);
    f[9] = uint8_t((kW - 1) >> 8);
    f[10] = uint8_t(kH - 1);
    f[11] = uint8_t((kH - 1) >> 8);
    f[12] = f[14] = 72; // 72 dpi, so that libavcodec has an aspect to take
    // One colour plane, then the bytes per row, which PCX requires to be even; 640 needs no
    // padding.
    f[65] = 1;
    f[66] = uint8_t(kW);
    f[67] = uint8_t(kW >> 8);
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW;) {
            const uint8_t v = px[size_t(y * kW + x)];
            int n = 1;
            // A run ends at the row's end, since rows are coded separately, and at 63, the most
            // the tag's low six bits can hold.
            while (x + n < kW && n < 63 && px[size_t(y * kW + x + n)] == v)
                n++;
            // A byte with both top bits set reads as a count, so even a single pixel of 0xC0 or
            // more needs one. Five pixels of 7 become C5 07; one pixel of 0xC7 becomes C1 C7.
            if (n > 1 || v >= 0xC0) f.push_back(uint8_t(0xC0 | n));
            f.push_back(v);
            x += n;
        }
    // The byte 12 announces the 256-colour palette, which readers find 769 bytes before the end of
    // the file, so nothing may follow the triples.
    f.push_back(12);
    for (int k = 0; k < 256; k++)
        f.insert(f.end(), {uint8_t(k), uint8_t(255 - k), uint8_t(k * 7)});
    return f;
}

struct Fixture {
    // Initialised before the constructor body runs, which encodes these pixels into both files.
    std::vector<uint8_t> pixels = Image();
    std::vector<uint8_t> gif, pcx;
    CTable table;
    Fixture() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        av_log_set_level(AV_LOG_ERROR);
        gif = MakeGif(GifSpec{kW, kH, 8, pixels});
        pcx = Pcx(pixels);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void CheckPort(GRPort& port) {
    const std::vector<uint8_t>& px = Data().pixels;
    // Compares row by row through PixelMap, so it does not depend on how the port lays out its
    // rows. The palette indices must come through unchanged.
    for (int y = 0; y < kH; y++)
        if (std::memcmp(port.PixelMap(0, short(y)), &px[size_t(y * kW)], kW) != 0)
            Fail("the port does not hold the picture");
}

void BM_LoadGIF640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    GRPort port;
    const PicName name{"bench", 0};
    for (auto _ : state)
        if (port.ReadGIF(d.gif.data(), d.gif.size(), 0, 256, &d.table, name) != SUCCESS)
            Fail("LoadGIF failed");
    CheckPort(port);
}

struct GifReader {
    const std::vector<uint8_t>* data;
    // The next byte to hand out; `data` is borrowed and must outlive the reader.
    size_t at;
};

int ReadGifBytes(GifFileType* g, GifByteType* out, int n) {
    GifReader* r = static_cast<GifReader*>(g->UserData);
    // Near the end fewer bytes are given than asked: with 10 left and 256 wanted it returns 10,
    // and giflib takes a short count as a read error.
    const size_t k = std::min(size_t(n), r->data->size() - r->at);
    std::memcpy(out, r->data->data() + r->at, k);
    r->at += k;
    return int(k);
}

void BM_LoadGIF640x480_GiflibSlurp(benchmark::State& state) {
    Fixture& d = Data();
    for (auto _ : state) {
        // Each pass needs a new reader, because the last one was left further on in the file.
        GifReader r{&d.gif, 0};
        int err = 0;
        GifFileType* g = DGifOpen(&r, ReadGifBytes, &err);
        if (!g || DGifSlurp(g) != GIF_OK || g->ImageCount != 1) Fail("giflib failed");
        // Checking the last pixel alone costs almost nothing inside the timed loop, yet it is
        // reached only once the whole picture has been decoded.
        if (g->SavedImages[0].RasterBits[kW * kH - 1] != d.pixels[size_t(kW * kH - 1)])
            Fail("giflib's picture differs");
        benchmark::DoNotOptimize(g->SavedImages[0].RasterBits);
        // Also frees the pictures DGifSlurp allocated, so that cost is part of each iteration.
        DGifCloseFile(g, &err);
    }
}

void BM_LoadPCX640x480_Ours(benchmark::State& state) {
    Fixture& d = Data();
    GRPort port;
    const PicName name{"bench", 0};
    for (auto _ : state)
        if (port.ReadPCX(d.pcx.data(), d.pcx.size(), 0, 256, &d.table, name) != SUCCESS)
            Fail("LoadPCX failed");
    CheckPort(port);
}

void BM_LoadPCX640x480_LibAvCodec(benchmark::State& state) {
    Fixture& d = Data();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PCX);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ctx || avcodec_open2(ctx, codec, nullptr) < 0) Fail("no PCX decoder");
    AVPacket* ready = av_packet_alloc();
    // av_new_packet adds the padding libavcodec may read past the data, which the plain vector
    // lacks.
    av_new_packet(ready, int(d.pcx.size()));
    std::copy(d.pcx.begin(), d.pcx.end(), ready->data);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* fr = av_frame_alloc();
    for (auto _ : state) {
        av_packet_ref(pkt, ready);
        if (avcodec_send_packet(ctx, pkt) < 0 || avcodec_receive_frame(ctx, fr) < 0)
            Fail("libavcodec refused the picture");
        // libavcodec may pad its rows, so the last pixel is found through linesize, while our
        // pixels are packed at 640 a row.
        if (fr->data[0][fr->linesize[0] * (kH - 1) + kW - 1] != d.pixels[size_t(kW * kH - 1)])
            Fail("libavcodec's picture differs");
        av_packet_unref(pkt);
        av_frame_unref(fr);
    }
    av_packet_free(&ready);
    av_packet_free(&pkt);
    av_frame_free(&fr);
    avcodec_free_context(&ctx);
}

} // namespace

BENCHMARK(BM_LoadGIF640x480_Ours);
BENCHMARK(BM_LoadGIF640x480_GiflibSlurp);
BENCHMARK(BM_LoadPCX640x480_Ours);
BENCHMARK(BM_LoadPCX640x480_LibAvCodec);
BENCHMARK_MAIN();
