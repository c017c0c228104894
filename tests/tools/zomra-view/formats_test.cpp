// The viewer on IFF and PCX pictures, shown with exactly the colours netpbm's decoders give them,
// and on an animation, which plays until the window is closed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "childprocess.h"
#include "session.h"

namespace {

// The binary PPM a netpbm decoder writes for `file`.
bool NetpbmRgb(const std::string& decoder, const std::string& file, const std::string& out,
               RgbImage& image) {
    // The paths stand in single quotes so that the shell takes spaces as they are; a path must not
    // hold a single quote itself.
    const std::string cmd = decoder + " '" + file + "' > '" + out + "' 2>/dev/null";
    // A decoder that is not installed ends here too, as the shell then returns a non-zero status,
    // and the test fails instead of being skipped.
    if (std::system(cmd.c_str()) != 0) return false;
    const std::string ppm = ReadWholeFile(out);
    int w = 0, h = 0, maxval = 0, used = 0;
    // %n does not count towards the result, so 3 means all three numbers were read. A maximum of
    // 255 means one byte a sample, which the size check below relies on.
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &used) != 3 || maxval != 255)
        return false;
    image.width = unsigned(w);
    image.height = unsigned(h);
    // One whitespace byte parts the header from the pixels. For "P6\n4 2\n255\n" used is 10, the
    // newline is at 10 and the pixels start at 11.
    image.rgb.assign(ppm.begin() + used + 1, ppm.end());
    return image.rgb.size() == size_t(3 * w * h);
}

} // namespace

TEST(ViewerFormats, IffAndPcxPicturesShowAsNetpbmDecodesThem) {
    ToolSession session;
    struct Case {
        const char* file;
        const char* decoder;
    };
    const Case cases[] = {{"tiles.lbm", "ilbmtoppm"}, {"rings.pcx", "pcxtoppm"}};
    // Both depths are held against the same reference, so the palette display may not shift a
    // single colour.
    for (const char* depth : {"256", "24"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + " at " + depth + " bits");
            const std::string path = std::string(DEMO_ART) + "/" + c.file;
            SessionOutcome out = session.Run(VIEW_PATH, {path},
                                             "idle\nshot \"" + std::string(c.file) +
                                                 "\" shot.png\nclose \"" + c.file + "\"\n",
                                             {std::string("ZOMRA_COLORS=") + depth});
            EXPECT_EQ(out.status, 0) << out.stderrText;
            RgbImage expected, shown;
            ASSERT_TRUE(NetpbmRgb(c.decoder, path, session.Dir() + "/ref.ppm", expected));
            ASSERT_TRUE(ReadPng(session.Dir() + "/shot.png", shown)) << out.stderrText;
            ASSERT_EQ(shown.width, expected.width);
            ASSERT_EQ(shown.height, expected.height);
            // Compared inside EXPECT_TRUE so that a mismatch does not print the pixel bytes.
            EXPECT_TRUE(shown.rgb == expected.rgb);
        }
    }
}

TEST(ViewerFormats, AnAnimationPlaysOverAndOverUntilTheWindowCloses) {
    ToolSession session;
    const std::string path = std::string(DEMO_ART) + "/bounce.flc";
    // 16 frames of 70 ms: shots in the first cycle and after several.
    SessionOutcome out = session.Run(VIEW_PATH, {path},
                                     "idle\nwait 3\nshot \"bounce.flc\" a.png\n"
                                     "wait 20\nshot \"bounce.flc\" b.png\n"
                                     "wait 300\nshot \"bounce.flc\" c.png\n"
                                     "dump state.json\nclose \"bounce.flc\"\n");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    RgbImage a, b, c;
    ASSERT_TRUE(ReadPng(session.Dir() + "/a.png", a));
    ASSERT_TRUE(ReadPng(session.Dir() + "/b.png", b));
    ASSERT_TRUE(ReadPng(session.Dir() + "/c.png", c));
    EXPECT_EQ(a.width, 200u);
    EXPECT_EQ(a.height, 150u);
    EXPECT_NE(a.rgb, b.rgb) << "the ball moved";
    // The shots must fall on different frames of the cycle, or they would match even though the
    // animation runs; keep that in mind when changing the waits.
    EXPECT_NE(b.rgb, c.rgb) << "and still moves after several cycles";
}
