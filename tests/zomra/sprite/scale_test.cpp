// The scale tables: their contents, the cache with least-recently-used replacement, the global
// scale settings and the length conversion through a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zomra/sprite.h"

namespace {

class ScaleTest : public ::testing::Test {
  protected:
    void SetUp() override { INITSCALETABLE(); }
    void TearDown() override { INITSCALETABLE(); }
};

// The table's definition: the source pixel destination pixel d shows.
long Formula(long num, long den, long d) {
    const long v = num >= den ? ((d + 1) * den + num - 1) / num - 1 : (d * den + num - 1) / num;
    return v > 32767 ? 32767 : v;
}

TEST_F(ScaleTest, TablesHoldTheSourcePixelOfEveryDestinationPixel) {
    const struct {
        int num, den;
        std::vector<int> first;
    } cases[] = {
        {1, 1, {0, 1, 2, 3, 4, 5}}, {2, 1, {0, 0, 1, 1, 2, 2}}, {1, 2, {0, 2, 4, 6}},
        {3, 2, {0, 1, 1, 2, 3, 3}}, {2, 3, {0, 2, 3, 5, 6, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + ":" + std::to_string(c.den));
        SETGLOBALSPRITESCALE(c.num, c.den);
        for (size_t d = 0; d < c.first.size(); d++)
            EXPECT_EQ(spSTable[d], c.first[d]) << "entry " << d;
    }
    // Every entry of scales whose 16-bit sums would overflow follows the definition too.
    const struct {
        int num, den;
    } all[] = {{1, 1},     {7, 3},     {3, 7},   {30000, 7},
               {7, 30000}, {32767, 1}, {1, 100}, {20000, 19999}};
    for (const auto& c : all) {
        SCOPED_TRACE(std::to_string(c.num) + ":" + std::to_string(c.den));
        SETGLOBALSPRITESCALE(c.num, c.den);
        for (int d = 0; d < MAXTABLESIZE; d++)
            ASSERT_EQ(spSTable[d], Formula(c.num, c.den, d)) << "entry " << d;
    }
}

TEST_F(ScaleTest, ScalesAreAtLeastOneAndEachPairHasItsOwnEntry) {
    SETGLOBALSPRITESCALE(0, 5);
    int num, den;
    GETGLOBALSPRITESCALE(&num, &den);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(den, 5);

    SETGLOBALSPRITESCALE(1, 2);
    Int* half = spSTable;
    SETGLOBALSPRITESCALE(2, 4);
    EXPECT_NE(spSTable, half);
    EXPECT_EQ(std::vector<Int>(spSTable, spSTable + MAXTABLESIZE),
              std::vector<Int>(half, half + MAXTABLESIZE));
    SETGLOBALSPRITESCALE(1, 2);
    EXPECT_EQ(spSTable, half);
}

TEST_F(ScaleTest, ANewScaleReplacesTheLeastRecentlyUsedEntry) {
    for (int i = 0; i < TABLECACHESIZE; i++) {
        GENERATESCALETABLE(i, i + 2, 1);
        STCache[i].lastUsed = 1000 + i;
    }
    STCache[4].lastUsed = STCache[9].lastUsed = 10; // equally old: the higher index goes
    SETGLOBALSPRITESCALE(5, 3);
    EXPECT_EQ(spSTable, STCache[9].STable);
    EXPECT_EQ(STCache[4].num, 6);

    // A scale already cached is used as it is: its entry is only marked as used.
    STCache[12].STable[0] = 77;
    STCache[12].lastUsed = -5;
    SETGLOBALSPRITESCALE(14, 1);
    EXPECT_EQ(spSTable, STCache[12].STable);
    EXPECT_EQ(spSTable[0], 77);
    EXPECT_GT(STCache[12].lastUsed, 0);

    // The dual scale never hands its vertical scale the entry it just filled for the horizontal.
    for (int i = 0; i < TABLECACHESIZE; i++)
        STCache[i].lastUsed = 0x7FFFFFFF;
    STCache[3].lastUsed = 0;
    SETGLOBALDUALSPRITESCALE(9, 7, 7, 9);
    EXPECT_EQ(spSHorzTable, STCache[3].STable);
    EXPECT_NE(spSVertTable, spSHorzTable);
    EXPECT_EQ(sScaleVertNum, 7);
    EXPECT_EQ(sScaleVertDen, 9);
}

TEST_F(ScaleTest, ScaleMultCountsDestinationPixels) {
    const struct {
        int num, den, val, tabOff, roundup, want;
    } cases[] = {
        {1, 1, 5, 0, 0, 5},       {1, 1, -5, 3, 0, -5},     {2, 1, 3, 0, 0, 6},
        {2, 1, -3, 0, 1, -6},     {3, 2, 3, 1, 0, 5},       {1, 2, 5, 0, 0, 2},
        {1, 2, 5, 0, 1, 3},       {1, 2, 4, 0, 0, 2},       {2, 3, 54, 0, 0, 36},
        {1, 2, 54, 0, 0, 27},     {1, 2, 99, 0, 0, 49},     {1, 1, 0, 0, 1, 0},
        {1, 1, 2000, 0, 0, 2000}, {2, 1, 1000, 0, 0, 2000}, {1, 2, 3000, 0, 1, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + ":" + std::to_string(c.den) + " of " +
                     std::to_string(c.val) + " at " + std::to_string(c.tabOff));
        SETGLOBALSPRITESCALE(c.num, c.den);
        EXPECT_EQ(ScaleMult(c.val, c.tabOff, c.roundup), c.want);
        EXPECT_EQ(StretchScaleMult(c.val, c.tabOff, c.roundup, c.num, c.den, spSTable), c.want);
    }
}

} // namespace
