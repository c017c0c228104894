// The 8-bit to 32-bit conversion of presenting: every pixel through the palette at every zoom, on
// both the plain path and the vector path of wide blocks, and not a byte written outside the block.
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

#include "platform/display/sdl/convert.h"

namespace platform {
namespace {

HardwarePalette TestPalette(uint32_t version, int shift) {
    HardwarePalette pal = {};
    for (int i = 0; i < 256; i++) {
        pal.rgb[i][0] = uint8_t(i + shift);
        pal.rgb[i][1] = uint8_t(i * 3);
        pal.rgb[i][2] = uint8_t(255 - i);
    }
    pal.version = version;
    return pal;
}

uint32_t Pack(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

// Converts a block into the middle of a canary-filled buffer and counts the pixels that differ from
// the palette's colour of their index (inside the block) or from the canary (outside it).
// The indices run through all 256 values unless `random`.
int WrongPixels(IndexedConverter& conv, const HardwarePalette& pal, int w, int h, int scale,
                uint32_t (*pack)(uint8_t, uint8_t, uint8_t) = Pack, bool random = false) {
    const uint32_t kCanary = 0xDEADBEEF;
    int srcPitch = w + 3;
    std::vector<uint8_t> src(size_t(srcPitch) * h);
    std::mt19937 rng(uint32_t(w * 131 + h * 7 + scale));
    for (size_t i = 0; i < src.size(); i++)
        src[i] = uint8_t(random ? rng() : i * 37 + 11);
    int dstW = w * scale + 2; // a spare pixel on each side
    int dstH = h * scale + 2;
    std::vector<uint32_t> dst(size_t(dstW) * dstH, kCanary);
    conv.Convert(src.data(), srcPitch, reinterpret_cast<uint8_t*>(dst.data() + dstW + 1), dstW * 4,
                 w, h, scale);
    int wrong = 0;
    for (int y = 0; y < dstH; y++)
        for (int x = 0; x < dstW; x++) {
            int sx = x - 1, sy = y - 1;
            bool inside = sx >= 0 && sy >= 0 && sx < w * scale && sy < h * scale;
            uint32_t want = kCanary;
            if (inside) {
                const uint8_t* c = pal.rgb[src[size_t(sy / scale) * srcPitch + sx / scale]];
                want = pack(c[0], c[1], c[2]);
            }
            wrong += dst[size_t(y) * dstW + x] != want;
        }
    return wrong;
}

// Host pixels whose top byte differs between colours, so that it is looked up as well.
uint32_t PackWithAlpha(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(uint8_t(r * 5 + g)) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

class BothPaths : public testing::TestWithParam<ConvertPath> {};

TEST_P(BothPaths, EveryPixelGoesThroughThePaletteAtEveryZoomAndStaysInsideItsBlock) {
    struct Case {
        int w, h, scale;
    };
    // Widths around the eight-pixel plain loop and the 64-pixel vector steps (whose last piece is
    // stored through a mask), the launcher's window, zooms whose steps do and do not fill a
    // vector.
    const Case cases[] = {{1, 1, 1},   {7, 3, 1},  {8, 2, 1},   {9, 2, 1},   {17, 5, 1},
                          {63, 2, 1},  {64, 3, 1}, {65, 2, 1},  {127, 2, 1}, {128, 2, 1},
                          {537, 4, 1}, {5, 3, 2},  {9, 2, 3},   {16, 2, 2},  {3, 2, 4},
                          {70, 2, 2},  {33, 2, 2}, {21, 2, 3},  {22, 2, 3},  {100, 2, 5},
                          {9, 2, 8},   {64, 2, 7}, {537, 2, 2}, {131, 2, 6}};
    HardwarePalette pal = TestPalette(1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.scale);
        for (auto pack : {Pack, PackWithAlpha}) {
            IndexedConverter conv(GetParam());
            conv.Update(pal, 1, pack);
            EXPECT_EQ(WrongPixels(conv, pal, c.w, c.h, c.scale, pack), 0);
            EXPECT_EQ(WrongPixels(conv, pal, c.w, c.h, c.scale, pack, true), 0) << "random pixels";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(IndexedConverter, BothPaths,
                         testing::Values(ConvertPath::kFastest, ConvertPath::kPlain));

TEST(IndexedConverter, BothPathsGiveTheSameBytesOnRandomFrames) {
    std::mt19937 rng(5);
    HardwarePalette pal = {};
    for (auto& c : pal.rgb)
        for (uint8_t& v : c)
            v = uint8_t(rng());
    pal.version = 9;
    struct Case {
        int w, h, scale;
    };
    // The last one is larger than the caches, its rows aligned, as a whole-screen present is.
    for (Case c : {Case{537, 31, 1}, Case{537, 31, 2}, Case{537, 31, 3}, Case{1024, 520, 1}}) {
        const int pitch = c.w * c.scale * 4;
        std::vector<uint8_t> src(size_t(c.w) * c.h);
        for (uint8_t& p : src)
            p = uint8_t(rng());
        const size_t bytes = size_t(pitch) * c.h * c.scale;
        std::vector<uint8_t> fast(bytes + 64), plain(bytes);
        uint8_t* aligned = fast.data() + (64 - reinterpret_cast<uintptr_t>(fast.data()) % 64) % 64;
        IndexedConverter a(ConvertPath::kFastest), b(ConvertPath::kPlain);
        a.Update(pal, 1, PackWithAlpha);
        b.Update(pal, 1, PackWithAlpha);
        a.Convert(src.data(), c.w, aligned, pitch, c.w, c.h, c.scale);
        b.Convert(src.data(), c.w, plain.data(), pitch, c.w, c.h, c.scale);
        EXPECT_EQ(memcmp(aligned, plain.data(), bytes), 0)
            << c.w << "x" << c.h << " at " << c.scale;
    }
}

TEST(IndexedConverter, WholeWindowPresentsStayRightAcrossPaletteChanges) {
    // Both the map and its byte planes must follow every change, on wide and narrow blocks.
    IndexedConverter conv;
    HardwarePalette first = TestPalette(1, 0), second = TestPalette(2, 90);
    conv.Update(first, 1, Pack);
    EXPECT_EQ(WrongPixels(conv, first, 537, 454, 1), 0);
    EXPECT_EQ(WrongPixels(conv, first, 537, 454, 1), 0);
    EXPECT_EQ(WrongPixels(conv, first, 13, 5, 1), 0);
    conv.Update(second, 1, Pack);
    EXPECT_EQ(WrongPixels(conv, second, 537, 454, 1), 0);
    EXPECT_EQ(WrongPixels(conv, second, 537, 454, 1), 0);
    // Animation moves a few entries at a time.
    HardwarePalette animated = second;
    for (int i : {0, 11, 200}) {
        animated.rgb[i][0] ^= 0x55;
        animated.rgb[i][2] ^= 0x0F;
    }
    animated.version = 3;
    conv.Update(animated, 1, Pack);
    EXPECT_EQ(WrongPixels(conv, animated, 537, 454, 1), 0);
    EXPECT_EQ(WrongPixels(conv, animated, 9, 3, 1), 0);
    conv.Update(second, 2, [](uint8_t r, uint8_t g, uint8_t b) { return Pack(b, g, r); });
    EXPECT_NE(WrongPixels(conv, second, 64, 2, 1), 0) << "a new pixel layout rebuilds the map";
}

} // namespace
} // namespace platform
