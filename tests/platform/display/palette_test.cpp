// The hardware palette a display starts with, and how its version tells colour maps they are stale.
#include <gtest/gtest.h>

#include "platform/display/display.h"

namespace platform {
namespace {

// Both tests work on the one palette that GetHardwarePalette returns by reference: the first reads
// its colours, the second moves its version on and leaves it moved, with the colours untouched.
TEST(HardwarePalette, StartsWithTheStaticColoursAtBothEndsAndBlackBetween) {
    const HardwarePalette& pal = GetHardwarePalette();
    struct Entry {
        int index;
        uint8_t r, g, b;
    };
    // Indices 10, 128 and 245 probe the first, a middle and the last entry of the black range; 9
    // and 246 are the static colours next to it.
    const Entry cases[] = {
        {0, 0, 0, 0},         {1, 128, 0, 0},       {7, 192, 192, 192}, {8, 192, 220, 192},
        {9, 166, 202, 240},   {10, 0, 0, 0},        {128, 0, 0, 0},     {245, 0, 0, 0},
        {246, 255, 251, 240}, {247, 160, 160, 164}, {249, 255, 0, 0},   {255, 255, 255, 255},
    };
    for (const Entry& e : cases) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(pal.rgb[e.index][0], e.r);
        EXPECT_EQ(pal.rgb[e.index][1], e.g);
        EXPECT_EQ(pal.rgb[e.index][2], e.b);
    }
    EXPECT_NE(pal.version, 0u);
}

TEST(HardwarePalette, VersionMovesOnWithEveryChangeAndNeverBecomesZero) {
    HardwarePalette& pal = GetHardwarePalette();
    uint32_t before = pal.version;
    HardwarePaletteChanged();
    EXPECT_NE(pal.version, before);
    // Adding one to UINT32_MAX wraps to 0, the value a version must skip; the last check shows
    // that the call still changed it.
    pal.version = UINT32_MAX;
    HardwarePaletteChanged();
    EXPECT_NE(pal.version, 0u);
    EXPECT_NE(pal.version, UINT32_MAX);
}

} // namespace
} // namespace platform
