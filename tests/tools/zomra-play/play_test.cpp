// The media player played by scripts: each kind of file plays to its natural end and the player
// ends by itself, its window shows the progress, and what cannot play says why.
#include <gtest/gtest.h>

#include "../../platform/mm/testmedia.h"
#include "session.h"

namespace {

class Play : public testing::Test {
  protected:
    void SetUp() override {
        const std::string d = s_.Dir();
        ASSERT_TRUE(testmedia::MakeCdWave(d + "/beep.wav", "1.5", 440));
        ASSERT_TRUE(testmedia::MakeDisc(d));
        testmedia::WriteFile(d + "/song.mid", testmedia::TwoSecondSong());
        ASSERT_TRUE(testmedia::MakeClip(d + "/clip.avi"));
    }
    SessionOutcome RunTo(const std::string& args, const std::string& script = "") {
        std::vector<std::string> argv;
        size_t space = args.find(' ');
        argv.push_back(s_.Dir() + "/" + args);
        if (space != std::string::npos)
            argv = {s_.Dir() + "/" + args.substr(0, space), args.substr(space + 1)};
        return s_.Run(PLAY_PATH, argv, script);
    }
    ToolSession s_;
};

TEST_F(Play, EachKindPlaysToItsEndAndThePlayerEnds) {
    const char* files[] = {"beep.wav", "song.mid", "disc.cue 2", "disc.cue", "clip.avi"};
    for (const char* f : files) {
        SessionOutcome out = RunTo(f);
        EXPECT_EQ(out.status, 0) << f << ": " << out.stderrText;
    }
}

TEST_F(Play, TheWindowShowsHowFarTheMusicHasGot) {
    // Half way through the two-second song; the dump keeps the script going past the song's end,
    // which a trailing wait would not.
    SessionOutcome out = RunTo(
        "song.mid", "wait 60\nshot \"zomra-play: song.mid\" half.png\nwait 120\ndump e.json\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    RgbImage shot;
    ASSERT_TRUE(ReadPng(s_.Dir() + "/half.png", shot));
    // The bar runs from x 10 to 350 at y 32..50: black up to about its middle (it is redrawn
    // every tenth of a second).
    auto black = [&](unsigned x) { return shot.At(x, 41)[0] < 64; };
    EXPECT_TRUE(black(20));
    EXPECT_TRUE(black(150));
    EXPECT_FALSE(black(200));
    EXPECT_FALSE(black(340));
}

TEST_F(Play, WhatCannotPlaySaysWhy) {
    testmedia::WriteFile(s_.Dir() + "/bad.mid", "MThd");
    testmedia::WriteFile(s_.Dir() + "/bad.avi", "not a video");
    const struct {
        const char* args;
        int status;
        const char* says;
    } cases[] = {
        {"missing.wav", 1, "no such file"},   {"bad.mid", 1, "cannot be played"},
        {"bad.avi", 1, "not a video"},        {"disc.cue 7", 1, "the disc has 3 tracks"},
        {"disc.cue x", 2, "no track number"},
    };
    for (const auto& c : cases) {
        SessionOutcome out = RunTo(c.args);
        EXPECT_EQ(out.status, c.status) << c.args;
        EXPECT_NE(out.stderrText.find(c.says), std::string::npos)
            << c.args << ": " << out.stderrText;
    }
}

} // namespace
