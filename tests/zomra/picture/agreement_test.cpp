// The picture decoder beside a plain copy of its loop: the same result and the same bytes in the
// whole output, padding included, for intact, cut and damaged pictures of many shapes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "global/byteorder.h"
#include "ms/mspic.h"
#include "picmake.h"
#include "plaindecoder.h"

namespace {

using Decoder = int (*)(const UChar*, UChar*, UInt*, unsigned, unsigned, unsigned, unsigned,
                        unsigned long);

struct Run {
    int result;
    std::vector<uint8_t> out;
};

Run DecodeWith(Decoder decode, const std::vector<uint8_t>& data, unsigned w, unsigned h,
               unsigned rowBytes, unsigned b) {
    std::vector<UInt> tables(3 * kPicTableEntries);
    PICINITTABLES(tables.data(), 10);
    Run r;
    r.out.assign(size_t(rowBytes) * h, 0xEE);
    std::vector<uint8_t> in(data); // exact size, so a read past it shows under ASan
    r.result = decode(in.data(), r.out.data(), tables.data(), w, h, rowBytes, b, in.size());
    return r;
}

void ExpectSame(const std::vector<uint8_t>& data, unsigned w, unsigned h, unsigned rowBytes,
                unsigned b, const std::string& what) {
    Run want = DecodeWith(PlainDecode, data, w, h, rowBytes, b);
    Run got = DecodeWith(PICDECOMPRESSASM, data, w, h, rowBytes, b);
    EXPECT_EQ(got.result, want.result) << what;
    if (got.out == want.out) return;
    size_t i = 0;
    while (got.out[i] == want.out[i])
        ++i;
    ADD_FAILURE() << what << ": byte " << i << " (row " << i / rowBytes << ", column "
                  << i % rowBytes << ") is " << int(got.out[i]) << ", wants " << int(want.out[i]);
}

// Noise (strings of one or two pixels, the table filling and clearing), smooth runs (long
// strings across rows), or one colour (strings longer than many rows).
std::vector<uint8_t> Pixels(unsigned w, unsigned h, unsigned colors, int kind, uint32_t seed) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            unsigned v = kind == 0   ? (seed >> 16) % colors
                         : kind == 1 ? (x / 5 + y / 3 + (seed >> 31)) % colors
                                     : colors - 1;
            px[size_t(y) * w + x] = uint8_t(v);
        }
    return px;
}

std::vector<uint8_t> ImageData(const std::vector<uint8_t>& px, unsigned w, unsigned h,
                               int colorBits, unsigned* pB) {
    GifSpec gifSpec{int(w), int(h), colorBits, px};
    std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
    EXPECT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "test", pic), 1);
    *pB = pic[4];
    const size_t at = kPicHeaderSize + 3 * (size_t(pic[5]) + 1);
    return std::vector<uint8_t>(pic.begin() + long(at), pic.end());
}

} // namespace

TEST(PictureDecoderAgreement, IntactPicturesOfManyShapes) {
    uint32_t seed = 1;
    for (unsigned w = 1; w <= 70; w += (w < 12 ? 1 : 7))
        for (int kind = 0; kind < 3; ++kind) {
            const unsigned h = 1 + (w * 7 + unsigned(kind) * 13) % 40;
            const int colorBits = 1 + int(w + unsigned(kind)) % 8;
            unsigned b = 0;
            std::vector<uint8_t> data =
                ImageData(Pixels(w, h, 1u << colorBits, kind, ++seed), w, h, colorBits, &b);
            for (unsigned pad = 0; pad < 4; ++pad)
                ExpectSame(data, w, h, w + pad, b,
                           "w " + std::to_string(w) + " h " + std::to_string(h) + " kind " +
                               std::to_string(kind) + " pad " + std::to_string(pad));
        }
    // A large noisy picture, and a table that fills once and stays full.
    unsigned b = 0;
    std::vector<uint8_t> noisy = ImageData(Pixels(640, 60, 230, 0, 9), 640, 60, 8, &b);
    ExpectSame(noisy, 640, 60, 640, b, "noisy 640 x 60");
    ExpectSame(noisy, 640, 60, 643, b, "noisy 640 x 60, padded");
    std::vector<uint8_t> full = EncodeWithoutClears(Pixels(200, 100, 16, 0, 5), 4);
    ExpectSame(full, 200, 100, 202, 4, "a full table");
}

TEST(PictureDecoderAgreement, CutDamagedAndMisfittedData) {
    uint32_t seed = 99;
    for (unsigned w : {1u, 5u, 9u, 33u, 70u})
        for (int kind = 0; kind < 3; ++kind) {
            const unsigned h = 3 + w % 11;
            unsigned b = 0;
            const std::vector<uint8_t> data =
                ImageData(Pixels(w, h, 200, kind, ++seed), w, h, 8, &b);
            const std::string what = "w " + std::to_string(w) + " kind " + std::to_string(kind);
            for (unsigned pad = 0; pad < 3; pad += 2) {
                // Cut anywhere: the data ends inside a code, a sub-block or its length byte.
                for (size_t cut = 0; cut < data.size(); cut += 1 + data.size() / 23)
                    ExpectSame(std::vector<uint8_t>(data.begin(), data.begin() + long(cut)), w, h,
                               w + pad, b, what + " cut at " + std::to_string(cut));
                // Damaged bytes: bad codes, strings past the output, early ends and clears.
                for (int k = 0; k < 12; ++k) {
                    std::vector<uint8_t> bad(data);
                    seed = seed * 1103515245u + 12345u;
                    bad[(seed >> 8) % bad.size()] ^= uint8_t(1 + (seed >> 24) % 255);
                    ExpectSame(bad, w, h, w + pad, b, what + " damaged " + std::to_string(k));
                }
                // Rows fewer or more than the picture's.
                ExpectSame(data, w, h / 2, w + pad, b, what + " into half the rows");
                ExpectSame(data, w, h + 2, w + pad, b, what + " into more rows");
            }
        }
}
