// The tools' run-length codec on a 537 x 454 picture and on 1 MB of mixed data, beside memcpy of
// the same bytes and zlib at level 1 on the same data; and a 100-item menu built from markup,
// beside the same menu built with one platform call per item.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <zlib.h>

#include "ms/msmenu.h"
#include "platform/user/user.h"
#include "zomra/mem.h"
#include "zomra/tools.h"

namespace {

using Bytes = std::vector<UChar>;

// The launcher window's size: the credits background (512 x 384) on a plain surround, as an
// 8-bit picture of that window would be.
Bytes WindowPicture() {
    Bytes out(537 * 454, 7);
    const std::string path = std::string(ZOMRA_ART_DIR) + "/pic151.gif";
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        if (gif) DGifCloseFile(gif, &err);
        return {};
    }
    const SavedImage& img = gif->SavedImages[0];
    int w = img.ImageDesc.Width, h = img.ImageDesc.Height;
    for (int y = 0; y < h && y + 35 < 454; y++)
        for (int x = 0; x < w && x + 12 < 537; x++)
            out[size_t(y + 35) * 537 + size_t(x + 12)] = img.RasterBits[size_t(y) * size_t(w) + x];
    DGifCloseFile(gif, &err);
    return out;
}

// Runs of every length between single bytes, as sprites, masks and tables mix them.
Bytes Mixed() {
    std::mt19937 random(3);
    Bytes b;
    while (b.size() < (1u << 20)) {
        UChar c = UChar(random());
        size_t n = random() % 8 ? 1 : 3 + random() % 60;
        b.insert(b.end(), n, c);
    }
    b.resize(1u << 20);
    return b;
}

const Bytes& Data(int which) {
    static const Bytes picture = WindowPicture();
    static const Bytes mixed = Mixed();
    return which == 0 ? picture : mixed;
}

const char* Name(int which) {
    return which == 0 ? "picture 537x454" : "mixed 1 MB";
}

Handle BlockOf(const Bytes& b) {
    Handle h = ALLOCATEHANDLE(Long(b.size()));
    memcpy(HDLLOCK(h), b.data(), b.size());
    HDLUNLOCK(h);
    return h;
}

Bytes Contents(Handle h) {
    Bytes b(size_t(BLOCKSIZE(h)));
    memcpy(b.data(), HDLLOCK(h), b.size());
    HDLUNLOCK(h);
    return b;
}

// The encoded form, checked once to decode back to the input.
const Bytes& Encoded(int which) {
    static Bytes enc[2];
    if (enc[which].empty()) {
        Handle h = BlockOf(Data(which));
        if (RLLENCODE(&h, Long(Data(which).size())) > 0) enc[which] = Contents(h);
        DISPOSEHDL(h);
        Handle back = BlockOf(enc[which]);
        if (RLLDECODE(&back) != Long(Data(which).size()) || Contents(back) != Data(which))
            enc[which].clear();
        DISPOSEHDL(back);
    }
    return enc[which];
}

bool Ready(benchmark::State& state, int which) {
    state.SetLabel(Name(which));
    if (Data(which).empty())
        state.SkipWithError("assets/art/pic151.gif cannot be read");
    else if (Encoded(which).empty())
        state.SkipWithError("the data does not round-trip");
    else
        return true;
    return false;
}

void BM_RllEncode(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& in = Data(which);
    for (auto _ : state) {
        state.PauseTiming();
        Handle h = BlockOf(in);
        state.ResumeTiming();
        Long n = RLLENCODE(&h, Long(in.size()));
        state.PauseTiming();
        if (n != Long(Encoded(which).size())) state.SkipWithError("RLLENCODE changed its result");
        DISPOSEHDL(h);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(Encoded(which).size()) / double(in.size());
}

void BM_RllDecode(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& enc = Encoded(which);
    const Long want = Long(Data(which).size());
    for (auto _ : state) {
        state.PauseTiming();
        Handle h = BlockOf(enc);
        state.ResumeTiming();
        Long n = RLLDECODE(&h);
        state.PauseTiming();
        if (n != want) state.SkipWithError("RLLDECODE changed its result");
        DISPOSEHDL(h);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * want);
    // What a decoder's speed turns on: how many records it parses for the bytes it writes.
    size_t records = 0;
    for (size_t at = 0; at + 1 < enc.size(); at += enc[at] < 0x80 ? 2 : enc[at] - 0x7F)
        records++;
    state.counters["records"] = double(records);
    state.counters["bytes_per_record"] = double(want) / double(records);
}

// The anchors, on the same bytes: their plain copy ...
void BM_Memcpy(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& in = Data(which);
    Bytes out(in.size());
    for (auto _ : state) {
        memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    if (out != in) state.SkipWithError("memcpy did not copy");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// ... the same copy into a new block, the least a codec that hands back a new block does: the
// fair anchor of RLLDECODE, which must allocate its (zero-filled) result block of the decoded size
// and free the one it was given, so it is registered beside it ...
void BM_MemcpyToNewBlock(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& in = Data(which);
    for (auto _ : state) {
        Handle h = ALLOCATEHANDLE(Long(in.size()));
        void* p = HDLLOCK(h);
        memcpy(p, in.data(), in.size());
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
        if (static_cast<UChar*>(p)[in.size() - 1] != in.back()) state.SkipWithError("no copy");
        HDLUNLOCK(h);
        DISPOSEHDL(h);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// ... and zlib's fastest level, packing and unpacking.
void BM_ZlibLevel1Compress(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& in = Data(which);
    Bytes out(compressBound(uLong(in.size())));
    uLongf n = 0;
    for (auto _ : state) {
        n = uLongf(out.size());
        if (compress2(out.data(), &n, in.data(), uLong(in.size()), 1) != Z_OK)
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
    state.counters["ratio"] = double(n) / double(in.size());
}

void BM_ZlibLevel1Uncompress(benchmark::State& state) {
    int which = int(state.range(0));
    if (!Ready(state, which)) return;
    const Bytes& in = Data(which);
    Bytes packed(compressBound(uLong(in.size())));
    uLongf n = uLongf(packed.size());
    compress2(packed.data(), &n, in.data(), uLong(in.size()), 1);
    Bytes out(in.size());
    for (auto _ : state) {
        uLongf got = uLongf(out.size());
        if (uncompress(out.data(), &got, packed.data(), n) != Z_OK || got != in.size())
            state.SkipWithError("zlib failed");
        benchmark::DoNotOptimize(out.data());
    }
    if (out != in) state.SkipWithError("zlib did not restore the data");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

// ---- menus --------------------------------------------------------------------------------

const int kItems = 100;

std::string MenuText() {
    std::string s = "Many{";
    for (int i = 0; i < kItems; i++)
        s += "Item " + std::to_string(i) + (i + 1 < kItems ? "_" : "}");
    return s;
}

void BM_MenuFromMarkup(benchmark::State& state) {
    const std::string text = MenuText();
    for (auto _ : state) {
        UInt bar = MSINITMENU(text.c_str());
        if (GetMenuItemCount(GetSubMenu(bar, 0)) != kItems) state.SkipWithError("wrong menu");
        MSDESTROYMENU(bar);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

// The anchor: the same menu, one platform call per item with texts made beforehand.
void BM_MenuByAppendMenu(benchmark::State& state) {
    std::vector<std::string> texts;
    for (int i = 0; i < kItems; i++)
        texts.push_back("Item " + std::to_string(i));
    for (auto _ : state) {
        HMENU bar = CreateMenu(), popup = CreatePopupMenu();
        for (int i = 0; i < kItems; i++)
            AppendMenu(popup, MF_STRING | (i && i % 23 == 22 ? MF_MENUBREAK : 0), UINT(100 + i),
                       texts[size_t(i)].c_str());
        AppendMenu(bar, MF_POPUP, popup, "Many");
        if (GetMenuItemCount(popup) != kItems) state.SkipWithError("wrong menu");
        DestroyMenu(bar);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kItems);
}

} // namespace

BENCHMARK(BM_RllEncode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RllDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyToNewBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibLevel1Compress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ZlibLevel1Uncompress)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuFromMarkup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuByAppendMenu)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
