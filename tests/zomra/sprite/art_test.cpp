// The launcher's sprites cut from its decoded sheets at their places: emblem frames, portraits,
// stone tiles and the pieces of sheet 373, drawn at 1:1, 2:1 and 1:2.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sprtest.h"
#include "zomra/sprite.h"

namespace {

// A sheet as the launcher loads it: every pixel its picture index plus 10.
bool LoadSheet(const std::string& name, GRPort& port) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName((std::string(ZOMRA_ART_DIR) + "/" + name).c_str(), &error);
    if (!gif) return false;
    // The conditions run in order: the picture is decoded, then checked to hold exactly one image,
    // and only then is the port made at its size. SavedImages[0] below relies on that count.
    bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1 &&
              port.Init(short(gif->SWidth), short(gif->SHeight)) == SUCCESS;
    if (ok) {
        const SavedImage& image = gif->SavedImages[0];
        // The screen width is used as the row length of the image data, so the one image has to
        // cover the whole picture. Adding 10 turns index 24 into 34, the key colour most sprites
        // use, and index 7 into 17.
        for (int y = 0; y < gif->SHeight; y++)
            for (int x = 0; x < gif->SWidth; x++)
                *port.PixelMap(short(x), short(y)) =
                    UChar(image.RasterBits[size_t(y) * gif->SWidth + x] + 10);
    }
    DGifCloseFile(gif, &error);
    return ok;
}

// The tests cut sprites from two shared sheets and compare what is drawn with the sheet pixels
// themselves, read back through PixelMap. The sheets are only read, so their order does not
// matter, whereas the sprite scale is global and is reset around each test.
class ArtTest : public ::testing::Test {
  protected:
    // Decoded once for the suite, and closed before the bitmap service goes away.
    struct Sheets {
        GRPort p372, p373;
    };
    static void SetUpTestSuite() {
        sheets = new Sheets;
        // These two pointers only refer into the Sheets object, which owns both ports. They are
        // valid until the suite is torn down.
        sheet372 = &sheets->p372;
        sheet373 = &sheets->p373;
        loaded = LoadSheet("pic372.gif", *sheet372) && LoadSheet("pic373.gif", *sheet373);
    }
    static void TearDownTestSuite() {
        delete sheets;
        sheets = nullptr;
    }
    void SetUp() override {
        // A failed load is reported here, once per test, and the fatal failure keeps the body from
        // running on empty sheets.
        ASSERT_TRUE(loaded) << "the sprite sheets in " ZOMRA_ART_DIR " did not decode";
        INITSCALETABLE();
    }
    void TearDown() override { INITSCALETABLE(); }

    // The pixels of a sheet's rectangle as a sprite drawn at 1:1 with `key` transparent over
    // `background` would show them.
    static std::vector<UChar> Cutout(GRPort& sheet, int l, int t, int w, int h, int key,
                                     UChar background) {
        // Pixels are collected row by row from the top, w to a row, so the result has w * h
        // entries and can be compared with an image of the same width.
        std::vector<UChar> out;
        for (int y = t; y < t + h; y++)
            for (int x = l; x < l + w; x++) {
                const UChar v = *sheet.PixelMap(short(x), short(y));
                out.push_back(v == key ? background : v);
            }
        return out;
    }

    static Sheets* sheets;
    static GRPort* sheet372;
    static GRPort* sheet373;
    static bool loaded;
};

ArtTest::Sheets* ArtTest::sheets = nullptr;

GRPort* ArtTest::sheet372 = nullptr;
GRPort* ArtTest::sheet373 = nullptr;
bool ArtTest::loaded = false;

TEST_F(ArtTest, EverySpriteOfTheSheetsDrawsAsItsPlaceShowsIt) {
    const struct {
        const char* name;
        // A step one larger than the width skips a separating column, as with 140 and 141. The
        // plaques have none: four of 70 end at 280, where the key begins, and the wipe follows at
        // 300.
        bool sheet373;
        int left, top, w, h, step, count;
        UChar key;
    } sets[] = {
        {"KELMMOSAIC", false, 0, 0, 140, 140, 141, 11, 34},
        {"PEOPLE", false, 0, 165, 54, 99, 55, 11, 34},
        {"STONETILES", false, 0, 298, 32, 32, 32, 2, 17},
        {"SPECIALSTUFF plaques", true, 0, 0, 70, 34, 70, 4, 34},
        {"SPECIALSTUFF key", true, 280, 0, 20, 34, 0, 1, 34},
        {"SPECIALSTUFF wipe", true, 300, 0, 70, 34, 0, 1, 34},
    };
    for (const auto& set : sets)
        for (int k = 0; k < set.count; k++) {
            SCOPED_TRACE(std::string(set.name) + " " + std::to_string(k));
            GRPort& sheet = set.sheet373 ? *sheet373 : *sheet372;
            const int left = set.left + k * set.step;
            Sprite s;
            s.Extract(sheet, set.key, left, set.top, set.w, set.h);
            ASSERT_NE(s.hData, 0);
            // The gross size is the whole rectangle given to Extract, even where key-coloured
            // edges are not stored.
            EXPECT_EQ(s.GrossWidth(), set.w);
            EXPECT_EQ(s.GrossHeight(), set.h);

            GRPort dest;
            ASSERT_EQ(dest.Init(short(set.w), short(set.h)), SUCCESS);
            // The destination is filled with the same 1 that Cutout gets as background, so
            // transparent pixels match on both sides.
            dest.FillColor(1);
            s.Draw(dest, 0, 0);
            ASSERT_EQ(Difference(Cutout(sheet, left, set.top, set.w, set.h, set.key, 1),
                                 ImageOf(dest), set.w),
                      "");
        }
}

TEST_F(ArtTest, APortraitKeepsEveryPixelAndScalesByBlocksAndByHalves) {
    const int left = 2 * 55, top = 165;
    Sprite person;
    person.Extract(*sheet372, UChar(34), left, top, 54, 99);
    EXPECT_EQ(person.RealWidth(), 54); // no pixel of colour 34: the whole rectangle is stored
    EXPECT_EQ(person.RealHeight(), 99);

    // 2:1: every pixel a 2 × 2 block, 108 × 198, the hole colour 17 letting the stone through.
    SETGLOBALSPRITESCALE(2, 1);
    GRPort big;
    ASSERT_EQ(big.Init(120, 210), SUCCESS);
    big.FillColor(1);
    // The transparent colour is chosen per draw and need not be the one used for Extract.
    // Destination pixel 7, 4 inside the sprite shows source pixel 3, 2.
    const tagRECT r2 = person.Draw(big, UChar(17), 3, 5);
    EXPECT_EQ(r2.right - r2.left, 108);
    EXPECT_EQ(r2.bottom - r2.top, 198);
    int holes = 0;
    for (int y = 0; y < 198; y++)
        for (int x = 0; x < 108; x++) {
            const UChar v = *sheet372->PixelMap(short(left + x / 2), short(top + y / 2));
            holes += v == 17;
            ASSERT_EQ(big.GetPixel(short(3 + x), short(5 + y)), v == 17 ? 1 : v) << x << ", " << y;
        }
    // Without at least one pixel of 17 in the portrait, the comparison would pass and say nothing
    // about transparency.
    EXPECT_GT(holes, 0);

    // 1:2: 27 × 49, the pixels of even rows and columns.
    SETGLOBALSPRITESCALE(1, 2);
    GRPort small;
    ASSERT_EQ(small.Init(40, 60), SUCCESS);
    small.FillColor(1);
    const tagRECT r3 = person.Draw(small, 4, 6);
    EXPECT_EQ(r3.right - r3.left, 27);
    // Half of 99 rows is rounded down, so source rows 0 to 96 are shown and row 98 is not.
    EXPECT_EQ(r3.bottom - r3.top, 49);
    for (int y = 0; y < 49; y++)
        for (int x = 0; x < 27; x++)
            ASSERT_EQ(small.GetPixel(short(4 + x), short(6 + y)),
                      *sheet372->PixelMap(short(left + 2 * x), short(top + 2 * y)))
                << x << ", " << y;
}

// Destination pixel d of a scale shows source pixel Source(d), by the tables' definition.
long Source(long num, long den, long d) {
    // Both branches are divisions rounded up. Enlarging by 3:2, destinations 0 to 5 show sources
    // 0, 1, 1, 2, 3, 3, so every second source pixel is doubled. Shrinking by 2:3, destinations 0
    // to 3 show 0, 2, 3, 5, so every third is dropped.
    return num >= den ? ((d + 1) * den + num - 1) / num - 1 : (d * den + num - 1) / num;
}

TEST_F(ArtTest, PortraitsScaleByTheTablesAtEveryRatio) {
    const int left = 6 * 55, top = 165;
    Sprite person;
    person.Extract(*sheet372, UChar(34), left, top, 54, 99);
    // Each size is 54 by 99 times the ratio, rounded down: 5:4 gives 67.5 and 123.75, hence 67 by
    // 123.
    const struct {
        int num, den, w, h; // the drawn size: columns and rows that show the portrait
    } scales[] = {{3, 2, 81, 148},  {2, 3, 36, 66}, {5, 4, 67, 123}, {4, 5, 43, 79},
                  {7, 3, 126, 231}, {3, 5, 32, 59}, {1, 2, 27, 49},  {2, 1, 108, 198}};
    // With 17 transparent, with none (DrawZ), and in one colour.
    enum Mode { kKeyed, kAll, kMono };
    for (const auto& sc : scales)
        for (Mode mode : {kKeyed, kAll, kMono}) {
            SCOPED_TRACE(std::to_string(sc.num) + ":" + std::to_string(sc.den) + " mode " +
                         std::to_string(int(mode)));
            SETGLOBALSPRITESCALE(sc.num, sc.den);
            GRPort port;
            ASSERT_EQ(port.Init(140, 240), SUCCESS);
            port.FillColor(1);
            const tagRECT r = mode == kKeyed ? person.Draw(port, UChar(17), 2, 3)
                              : mode == kAll ? person.DrawZ(port, 2, 3)
                                             : person.DrawMono(port, UChar(17), 2, 3, char(9));
            EXPECT_EQ(r.left, 2);
            EXPECT_EQ(r.top, 3);
            EXPECT_EQ(r.right - r.left, sc.w);
            EXPECT_EQ(r.bottom - r.top, sc.h);
            // The whole port is checked, not just the returned rectangle, so a pixel drawn outside
            // it shows up as something other than 1.
            for (int y = 0; y < port.Height(); y++)
                for (int x = 0; x < port.Width(); x++) {
                    UChar want = 1;
                    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
                        const UChar v =
                            *sheet372->PixelMap(short(left + Source(sc.num, sc.den, x - 2)),
                                                short(top + Source(sc.num, sc.den, y - 3)));
                        // DrawZ shows colour 17 like any other. In the other two modes a 17 leaves
                        // the background 1, and the remaining pixels come out as themselves or as
                        // the single colour 9.
                        if (mode == kAll) want = v;
                        if (v != 17) want = mode == kMono ? 9 : v;
                    }
                    ASSERT_EQ(port.GetPixel(short(x), short(y)), want) << x << ", " << y;
                }
        }
}

TEST_F(ArtTest, TheKeysLastTwoRowsAreLeftOut) {
    Sprite key;
    key.Extract(*sheet373, UChar(34), 280, 0, 20, 34);
    // The real rectangle leaves out edge rows that hold only the key colour, so of the 34 rows
    // given, the last two must be gone. The height check below keeps an empty rectangle from
    // passing.
    EXPECT_LE(key.realRect.bottom, 32);
    EXPECT_GT(key.RealHeight(), 20);
}

} // namespace
