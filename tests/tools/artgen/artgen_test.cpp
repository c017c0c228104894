// Checks of the launcher's art: the committed files and a fresh run of the generator must both
// keep the sizes, palette, sprite places and transparent colours the launcher cuts them by.
#include "art.h"
#include "layout.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

using namespace artgen;

namespace {

// Checks the art as decoded pixels and raw header bytes, once for the committed folder and once
// for the generator's output. Art::art() loads a set on first use through loadSet, which keeps the
// bytes by file name and the decoded GIFs by picture id. Sprite places come from kSpriteRuns
// through SpriteRect, and several tests pick a run by its index, so the order of that table
// matters. A file that cannot be opened becomes empty bytes, which SetUp reports before a test
// body runs. The last test stands apart and compares two generator runs.
Bytes readFile(const std::string& path) {
    Bytes b;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return b;
    int c;
    while ((c = std::fgetc(f)) != EOF)
        b.push_back(uint8_t(c));
    std::fclose(f);
    return b;
}

// A read position over bytes owned elsewhere, which must outlive the decoding.
struct Reader {
    const Bytes* data;
    std::size_t pos = 0;
};

// The read callback for giflib. At the end of the data it returns fewer bytes than asked, which
// giflib takes as a read error, so a truncated file fails to decode instead of being read past its
// end.
int readBytes(GifFileType* gif, GifByteType* out, int n) {
    auto* r = static_cast<Reader*>(gif->UserData);
    int k = 0;
    for (; k < n && r->pos < r->data->size(); ++k)
        out[k] = (*r->data)[r->pos++];
    return k;
}

// px holds palette indices, not colours, row by row from the top. The other fields mean something
// only when ok is true, and at does not check its coordinates.
struct Gif {
    bool ok = false;
    int w = 0, h = 0, colours = 0, images = 0, extensions = 0;
    bool interlaced = false;
    std::array<std::array<uint8_t, 3>, 256> pal{};
    std::vector<uint8_t> px;
    uint8_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

Gif decodeGif(const Bytes& data) {
    Gif g;
    Reader r{&data};
    int err = 0;
    GifFileType* gif = DGifOpen(&r, readBytes, &err);
    if (!gif) return g;
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap && gif->ImageCount >= 1) {
        g.ok = true;
        g.w = gif->SWidth;
        g.h = gif->SHeight;
        g.colours = gif->SColorMap->ColorCount;
        g.images = gif->ImageCount;
        // giflib keeps the extensions found before an image with that image and those after the
        // last image with the file, so both counts are added.
        g.extensions = gif->ExtensionBlockCount + gif->SavedImages[0].ExtensionBlockCount;
        g.interlaced = gif->SavedImages[0].ImageDesc.Interlace;
        for (int i = 0; i < g.colours && i < 256; ++i)
            g.pal[std::size_t(i)] = {gif->SColorMap->Colors[i].Red, gif->SColorMap->Colors[i].Green,
                                     gif->SColorMap->Colors[i].Blue};
        const SavedImage& im = gif->SavedImages[0];
        g.px.assign(im.RasterBits, im.RasterBits + std::size_t(g.w) * g.h);
    }
    // Closing frees the raster and the colour map, which is why both were copied into g before
    // this.
    DGifCloseFile(gif, &err);
    return g;
}

// The art from one source: the committed folder or a fresh run of the generator.
struct ArtSet {
    std::map<std::string, Bytes> files;
    std::map<int, Gif> pics;
};

ArtSet loadSet(bool generated) {
    ArtSet s;
    const char* names[] = {"pic140.gif", "pic141.gif",  "pic151.gif", "pic372.gif",
                           "pic373.gif", "icon900.ico", "bmp301.bmp", "bmp302.bmp",
                           "bmp303.bmp", "bmp304.bmp",  "bmp305.bmp", "bmp306.bmp"};
    if (generated) {
        std::string error;
        for (ArtFile& f : GenerateAll(error))
            s.files[f.name] = f.data;
    } else {
        for (const char* n : names)
            s.files[n] = readFile(std::string(ARTGEN_ASSETS) + "/" + n);
    }
    // A picture the generator did not deliver gets an empty entry from operator[], fails to decode
    // and is then reported by SetUp.
    for (int id : {140, 141, 151, 372, 373})
        s.pics[id] = decodeGif(s.files["pic" + std::to_string(id) + ".gif"]);
    return s;
}

class Art : public ::testing::TestWithParam<bool> {
  protected:
    // A fatal failure here makes googletest skip the test body, so the tests can index pixels
    // without asking whether a picture was decoded.
    void SetUp() override {
        for (const auto& f : art().files)
            ASSERT_FALSE(f.second.empty()) << f.first;
        for (const auto& p : art().pics)
            ASSERT_TRUE(p.second.ok) << p.first;
    }
    // Each set is made once, on first use, so a run of only the committed checks paints nothing.
    const ArtSet& art() const {
        int k = GetParam() ? 1 : 0;
        if (!loaded_[k]) {
            sets_[k] = loadSet(GetParam());
            loaded_[k] = true;
        }
        return sets_[k];
    }
    const Gif& pic(int id) const { return art().pics.at(id); }
    // googletest builds a new fixture object for each test, so the sets are static to be shared
    // between tests. Slot 0 is the committed set and slot 1 the generated one.
    static ArtSet sets_[2];
    static bool loaded_[2];
};
ArtSet Art::sets_[2];
bool Art::loaded_[2];

// The shift binds tighter than the or: bytes 0x34, 0x12 give 0x1234. The caller must make sure
// that both bytes exist.
uint16_t le16(const Bytes& b, std::size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
uint32_t le32(const Bytes& b, std::size_t at) {
    return le16(b, at) | uint32_t(le16(b, at + 2)) << 16;
}

bool opaque(const Gif& g, int x, int y, int seeThru) {
    return g.at(x, y) != seeThru;
}

} // namespace

TEST_P(Art, PicturesAreEightBitGifsTheLoaderReads) {
    const struct {
        int id, w, h;
    } sizes[] = {
        {140, 300, 230}, {141, 58, 103}, {151, 512, 384}, {372, 1556, 356}, {373, 370, 34}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s.id);
        const Gif& g = pic(s.id);
        EXPECT_EQ(g.w, s.w);
        EXPECT_EQ(g.h, s.h);
        EXPECT_EQ(g.colours, 256);
        EXPECT_EQ(g.images, 1);
        EXPECT_FALSE(g.interlaced);
        EXPECT_EQ(g.extensions, 0);
        // The picture converter expects the image right after the colour table, LZW size 8.
        const Bytes& b = art().files.at("pic" + std::to_string(s.id) + ".gif");
        // 13 bytes of header and screen descriptor, 768 of colour table (256 x 3), 10 of image
        // descriptor and the LZW size byte make 792, so the fixed offsets read below are in range.
        ASSERT_GT(b.size(), 13u + 768 + 11);
        // The top bit says that a global colour table follows; the low three bits, all set, give
        // its size as 2 to the power 7 + 1, or 256 entries.
        EXPECT_EQ(b[10] & 0x87, 0x87);
        // 0x2C introduces an image. Finding it directly behind the table shows that no extension
        // block comes between them.
        EXPECT_EQ(b[13 + 768], 0x2C);
        EXPECT_EQ(b[13 + 768 + 10], 8);
        // Every pixel plus the offset of 10 must land in the loaded table entries 10..239.
        int over = 0;
        for (uint8_t p : g.px)
            over += p >= kLoadedColours;
        EXPECT_EQ(over, 0);
    }
}

TEST_P(Art, PalettesAgreeExceptTheColumnGrey) {
    const Gif& ref = pic(140);
    for (int id : {141, 151, 372, 373}) {
        SCOPED_TRACE(id);
        // Entries 250 to 255 are not compared, so the pictures may differ there.
        for (int i = 0; i < 250; ++i)
            if (i != kColumnGrey) {
                EXPECT_EQ(pic(id).pal[std::size_t(i)], ref.pal[std::size_t(i)]) << i;
            }
    }
    // The loop above skips kColumnGrey, so its colour is pinned here for all five pictures: black
    // in four of them and grey in 373.
    const struct {
        int id, index;
        std::array<uint8_t, 3> rgb;
    } fixed[] = {
        {140, kSeeThru, {200, 9, 14}}, {140, kTextFill, {162, 159, 151}},
        {140, kNameBlue, {0, 0, 235}}, {140, kColumnGrey, {0, 0, 0}},
        {141, kColumnGrey, {0, 0, 0}}, {151, kColumnGrey, {0, 0, 0}},
        {372, kColumnGrey, {0, 0, 0}}, {373, kColumnGrey, {192, 192, 192}},
    };
    for (const auto& f : fixed)
        EXPECT_EQ(pic(f.id).pal[std::size_t(f.index)], f.rgb) << f.id << ":" << f.index;
}

TEST_P(Art, OnlyTheWipingPieceUsesTheColumnGrey) {
    // The window's table holds sheet 373's palette, so entry 210 shows grey in every picture.
    for (int id : {140, 141, 151, 372}) {
        int grey = 0;
        for (uint8_t p : pic(id).px)
            grey += p == kColumnGrey;
        EXPECT_EQ(grey, 0) << id;
    }
    SheetRect wipe = SpriteRect(kSpriteRuns[5], 0);
    const Gif& s = pic(373);
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            bool inWipe = x >= wipe.left && x < wipe.right && y >= wipe.top && y < wipe.bottom;
            // Comparing two truths checks both directions: a pixel inside the wiping piece must be
            // the grey, and one outside it must not be.
            ASSERT_EQ(s.at(x, y) == kColumnGrey, inWipe) << x << "," << y;
        }
}

TEST_P(Art, SpritePlacesLieInsideTheirSheetsApart) {
    struct Placed {
        const char* name;
        int index;
        int picture;
        SheetRect r;
    };
    std::vector<Placed> all;
    for (const SpriteRun& run : kSpriteRuns)
        for (int i = 0; i < run.count; ++i)
            all.push_back({run.name, i, run.picture, SpriteRect(run, i)});
    for (std::size_t a = 0; a < all.size(); ++a) {
        const Placed& p = all[a];
        EXPECT_TRUE(p.r.left >= 0 && p.r.top >= 0 && p.r.right <= pic(p.picture).w &&
                    p.r.bottom <= pic(p.picture).h)
            << p.name << "[" << p.index << "]";
        // Starting at a + 1 compares each pair once and keeps a sprite from being compared with
        // itself.
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            const Placed& q = all[b];
            // Right and bottom edges are exclusive, so sprites that merely touch do not overlap:
            // with one ending at 54 and the next starting at 54, the test 54 < 54 fails.
            bool overlap = p.picture == q.picture && p.r.left < q.r.right && q.r.left < p.r.right &&
                           p.r.top < q.r.bottom && q.r.top < p.r.bottom;
            EXPECT_FALSE(overlap) << p.name << "[" << p.index << "] and " << q.name << "["
                                  << q.index << "]";
        }
    }
}

TEST_P(Art, EmblemAssemblesAndEndsComplete) {
    const Gif& s = pic(372);
    const SpriteRun& run = kSpriteRuns[0];
    std::vector<int> counts;
    for (int i = 0; i < run.count; ++i) {
        SheetRect r = SpriteRect(run, i);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                bool now = opaque(s, x, y, run.seeThru);
                n += now;
                // Frames are drawn over each other: what one frame shows, the next shows too.
                if (i > 0 && opaque(s, x - run.step, y, run.seeThru)) {
                    ASSERT_TRUE(now) << "frame " << i << " drops " << x - r.left << "," << y;
                }
            }
        counts.push_back(n);
    }
    EXPECT_GT(counts[0], 0);
    // Together with the check above this means that a frame keeps all pixels of the one before and
    // adds at least one.
    for (std::size_t i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 1]) << i;
    // The last frame is whole: each part the hidden sequence asks for is mostly emblem.
    SheetRect last = SpriteRect(run, run.count - 1);
    // The parts are relative to the frame's corner and include their right and bottom edges,
    // unlike the rectangles from SpriteRect; hence the <= in the loops.
    for (const SheetRect& part : kLogoParts) {
        int n = 0, total = 0;
        for (int y = part.top; y <= part.bottom; ++y)
            for (int x = part.left; x <= part.right; ++x, ++total)
                n += opaque(s, last.left + x, last.top + y, run.seeThru);
        // More than 70 percent, kept in whole numbers: of 100 pixels, 71 pass and 70 do not.
        EXPECT_GT(n * 10, total * 7) << part.left << "," << part.top;
    }
}

TEST_P(Art, PortraitsAreDistinctAndHoldNoLogoTransparency) {
    const Gif& s = pic(372);
    const SpriteRun& run = kSpriteRuns[1];
    for (int i = 0; i < run.count; ++i) {
        SheetRect r = SpriteRect(run, i);
        int holes = 0, red = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                holes += s.at(x, y) == kHole;
                red += s.at(x, y) == kSeeThru; // would be cut at extraction or drawn red
            }
        EXPECT_EQ(red, 0) << i;
        EXPECT_GT(holes, 0) << i;
        // The cell has 54 x 99 = 5346 pixels, so at most 4009 may be holes, which leaves 1337 for
        // the sitter.
        EXPECT_LT(holes * 4, 54 * 99 * 3) << i; // a quarter of the cell at least is the sitter
    }
    // The six the credits show must differ clearly from each other.
    const int shown[] = {0, 2, 6, 5, 7, 10};
    for (int a : shown)
        for (int b : shown) {
            // The order is by value, not by place in the list, so the unsorted 6 and 5 still meet
            // exactly once, as 5 vs 6.
            if (a >= b) continue;
            SheetRect ra = SpriteRect(run, a), rb = SpriteRect(run, b);
            int diff = 0;
            for (int y = 0; y < 99; ++y)
                for (int x = 0; x < 54; ++x)
                    diff += s.at(ra.left + x, ra.top + y) != s.at(rb.left + x, rb.top + y);
            // More than a quarter of the cell must differ, which is at least 1337 of the 5346
            // pixels. Palette indices are compared, not colours.
            EXPECT_GT(diff * 4, 54 * 99) << a << " vs " << b;
        }
}

TEST_P(Art, StoneTilesAreOpaqueAndSeamless) {
    const Gif& s = pic(372);
    const SpriteRun& run = kSpriteRuns[2];
    // Weighted brightness of a pixel. Seams are judged by this and not by palette index, as
    // neighbouring indices need not look alike.
    auto lum = [&](int x, int y) {
        const auto& c = s.pal[s.at(x, y)];
        return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
    };
    for (int i = 0; i < run.count; ++i) {
        SCOPED_TRACE(i);
        SheetRect r = SpriteRect(run, i);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ASSERT_NE(s.at(x, y), kHole);
                ASSERT_NE(s.at(x, y), kSeeThru);
            }
        // Across the wrap the tile may change no more than it does between neighbours inside.
        double inner = 0, wrapX = 0, wrapY = 0;
        for (int k = 0; k < 32; ++k) {
            for (int j = 0; j < 31; ++j)
                inner += std::fabs(lum(r.left + j, r.top + k) - lum(r.left + j + 1, r.top + k));
            wrapX += std::fabs(lum(r.left + 31, r.top + k) - lum(r.left, r.top + k));
            wrapY += std::fabs(lum(r.left + k, r.top + 31) - lum(r.left + k, r.top));
        }
        // The sum covers 31 column steps of 32 rows. Dividing by 31 leaves the average for one
        // step, a sum of 32 differences just like wrapX and wrapY, so the three can be compared
        // directly.
        inner /= 31;
        // The limit is strict, so a tile of one flat brightness fails as well: all the sums are 0,
        // and 0 < 0 is false. Both wraps are measured against the horizontal change inside the
        // tile.
        EXPECT_LT(wrapX, inner * 2);
        EXPECT_LT(wrapY, inner * 2);
    }
}

TEST_P(Art, SequencePiecesSitWhereTheClicksLand) {
    const Gif& s = pic(373);
    const SpriteRun& plaque = kSpriteRuns[3];
    // The plaque pieces fill up: each shows at least what the one before showed.
    for (int i = 1; i < plaque.count; ++i) {
        SheetRect r = SpriteRect(plaque, i);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (opaque(s, x - plaque.step, y, kSeeThru)) {
                    ASSERT_TRUE(opaque(s, x, y, kSeeThru)) << x << "," << y;
                }
    }
    // The share of a spot that shows something in a piece. The spot is relative to the piece's
    // corner and includes its right and bottom edges.
    auto coverage = [&](SheetRect piece, SheetRect spot) {
        int n = 0, total = 0;
        for (int y = spot.top; y <= spot.bottom; ++y)
            for (int x = spot.left; x <= spot.right; ++x, ++total)
                n += opaque(s, piece.left + x, piece.top + y, kSeeThru);
        return double(n) / total;
    };
    // Piece 3 is used because the pieces only fill up, so it shows the most. The key needs far
    // less cover, as 0.3 of its spot is enough.
    EXPECT_GT(coverage(SpriteRect(plaque, 3), kKeyholeSpot), 0.9);
    EXPECT_GT(coverage(SpriteRect(kSpriteRuns[4], 0), kKeySpot), 0.3);

    // The grey piece, drawn at twice its size at both places, must wipe every piece drawn before.
    const int x0 = 377, y0 = 78; // below the first button place
    // Each place is 140 x 68 on the screen, twice a piece of 70 x 34, with exclusive right and
    // bottom edges.
    const SheetRect wipes[] = {{x0, y0, x0 + 140, y0 + 68}, {384, 192, 384 + 140, 192 + 68}};
    auto wiped = [&](int x, int y) {
        for (const SheetRect& w : wipes)
            if (x >= w.left && x < w.right && y >= w.top && y < w.bottom) return true;
        return false;
    };
    struct Placed {
        SheetRect src;
        int x, y;
    };
    const Placed placed[] = {{SpriteRect(plaque, 0), x0, y0},
                             {SpriteRect(plaque, 1), x0, y0},
                             {SpriteRect(plaque, 2), x0, y0},
                             {SpriteRect(plaque, 3), x0, y0},
                             {SpriteRect(kSpriteRuns[4], 0), 429, 196}};
    for (const Placed& p : placed)
        for (int y = p.src.top; y < p.src.bottom; ++y)
            for (int x = p.src.left; x < p.src.right; ++x)
                if (opaque(s, x, y, kSeeThru)) {
                    // A sheet pixel becomes a 2 x 2 block on the screen. Pixel 10,5 of the piece
                    // at 429,196 covers 449,206 to 450,207, inside the second wipe, which spans
                    // 384..523 by 192..259. Checking two opposite corners is enough, because the
                    // two wipes lie apart and both corners must then fall in the same one.
                    int wx = p.x + 2 * (x - p.src.left), wy = p.y + 2 * (y - p.src.top);
                    ASSERT_TRUE(wiped(wx, wy) && wiped(wx + 1, wy + 1)) << x << "," << y;
                }
}

TEST_P(Art, IconHoldsBothSizesWithAMask) {
    const Bytes& b = art().files.at("icon900.ico");
    // The directory is a 6-byte header and two 16-byte entries, so the entries read below start at
    // 6 and 22.
    ASSERT_GE(b.size(), 6u + 32);
    EXPECT_EQ(le16(b, 0), 0);
    EXPECT_EQ(le16(b, 2), 1);
    ASSERT_EQ(le16(b, 4), 2);
    for (int e = 0; e < 2; ++e) {
        std::size_t d = 6 + 16 * std::size_t(e);
        // The icon format stores a width of 256 as 0. Such an entry is turned into its true size
        // here and then refused by the next check.
        int size = b[d] == 0 ? 256 : b[d];
        ASSERT_TRUE(size == 32 || size == 16);
        uint32_t bytes = le32(b, d + 8), at = le32(b, d + 12);
        ASSERT_LE(std::size_t(at) + bytes, b.size());
        ASSERT_GE(bytes, 40u);
        int bits = le16(b, at + 14);
        ASSERT_TRUE(bits == 4 || bits == 8);
        EXPECT_EQ(int(le32(b, at + 4)), size);
        // The height in an icon's bitmap header counts the colour picture and the mask stacked
        // together, so a 32-pixel icon says 64.
        EXPECT_EQ(int(le32(b, at + 8)), 2 * size);
        int colours = 1 << bits;
        // Rows are padded to whole 4-byte units. At size 16 with 4 bits a colour row is 64 bits,
        // or 8 bytes, and a mask row is 16 bits padded to 4 bytes.
        int xorStride = ((size * bits + 31) / 32) * 4, andStride = ((size + 31) / 32) * 4;
        // For that same icon this makes 40 + 64 + (8 + 4) x 16 = 296 bytes. The exact match also
        // keeps the mask reads below inside the file.
        ASSERT_EQ(bytes, uint32_t(40 + 4 * colours + (xorStride + andStride) * size));
        std::size_t mask = at + 40 + 4 * colours + std::size_t(xorStride) * size;
        int set = 0;
        // The leftmost pixel is the highest bit of its byte, and a set bit is see-through. Rows
        // are stored bottom up, which does not matter for a count.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                set += (b[mask + std::size_t(y) * andStride + x / 8] >> (7 - x % 8)) & 1;
        EXPECT_GT(set, 0);
        // Some of the icon must be see-through, but less than half of it.
        EXPECT_LT(set, size * size / 2);
    }
}

TEST_P(Art, GlyphsAreSixteenColourBitmapsWithTheirFaces) {
    // Glyph coordinates are in the 32 x 32 bitmap, rows counted from the top.
    const struct {
        int id, x, y;
        std::array<uint8_t, 3> rgb;
    } faces[] = {
        {301, 8, 17, {192, 192, 192}}, {301, 8, 11, {255, 255, 255}},  // light disc, white rim
        {302, 8, 17, {0, 0, 0}},       {303, 8, 17, {192, 192, 192}},  // centres
        {302, 5, 15, {128, 128, 128}}, {303, 12, 19, {128, 128, 128}}, // grey discs
        {304, 16, 9, {192, 192, 192}}, {304, 11, 21, {128, 128, 128}}, // tick out of the corner
        {305, 8, 17, {128, 128, 128}}, {305, 16, 9, {0, 128, 128}},    // plain sunken square
        {306, 8, 17, {192, 192, 192}}, {306, 2, 11, {128, 128, 128}},  // flat square
    };
    // Looks up a pixel's colour by hand. Rows are stored bottom up at 16 bytes each, with two
    // pixels to a byte and the left one in the high half: pixel 8,17 is in stored row 14, at byte
    // 14 x 16 + 4 = 228 of the pixel data. Table entries hold blue, green and red in that order,
    // so they are turned round for the result.
    auto pixel = [](const Bytes& b, int x, int y) {
        uint32_t bits = le32(b, 10);
        uint8_t v = b[bits + std::size_t(31 - y) * 16 + std::size_t(x / 2)];
        int idx = (x & 1) ? (v & 15) : (v >> 4);
        std::size_t q = 14 + 40 + 4 * std::size_t(idx);
        return std::array<uint8_t, 3>{b[q + 2], b[q + 1], b[q]};
    };
    for (int id = 301; id <= 306; ++id) {
        SCOPED_TRACE(id);
        const Bytes& b = art().files.at("bmp" + std::to_string(id) + ".bmp");
        // 14 bytes of file header, 40 of bitmap header, 64 for 16 colours and 512 of pixels make
        // 630. This is fatal because pixel indexes the bytes without checking.
        ASSERT_EQ(b.size(), 14u + 40 + 64 + 16 * 32);
        EXPECT_EQ(int(le32(b, 18)), 32);
        EXPECT_EQ(int(le32(b, 22)), 32);
        EXPECT_EQ(le16(b, 28), 4);
        // Outside the 32 x 20 glyph at (0, 7) only the key colour.
        const std::array<uint8_t, 3> key = {0, 128, 128};
        // The glyph fills rows 7 to 26 across the full width, so the rows tried are the two
        // touching it, 6 and 27, and the outermost ones.
        for (int y : {0, 6, 27, 31})
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(pixel(b, x, y), key) << x << "," << y;
    }
    for (const auto& f : faces)
        EXPECT_EQ(pixel(art().files.at("bmp" + std::to_string(f.id) + ".bmp"), f.x, f.y), f.rgb)
            << f.id << " at " << f.x << "," << f.y;
}

// The names take the place of the parameter's index in the test names, so one source can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(CommittedAndGenerated, Art, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "Generated" : "Committed";
                         });

TEST(Artgen, SameBytesEveryRun) {
    std::string e1, e2;
    std::vector<ArtFile> a = GenerateAll(e1), b = GenerateAll(e2);
    ASSERT_TRUE(e1.empty()) << e1;
    // Fatal, as the loop uses the length of a to index b as well.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_TRUE(a[i].data == b[i].data) << a[i].name;
    }
}
