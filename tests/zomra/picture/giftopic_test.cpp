// The GIF converter: the picture it writes (header, palette, the GIF's image data unchanged) and
// the checks that refuse what the format cannot hold, each with its log text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "ms/mspic.h"
#include "picmake.h"

namespace {

// Collects what the library log writes while it lives.
class LogCapture {
  public:
    // Points ZOMRA_LOG at a new empty file, so a capture must be made before the call whose
    // messages it should hold. mkstemp writes the real name into the array, which is why the path
    // is copied afterwards; the descriptor is closed because only the name is needed.
    LogCapture() {
        char tmpl[] = "/tmp/zomra-log-XXXXXX";
        int fd = mkstemp(tmpl);
        close(fd);
        path_ = tmpl;
        setenv("ZOMRA_LOG", path_.c_str(), 1);
    }
    // The variable is left unset whatever it held before, so two captures must not overlap: the
    // end of one would cut off the other.
    ~LogCapture() {
        unsetenv("ZOMRA_LOG");
        std::remove(path_.c_str());
    }
    // Gives everything logged so far, or an empty string if the file cannot be opened.
    std::string Text() const {
        std::string s;
        if (FILE* f = std::fopen(path_.c_str(), "rb")) {
            // An int, so that a byte of 0xFF is not taken for EOF.
            int c;
            while ((c = std::fgetc(f)) != EOF)
                s += char(c);
            std::fclose(f);
        }
        return s;
    }

  private:
    std::string path_;
};

// Each colour fills three pixels in running order, without regard to rows: with 16 colours, pixel
// 47 has colour 15 and pixel 48 starts again at 0.
std::vector<uint8_t> Steps(int w, int h, int colors) {
    std::vector<uint8_t> px(size_t(w) * h);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t((i / 3) % colors);
    return px;
}

// Decodes with offset 0 and no padding, so the result can be compared directly with the pixels the
// GIF was made from. The size is put together by hand, high byte first, which keeps this check
// apart from the byte order helpers.
std::vector<uint8_t> Decoded(const std::vector<uint8_t>& pic) {
    unsigned w = (pic[0] << 8) | pic[1], h = (pic[2] << 8) | pic[3];
    size_t at = kPicHeaderSize + 3 * (size_t(pic[5]) + 1);
    std::vector<UInt> tables(3 * kPicTableEntries);
    PICINITTABLES(tables.data(), 0);
    std::vector<uint8_t> out(size_t(w) * h);
    EXPECT_EQ(PICDECOMPRESSASM(pic.data() + at, out.data(), tables.data(), w, h, w, pic[4],
                               pic.size() - at),
              PIC_ENDCODE);
    return out;
}

} // namespace

TEST(GifToPic, WritesHeaderPaletteAndTheImageDataUnchanged) {
    GifSpec gifSpec{21, 9, 4, Steps(21, 9, 16)};
    std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
    ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "steps.gif", pic), 1);

    // Width 21, height 9, minimum code size 4, and 16 colours stored as 15.
    const std::vector<uint8_t> header = {0, 21, 0, 9, 4, 15};
    EXPECT_EQ(std::vector<uint8_t>(pic.begin(), pic.begin() + 6), header);
    // The 16-colour global table: 48 palette bytes, as in the GIF from offset 13.
    EXPECT_EQ(std::vector<uint8_t>(pic.begin() + 6, pic.begin() + 54),
              std::vector<uint8_t>(gif.begin() + 13, gif.begin() + 61));
    // Then every byte after the minimum code size: sub-blocks, terminator and trailer.
    const size_t imageData = 13 + 48 + 10 + 1;
    // The image data starts at 72 in the GIF: 13 bytes of header and screen descriptor, 48 of
    // palette, 10 of image descriptor and the code size. In the picture it starts at 6 + 48 = 54.
    EXPECT_EQ(std::vector<uint8_t>(pic.begin() + 54, pic.end()),
              std::vector<uint8_t>(gif.begin() + long(imageData), gif.end()));
    EXPECT_EQ(Decoded(pic), gifSpec.pixels);
}

TEST(GifToPic, LocalTablesAndExtensionsAreSkipped) {
    LogCapture log;
    GifSpec gifSpec{10, 10, 8, Steps(10, 10, 256)};
    gifSpec.localMap = true;
    gifSpec.comment = true;
    std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
    ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "local.gif", pic), 1);
    // The whole log is compared, so this also shows that the comment block is passed over without
    // a message.
    EXPECT_EQ(log.Text(), "Warning: Skipping local color table\n");
    // Red of entries 0 and 1: the global table has 0 and 1, the local one 1 and 2.
    EXPECT_EQ(pic[6], 0);
    // Entry 1 starts three bytes after entry 0, at 6 + 3.
    EXPECT_EQ(pic[9], 1);
    EXPECT_EQ(Decoded(pic), gifSpec.pixels);
}

TEST(GifToPic, ZeroBytesAfterTheColourTableArePassedOver) {
    GifSpec gifSpec{8, 8, 8, Steps(8, 8, 256)};
    std::vector<uint8_t> gif = MakeGif(gifSpec), pic;
    // The three zeros go in at 781, after the 13 leading bytes and the 768 of the palette, just
    // where the image block is looked for.
    gif.insert(gif.begin() + 13 + 768, 3, 0);
    ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "zeros.gif", pic), 1);
    EXPECT_EQ(Decoded(pic), gifSpec.pixels);
}

TEST(GifToPic, RefusesWhatThePictureFormatCannotHold) {
    GifSpec plain{8, 8, 8, Steps(8, 8, 256)};
    // The damaged cases below are copies of this one GIF with a single thing changed, so each
    // refusal has one cause.
    const std::vector<uint8_t> good = MakeGif(plain);
    GifSpec interlaced = plain;
    interlaced.interlace = true;

    std::vector<uint8_t> noGlobalMap = good;
    // Clears the top bit of the screen descriptor's flags, which says that a global table follows;
    // the table's bytes stay where they are.
    noGlobalMap[10] &= 0x7F;
    std::vector<uint8_t> noImage(good.begin(), good.begin() + 13 + 768);
    noImage.push_back(0x3B);
    // Takes away the trailer, the terminator and the end of the last sub-block, so the chain of
    // sub-blocks runs past the data.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 6);
    std::vector<uint8_t> badRecord(good.begin(), good.begin() + 13 + 768);
    badRecord.push_back('?');
    // The image descriptor follows the 256 colours: width at 786, height at 788, then the flags
    // and the minimum code size.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        // Overwrites bytes in a copy and keeps the length, so `at` plus the number of bytes must
        // stay inside the GIF. GIF sizes are stored low byte first: 0x40, 0x9C is 0x9C40, or
        // 40000.
        std::vector<uint8_t> gif = good;
        std::copy(bytes.begin(), bytes.end(), gif.begin() + long(at));
        return gif;
    };

    struct Case {
        const char* what;
        std::vector<uint8_t> gif;
        const char* log;
    };
    const Case cases[] = {
        {"empty", {}, "Error: Resource is not a GIF - x.gif\n"},
        {"a PNG", {0x89, 'P', 'N', 'G', 13, 10, 26, 10}, "Error: Resource is not a GIF - x.gif\n"},
        {"cut in the screen descriptor", std::vector<uint8_t>(good.begin(), good.begin() + 8),
         "Error: GIF contains no global color map - x.gif\n"},
        {"no global color map", noGlobalMap, "Error: GIF contains no global color map - x.gif\n"},
        {"no image block", noImage, "Error: GIF Image Block not found - x.gif\n"},
        {"an unknown block", badRecord, "Error: GIF Image Block not found - x.gif\n"},
        {"truncated image data", truncated, "Error: GIF image data is damaged - x.gif\n"},
        {"interlaced", MakeGif(interlaced), "Error: GIF is interlaced - x.gif\n"},
        {"width 0", patched(786, {0, 0}), "Error: GIF image size does not fit a port - x.gif\n"},
        {"height 0", patched(788, {0, 0}), "Error: GIF image size does not fit a port - x.gif\n"},
        {"width 40000", patched(786, {0x40, 0x9C}),
         "Error: GIF image size does not fit a port - x.gif\n"},
        {"code size 1", patched(791, {1}), "Error: GIF minimum code size is not 2 to 8 - x.gif\n"},
        {"code size 9", patched(791, {9}), "Error: GIF minimum code size is not 2 to 8 - x.gif\n"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of one out of the next.
        LogCapture log;
        // The picture starts with three bytes in it, so finding it empty proves that a refusal
        // clears it.
        std::vector<uint8_t> in(c.gif), pic = {1, 2, 3};
        EXPECT_EQ(GIFTOPICDATA(in.data(), in.size(), "x.gif", pic), 0) << c.what;
        EXPECT_TRUE(pic.empty()) << c.what;
        EXPECT_EQ(log.Text(), c.log) << c.what;
    }
}

TEST(GifToPic, ConvertsFiles) {
    char tmpl[] = "/tmp/zomra-gif-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, in = dir + "/in.gif", out = dir + "/out.pic";
    GifSpec gifSpec{30, 4, 8, Steps(30, 4, 256)};
    std::vector<uint8_t> gif = MakeGif(gifSpec), want;
    // The conversion in memory gives the bytes that the file version must write.
    ASSERT_EQ(GIFTOPICDATA(gif.data(), gif.size(), "in.gif", want), 1);
    FILE* f = std::fopen(in.c_str(), "wb");
    std::fwrite(gif.data(), 1, gif.size(), f);
    // Closing flushes the buffered bytes, so the converter finds the whole GIF on disk.
    std::fclose(f);

    EXPECT_EQ(GIFTOPIC(in.c_str(), out.c_str()), 1);
    // Stays empty if the output cannot be opened, and the comparison then fails.
    std::vector<uint8_t> got;
    if (FILE* g = std::fopen(out.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(g)) != EOF)
            got.push_back(uint8_t(c));
        std::fclose(g);
    }
    EXPECT_EQ(got, want);

    {
        LogCapture log;
        const std::string missing = dir + "/missing.gif", none = dir + "/none.pic";
        EXPECT_EQ(GIFTOPIC(missing.c_str(), none.c_str()), 0);
        EXPECT_EQ(log.Text(), "Error: GIF resource not found - " + missing + "\n");
        EXPECT_NE(access(none.c_str(), F_OK), 0) << "nothing is written";
    }
    // The files go first because rmdir removes only an empty directory.
    std::remove(in.c_str());
    std::remove(out.c_str());
    rmdir(dir.c_str());
}
