// The chunk decoders on hand-made data: what each packet kind writes, with the palette offset,
// and that nothing is ever written outside the picture or read past the chunk, however the data
// lies about its sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ms/msflic.h"

namespace {

// A picture of w × h inside a larger block: a border of sentinel bytes all round, and rows
// `pad` bytes wider than the picture, so that a write outside the picture shows.
class Canvas {
  public:
    static constexpr UChar kSentinel = 0xA5;
    Canvas(int w, int h, int pad, UChar offset = 0)
        : w_(w), h_(h), stride_(w + pad), mem_(size_t((h + 2) * (w + pad)) + 64, kSentinel) {
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                *At(x, y) = 0;
        offset_ = offset;
    }
    FlicTarget Target() { return FlicTarget{At(0, 0), stride_, w_, h_, offset_}; }
    UChar* At(int x, int y) { return &mem_[size_t(32 + (y + 1) * stride_ + x)]; }
    std::string Row(int y) {
        std::string s;
        for (int x = 0; x < w_; x++)
            s += (x ? " " : "") + std::to_string(*At(x, y));
        return s;
    }
    // True when every byte outside the picture still holds the sentinel.
    bool Untouched() {
        for (size_t i = 0; i < mem_.size(); i++) {
            const long at = long(i) - 32;
            const long y = at >= 0 ? at / stride_ - 1 : -1, x = at >= 0 ? at % stride_ : -1;
            const bool inside = y >= 0 && y < h_ && x >= 0 && x < w_;
            if (!inside && mem_[i] != kSentinel) return false;
        }
        return true;
    }

  private:
    int w_, h_;
    Long stride_;
    std::vector<UChar> mem_;
    UChar offset_ = 0;
};

typedef std::vector<UChar> Data;

void Decode(void (*decoder)(const UChar*, const UChar*, const FlicTarget&), const Data& d,
            Canvas& c) {
    // An exact-size copy, so that a read past the chunk is caught by the sanitizers.
    Data exact(d);
    decoder(exact.data(), exact.data() + exact.size(), c.Target());
}

} // namespace

TEST(FlicChunks, DeltaFlcWordsSkipRowsSetTheLastPixelAndCopyOrRepeatPairs) {
    Canvas c(7, 4, 1, 10);
    const Data d = {
        3,    0,                   // three coded lines
        0xFE, 0xFF,                // skip two rows
        0x05, 0x80,                // row 2: last pixel 5, and its packets follow
        2,    0,                   // two packets
        0,    1,    1, 2,          // skip 0, copy one word: 1 2
        2,    0xFF, 3, 4,          // skip 2, repeat the word 3 4 once
        0,    0,                   // row 3: no packets
        1,    0,    1, 0xFE, 7, 8, // ... a line that is never reached (three lines counted)
    };
    Decode(MSDECODEDELTAFLC, d, c);
    EXPECT_EQ(c.Row(0), "0 0 0 0 0 0 0");
    EXPECT_EQ(c.Row(1), "0 0 0 0 0 0 0");
    EXPECT_EQ(c.Row(2), "11 12 0 0 13 14 15");
    EXPECT_EQ(c.Row(3), "0 0 0 0 0 0 0");
    EXPECT_TRUE(c.Untouched());
}

// Every packet length, at the row's start, inside it and running past its end, with and without
// an offset: the spans are stored in pieces whose sizes depend on the length.
TEST(FlicChunks, DeltaFlcCopiesAndRunsOfEveryLengthLandExactly) {
    const int kW = 300;
    enum Kind { Copy, Run, Pairs };
    for (UChar offset : {UChar(0), UChar(10)})
        for (Kind kind : {Copy, Run, Pairs})
            for (int x0 : {0, 1, 5, 250})
                for (int words = 1; words <= 127; words++) {
                    SCOPED_TRACE(testing::Message() << "kind " << kind << " at " << x0 << ", "
                                                    << words << " words, offset " << int(offset));
                    Canvas c(kW, 1, 3, offset);
                    Data d = {1, 0, 1, 0, UChar(x0)};
                    std::vector<int> want(kW, 0);
                    if (kind == Copy) {
                        d.push_back(UChar(words));
                        for (int k = 0; k < 2 * words; k++) {
                            d.push_back(UChar(k * 7 + 1));
                            if (x0 + k < kW) want[size_t(x0 + k)] = UChar(k * 7 + 1 + offset);
                        }
                    } else {
                        const UChar a = 40, b = kind == Run ? 40 : 41;
                        d.insert(d.end(), {UChar(-words), a, b});
                        for (int k = 0; k < 2 * words && x0 + k < kW; k++)
                            want[size_t(x0 + k)] = UChar((k & 1 ? b : a) + offset);
                    }
                    Decode(MSDECODEDELTAFLC, d, c);
                    std::string row;
                    for (int x = 0; x < kW; x++)
                        row += (x ? " " : "") + std::to_string(want[size_t(x)]);
                    ASSERT_EQ(c.Row(0), row);
                    ASSERT_TRUE(c.Untouched());
                }
}

TEST(FlicChunks, DeltaFliPacketsCopyAndRunUpTo128Pixels) {
    Canvas c(200, 3, 0);
    const Data d = {1, 0,    1, 0,    // from row 1, one line
                    3,                // three packets
                    2, 3,    7, 8, 9, // skip 2, copy 3
                    1, 0x80, 6,       // skip 1, run of 128
                    0, 0};            // size 0 writes nothing
    Decode(MSDECODEDELTAFLI, d, c);
    EXPECT_EQ(*c.At(2, 1), 7);
    EXPECT_EQ(*c.At(4, 1), 9);
    EXPECT_EQ(*c.At(5, 1), 0);
    EXPECT_EQ(*c.At(6, 1), 6);
    EXPECT_EQ(*c.At(133, 1), 6);
    EXPECT_EQ(*c.At(134, 1), 0);
    Canvas blank(200, 3, 0);
    EXPECT_EQ(c.Row(0), blank.Row(0));
    EXPECT_EQ(c.Row(2), blank.Row(2));
    EXPECT_TRUE(c.Untouched());
}

TEST(FlicChunks, ByteRunRowsOfAnyWidthStartWhereTheRowBeforeEnded) {
    // Width 5, offset 3: each row is a packet-count byte, a run of 3 and a copy of 2.
    Canvas c(5, 3, 3, 3);
    Data d;
    for (UChar y = 0; y < 3; y++) {
        const Data row = {2, 3, UChar(y), UChar(0xFE), UChar(10 + y), UChar(20 + y)};
        d.insert(d.end(), row.begin(), row.end());
    }
    Decode(MSDECODEBYTERUN, d, c);
    EXPECT_EQ(c.Row(0), "3 3 3 13 23");
    EXPECT_EQ(c.Row(1), "4 4 4 14 24");
    EXPECT_EQ(c.Row(2), "5 5 5 15 25");
    EXPECT_TRUE(c.Untouched());
}

TEST(FlicChunks, FourPixelCopiesAddTheOffsetWithoutCarryingIntoTheNextPixel) {
    Canvas c(9, 1, 3, 200);
    Data d = {1, UChar(0xF7), 0x80, 0x37, 0xFF, 0x00, 0x38, 0x7F, 0x81, 0xC8, 0x01};
    Decode(MSDECODEBYTERUN, d, c);
    const UChar src[] = {0x80, 0x37, 0xFF, 0x00, 0x38, 0x7F, 0x81, 0xC8, 0x01};
    for (int x = 0; x < 9; x++)
        EXPECT_EQ(*c.At(x, 0), UChar(src[x] + 200)) << "pixel " << x;
}

TEST(FlicChunks, PalettePacketsSkipCountAndStopAtTheLastColour) {
    struct Case {
        const char* what;
        Data data;
        int firstSet, lastSet;
        bool six;
    };
    Data all = {1, 0, 0, 0}, two = {2, 0, 0, 16}, past = {1, 0, 250, 10};
    for (int k = 0; k < 256; k++)
        all.insert(all.end(), {UChar(k), UChar(k), 63});
    for (int k = 0; k < 16; k++)
        two.insert(two.end(), {1, 2, 3});
    two.insert(two.end(), {32, 16});
    for (int k = 0; k < 16; k++)
        two.insert(two.end(), {4, 5, 6});
    for (int k = 0; k < 10; k++)
        past.insert(past.end(), {9, 9, 9});
    const Case cases[] = {
        {"one packet of count 0 sets all 256", all, 0, 255, false},
        {"skip 0 count 16, then skip 32 count 16", two, 0, 63, false},
        {"a packet past colour 255 stops there", past, 250, 255, false},
        {"6-bit components are multiplied by 4", all, 0, 255, true},
    };
    for (const Case& c : cases) {
        UChar pal[768 + 16];
        std::fill(std::begin(pal), std::end(pal), 0xEE);
        Data exact(c.data);
        (c.six ? MSDECODECOLOR64 : MSDECODECOLOR256)(exact.data(), exact.data() + exact.size(),
                                                     pal);
        EXPECT_EQ(pal[768], 0xEE) << c.what << ": past the palette";
        if (c.data == two) {
            EXPECT_EQ(pal[3 * 15 + 2], 3) << c.what;
            EXPECT_EQ(pal[3 * 16], 0xEE) << c.what << ": colours 16 … 47 stay";
            EXPECT_EQ(pal[3 * 47 + 2], 0xEE) << c.what;
            EXPECT_EQ(pal[3 * 48], 4) << c.what;
            EXPECT_EQ(pal[3 * 63 + 2], 6) << c.what;
        } else {
            EXPECT_EQ(pal[3 * c.firstSet + 2], c.six ? 252 : (c.data == past ? 9 : 63)) << c.what;
            EXPECT_EQ(pal[3 * c.lastSet + 2], c.six ? 252 : (c.data == past ? 9 : 63)) << c.what;
            if (c.firstSet > 0) {
                EXPECT_EQ(pal[3 * c.firstSet - 1], 0xEE) << c.what;
            }
        }
    }
}

// Data that runs past the edges, claims more than it has or counts lines past the last row.
TEST(FlicChunks, NothingIsWrittenOutsideThePictureWhateverTheDataSays) {
    struct Case {
        const char* what;
        void (*decoder)(const UChar*, const UChar*, const FlicTarget&);
        Data data;
    };
    const Case cases[] = {
        {"DELTA_FLC copy past the right edge",
         MSDECODEDELTAFLC,
         {1, 0, 1, 0, 4, 3, 1, 2, 3, 4, 5, 6}},
        {"DELTA_FLC run past the right edge", MSDECODEDELTAFLC, {1, 0, 1, 0, 250, 0x80, 1, 2}},
        {"DELTA_FLC skips past the last row",
         MSDECODEDELTAFLC,
         {2, 0, 0x00, 0xC0, 1, 0, 0, 0x81, 9, 9}},
        {"DELTA_FLC lines past the last row",
         MSDECODEDELTAFLC,
         {100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 7, 7}},
        {"DELTA_FLC a copy longer than the data", MSDECODEDELTAFLC, {1, 0, 1, 0, 0, 100, 1, 2}},
        {"DELTA_FLC packet word 0x4000", MSDECODEDELTAFLC, {1, 0, 0, 0x40, 0, 1, 5, 5}},
        {"DELTA_FLI first row past the last", MSDECODEDELTAFLI, {9, 0, 1, 0, 1, 0, 0x80, 3}},
        {"DELTA_FLI run past the right edge",
         MSDECODEDELTAFLI,
         {0, 0, 3, 0, 2, 250, 0x80, 3, 250, 2, 1, 2}},
        {"BYTE_RUN run past the right edge", MSDECODEBYTERUN, {1, 100, 4, 1, 0x80, 1, 2}},
        {"BYTE_RUN a copy longer than the data", MSDECODEBYTERUN, {1, 0x90, 1, 2, 3}},
        {"FLI_COPY more than the picture", MSDECODELITERAL, Data(200, 9)},
        {"DELTA_FLC marking past the edges",
         MSDECODEDELTAFLCRECT,
         {2, 0, 0, 0x80, 1, 0, 6, 0x80, 1, 2}},
        {"BYTE_RUN marking past the edges",
         MSDECODEBYTERUNRECT,
         {1, 100, 4, 1, 0x80, 1, 2, 1, 100, 4}},
        {"DELTA_FLI marking past the edges", MSDECODEDELTAFLIRECT, {1, 0, 9, 0, 1, 3, 0x80, 3}},
    };
    for (const Case& c : cases) {
        for (int pad : {0, 3}) {
            Canvas canvas(11, 3, pad);
            Decode(c.decoder, c.data, canvas);
            EXPECT_TRUE(canvas.Untouched()) << c.what << ", padding " << pad;
        }
        // Every cut of the data ends within it.
        for (size_t n = 0; n < c.data.size(); n++) {
            Canvas canvas(11, 3, 0);
            Decode(c.decoder, Data(c.data.begin(), c.data.begin() + long(n)), canvas);
            EXPECT_TRUE(canvas.Untouched()) << c.what << ", cut at " << n;
        }
    }
}
