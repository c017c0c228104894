// The demo's timer page played by scripts: on the virtual clock its timers step on exact times,
// so a session replays to the same pixels, and the low-memory report comes on M under a memory
// cap and goes on its Okay button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "session.h"

namespace {

// The page's colour strip in client pixels: 12 bands of 20, one band on every 100 ms.
const unsigned kStripLeft = 30, kStripTop = 140, kStripWidth = 240, kStripBottom = 164;
const unsigned kBandWidth = 20;

struct Played {
    RgbImage first, second;
};

Played PlayTwoShots(ToolSession& session) {
    const std::string script = "idle\nkey T\nidle\n"
                               "wait 60\nshot \"ZOMRA Timers\" first.png\n"
                               "wait 60\nshot \"ZOMRA Timers\" second.png\n"
                               "close \"ZOMRA Demo\"\n";
    SessionOutcome out = session.Run(DEMO_PATH, {}, script);
    EXPECT_EQ(out.status, 0) << out.stderrText;
    Played p;
    EXPECT_TRUE(ReadPng(session.Dir() + "/first.png", p.first));
    EXPECT_TRUE(ReadPng(session.Dir() + "/second.png", p.second));
    return p;
}

bool SamePixel(const RgbImage& a, unsigned ax, const RgbImage& b, unsigned bx, unsigned y) {
    return std::equal(a.At(ax, y), a.At(ax, y) + 3, b.At(bx, y));
}

TEST(DemoTimers, TheTimersStepOnExactTimesAndASessionReplaysToTheSamePixels) {
    ToolSession session;
    Played one = PlayTwoShots(session);
    ASSERT_GE(one.first.height, kStripBottom);
    ASSERT_GE(one.first.width, kStripLeft + kStripWidth);
    // One second later the strip has stepped exactly ten bands on.
    for (unsigned y = kStripTop; y < kStripBottom; y += 8)
        for (unsigned x = 0; x < kStripWidth; ++x)
            ASSERT_TRUE(SamePixel(one.second, kStripLeft + x, one.first,
                                  kStripLeft + (x + 10 * kBandWidth) % kStripWidth, y))
                << x << "," << y;
    EXPECT_NE(one.first.rgb, one.second.rgb); // the second hand and the counts moved

    Played two = PlayTwoShots(session);
    EXPECT_EQ(one.first.rgb, two.first.rgb);
    EXPECT_EQ(one.second.rgb, two.second.rgb);
}

// The numbers after `key` in the dump's entry that starts at `from`.
std::vector<int> Numbers(const std::string& dump, size_t from, const std::string& key) {
    std::vector<int> out;
    size_t at = dump.find("\"" + key + "\": [", from);
    if (at == std::string::npos) return out;
    const char* p = dump.c_str() + dump.find('[', at) + 1;
    while (*p && *p != ']') {
        char* end;
        out.push_back(int(std::strtol(p, &end, 10)));
        p = end;
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return out;
}

TEST(DemoTimers, TheMemoryReportComesOnMUnderACapAndGoesOnOkay) {
    ToolSession session;
    const std::string start = "idle\nkey T\nidle\nkey M\nwait 70\nidle\n"
                              "shot \"\" report.png\ndump report.json\n";
    SessionOutcome out =
        session.Run(DEMO_PATH, {}, start + "close \"ZOMRA Demo\"\n", {"ZOMRA_MEMLIMIT=8000000"});
    ASSERT_EQ(out.status, 0) << out.stderrText;
    std::string dump = ReadWholeFile(session.Dir() + "/report.json");
    size_t report = dump.find("\"title\": \"\", \"text\": \"\"");
    ASSERT_NE(report, std::string::npos) << dump;
    size_t okay = dump.find("\"text\": \"Okay\"", report);
    ASSERT_NE(okay, std::string::npos) << dump;
    EXPECT_NE(dump.find("\"title\": \"ZOMRA Timers\", \"text\": \"ZOMRA Timers\", \"visible\": "
                        "true, \"enabled\": false"),
              std::string::npos)
        << "the page is disabled while the report is up";
    RgbImage shot;
    ASSERT_TRUE(ReadPng(session.Dir() + "/report.png", shot));

    // Okay's centre in the report's client pixels, from the desktop rectangles of the dump.
    std::vector<int> win = Numbers(dump, report, "rect"), client = Numbers(dump, report, "client");
    std::vector<int> btn = Numbers(dump, okay, "rect");
    ASSERT_TRUE(win.size() == 4 && client.size() == 2 && btn.size() == 4);
    int border = (win[2] - win[0] - client[0]) / 2;
    int x = (btn[0] + btn[2]) / 2 - win[0] - border, y = (btn[1] + btn[3]) / 2 - win[1] - border;
    char click[64];
    std::snprintf(click, sizeof click, "click %d %d \"\"\n", x, y);
    out =
        session.Run(DEMO_PATH, {}, start + click + "idle\ndump after.json\nclose \"ZOMRA Demo\"\n",
                    {"ZOMRA_MEMLIMIT=8000000"});
    ASSERT_EQ(out.status, 0) << out.stderrText;
    std::string after = ReadWholeFile(session.Dir() + "/after.json");
    EXPECT_EQ(after.find("\"text\": \"Okay\""), std::string::npos) << after;
    EXPECT_NE(after.find("\"title\": \"ZOMRA Timers\", \"text\": \"ZOMRA Timers\", \"visible\": "
                         "true, \"enabled\": true"),
              std::string::npos)
        << after;

    // Without a cap the same session shows no report.
    out = session.Run(DEMO_PATH, {}, start + "close \"ZOMRA Demo\"\n");
    EXPECT_EQ(out.status, 2) << "no window \"\" to shoot";
}

} // namespace
