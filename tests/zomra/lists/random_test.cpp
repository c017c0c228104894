// The generator's numbers from its start seed, the ranges, and streams that keep their own
// sequences while others are used between.
#include <gtest/gtest.h>

#include <vector>

#include "ms/msrandom.h"
#include "zomra/random.h"

namespace {

std::vector<short> Words(int n, short mod) {
    std::vector<short> out;
    for (int i = 0; i < n; ++i)
        out.push_back(RANDOMWORD(mod));
    return out;
}

// Runs first in this program: the generator still has its start seed.
TEST(Random, TheStartSeedGivesTheKnownWords) {
    ASSERT_EQ(RANDOMGETSEED(), 1);
    EXPECT_EQ(MSRANDOMWORD(), 16838);
    EXPECT_EQ(MSRANDOMWORD(), 38526);
    EXPECT_EQ(MSRANDOMWORD(), 10113);
    RANDOMSEED(1);
    EXPECT_EQ(Words(3, 100), (std::vector<short>{38, 26, 13}));
    RANDOMSEED(1);
    EXPECT_EQ(Words(2, -1), (std::vector<short>{16838, short(38526 % 65535)})); // n as unsigned
}

TEST(Random, RangesAndTheEmptyRange) {
    RANDOMSEED(77);
    long before = RANDOMGETSEED();
    EXPECT_EQ(RANDOMWORD(0), 0);
    EXPECT_EQ(RANDOMGETSEED(), before); // no step for n = 0
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(RANDOM(5, 5), 5);
        short r = RANDOM(-3, 4);
        EXPECT_GE(r, -3);
        EXPECT_LE(r, 4);
    }
}

TEST(Random, StreamsKeepTheirOwnSequences) {
    RANDOMSEED(0);
    const std::vector<short> fromZero = Words(8, 1000);
    const std::vector<short> firstSix(fromZero.begin(), fromZero.begin() + 6);

    RANDOMSEED(12345);
    short a = RANDOMALLOCATE();
    short b = RANDOMALLOCATE();
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    EXPECT_EQ(RANDOMACTIVE, 1);
    std::vector<short> seqA, seqB;
    for (int i = 0; i < 3; ++i) {
        RANDOMACTIVATE(a);
        seqA.push_back(RANDOMWORD(1000));
        seqA.push_back(RANDOMWORD(1000));
        RANDOMACTIVATE(b);
        seqB.push_back(RANDOMWORD(1000));
        seqB.push_back(RANDOMWORD(1000));
    }
    EXPECT_EQ(seqA, firstSix);
    EXPECT_EQ(seqB, firstSix);

    RANDOMRESEED(0); // b starts over; a is untouched
    EXPECT_EQ(Words(2, 1000), (std::vector<short>{fromZero[0], fromZero[1]}));
    RANDOMACTIVATE(7); // no such stream: nothing changes
    EXPECT_EQ(RANDOMACTIVE, b);

    EXPECT_EQ(RANDOMALLOCATE(), 2);
    EXPECT_EQ(RANDOMALLOCATE(), 3);
    EXPECT_EQ(RANDOMALLOCATE(), -1);
    EXPECT_EQ(RANDOMACTIVE, -1);
    long seed = RANDOMGETSEED();
    RANDOMRESEED(99); // without an active stream nothing happens
    EXPECT_EQ(RANDOMGETSEED(), seed);
    RANDOMACTIVATE(a); // a goes on where it was
    EXPECT_EQ(Words(2, 1000), (std::vector<short>{fromZero[6], fromZero[7]}));
}

} // namespace
