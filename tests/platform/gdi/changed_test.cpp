// The copy into a window that stores only what differs: every way the processor offers, against
// a byte-by-byte reference, on random rows of every width around the vector sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gdi/changed.h"

namespace {

using platform::gdi::ChangedArea;
using platform::gdi::ChangedCopy;

const ChangedCopy kWays[] = {ChangedCopy::Plain, ChangedCopy::Avx2, ChangedCopy::Avx512};

const char* Name(ChangedCopy way) {
    return way == ChangedCopy::Plain ? "plain" : way == ChangedCopy::Avx2 ? "avx2" : "avx512";
}

// Rows of `w` bytes in blocks wider than the rows, so that a store past a row's end shows in the
// bytes around it.
struct Block {
    static const int kPad = 80;
    int w, h;
    std::vector<uint8_t> bytes;
    Block(int width, int height) : w(width), h(height), bytes(size_t(w + kPad) * h + kPad) {}
    ptrdiff_t Step() const { return w + kPad; }
    uint8_t* Row(int y) { return bytes.data() + kPad / 2 + size_t(y) * Step(); }
};

// What changes between the old rows and the new ones.
enum class Change { None, OneByte, Sparse, Runs, Everywhere };

struct Pair {
    Block before, source;
    Pair(int w, int h, Change change, std::mt19937& rng) : before(w, h), source(w, h) {
        for (uint8_t& b : before.bytes)
            b = uint8_t(rng());
        source.bytes = before.bytes;
        // The source's padding differs everywhere: copying it would show.
        for (size_t i = 0; i < source.bytes.size(); i++)
            source.bytes[i] = uint8_t(~source.bytes[i]);
        for (int y = 0; y < h; y++)
            std::copy_n(before.Row(y), w, source.Row(y));
        auto at = [&](int n) { return int(rng() % unsigned(n)); };
        switch (change) {
        case Change::None:
            break;
        case Change::OneByte:
            source.Row(at(h))[at(w)] ^= uint8_t(1 + at(255));
            break;
        case Change::Sparse:
            for (int k = at(4); k >= 0; k--)
                source.Row(at(h))[at(w)] ^= uint8_t(1 + at(255));
            break;
        case Change::Runs:
            for (int y = 0; y < h; y++) {
                if (at(3) == 0) continue;
                const int a = at(w), b = a + 1 + at(w - a);
                for (int x = a; x < b; x++)
                    source.Row(y)[x] = uint8_t(source.Row(y)[x] + 1 + at(254));
            }
            break;
        case Change::Everywhere:
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++)
                    source.Row(y)[x] = uint8_t(~source.Row(y)[x]);
            break;
        }
    }
    // The bounding rectangle of the differing bytes, found one byte at a time.
    ChangedArea Expected() {
        ChangedArea a{before.w, -1, 0, 0};
        for (int y = 0; y < before.h; y++)
            for (int x = 0; x < before.w; x++) {
                if (before.Row(y)[x] == source.Row(y)[x]) continue;
                a.left = std::min(a.left, x);
                a.right = std::max(a.right, x + 1);
                if (a.top < 0) a.top = y;
                a.bottom = y + 1;
            }
        return a.top < 0 ? ChangedArea{} : a;
    }
};

TEST(ChangedCopyTest, EveryWayCopiesTheRowsAndFindsTheAreaThatChanged) {
    std::mt19937 rng(20261221);
    const Change changes[] = {Change::None, Change::OneByte, Change::Sparse, Change::Runs,
                              Change::Everywhere};
    std::vector<int> widths;
    for (int w = 1; w <= 70; w++)
        widths.push_back(w);
    widths.insert(widths.end(), {127, 128, 129, 191, 192, 640});
    for (ChangedCopy way : kWays) {
        if (!platform::gdi::ChangedCopyAvailable(way)) continue;
        for (int w : widths)
            for (Change change : changes)
                for (int h : {1, 3}) {
                    SCOPED_TRACE(testing::Message() << Name(way) << " width " << w << " height "
                                                    << h << " change " << int(change));
                    Pair p(w, h, change, rng);
                    const ChangedArea want = p.Expected();
                    Block d = p.before;
                    const ChangedArea got = platform::gdi::CopyChangedRowsWith(
                        way, d.Row(0), d.Step(), p.source.Row(0), p.source.Step(), w, h);
                    EXPECT_EQ(got.left, want.left);
                    EXPECT_EQ(got.top, want.top);
                    EXPECT_EQ(got.right, want.right);
                    EXPECT_EQ(got.bottom, want.bottom);
                    // The rows hold the source; the bytes around them are as they were.
                    std::vector<uint8_t> expect = p.before.bytes;
                    for (int y = 0; y < h; y++)
                        std::copy_n(p.source.Row(y), w,
                                    expect.data() + (p.before.Row(y) - p.before.bytes.data()));
                    ASSERT_EQ(d.bytes, expect);
                }
    }
}

// Bottom-up bitmaps are read with a negative step; the area counts the destination's rows.
TEST(ChangedCopyTest, ASourceReadUpwardsLandsInOrder) {
    std::mt19937 rng(7);
    for (ChangedCopy way : kWays) {
        if (!platform::gdi::ChangedCopyAvailable(way)) continue;
        SCOPED_TRACE(Name(way));
        Pair p(100, 4, Change::None, rng);
        p.source.Row(1)[99] ^= 1;
        p.source.Row(2)[3] ^= 1;
        Block d = p.before;
        for (int y = 0; y < 4; y++)
            std::copy_n(p.before.Row(3 - y), 100, d.Row(y));
        const ChangedArea got = platform::gdi::CopyChangedRowsWith(
            way, d.Row(0), d.Step(), p.source.Row(3), -p.source.Step(), 100, 4);
        EXPECT_EQ(got.left, 3);
        EXPECT_EQ(got.top, 1);
        EXPECT_EQ(got.right, 100);
        EXPECT_EQ(got.bottom, 3);
        for (int y = 0; y < 4; y++)
            EXPECT_TRUE(std::equal(p.source.Row(3 - y), p.source.Row(3 - y) + 100, d.Row(y)));
    }
}

TEST(ChangedCopyTest, TheBestWayIsOneOfThem) {
    std::vector<uint8_t> a(64, 1), b(64, 1);
    b[10] = 2;
    const ChangedArea got = platform::gdi::CopyChangedRows(a.data(), 64, b.data(), 64, 64, 1);
    EXPECT_EQ(got.left, 10);
    EXPECT_EQ(got.right, 11);
    EXPECT_EQ(a, b);
    const ChangedArea none = platform::gdi::CopyChangedRows(a.data(), 64, b.data(), 64, 0, 1);
    EXPECT_EQ(none.right, 0);
}

} // namespace
