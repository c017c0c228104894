// Blits between memory contexts: every raster operation against its definition, clipping,
// overlap, stretching, monochrome conversion and the masked copy.
#include <iterator>

#include "gdifixture.h"
#include "ms/msmisc.h"

namespace {

// The tests blit between small paletted canvases and compare the resulting indices with values
// worked out by hand or by a simple reference. Ramp fills a canvas with a steady progression,
// wrapping at 256, so that a pixel's value tells where it was copied from. A Canvas gives the
// context to draw through and, with Pixels, its contents row by row without padding. Tables of
// cases drive the raster operations, stretches, row widths and masked copies, and each case builds
// fresh bitmaps because a blit changes its destination.
std::vector<uint8_t> Ramp(int n, int mul, int add) {
    std::vector<uint8_t> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = (uint8_t)(i * mul + add);
    return v;
}

// `expect` works out one result byte from the pattern, source and destination bytes, in that
// order.
struct RopCase {
    const char* name;
    DWORD rop;
    uint8_t (*expect)(uint8_t p, uint8_t s, uint8_t d);
};

// The operations work on palette indices, not on colours. The casts are needed because C++
// computes `s | d` or `~s` as int: without them the lambda would return int and not convert to the
// function pointer. With s = 11 and d = 7, SRCERASE gives 11 & ~7 = 8.
const RopCase kRops[] = {
    {"SRCCOPY", SRCCOPY, [](uint8_t, uint8_t s, uint8_t) { return s; }},
    {"SRCPAINT", SRCPAINT, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t)(s | d); }},
    {"SRCAND", SRCAND, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t)(s & d); }},
    {"SRCINVERT", SRCINVERT, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t)(s ^ d); }},
    {"SRCERASE", SRCERASE, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t)(s & ~d); }},
    {"NOTSRCCOPY", NOTSRCCOPY, [](uint8_t, uint8_t s, uint8_t) { return (uint8_t)~s; }},
    {"NOTSRCERASE", NOTSRCERASE, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t) ~(s | d); }},
    {"MERGECOPY", MERGECOPY, [](uint8_t p, uint8_t s, uint8_t) { return (uint8_t)(p & s); }},
    {"MERGEPAINT", MERGEPAINT, [](uint8_t, uint8_t s, uint8_t d) { return (uint8_t)(~s | d); }},
    {"PATCOPY", PATCOPY, [](uint8_t p, uint8_t, uint8_t) { return p; }},
    {"PATPAINT", PATPAINT, [](uint8_t p, uint8_t s, uint8_t d) { return (uint8_t)(p | ~s | d); }},
    {"PATINVERT", PATINVERT, [](uint8_t p, uint8_t, uint8_t d) { return (uint8_t)(p ^ d); }},
    {"DSTINVERT", DSTINVERT, [](uint8_t, uint8_t, uint8_t d) { return (uint8_t)~d; }},
    {"BLACKNESS", BLACKNESS, [](uint8_t, uint8_t, uint8_t) { return (uint8_t)0; }},
    {"WHITENESS", WHITENESS, [](uint8_t, uint8_t, uint8_t) { return (uint8_t)0xFF; }},
};

TEST_F(GdiTest, EveryRasterOperationFollowsItsDefinition) {
    const int w = 7, h = 3; // an odd width catches row padding mistakes
    // Different steps give varied pairs of bits. The last source value is 20 * 37 + 11 = 751,
    // stored as 239.
    std::vector<uint8_t> src = Ramp(w * h, 37, 11), dst = Ramp(w * h, 53, 7);
    for (const RopCase& c : kRops) {
        SCOPED_TRACE(c.name);
        Canvas s(w, h, 0, src), d(w, h, 0, dst);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)); // the static red, index 249
        HGDIOBJ oldBrush = SelectObject(d.dc, red);
        ASSERT_TRUE(BitBlt(d.dc, 0, 0, w, h, s.dc, 0, 0, c.rop));
        std::vector<uint8_t> got = d.Pixels();
        for (int i = 0; i < w * h; ++i)
            ASSERT_EQ(got[i], c.expect(249, src[i], dst[i])) << "pixel " << i;
        // The brush must be out of the context before it is deleted, since GDI does not delete a
        // selected object properly.
        SelectObject(d.dc, oldBrush);
        DeleteObject(red);
    }
}

TEST_F(GdiTest, PatBltRefusesOperationsThatNeedASource) {
    Canvas d(4, 4, 9);
    EXPECT_FALSE(PatBlt(d.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_TRUE(PatBlt(d.dc, 1, 1, 2, 2, BLACKNESS));
    std::vector<uint8_t> px = d.Pixels();
    // The border still holding 9 also shows that the refused SRCCOPY wrote nothing.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(px[y * 4 + x], (x >= 1 && x < 3 && y >= 1 && y < 3) ? 0 : 9);
}

TEST_F(GdiTest, BlitsAreClippedToBothBitmaps) {
    Canvas s(4, 4, 0, Ramp(16, 1, 100));
    Canvas d(6, 6, 7);
    // Two columns fall off the left of the destination; the source's right edge ends the copy.
    BitBlt(d.dc, -2, 1, 4, 2, s.dc, 0, 0, SRCCOPY);
    BitBlt(d.dc, 3, 4, 4, 2, s.dc, 2, 0, SRCCOPY); // source columns 4 and 5 do not exist
    std::vector<uint8_t> px = d.Pixels();
    // Destination column 0 takes source column 2, so 100 + 2 = 102; one row down it is 100 + 4 + 2
    // = 106. The copy ends before column -2 + 4 = 2, which keeps its 7.
    EXPECT_EQ(px[1 * 6 + 0], 102);
    EXPECT_EQ(px[1 * 6 + 1], 103);
    EXPECT_EQ(px[2 * 6 + 0], 106);
    EXPECT_EQ(px[1 * 6 + 2], 7);
    EXPECT_EQ(px[4 * 6 + 3], 102);
    EXPECT_EQ(px[4 * 6 + 4], 103);
    // This pixel would need source column 4, which is past the edge, so it keeps the fill.
    EXPECT_EQ(px[4 * 6 + 5], 7);
    EXPECT_EQ(px[0], 7);
}

TEST_F(GdiTest, OverlappingCopyWithinOneBitmapDoesNotSmear) {
    Canvas c(8, 1, 0, Ramp(8, 1, 10));
    // Each pixel moves one to the right. A plain loop from left to right would read pixels it had
    // just written and spread the first 10 over the whole row.
    BitBlt(c.dc, 1, 0, 7, 1, c.dc, 0, 0, SRCCOPY);
    std::vector<uint8_t> expect = {10, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(c.Pixels(), expect);
}

// Sizes are destination then source; a negative `dw` mirrors. `expect` lists the destination row
// by row. Halving shows that pixels are picked and not averaged: 20 and 22 are columns 0 and 2 of
// the first row.
struct StretchCase {
    const char* name;
    int dw, dh, sw, sh;
    std::vector<uint8_t> expect;
};

TEST_F(GdiTest, StretchBltPicksNearestPixels) {
    // Source 4 × 2: 0 1 2 3 / 4 5 6 7 (plus 20 so no value is a static colour).
    const StretchCase cases[] = {
        {"double", 8, 4, 4, 2, {20, 20, 21, 21, 22, 22, 23, 23, 20, 20, 21, 21, 22, 22, 23, 23,
                                24, 24, 25, 25, 26, 26, 27, 27, 24, 24, 25, 25, 26, 26, 27, 27}},
        {"halve", 2, 1, 4, 2, {20, 22}},
        {"mirror", -4, 2, 4, 2, {23, 22, 21, 20, 27, 26, 25, 24}},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas s(4, 2, 0, Ramp(8, 1, 20));
        int w = abs(c.dw), h = abs(c.dh);
        Canvas d(w, h, 0);
        // A negative width extends to the left of the start, so the mirrored copy starts at the
        // right edge: x = 4 with a width of -4 fills columns 0 to 3.
        int x = c.dw < 0 ? w : 0;
        StretchBlt(d.dc, x, 0, c.dw, c.dh, s.dc, 0, 0, c.sw, c.sh, SRCCOPY);
        EXPECT_EQ(d.Pixels(), c.expect);
    }
}

TEST_F(GdiTest, ColourToMonochromeMarksTheBackgroundColour) {
    // Index 6 is the static dark cyan (0, 128, 128).
    Canvas s(4, 1, 0, {6, 7, 6, 249});
    Canvas m = Canvas::Mono(4, 1);
    // The background colour of the source context decides here: source pixels of that colour
    // become 1, all others 0.
    SetBkColor(s.dc, RGB(0, 128, 128));
    BitBlt(m.dc, 0, 0, 4, 1, s.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(m.Pixels(), (std::vector<uint8_t>{1, 0, 1, 0}));
}

TEST_F(GdiTest, MonochromeToColourTakesTextAndBackgroundColours) {
    // The leftmost pixel is the highest bit, so 0xA0 starts 1 0 1 0. The second byte pads the row
    // to 16 bits, as CreateBitmap expects.
    const uint8_t bits[2] = {0xA0, 0}; // 1 0 1 0
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC mdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mdc, mono);
    Canvas d(4, 1, 0);
    // In this direction the colours come from the destination context, the opposite of the test
    // above.
    SetTextColor(d.dc, RGB(255, 0, 0)); // 0 bits: index 249
    SetBkColor(d.dc, RGB(0, 0, 255));   // 1 bits: index 252
    BitBlt(d.dc, 0, 0, 4, 1, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(d.Pixels(), (std::vector<uint8_t>{252, 249, 252, 249}));
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

// A new memory context has a one-pixel monochrome bitmap selected, and a compatible bitmap follows
// it. The screen context gives 8 bits a pixel instead.
TEST_F(GdiTest, CompatibleBitmapOfAFreshMemoryContextIsMonochrome) {
    HDC mem = CreateCompatibleDC(0);
    HBITMAP b = CreateCompatibleBitmap(mem, 8, 8);
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HDC screen = GetDC(0);
    HBITMAP c = CreateCompatibleBitmap(screen, 8, 8);
    GetObject(c, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 8);
    ReleaseDC(0, screen);
    DeleteObject(b);
    DeleteObject(c);
    DeleteDC(mem);
}

TEST_F(GdiTest, BitmapRowWidthMatchesTheBitsItGives) {
    HDC screen = GetDC(0);
    // Rows are padded to an even number of bytes: 77 becomes 78, and 17 pixels of one bit need 3
    // bytes, which become 4.
    const struct {
        HBITMAP bitmap;
        int rowBytes;
    } kCases[] = {
        {CreateCompatibleBitmap(screen, 78, 3), 78},
        {CreateCompatibleBitmap(screen, 77, 3), 78},
        {CreateBitmap(17, 3, 1, 1, nullptr), 4},
    };
    for (const auto& c : kCases) {
        BITMAP bm{};
        ASSERT_EQ(GetObject(c.bitmap, sizeof bm, &bm), (int)sizeof bm);
        EXPECT_EQ(bm.bmWidthBytes, c.rowBytes);
        // Larger than any of the bitmaps, so the count returned is the bitmap's own size: 3 * 78 =
        // 234 for the first.
        std::vector<uint8_t> bits(1000);
        EXPECT_EQ(GetBitmapBits(c.bitmap, LONG(bits.size()), bits.data()), 3 * bm.bmWidthBytes);
        DeleteObject(c.bitmap);
    }
    ReleaseDC(0, screen);
}

struct MaskCase {
    const char* name;
    std::vector<uint8_t> source; // 3 × 2, 6 is the key colour
};

TEST_F(GdiTest, MaskedCopyLeavesTheKeyColourTransparent) {
    const MaskCase cases[] = {
        {"all key", {6, 6, 6, 6, 6, 6}},
        {"no key", {30, 31, 32, 33, 34, 35}},
        {"mixed", {6, 31, 6, 33, 6, 35}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas dst(5, 4, 0, Ramp(20, 3, 40));
        std::vector<uint8_t> before = dst.Pixels();
        // The source sits at (1, 1) of a larger bitmap, the copy goes to (2, 1).
        std::vector<uint8_t> big(4 * 3, 99);
        // Puts the 3 × 2 source inside the border of 99, which would show if the copy read from
        // the wrong place. For i = 4 the index is 2 * 4 + 1 + 1 = 10, column 2 of row 2.
        for (int i = 0; i < 6; ++i)
            big[(1 + i / 3) * 4 + 1 + i % 3] = c.source[i];
        HBITMAP src = CreateBitmap(4, 3, 1, 8, big.data()); // rows of 4: no padding
        // The arguments after the bitmap are the destination position, the size and the source
        // position. The key colour is not passed; the test expects index 6 to be it.
        PCMASKEDBLT(dst.dc, src, 2, 1, 3, 2, 1, 1);
        std::vector<uint8_t> got = dst.Pixels();
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) {
                uint8_t expect = before[y * 5 + x];
                // The copy covers columns 2 to 4, up to the right edge, so `x` needs no upper
                // limit. In the mixed case pixel (2, 1) meets a 6 and keeps 7 * 3 + 40 = 61, while
                // (3, 1) becomes 31.
                bool inside = x >= 2 && y >= 1 && y < 3;
                if (inside) {
                    uint8_t s = c.source[(y - 1) * 3 + (x - 2)];
                    if (s != 6) expect = s;
                }
                EXPECT_EQ(got[y * 5 + x], expect) << x << "," << y;
            }
        DeleteObject(src);
    }
}

} // namespace
