// FLC frames of 640 x 480 decoded by our animation object beside libavcodec's FLIC decoder on the
// same file: a full run-length frame and a line-delta frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "flicenc.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/flic.h"

namespace {

const int kW = 640, kH = 480;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "flic_bench: %s\n", what);
    std::abort();
}

// The animation (frame 1 BYTE_RUN, frame 2 DELTA_FLC) as a file, with where each frame starts.
struct Fixture {
    flicenc::Animation anim;
    std::vector<uint8_t> bytes;
    // Byte offsets into `bytes` where the two frame chunks begin, so k in Frame and FrameSize must
    // be 0 or 1.
    size_t frame[2];
    std::string path;
    Fixture() {
        setenv("ZOMRA_DISPLAY", "headless", 1);
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        WINGINIT();
        anim = flicenc::Demo(kW, kH, 2, false);
        bytes = flicenc::Encode(anim);
        // The FLC header takes 128 bytes and frame 1 follows at once; frame 2's place is the
        // little-endian offset kept at byte 84. Bytes 80 10 02 (hex) there give 0x21080.
        frame[0] = 128;
        frame[1] = size_t(bytes[84] | bytes[85] << 8 | bytes[86] << 16);
        // mkdtemp writes the chosen name over the X's, so the template must be a writable array.
        char tmpl[] = "/tmp/zomra-bench-flic-XXXXXX";
        if (!mkdtemp(tmpl)) Fail("no temporary folder");
        path = std::string(tmpl) + "/a.flc";
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) Fail("write");
        // Closing flushes the buffered bytes, so the whole file is there when Ours passes its path
        // to Init.
        std::fclose(f);
    }
    ~Fixture() {
        std::remove(path.c_str());
        // "/a.flc" is 6 characters, so cutting them leaves the folder. rmdir takes only an empty
        // folder, hence the file goes first.
        rmdir(path.substr(0, path.size() - 6).c_str());
    }
    const uint8_t* Frame(int k) const { return &bytes[frame[k]]; }
    // A frame chunk starts with its own little-endian size, which counts the 16-byte frame header
    // too.
    size_t FrameSize(int k) const {
        const uint8_t* p = Frame(k);
        return size_t(p[0] | p[1] << 8 | p[2] << 16);
    }
};

Fixture& Data() {
    static Fixture f;
    return f;
}

void Ours(benchmark::State& state, int k) {
    Fixture& d = Data();
    Flic f;
    f.Init(d.path.c_str(), 0, 256);
    const uint8_t* at = d.Frame(k);
    FRAMEHEAD head{Long(d.FrameSize(k)), 0xF1FA, Int(at[6] | at[7] << 8)};
    // A full frame must make the whole picture itself; a delta works on frame 1.
    if (k == 0) f.FillColor(0);
    for (auto _ : state) {
        // Decoding starts past the 16-byte frame header, which goes in separately as `head`. A
        // delta can be applied repeatedly because it stores new pixel values, not differences, so
        // the picture stays at frame 2.
        f.DecodeFrame(d.Frame(k) + 16, &head);
        benchmark::DoNotOptimize(f.BaseAddr());
    }
    for (int y = 0; y < kH; y++)
        for (int x = 0; x < kW; x++)
            if (*f.PixelMap(short(x), short(y)) !=
                d.anim.frames[size_t(k)].pixels[size_t(y * kW + x)])
                Fail("our frame differs from the encoder's input");
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
}

void Theirs(benchmark::State& state, int k) {
    Fixture& d = Data();
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!ctx) Fail("no FLIC decoder");
    ctx->width = kW;
    ctx->height = kH;
    // libavcodec wants zeroed padding behind extradata, and wants it set before avcodec_open2. The
    // context owns the block from here, so avcodec_free_context releases it.
    ctx->extradata = static_cast<uint8_t*>(av_mallocz(128 + AV_INPUT_BUFFER_PADDING_SIZE));
    std::copy(d.bytes.begin(), d.bytes.begin() + 128, ctx->extradata);
    ctx->extradata_size = 128;
    if (avcodec_open2(ctx, codec, nullptr) < 0) Fail("cannot open the FLIC decoder");
    AVPacket* pkt = av_packet_alloc();
    AVFrame* fr = av_frame_alloc();
    auto decode = [&](int j) {
        av_new_packet(pkt, int(d.FrameSize(j)));
        std::copy(d.Frame(j), d.Frame(j) + d.FrameSize(j), pkt->data);
        if (avcodec_send_packet(ctx, pkt) < 0 || avcodec_receive_frame(ctx, fr) < 0)
            Fail("libavcodec refused the frame");
        av_packet_unref(pkt);
        av_frame_unref(fr);
    };
    // The decoder keeps its last picture between packets, so frame 1 has to go in before the delta
    // is timed.
    decode(0);
    // The packet is made once; each iteration hands libavcodec a reference to it.
    AVPacket* ready = av_packet_alloc();
    av_new_packet(ready, int(d.FrameSize(k)));
    std::copy(d.Frame(k), d.Frame(k) + d.FrameSize(k), ready->data);
    for (auto _ : state) {
        // This only raises a reference count, so copying the compressed bytes stays out of the
        // timing.
        av_packet_ref(pkt, ready);
        if (avcodec_send_packet(ctx, pkt) < 0 || avcodec_receive_frame(ctx, fr) < 0)
            Fail("libavcodec refused the frame");
        benchmark::DoNotOptimize(fr->data[0]);
        if (state.iterations() == 1 && fr->data[0][0] != d.anim.frames[size_t(k)].pixels[0])
            Fail("libavcodec's frame differs");
        av_packet_unref(pkt);
        av_frame_unref(fr);
    }
    // Counts decoded pixels, 307,200 per iteration, not compressed bytes, so the rates of both
    // decoders and both frame kinds compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
    av_packet_free(&ready);
    av_packet_free(&pkt);
    av_frame_free(&fr);
    avcodec_free_context(&ctx);
}

void BM_FlcByteRun640x480_Ours(benchmark::State& s) {
    Ours(s, 0);
}
void BM_FlcByteRun640x480_LibAvCodec(benchmark::State& s) {
    Theirs(s, 0);
}
void BM_FlcDelta640x480_Ours(benchmark::State& s) {
    Ours(s, 1);
}
void BM_FlcDelta640x480_LibAvCodec(benchmark::State& s) {
    Theirs(s, 1);
}

} // namespace

BENCHMARK(BM_FlcByteRun640x480_Ours);
BENCHMARK(BM_FlcByteRun640x480_LibAvCodec);
BENCHMARK(BM_FlcDelta640x480_Ours);
BENCHMARK(BM_FlcDelta640x480_LibAvCodec);
BENCHMARK_MAIN();
