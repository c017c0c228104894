// The picture decoder: exact pixels and placement for GIF-made pictures, the results of
// PICDECOMPRESSASM for crafted and damaged streams, and the converter's checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "global/byteorder.h"
#include "ms/mspic.h"
#include "picmake.h"

namespace {

// Known pixels, or codes packed by hand, go through PICDECOMPRESSASM, and both the result code and
// the output bytes are compared with what is wanted. The pixel tests start from a GIF and take the
// converter's picture; the crafted ones skip the converter and hand over a bare stream. Each
// decode gets its own tables, which PICINITTABLES must fill first, and an output filled with this
// value, so bytes the decoder left alone can be told from written ones. The crafted streams use
// pixels 0 to 3 and so never write the fill value themselves.
constexpr uint8_t kFill = 0xEE; // what the output holds before decoding

// The seed is fixed, so equal arguments give equal pixels and a failure repeats. `colors` must be
// 1 to 256 for the values to fit a byte.
std::vector<uint8_t> Pattern(int w, int h, int colors, int kind) {
    std::vector<uint8_t> px(size_t(w) * h);
    uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t v;
            switch (kind) {
            case 0: // noise: many short strings, the table fills and clears
                // The value comes from the upper bits because the low bits of such a generator
                // repeat quickly: with 16 colours, the lowest four bits would cycle every 16
                // pixels and make no noise.
                seed = seed * 1103515245u + 12345u;
                v = uint8_t((seed >> 16) % colors);
                break;
            case 1: // one colour: strings far longer than a row
                v = uint8_t(colors - 1);
                break;
            default: // stripes and steps
                // With 4 colours, pixel (4, 2) gives 1 + 1 * 5 = 6, and 6 % 4 = 2.
                v = uint8_t(((x / 3) + (y / 2) * 5) % colors);
                break;
            }
            px[size_t(y) * w + x] = v;
        }
    return px;
}

// The output is kept whatever the result is, since some tests check what was written before a
// decode stopped.
struct Decoded {
    int result;
    std::vector<uint8_t> out;
};

// Decodes the image data of a picture into rows of `rowBytes`.
Decoded Decode(const std::vector<uint8_t>& pic, unsigned rowBytes, uint8_t offset) {
    // Width and height are stored high byte first, so 300 is 0x01 0x2C.
    unsigned w = GetMacInt(PeekInt(&pic[0]));
    unsigned h = GetMacInt(PeekInt(&pic[2]));
    // Byte 5 holds the number of colours less one, which lets 256 fit in a byte: 255 means 3 * 256
    // = 768 palette bytes before the image data.
    size_t data = kPicHeaderSize + 3 * (size_t(pic[5]) + 1);
    std::vector<UInt> tables(3 * kPicTableEntries);
    // The offset goes in here and not into the decoder call; the decoded pixels get it through the
    // tables.
    PICINITTABLES(tables.data(), offset);
    Decoded d;
    d.out.assign(size_t(rowBytes) * h, kFill);
    // Byte 4 is the minimum code size. The length passed covers all that is left of the picture,
    // the terminator and the trailer included.
    d.result = PICDECOMPRESSASM(pic.data() + data, d.out.data(), tables.data(), w, h, rowBytes,
                                pic[4], pic.size() - data);
    return d;
}

// With the default offset of 0 the pixels come out as the root codes themselves, so crafted cases
// can list them directly.
Decoded DecodeStream(const std::vector<uint8_t>& stream, unsigned w, unsigned h, unsigned rowBytes,
                     unsigned b, uint8_t offset = 0) {
    std::vector<UInt> tables(3 * kPicTableEntries);
    PICINITTABLES(tables.data(), offset);
    Decoded d;
    d.out.assign(size_t(rowBytes) * h, kFill);
    // The stream sits in a copy of its exact size, so any read past it is seen by ASan.
    std::vector<uint8_t> in(stream);
    // For an empty stream the length is 0 and the input pointer may be null; the same holds for
    // the output pointer when there are no rows.
    d.result =
        PICDECOMPRESSASM(in.data(), d.out.data(), tables.data(), w, h, rowBytes, b, in.size());
    return d;
}

// The picture's pixels with `offset` added, each row padded to `rowBytes` with the fill value.
std::vector<uint8_t> Expected(const std::vector<uint8_t>& px, unsigned w, unsigned h,
                              unsigned rowBytes, uint8_t offset) {
    // The sum wraps at 256 as the decoded bytes must: pixel 15 with offset 250 becomes 9.
    std::vector<uint8_t> out(size_t(rowBytes) * h, kFill);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
            out[size_t(y) * rowBytes + x] = uint8_t(px[size_t(y) * w + x] + offset);
    return out;
}

// Only the picture's bytes count: the ends of the rows are not part of it.
void ExpectPixels(const Decoded& d, const std::vector<uint8_t>& want, unsigned w, unsigned h,
                  unsigned rowBytes, const std::string& what) {
    // Both buffers must have the same stride and at least `h` rows. The check returns at the first
    // wrong pixel, so one bad decode reports one failure and not thousands.
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            size_t i = size_t(y) * rowBytes + x;
            if (d.out[i] != want[i]) {
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << int(d.out[i])
                              << ", wants " << int(want[i]);
                return;
            }
        }
}

} // namespace

TEST(PictureDecoding, GifPicturesDecodeToTheirExactPixels) {
    // `colorBits` sets both the palette size and the range of the pixels, and `rowBytes` must be
    // at least `w`.
    struct Case {
        const char* what;
        int w, h, colorBits, kind;
        unsigned rowBytes;
        uint8_t offset;
    };
    // Strides wider than the picture make a string that crosses a row end skip the padding: at
    // width 3 and stride 5, a long string writes three bytes and passes over two, again and again.
    const Case cases[] = {
        {"one pixel", 1, 1, 8, 0, 1, 10},
        {"noise 300 x 230, offset 10", 300, 230, 8, 0, 300, 10},
        {"370 wide at a 372-byte stride", 370, 34, 8, 2, 372, 10},
        {"odd width, padded rows", 7, 5, 8, 2, 8, 0},
        {"one colour, strings across several rows", 3, 400, 8, 1, 5, 10},
        {"one colour, long rows", 1556, 12, 8, 1, 1556, 10},
        {"four colours", 33, 17, 2, 0, 36, 0},
        {"sixteen colours, offset wraps", 64, 64, 4, 2, 64, 250},
        {"noise over a large picture", 1556, 40, 8, 0, 1560, 10},
    };
    for (const Case& c : cases) {
        GifSpec gifSpec{c.w, c.h, c.colorBits, Pattern(c.w, c.h, 1 << c.colorBits, c.kind)};
        std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
        ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), c.what, pic), 1) << c.what;
        EXPECT_EQ(GetMacInt(PeekInt(&pic[0])), c.w) << c.what;
        EXPECT_EQ(GetMacInt(PeekInt(&pic[2])), c.h) << c.what;
        ASSERT_GE(pic.size(), 2u);
        // The converter keeps the end of the GIF: the empty sub-block that closes the image data,
        // then the GIF trailer.
        EXPECT_EQ(pic[pic.size() - 2], 0x00) << c.what;
        EXPECT_EQ(pic.back(), 0x3B) << c.what;

        // Decode takes width and height from the converted header and not from the case, so header
        // and image data are tested together.
        Decoded d = Decode(pic, c.rowBytes, c.offset);
        EXPECT_EQ(d.result, PIC_ENDCODE) << c.what;
        ExpectPixels(d, Expected(gifSpec.pixels, c.w, c.h, c.rowBytes, c.offset), c.w, c.h,
                     c.rowBytes, c.what);
    }
}

TEST(PictureDecoding, AFullTableStaysFullUntilTheNextClear) {
    // 40000 noisy pixels in 16 colours define every entry and then keep on with a full table.
    std::vector<uint8_t> px = Pattern(200, 200, 16, 0);
    // GIF codes have at most 12 bits, so the table ends at 4096 entries; 16 roots, clear and end
    // leave 4078 to define. After that the decoder must add no entry and keep the width, or it
    // would lose step with the codes and miss the end code.
    std::vector<uint8_t> stream = EncodeWithoutClears(px, 4);
    Decoded d = DecodeStream(stream, 200, 200, 200, 4, 10);
    EXPECT_EQ(d.result, PIC_ENDCODE);
    ExpectPixels(d, Expected(px, 200, 200, 200, 10), 200, 200, 200, "full table");
}

// B = 2: roots 0..3, clear 4, end 5, first free entry 6; codes are 3 bits wide until entry 7 is
// defined, then 4 bits.
TEST(PictureDecoding, CraftedStreamsStopForTheirReasons) {
    // Each pair is a code and its width in bits. The widths are written by hand and must follow
    // the decoder's own count, or every later code is read from the wrong bits.
    struct Case {
        const char* what;
        std::vector<std::pair<unsigned, unsigned>> codes;
        unsigned w, h;
        int result;
        std::vector<uint8_t> pixels; // the first pixels written
    };
    // In the first case 1 writes one pixel, then 6, 7 and 8 each equal the next free entry and
    // stand for the previous string plus its own first pixel: 1 + 2 + 3 + 4 = 10 pixels. Defining
    // 7 widens the codes, hence the 4 bits of 8 and 5. In the last two cases the string does not
    // fit in the room left, and none of it is written: with width 3, pixels 1 and 2 are out and
    // code 6 needs two more, so the third byte keeps the fill value.
    const Case cases[] = {
        {"a code equal to next repeats a colour in growing runs",
         {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {8, 4}, {5, 4}},
         10,
         1,
         PIC_ENDCODE,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"strings of earlier codes",
         {{4, 3}, {0, 3}, {1, 3}, {6, 3}, {2, 4}, {7, 4}, {5, 4}},
         7,
         1,
         PIC_ENDCODE,
         {0, 1, 0, 1, 2, 1, 0}},
        {"no clear code at the start", {{3, 3}, {2, 3}, {5, 3}}, 2, 1, PIC_ENDCODE, {3, 2}},
        {"a clear in the middle restarts the table and the width",
         {{4, 3}, {1, 3}, {2, 3}, {6, 3}, {4, 4}, {3, 3}, {6, 3}, {5, 3}},
         7,
         1,
         PIC_ENDCODE,
         {1, 2, 1, 2, 3, 3, 3}},
        {"a code past next", {{4, 3}, {1, 3}, {7, 3}}, 4, 1, PIC_BADCODE, {1}},
        {"a table code right after a clear", {{4, 3}, {6, 3}}, 4, 1, PIC_BADCODE, {}},
        {"the first code after a clear passes the output",
         {{4, 3}, {1, 3}, {4, 3}, {2, 3}},
         1,
         1,
         PIC_PASTEND_FIRST,
         {1}},
        {"a code in the table passes the output",
         {{4, 3}, {1, 3}, {2, 3}, {6, 3}},
         3,
         1,
         PIC_PASTEND_OLD,
         {1, 2}},
        {"the code being defined passes the output",
         {{4, 3}, {1, 3}, {6, 3}},
         2,
         1,
         PIC_PASTEND_NEW,
         {1}},
    };
    for (const Case& c : cases) {
        Decoded d = DecodeStream(PackCodes(c.codes), c.w, c.h, c.w, 2);
        EXPECT_EQ(d.result, c.result) << c.what;
        // This must hold before the next check, which builds a range of that length from the
        // output.
        ASSERT_LE(c.pixels.size(), d.out.size()) << c.what;
        EXPECT_EQ(std::vector<uint8_t>(d.out.begin(), d.out.begin() + long(c.pixels.size())),
                  c.pixels)
            << c.what;
        // Nothing is written beyond what was decoded.
        for (size_t i = c.pixels.size(); i < d.out.size(); ++i)
            EXPECT_EQ(d.out[i], kFill) << c.what << " at " << i;
    }
}

TEST(PictureDecoding, DamagedInputEndsWithoutReadingPastIt) {
    const std::vector<std::pair<unsigned, unsigned>> codes = {{4, 3}, {1, 3}, {6, 3},
                                                              {7, 3}, {8, 4}, {5, 4}};
    // Four codes of 3 bits and two of 4 make 20 bits, or three bytes, so the stream is 2, two
    // bytes, 1, one byte, 0. The cuts below at 2 and at 4 thus fall inside the first sub-block and
    // just after the second length byte.
    const std::vector<uint8_t> good = PackCodes(codes, true, 2); // sub-blocks of 2, 1, 0
    // 16 bits of codes without the end code in one sub-block that claims 200 bytes.
    std::vector<uint8_t> longBlock = PackCodes({{4, 3}, {1, 3}, {6, 3}, {7, 3}, {8, 4}}, false);
    // The first byte is the sub-block's length. Only two bytes follow it, so the decoder has to
    // stop at the end of the data and not where the length says.
    longBlock[0] = 200;
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    };
    const Case cases[] = {
        {"empty", {}},
        {"only a terminator", {0}},
        {"cut inside a sub-block", std::vector<uint8_t>(good.begin(), good.begin() + 2)},
        {"cut after a length byte", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"terminator before the end code", PackCodes({{4, 3}, {1, 3}, {6, 3}})},
        {"no terminator and no end code", PackCodes({{4, 3}, {1, 3}}, false)},
        {"sub-block longer than the data", longBlock},
    };
    // Ten pixels hold all that the whole stream writes, so no case here should stop for want of
    // room.
    for (const Case& c : cases) {
        Decoded d = DecodeStream(c.stream, 10, 1, 10, 2);
        EXPECT_EQ(d.result, PIC_INPUTENDED) << c.what;
    }
    // The same stream uncut reaches its end code, which shows that the damage caused the results
    // above.
    EXPECT_EQ(DecodeStream(good, 10, 1, 10, 2).result, PIC_ENDCODE);
}

TEST(PictureDecoding, UnusableParametersDecodeNothing) {
    // The stream is valid for a base pixel size of 2, so the parameters alone decide the result.
    const std::vector<uint8_t> stream = PackCodes({{4, 3}, {1, 3}, {5, 3}});
    struct Case {
        const char* what;
        unsigned w, h, rowBytes, b;
        int result;
    };
    // The first three are refused outright. An area of zero is accepted, and the stream's first
    // pixel then finds no room, hence a different result.
    const Case cases[] = {
        {"rows narrower than the picture", 4, 2, 3, 2, PIC_BADPARAMS},
        {"base pixel size 0", 4, 1, 4, 0, PIC_BADPARAMS},
        {"base pixel size 12", 4, 1, 4, 12, PIC_BADPARAMS},
        {"no pixels at all", 0, 0, 0, 2, PIC_PASTEND_FIRST},
        {"zero width, some rows", 0, 3, 4, 2, PIC_PASTEND_FIRST},
        {"no rows (an empty output)", 10, 0, 10, 2, PIC_PASTEND_FIRST},
    };
    for (const Case& c : cases) {
        Decoded d = DecodeStream(stream, c.w, c.h, c.rowBytes, c.b);
        EXPECT_EQ(d.result, c.result) << c.what;
        // This covers the padding too: zero width with three rows of 4 bytes leaves 12 bytes that
        // must stay untouched.
        for (uint8_t v : d.out)
            EXPECT_EQ(v, kFill) << c.what;
    }
}

TEST(PictureDecoding, TheMachineCallDecodesIntoPaddedRows) {
    GifSpec gifSpec{5, 3, 8, Pattern(5, 3, 256, 2)};
    std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
    ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "t", pic), 1);
    // Rows of 8 bytes hold 5 pixels and 3 bytes of padding.
    std::vector<uint8_t> out(8 * 3, kFill);
    const size_t data = kPicHeaderSize + 3 * 256;
    EXPECT_EQ(
        MSPICDECOMPRESS(pic.data() + data, 10, pic[4], 8, 5, 3, out.data(), pic.size() - data), 1);
    // The wrapper only lets ExpectPixels be used here; that check reads the bytes and not the
    // result. The call takes the offset 10 directly and returns 1 for success, so the caller
    // passes no tables.
    Decoded d{PIC_ENDCODE, out};
    ExpectPixels(d, Expected(gifSpec.pixels, 5, 3, 8, 10), 5, 3, 8, "machine call");
}
