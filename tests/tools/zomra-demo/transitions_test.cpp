// The demo's transitions page played by a script on the virtual clock: every transition starts
// from the picture the one before ended on and ends exactly on its new picture, which looks the
// same whichever transition brought it in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session.h"

namespace {

// The page brings in the next picture every 90 ticks, four pictures in turn, fourteen
// transitions, then plays its animation.
const int kTransitions = 14;
const int kPictures = 4;

} // namespace

TEST(DemoTransitions, EachTransitionGoesFromTheOldPictureExactlyToTheNewOne) {
    ToolSession session;
    std::string script = "idle\nkey P\nidle\nshot \"ZOMRA Transitions\" start.png\n";
    for (int k = 1; k <= kTransitions; k++) {
        // Just before the k-th tick, and once the transition (the fade takes 32 ticks) is done.
        script += "wait " + std::string(k == 1 ? "80" : "35") + "\n";
        script += "shot \"ZOMRA Transitions\" before" + std::to_string(k) + ".png\n";
        script += "wait 55\nshot \"ZOMRA Transitions\" after" + std::to_string(k) + ".png\n";
    }
    script += "close \"ZOMRA Demo\"\n";
    SessionOutcome out = session.Run(DEMO_PATH, {}, script);
    ASSERT_EQ(out.status, 0) << out.stderrText;
    RgbImage start;
    std::vector<RgbImage> before(kTransitions + 1), after(kTransitions + 1);
    ASSERT_TRUE(ReadPng(session.Dir() + "/start.png", start));
    for (int k = 1; k <= kTransitions; k++) {
        ASSERT_TRUE(ReadPng(session.Dir() + "/before" + std::to_string(k) + ".png", before[k]));
        ASSERT_TRUE(ReadPng(session.Dir() + "/after" + std::to_string(k) + ".png", after[k]));
    }
    for (int k = 1; k <= kTransitions; k++) {
        SCOPED_TRACE("transition " + std::to_string(k));
        EXPECT_EQ(before[k].rgb, k == 1 ? start.rgb : after[k - 1].rgb) << "starts from the old";
        EXPECT_NE(after[k].rgb, before[k].rgb) << "a new picture came";
        if (k > kPictures) {
            EXPECT_EQ(after[k].rgb, after[k - kPictures].rgb) << "ends on the new picture";
        }
    }
    EXPECT_EQ(after[kPictures].rgb, start.rgb) << "the title picture again";
}
