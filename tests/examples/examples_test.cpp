// The guide's examples played by scripts, as a developer would first run them: each opens its
// window, shows what the guide says it shows, and ends when the player is done with it.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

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

// Two shots of one window, some ticks apart, after `before` and before `after` of the script.
struct TwoShots {
    SessionOutcome outcome;
    RgbImage first, second;
};
TwoShots Play(const char* program, const std::vector<std::string>& args, const std::string& title,
              const std::string& before, const std::string& between, const std::string& after) {
    ToolSession session;
    TwoShots r;
    r.outcome = session.Run(program, args,
                            "wait 10\n" + before + "shot \"" + title + "\" one.png\n" + between +
                                "shot \"" + title + "\" two.png\n" + after + "close \"" + title +
                                "\"\n");
    ReadPng(session.Dir() + "/one.png", r.first);
    ReadPng(session.Dir() + "/two.png", r.second);
    return r;
}

// The timers turn the ring of colours (the bands change, their pixels stay) and move the ball,
// and nothing else changes.
TEST(ExampleAnimation, TheTimersTurnTheRingAndMoveTheBall) {
    TwoShots r = Play(EXAMPLE_ANIMATION, {}, "Animation", "", "wait 6\n", "");
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.stderrText;
    ASSERT_EQ(r.first.width, 320u);
    ASSERT_EQ(r.second.width, 320u);
    Changes ring = Compare(r.first, r.second, 0, 0, 320, 40);
    Changes ball = Compare(r.first, r.second, 0, 100, 320, 120);
    EXPECT_GT(ring.inside, 320 * 40 / 2);
    EXPECT_GT(ball.inside, 0);
    EXPECT_EQ(ring.outside, ball.inside) << "only the ring and the ball's strip change";
}

// M starts the tune; its end reaches the program through the MIDI callback at its natural time
// (2.25 s) also without a sound device, and the status line says so.
TEST(ExampleSound, TheTunesEndReachesTheProgram) {
    TwoShots r = Play(EXAMPLE_SOUND, {EXAMPLE_MEDIA}, "Sound", "key M\nwait 30\n", "",
                      "");
    TwoShots later = Play(EXAMPLE_SOUND, {EXAMPLE_MEDIA}, "Sound", "key M\nwait 30\n",
                          "wait 150\n", "key SPACE\nwait 5\n");
    EXPECT_EQ(r.outcome.status, 0) << r.outcome.stderrText;
    EXPECT_EQ(later.outcome.status, 0) << later.outcome.stderrText;
    ASSERT_EQ(later.first.width, 320u);
    EXPECT_EQ(Compare(r.first, later.first, 0, 0, 0, 0).outside, 0) << "the same moment looks the same";
    EXPECT_GT(Compare(later.first, later.second, 0, 0, 320, 80).inside, 0) << "the status changed";
}

INSTANTIATE_TEST_SUITE_P(Guide, Examples, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

} // namespace
