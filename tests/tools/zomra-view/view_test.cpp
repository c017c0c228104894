// The picture viewer in headless sessions: what its window shows for each kind of source, and the
// error and exit status 1 for every file it cannot show.
#include <cstring>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include "ms/mspic.h"
#include "platform/gdi/gdi.h"
#include "session.h"

namespace {

// The pixels a GIF stands for, by giflib: each index looked up in the global colour table. On the
// palette display the indices of the static colours show those (0-9 and 246-255).
bool GifRgb(const std::string& path, RgbImage& image, bool statics = false) {
    int err = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
    if (!gif) return false;
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0 && gif->SColorMap;
    if (ok) {
        image.width = unsigned(gif->SWidth);
        image.height = unsigned(gif->SHeight);
        image.rgb.clear();
        const GifByteType* px = gif->SavedImages[0].RasterBits;
        for (size_t i = 0; i < size_t(image.width) * image.height; i++) {
            const int v = px[i];
            if (statics && (v < 10 || v >= 246)) {
                const BYTE* c = platform::kStaticColors[v < 10 ? v : v - 236];
                image.rgb.insert(image.rgb.end(), {c[0], c[1], c[2]});
                continue;
            }
            const GifColorType& c = gif->SColorMap->Colors[v];
            image.rgb.insert(image.rgb.end(), {c.Red, c.Green, c.Blue});
        }
    }
    DGifCloseFile(gif, &err);
    return ok;
}

// A GIF87a without extensions, 16 colours (so its codes start 5 bits wide) or 256, whose pixels
// run through every colour in diagonal stripes.
bool WriteStripes(const std::string& path, unsigned w, unsigned h, bool interlaced = false,
                  int colourCount = 16) {
    GifColorType colours[256];
    for (int i = 0; i < colourCount; i++)
        colours[i] = {GifByteType(i * 16 + i / 16), GifByteType(255 - i * 13),
                      GifByteType((i * 97) % 256)};
    int err = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!gif) return false;
    ColorMapObject* map = GifMakeMapObject(colourCount, colours);
    const int bits = colourCount == 256 ? 8 : 4;
    bool ok = EGifPutScreenDesc(gif, int(w), int(h), bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, int(w), int(h), interlaced, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(w);
    for (unsigned y = 0; ok && y < h; y++) {
        for (unsigned x = 0; x < w; x++)
            row[x] = GifPixelType((x + 3 * y) % unsigned(colourCount));
        ok = EGifPutLine(gif, row.data(), int(w)) == GIF_OK;
    }
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &err) == GIF_OK && ok;
}

std::string PicOf(const std::string& gifPath) {
    std::string gif = ReadWholeFile(gifPath);
    std::vector<UChar> pic;
    GIFTOPICDATA(reinterpret_cast<const UChar*>(gif.data()), gif.size(), gifPath.c_str(), pic);
    return std::string(pic.begin(), pic.end());
}

class Viewer : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(session_.Dir().empty());
        ASSERT_TRUE(WriteStripes(Path("stripes.gif"), 37, 21));
        WriteWholeFile(Path("stripes.pic"), PicOf(Path("stripes.gif")));
        ASSERT_TRUE(WriteStripes(Path("all.gif"), 64, 12, false, 256));
    }

    std::string Path(const std::string& name) const { return session_.Dir() + "/" + name; }

    // Views `arg`, takes a shot of the window titled `title` and closes it.
    SessionOutcome ViewAndShoot(const std::string& arg, const std::string& title,
                                const std::vector<std::string>& env = {}) {
        return session_.Run(VIEW_PATH, {arg},
                            "idle\n"
                            "shot \"" +
                                title +
                                "\" shot.png\n"
                                "dump state.json\n"
                                "close \"" +
                                title + "\"\n",
                            env);
    }

    ToolSession session_;
};

TEST_F(Viewer, ShowsEachKindOfSourceWithExactlyThePicturesPixels) {
    WriteWholeFile(Path("odd: name.gif"), ReadWholeFile(Path("stripes.gif")));
    WriteWholeFile(Path("copy.res"), ReadWholeFile(PICTURES_RES));
    struct Case {
        std::string arg;
        std::string title;
        std::string gif; // the GIF whose pixels the window must show
    };
    const Case cases[] = {
        {Path("stripes.gif"), "stripes.gif", Path("stripes.gif")},
        {Path("stripes.pic"), "stripes.pic", Path("stripes.gif")},
        // Every index: on the palette display those between the static colours show exactly.
        {Path("all.gif"), "all.gif", Path("all.gif")},
        // A file that exists is a file, colons and spaces and all.
        {Path("odd: name.gif"), "odd: name.gif", Path("stripes.gif")},
        {"stripes.gif", "stripes.gif", Path("stripes.gif")},
        {TITLE_GIF, "pic140.gif", TITLE_GIF},
        {std::string(PICTURES_RES) + ":TvPc:140", "pictures.res:TvPc:140", TITLE_GIF},
        {std::string(PICTURES_RES) + ":tvpc:140", "pictures.res:tvpc:140", TITLE_GIF},
        {std::string(PICTURES_RES) + ":TvPc:0", "pictures.res:TvPc:0", TITLE_GIF},
        // A bare name is the file in the current folder, not one in the module search path.
        {"copy.res:TvPc:140", "copy.res:TvPc:140", TITLE_GIF},
        // The platform's drive paths, matched without regard to case.
        {"E:\\STRIPES.GIF", "STRIPES.GIF", Path("stripes.gif")},
        {"E:\\COPY.RES:TvPc:140", "COPY.RES:TvPc:140", TITLE_GIF},
        // A GIF kept as it is in a container is converted like a GIF file.
        {std::string(PICTURES_RES) + ":GIFP:7", "pictures.res:GIFP:7", TITLE_GIF},
    };
    // The palette display and the true-colour one must both show the picture's own colours.
    const char* const depths[] = {"256", "24"};
    for (const char* depth : depths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arg + " at " + depth + " bits");
            std::remove(Path("shot.png").c_str());
            SessionOutcome out = ViewAndShoot(
                c.arg, c.title,
                {std::string("ZOMRA_COLORS=") + depth, "ZOMRA_DRIVES=E=" + session_.Dir()});
            EXPECT_EQ(out.status, 0) << out.stderrText;
            RgbImage expected, shown;
            ASSERT_TRUE(GifRgb(c.gif, expected, std::string(depth) == "256"));
            ASSERT_TRUE(ReadPng(Path("shot.png"), shown)) << out.stderrText;
            ASSERT_EQ(shown.width, expected.width);
            ASSERT_EQ(shown.height, expected.height);
            EXPECT_TRUE(shown.rgb == expected.rgb);
        }
    }
}

TEST_F(Viewer, OpensTheTitlePictureAtItsOwnSize) {
    SessionOutcome out = ViewAndShoot(TITLE_GIF, "pic140.gif");
    EXPECT_EQ(out.status, 0) << out.stderrText;
    std::string state = ReadWholeFile(Path("state.json"));
    EXPECT_NE(state.find("\"title\": \"pic140.gif\""), std::string::npos) << state;
    EXPECT_NE(state.find("\"client\": [300, 230]"), std::string::npos) << state;
}

TEST_F(Viewer, FilesItCannotShowExitWithStatus1AndSayWhy) {
    std::string pic = ReadWholeFile(Path("stripes.pic"));
    std::string zeroWide = pic;
    zeroWide[0] = zeroWide[1] = 0;
    ASSERT_TRUE(WriteStripes(Path("interlaced.gif"), 37, 21, true));
    std::string gif = ReadWholeFile(Path("stripes.gif"));
    WriteWholeFile(Path("empty.pic"), "");
    WriteWholeFile(Path("short.pic"), "abc");
    WriteWholeFile(Path("no-palette.pic"), pic.substr(0, 20));
    WriteWholeFile(Path("zero-wide.pic"), zeroWide);
    WriteWholeFile(Path("cut.gif"), gif.substr(0, gif.size() / 2));
    WriteWholeFile(Path("container-head.res"), ReadWholeFile(PICTURES_RES).substr(0, 16));
    struct Case {
        std::string arg;
        const char* why;
    };
    const Case cases[] = {
        {Path("missing.gif"), "no such file"},
        {session_.Dir(), "is not a file"},
        {Path("empty.pic"), "is empty"},
        {Path("short.pic"), "is too short for a picture"},
        {Path("no-palette.pic"), "is cut off before its pixels"},
        {Path("zero-wide.pic"), "has no possible size"},
        {Path("cut.gif"), "is a GIF that cannot be converted"},
        {Path("interlaced.gif"), "is a GIF that cannot be converted"},
        {Path("stripes.gif") + ":TvPc:140", "is not a resource file"},
        {Path("container-head.res") + ":TvPc:140", "is a damaged resource file"},
        {std::string(PICTURES_RES) + ":TvPc:999", "holds no such resource"},
        {std::string(PICTURES_RES) + ":TvPc:1", "holds no such resource"},
        {Path("missing.res") + ":TvPc:140", "no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arg);
        // No script: the error box says its text and takes its answer by itself.
        SessionOutcome out = session_.Run(VIEW_PATH, {c.arg}, "");
        EXPECT_EQ(out.status, 1) << out.stderrText;
        EXPECT_NE(out.stderrText.find("zomra-view: " + c.arg + " " + c.why + "."),
                  std::string::npos)
            << out.stderrText;
    }
}

// The stripes' pixels as the decoder leaves them from `pic`, and whether it met the end code.
std::vector<UChar> DecodedPixels(const std::string& pic, bool* ended) {
    const unsigned w = 37, h = 21;
    std::vector<UInt> tables(3 * kPicTableEntries);
    PICINITTABLES(tables.data(), 0);
    std::vector<UChar> out(size_t(w) * h, 0xEE);
    const size_t at = 6 + 48;
    *ended =
        PICDECOMPRESSASM(reinterpret_cast<const UChar*>(pic.data()) + at, out.data(), tables.data(),
                         w, h, w, UChar(pic[4]), pic.size() - at) == PIC_ENDCODE;
    return out;
}

// Damaged pixel data is shown as the library's loader shows it, and said only when that stops
// before the last pixel: a stream that holds every pixel but no end code is whole.
TEST_F(Viewer, DamagedPixelDataIsShownAsTheLibraryLoadsIt) {
    const std::string pic = ReadWholeFile(Path("stripes.pic"));
    bool ended = false;
    const std::vector<UChar> whole = DecodedPixels(pic, &ended);
    ASSERT_TRUE(ended);
    // The shortest cut of the last sub-block's bytes that loses the end code but no pixel.
    std::string noEnd;
    for (size_t k = 1; k < 6 && noEnd.empty(); k++) {
        std::string cut = pic.substr(0, pic.size() - 2 - k);
        if (DecodedPixels(cut, &ended) == whole && !ended) noEnd = cut;
    }
    ASSERT_FALSE(noEnd.empty());
    // Every code all ones: past the next free code at once.
    const std::string badCodes = pic.substr(0, 6 + 48) + std::string(1, '\x20') +
                                 std::string(32, '\xFF') + std::string(1, '\0') + ";";
    WriteWholeFile(Path("no-end.pic"), noEnd);
    WriteWholeFile(Path("cut.pic"), pic.substr(0, pic.size() / 2));
    WriteWholeFile(Path("bad-codes.pic"), badCodes);
    const struct {
        const char* name;
        bool said;
    } cases[] = {{"no-end.pic", false}, {"cut.pic", true}, {"bad-codes.pic", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SessionOutcome out = ViewAndShoot(Path(c.name), c.name);
        EXPECT_EQ(out.status, 0) << out.stderrText;
        EXPECT_EQ(out.stderrText.find("has damaged pixel data") != std::string::npos, c.said)
            << out.stderrText;
        RgbImage shown;
        EXPECT_TRUE(ReadPng(Path("shot.png"), shown));
        EXPECT_EQ(shown.width, 37u);
    }
}

TEST_F(Viewer, WithoutAPictureSaysHowToUseIt) {
    SessionOutcome out = session_.Run(VIEW_PATH, {}, "");
    EXPECT_EQ(out.status, 2);
    EXPECT_NE(out.stderrText.find("usage: zomra-view"), std::string::npos) << out.stderrText;
}

} // namespace
