// The guide's examples played by scripts, as a developer would first run them: each opens its
// window, shows what the guide says it shows, and ends when the player is done with it.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "session.h"

namespace {

struct Pixel {
    unsigned x, y;
    uint8_t r, g, b;
};

struct Case {
    const char* name;
    const char* program;
    const char* script; // ends the program the way a player would
    Pixel expected[2];  // in the screenshot "shot.png" the script takes
};

const Case kCases[] = {
    // The sky and the ground in the colours the program put into its table.
    {"window", EXAMPLE_WINDOW, "wait 10\nshot \"Window\" shot.png\nclose \"Window\"\n",
     {{10, 10, 40, 80, 160}, {10, 190, 40, 120, 40}}},
    // Count twice by mouse and once by Return, then Escape presses Done, which ends the program.
    {"dialog", EXAMPLE_DIALOG,
     "wait 10\nclick 60 55 \"Dialog\"\nclick 60 55 \"Dialog\"\nkey RETURN\nwait 5\n"
     "shot \"Dialog\" shot.png\nkey ESCAPE\n",
     {{20, 124, 255, 255, 255}, {2, 2, 192, 192, 192}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Examples : public testing::TestWithParam<Case> {};

TEST_P(Examples, RunsAndEndsAsAPlayerEndsIt) {
    const Case& c = GetParam();
    ToolSession session;
    SessionOutcome outcome = session.Run(c.program, {}, c.script);
    EXPECT_EQ(outcome.status, 0) << outcome.stderrText;
    RgbImage shot;
    ASSERT_TRUE(ReadPng(session.Dir() + "/shot.png", shot));
    for (const Pixel& p : c.expected) {
        ASSERT_LT(p.x, shot.width);
        ASSERT_LT(p.y, shot.height);
        const uint8_t* got = shot.At(p.x, p.y);
        EXPECT_EQ(got[0], p.r) << c.name << " at " << p.x << "," << p.y;
        EXPECT_EQ(got[1], p.g) << c.name << " at " << p.x << "," << p.y;
        EXPECT_EQ(got[2], p.b) << c.name << " at " << p.x << "," << p.y;
    }
}

// Counts the pixels that differ between two shots of one size, inside and outside a box.
struct Changes {
    int inside = 0, outside = 0;
};
Changes Compare(const RgbImage& a, const RgbImage& b, unsigned left, unsigned top, unsigned right,
                unsigned bottom) {
    Changes c;
    for (unsigned y = 0; y < a.height; y++)
        for (unsigned x = 0; x < a.width; x++) {
            if (memcmp(a.At(x, y), b.At(x, y), 3) == 0) continue;
            bool in = x >= left && x < right && y >= top && y < bottom;
            (in ? c.inside : c.outside)++;
        }
    return c;
}

// The key sprite follows the pointer over the title picture: moved from (140, 100) to (40, 60),
// it changes its old place and its new one and nothing else.
TEST(ExamplePictures, TheSpriteFollowsThePointer) {
    ToolSession session;
    SessionOutcome outcome = session.Run(EXAMPLE_PICTURES, {},
                                         "wait 10\nshot \"Pictures\" before.png\n"
                                         "move 40 60 \"Pictures\"\nwait 5\nshot \"Pictures\" after.png\n"
                                         "close \"Pictures\"\n");
    EXPECT_EQ(outcome.status, 0) << outcome.stderrText;
    RgbImage before, after;
    ASSERT_TRUE(ReadPng(session.Dir() + "/before.png", before));
    ASSERT_TRUE(ReadPng(session.Dir() + "/after.png", after));
    ASSERT_EQ(before.width, 300u);
    ASSERT_EQ(after.width, before.width);
    Changes at_old = Compare(before, after, 140, 100, 160, 134);
    Changes at_new = Compare(before, after, 40, 60, 60, 94);
    EXPECT_GT(at_old.inside, 50);
    EXPECT_GT(at_new.inside, 50);
    EXPECT_EQ(at_old.inside + at_new.inside, at_old.outside + at_old.inside);
}

INSTANTIATE_TEST_SUITE_P(Guide, Examples, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
