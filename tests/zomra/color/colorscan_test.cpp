// The flat scans of the colour search tree against the tree's own walk: every way this processor
// runs must give the walk's answer for every colour, ties and window edges included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zomra/color.h"
#include "zomra/colorscan.h"

namespace {

struct Palette {
    std::string name;
    std::vector<UChar> rgb; // triples
    short offset;
};

std::vector<UChar> Random(int count, unsigned seed) {
    std::vector<UChar> data(size_t(3 * count));
    for (UChar& v : data) {
        seed = seed * 1103515245u + 12345u;
        v = UChar(seed >> 16);
    }
    return data;
}

// Every component a multiple of `step` (capped at 255): colours at equal distances from many
// others, and at exactly the window's ends from each other.
std::vector<UChar> Grid(int step) {
    std::vector<UChar> data;
    for (int r = 0; r < 256 && data.size() < 3 * 256; r += step)
        for (int g = 0; g < 256 && data.size() < 3 * 256; g += step)
            for (int b = 0; b < 256 && data.size() < 3 * 256; b += step)
                data.insert(data.end(), {UChar(r), UChar(g), UChar(b)});
    return data;
}

std::vector<Palette> Palettes() {
    std::vector<Palette> p = {
        {"picture colours", Random(230, 1), 10},
        {"full table", Random(256, 2), 0},
        {"a handful", Random(7, 3), 100},
        {"one colour", {0, 0, 0}, 5},
        {"two far corners", {0, 0, 0, 255, 255, 255}, 0},
        {"grid of 32", Grid(32), 0},
        {"grid of 51", Grid(51), 0},
        {"grid of 64", Grid(64), 3},
        {"dark greys", {50, 50, 50, 60, 60, 60, 70, 70, 70}, 0},
    };
    // Equal colours spread through the table: the walk keeps the first it meets.
    std::vector<UChar> dup = Random(200, 4);
    for (int k = 0; k < 200; k += 9)
        std::copy(dup.begin(), dup.begin() + 3, dup.begin() + 3 * k);
    p.push_back({"repeated colours", dup, 20});
    std::vector<UChar> same(3 * 256, 128);
    p.push_back({"all the same", same, 0});
    return p;
}

// Each palette colour, moved by 0, ±31, ±32 and ±33 in each component, then a coarse grid of
// the whole cube.
std::vector<UChar> Probes(const std::vector<UChar>& palette) {
    std::vector<UChar> out;
    const int moves[] = {0, 31, -31, 32, -32, 33, -33};
    for (size_t i = 0; i < palette.size(); i += 3)
        for (int c = 0; c < 3; c++)
            for (int m : moves) {
                UChar p[3] = {palette[i], palette[i + 1], palette[i + 2]};
                const int v = p[c] + m;
                if (v < 0 || v > 255) continue;
                p[c] = UChar(v);
                out.insert(out.end(), p, p + 3);
            }
    for (int r = 0; r < 256; r += 17)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 13)
                out.insert(out.end(), {UChar(r), UChar(g), UChar(b)});
    return out;
}

std::vector<ColorScanKind> KindsHere() {
    std::vector<ColorScanKind> kinds = {ColorScanKind::Tree};
    if (FastestColorScan() >= ColorScanKind::Avx2) kinds.push_back(ColorScanKind::Avx2);
    if (FastestColorScan() >= ColorScanKind::Avx512) kinds.push_back(ColorScanKind::Avx512);
    return kinds;
}

TEST(ColorScan, EveryWayAnswersAsTheTreeWalks) {
    for (const Palette& p : Palettes()) {
        SCOPED_TRACE(p.name);
        std::vector<UChar> rgb = p.rgb;
        RGBTree tree;
        tree.build(rgb.data(), p.offset, short(rgb.size() / 3));
        ColorScan scan;
        scan.Lay(tree);
        ASSERT_TRUE(scan.laid);
        const std::vector<UChar> probes = Probes(p.rgb);
        const int n = int(probes.size() / 3);
        std::vector<int> want(static_cast<size_t>(n));
        for (int k = 0; k < n; k++)
            want[size_t(k)] =
                tree.rgbMatch(probes[3 * k], probes[3 * k + 1], probes[3 * k + 2], 32);
        for (ColorScanKind kind : KindsHere()) {
            SCOPED_TRACE(int(kind));
            std::vector<UChar> bytes(static_cast<size_t>(n));
            MatchColors(tree, scan, kind, probes.data(), n, bytes.data());
            int wrong = 0;
            for (int k = 0; k < n && wrong < 5; k++) {
                const UChar* c = &probes[size_t(3 * k)];
                const int got = MatchColor(tree, scan, kind, c[0], c[1], c[2]);
                if (got != want[size_t(k)] || bytes[size_t(k)] != UChar(want[size_t(k)])) {
                    ADD_FAILURE() << "colour " << int(c[0]) << "," << int(c[1]) << "," << int(c[2])
                                  << ": " << got << " (bytes " << int(bytes[size_t(k)])
                                  << "), the tree " << want[size_t(k)];
                    wrong++;
                }
            }
        }
    }
}

// A tree that could not be built answers -1, and a scan that was not laid out leaves every
// colour to the walk: neither may turn into an entry of its own.
TEST(ColorScan, WithoutALayoutTheWalkAnswers) {
    RGBTree unbuilt;
    ColorScan scan;
    scan.Lay(unbuilt);
    for (ColorScanKind kind : KindsHere())
        EXPECT_EQ(MatchColor(unbuilt, scan, kind, 1, 2, 3), -1);
    std::vector<UChar> rgb = Random(16, 5);
    RGBTree tree;
    tree.build(rgb.data(), 100, 16);
    ColorScan unlaid;
    for (ColorScanKind kind : KindsHere())
        for (size_t i = 0; i < rgb.size(); i += 3)
            EXPECT_EQ(MatchColor(tree, unlaid, kind, rgb[i], rgb[i + 1], rgb[i + 2]),
                      tree.rgbMatch(rgb[i], rgb[i + 1], rgb[i + 2], 32));
}

} // namespace
