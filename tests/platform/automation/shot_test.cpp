// Screenshots: the pixels of a PNG are the surface's indices through the palette, for exactly the
// block asked for; a block outside the surface and an unwritable file are errors.
#include <cstdio>
#include <gtest/gtest.h>
#include <png.h>
#include <vector>

#include "platform/automation/shot.h"

namespace platform {
namespace {

// Each pixel holds its own offset, so a wrong position shows as a wrong colour. The pitch of 8
// exceeds the width of 6: the block at 2,1 covers offsets 10 to 12 and 18 to 20, and stepping by
// width would start at 8.
TEST(WriteSurfacePng, WritesTheBlockThroughThePaletteAsRgb) {
    Surface s;
    s.width = 6;
    s.height = 4;
    s.pitch = 8;
    s.pixels.resize(32);
    for (size_t i = 0; i < s.pixels.size(); i++)
        s.pixels[i] = uint8_t(i);
    HardwarePalette pal = {};
    // The channels differ for each index, so swapped red and green are noticed: index 10 gives 10,
    // 245, 30.
    for (int i = 0; i < 256; i++) {
        pal.rgb[i][0] = uint8_t(i);
        pal.rgb[i][1] = uint8_t(255 - i);
        pal.rgb[i][2] = uint8_t(i * 3);
    }
    pal.version = 1;
    std::string path = testing::TempDir() + "shot.png";
    std::string error;
    ASSERT_TRUE(WriteSurfacePng(s, 2, 1, 3, 2, pal, path, &error)) << error;

    png_image img = {};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
    EXPECT_EQ(img.width, 3u);
    EXPECT_EQ(img.height, 2u);
    EXPECT_EQ(img.format, PNG_FORMAT_RGB);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) {
            // For the last pixel, x 2 and y 1, this is offset 20, compared with the three bytes
            // from 15 on.
            uint8_t index = s.pixels[(y + 1) * 8 + x + 2];
            const uint8_t* px = &rgb[(y * 3 + x) * 3];
            EXPECT_EQ(px[0], pal.rgb[index][0]);
            EXPECT_EQ(px[1], pal.rgb[index][1]);
            EXPECT_EQ(px[2], pal.rgb[index][2]);
        }
    remove(path.c_str());
}

TEST(WriteSurfacePng, RefusesBlocksOutsideTheSurfaceAndUnwritableFiles) {
    Surface s;
    s.width = s.height = s.pitch = 4;
    s.pixels.resize(16);
    HardwarePalette pal = {};
    struct Case {
        int x, y, w, h;
        const char* path;
    };
    // The first two blocks pass the right edge of the 4 by 4 surface, the second because 3 + 2 is
    // 5. Then come a negative row and a zero width. The last block fits exactly, so only its path
    // can fail.
    const Case cases[] = {
        {0, 0, 5, 1, "a.png"},
        {3, 0, 2, 1, "a.png"},
        {0, -1, 1, 1, "a.png"},
        {0, 0, 0, 4, "a.png"},
        {0, 0, 4, 4, "/nonexistent-folder/a.png"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so an earlier message cannot pass for this one's.
        std::string error;
        EXPECT_FALSE(
            WriteSurfacePng(s, c.x, c.y, c.w, c.h, pal, testing::TempDir() + c.path, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace platform
