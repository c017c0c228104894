// Cutting sprites from ports and drawing them: the stored rows, transparency, clipping at every
// edge at 1:1, 2:1 and stretched, hot spots, single colour, colour changes and merging.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "global/byteorder.h"
#include "sprtest.h"
#include "zomra/mem.h"
#include "zomra/sprite.h"

namespace {

const UChar kKey = 34;
const UChar kBackground = 250;

// A 12 × 9 sprite over the transparent colour: a blank first and last row, a blank row inside,
// holes inside rows, and rows that reach the right edge.
const char* const kShape[] = {
    "............", //
    "...ab.......", //
    "..abcdefg...", //
    "..a..b..c...", //
    "............", //
    "....abcdefgh", //
    "..abcdefghij", //
    "...a.......b", //
    "............", //
};
const int kShapeW = 12, kShapeH = 9;
const int kSrcX = 3, kSrcY = 4; // where the shape sits in its source port

bool Opaque(int c, int r) {
    return kShape[r][c] != '.';
}
UChar ValueAt(int c, int r) {
    return Opaque(c, r) ? UChar(60 + r * kShapeW + c) : kKey;
}

// A source port of junk around the shape, so that extraction must keep to its rectangle.
void PaintSource(GRPort& port) {
    ASSERT_EQ(port.Init(30, 20), SUCCESS);
    port.FillColor(7);
    for (int r = 0; r < kShapeH; r++)
        for (int c = 0; c < kShapeW; c++)
            port.SetPixel(short(kSrcX + c), short(kSrcY + r), ValueAt(c, r));
}

void CutShape(Sprite& s, GRPort& port) {
    s.Extract(port, kKey, kSrcX, kSrcY, kShapeW, kShapeH);
}

class SpriteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        INITSCALETABLE();
        PaintSource(source);
        CutShape(sprite, source);
        ASSERT_NE(sprite.hData, 0);
    }
    void TearDown() override { INITSCALETABLE(); }

    // A destination port of the background with the clip (4, 3, 36, 27).
    void MakeDest(GRPort& port) {
        ASSERT_EQ(port.Init(40, 30), SUCCESS);
        port.FillColor(kBackground);
        tagRECT clip{4, 3, 36, 27};
        port.SetClip(&clip);
    }

    GRPort source;
    Sprite sprite;
};

// The expected image of the shape drawn at (x, y) with hot spot (hx, hy), every source pixel an
// sx × sy block, inside the clip; `bounds` receives the covered rectangle after clipping.
std::vector<UChar> Expected(int x, int y, int hx, int hy, int sx, int sy, tagRECT* bounds) {
    const tagRECT clip{4, 3, 36, 27};
    std::vector<UChar> image(40 * 30, kBackground);
    auto inClip = [&](int px, int py) {
        return px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom;
    };
    for (int r = 0; r < kShapeH; r++)
        for (int c = 0; c < kShapeW; c++)
            for (int j = 0; j < sy; j++)
                for (int i = 0; i < sx; i++) {
                    const int px = x + sx * (hx + c) + i, py = y + sy * (hy + r) + j;
                    if (Opaque(c, r) && inClip(px, py)) image[py * 40 + px] = ValueAt(c, r);
                }
    // The real rectangle is columns 2-11 and rows 1-7 of the shape.
    const int l = std::max<int>(x + sx * (hx + 2), clip.left);
    const int t = std::max<int>(y + sy * (hy + 1), clip.top);
    const int r = std::min<int>(x + sx * (hx + 12), clip.right);
    const int btm = std::min<int>(y + sy * (hy + 8), clip.bottom);
    const tagRECT b =
        l < r && t < btm ? tagRECT{Int(l), Int(t), Int(r), Int(btm)} : tagRECT{0, 0, 0, 0};
    *bounds = b;
    return image;
}

bool SameRect(const tagRECT& a, const tagRECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const tagRECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

TEST_F(SpriteTest, ExtractionStoresTrimmedRowsInTheRecordFormat) {
    EXPECT_TRUE(SameRect(sprite.grossRect, tagRECT{0, 0, 12, 9})) << Show(sprite.grossRect);
    EXPECT_TRUE(SameRect(sprite.realRect, tagRECT{2, 1, 12, 8})) << Show(sprite.realRect);
    EXPECT_EQ(sprite.GetSeeThru(), kKey);
    EXPECT_TRUE(sprite.IsLocked());

    // One record per real row: skip, count, the pixels from the first to the last opaque one.
    std::vector<UChar> want;
    for (int r = 1; r < 8; r++) {
        int first = -1, last = -1;
        for (int c = 0; c < kShapeW; c++)
            if (Opaque(c, r)) {
                if (first < 0) first = c;
                last = c;
            }
        const int skip = first < 0 ? 0 : first, count = first < 0 ? 0 : last + 1 - first;
        want.insert(want.end(), {UChar(skip), 0, UChar(count), 0});
        for (int c = skip; c < skip + count; c++)
            want.push_back(ValueAt(c, r));
    }
    want.insert(want.end(), {0, 0, 0, 0});
    ASSERT_EQ(BLOCKSIZE(sprite.hData), Long(want.size()));
    EXPECT_EQ(std::vector<UChar>(sprite.pData, sprite.pData + want.size()), want);
}

TEST_F(SpriteTest, TransparentColourComesFromTheArgumentOrTheCorner) {
    Sprite corner, all, blank;
    tagRECT area{kSrcX, kSrcY, kSrcX + kShapeW, kSrcY + kShapeH};
    corner.Extract(source, &area); // the top-left pixel is the key
    EXPECT_EQ(corner.GetSeeThru(), kKey);
    EXPECT_TRUE(SameRect(corner.realRect, sprite.realRect));

    all.ExtractWith(source, NOSEETHRU, &area);
    EXPECT_EQ(all.GetSeeThru(), 0);
    EXPECT_TRUE(SameRect(all.realRect, tagRECT{0, 0, 12, 9}));

    // A rectangle of nothing but the transparent colour: gross size kept, no data, draws nothing.
    blank.Extract(source, kKey, kSrcX, kSrcY + 4, kShapeW, 1);
    EXPECT_EQ(blank.hData, 0);
    EXPECT_EQ(blank.GrossWidth(), 12);
    EXPECT_EQ(blank.GrossHeight(), 1);
    EXPECT_EQ(blank.RealWidth(), 0);
    GRPort dest;
    MakeDest(dest);
    const std::vector<UChar> before = ImageOf(dest);
    EXPECT_TRUE(SameRect(blank.Draw(dest, 10, 10), tagRECT{0, 0, 0, 0}));
    EXPECT_EQ(ImageOf(dest), before);
}

TEST_F(SpriteTest, RectanglesOutsideThePortLeaveNoData) {
    LogCapture log;
    Sprite s;
    CutShape(s, source);
    s.Extract(source, kKey, 40, 5, 10, 10);
    EXPECT_EQ(s.hData, 0);
    EXPECT_EQ(s.pData, nullptr);
    EXPECT_TRUE(log.Has("Error: Sprite Extract Illegal Pixel Mapping (x,y) (40, 5)")) << log.Text();
}

TEST_F(SpriteTest, ExtractingFromAnUnlockedPortLocksItForTheCall) {
    LogCapture log;
    source.Unlock();
    Sprite s;
    CutShape(s, source);
    EXPECT_FALSE(source.IsLocked());
    EXPECT_TRUE(log.Has("Warning: Port not locked on Sprite Extract"));
    source.Lock();
    ASSERT_EQ(BLOCKSIZE(s.hData), BLOCKSIZE(sprite.hData));
    EXPECT_EQ(std::vector<UChar>(s.pData, s.pData + BLOCKSIZE(s.hData)),
              std::vector<UChar>(sprite.pData, sprite.pData + BLOCKSIZE(sprite.hData)));
}

struct DrawCase {
    const char* name;
    int x, y;
    int hotX, hotY;
    int sx, sy;   // scale of columns and rows (n:1)
    bool stretch; // through StretchDraw and the dual scale
};

const DrawCase kDrawCases[] = {
    {"inside", 10, 8, 0, 0, 1, 1, false},
    {"cut by the left edge", -1, 8, 0, 0, 1, 1, false},
    {"cut by the right edge", 30, 8, 0, 0, 1, 1, false},
    {"cut by the top edge", 10, 0, 0, 0, 1, 1, false},
    {"cut by the bottom edge", 10, 22, 0, 0, 1, 1, false},
    {"cut at the top-left corner", -3, -2, 0, 0, 1, 1, false},
    {"cut at the bottom-right corner", 30, 22, 0, 0, 1, 1, false},
    {"wholly left", -12, 8, 0, 0, 1, 1, false},
    {"wholly right", 36, 8, 0, 0, 1, 1, false},
    {"wholly above", 10, -8, 0, 0, 1, 1, false},
    {"wholly below", 10, 26, 0, 0, 1, 1, false},
    {"centred on the point by its hot spot", 20, 15, -6, -4, 1, 1, false},
    {"2:1 inside", 5, 4, 0, 0, 2, 2, false},
    {"2:1 cut by the left edge", -6, 4, 0, 0, 2, 2, false},
    {"2:1 cut by the right edge", 20, 4, 0, 0, 2, 2, false},
    {"2:1 cut by the top edge", 5, -5, 0, 0, 2, 2, false},
    {"2:1 cut by the bottom edge", 5, 15, 0, 0, 2, 2, false},
    {"2:1 centred by its hot spot", 20, 15, -6, -4, 2, 2, false},
    {"2:1 far off by a hot spot past 16 bits", 0, 0, 30000, -30000, 2, 2, false},
    {"stretched 2:1 across", 6, 6, 0, 0, 2, 1, true},
    {"stretched 3:1 down, cut below", 8, 6, 0, 0, 1, 3, true},
    {"stretched with the hot spot", 20, 15, -6, -4, 2, 1, true},
};

TEST_F(SpriteTest, DrawsPixelExactlyClippedAtEveryEdgeInBothRowOrders) {
    for (short order : {short(1), short(-1)}) {
        RowOrder rows(order);
        for (const DrawCase& c : kDrawCases) {
            SCOPED_TRACE(std::string(c.name) + (order > 0 ? " (top-down)" : " (bottom-up)"));
            GRPort dest;
            MakeDest(dest);
            sprite.SetHotSpot(c.hotX, c.hotY);
            tagRECT got;
            if (c.stretch) {
                SETGLOBALDUALSPRITESCALE(c.sx, 1, c.sy, 1);
                got = sprite.StretchDraw(dest, c.x, c.y);
            } else {
                SETGLOBALSPRITESCALE(c.sx, 1);
                got = sprite.Draw(dest, c.x, c.y);
            }
            tagRECT want;
            const std::vector<UChar> image = Expected(c.x, c.y, c.hotX, c.hotY, c.sx, c.sy, &want);
            EXPECT_EQ(Difference(image, ImageOf(dest), 40), "");
            EXPECT_TRUE(SameRect(got, want)) << Show(got) << " wanted " << Show(want);
        }
    }
}

TEST_F(SpriteTest, TheTransparentColourArgumentDecidesWhatIsLeftAlone) {
    GRPort dest;
    MakeDest(dest);
    tagRECT bounds;

    // The stored key pixels: those between a row's first and last opaque pixel.
    auto addHoles = [](std::vector<UChar>& image) {
        for (int r = 0; r < kShapeH; r++) {
            const std::string row = kShape[r];
            const size_t first = row.find_first_not_of('.'), last = row.find_last_not_of('.');
            for (size_t c = first; first != std::string::npos && c <= last; c++)
                if (row[c] == '.') image[(8 + r) * 40 + 10 + c] = kKey;
        }
    };
    sprite.DrawZ(dest, 10, 8);
    std::vector<UChar> want = Expected(10, 8, 0, 0, 1, 1, &bounds);
    addHoles(want);
    EXPECT_EQ(Difference(want, ImageOf(dest), 40), "");

    // Another transparent colour: that pixel is left alone, the holes are drawn.
    MakeDest(dest);
    const UChar other = ValueAt(5, 3);
    sprite.Draw(dest, other, 10, 8);
    want = Expected(10, 8, 0, 0, 1, 1, &bounds);
    addHoles(want);
    want[(8 + 3) * 40 + 10 + 5] = kBackground;
    EXPECT_EQ(Difference(want, ImageOf(dest), 40), "");
}

TEST_F(SpriteTest, MonoDrawsEveryOpaquePixelInOneColour) {
    GRPort dest;
    MakeDest(dest);
    sprite.DrawMono(dest, 10, 8, char(9));
    tagRECT bounds;
    std::vector<UChar> want = Expected(10, 8, 0, 0, 1, 1, &bounds);
    for (UChar& v : want)
        if (v != kBackground) v = 9;
    EXPECT_EQ(Difference(want, ImageOf(dest), 40), "");
}

TEST_F(SpriteTest, ColourChangesTouchStoredPixelsOnly) {
    const UChar a = ValueAt(2, 2), b = ValueAt(3, 2);
    GRPort dest;
    MakeDest(dest);
    sprite.Draw(dest, 10, 8); // a drawing before the changes must not outlive them
    sprite.ChangeColor(a, 200);
    sprite.ChangeColor(kKey, kKey); // a no-op on the key keeps it transparent
    EXPECT_EQ(sprite.GetSeeThru(), kKey);

    // Values 60 … 179 move up by one through the map; the key lies below the mapped range.
    unsigned char map[256];
    for (int v = 0; v < 256; v++)
        map[v] = UChar(v + 1);
    {
        LogCapture log;
        sprite.Unlock();
        sprite.Remap(map + b, b, 1); // only b: one entry of the map is enough
        EXPECT_TRUE(log.Has("Warning: Sprite not locked in ChangeColor"));
        EXPECT_FALSE(sprite.IsLocked());
        sprite.Lock();
    }
    MakeDest(dest);
    sprite.Draw(dest, 10, 8);
    tagRECT bounds;
    std::vector<UChar> want = Expected(10, 8, 0, 0, 1, 1, &bounds);
    want[(8 + 2) * 40 + 10 + 2] = 200;
    want[(8 + 2) * 40 + 10 + 3] = UChar(b + 1);
    EXPECT_EQ(Difference(want, ImageOf(dest), 40), "");

    // The key itself in the mapped range: it moves along, so the holes stay holes.
    sprite.Remap(map, 0, 256);
    EXPECT_EQ(sprite.GetSeeThru(), kKey + 1);
}

// A program may change the stored pixels through pData; every drawing shows them as they are
// now, at 1:1 and scaled, whatever was drawn before.
TEST_F(SpriteTest, EditsThroughTheDataShowAtTheNextDrawing) {
    // Row 2 of the shape is the third record: "..abcdefg..." stored from column 2.
    UChar* row2 = sprite.pData + 4 + GetPCInt(PeekInt(sprite.pData + 2));
    ASSERT_EQ(GetPCInt(PeekInt(row2)), 2);
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        SETGLOBALSPRITESCALE(scale, 1);
        GRPort dest;
        MakeDest(dest);
        sprite.Draw(dest, 4, 3);
        row2[4 + 0] = kKey; // an opaque pixel becomes a hole
        row2[4 + 3] = 201;  // a pixel gets another colour
        MakeDest(dest);
        sprite.Draw(dest, 4, 3);
        tagRECT bounds;
        std::vector<UChar> want = Expected(4, 3, 0, 0, scale, scale, &bounds);
        for (int j = 0; j < scale; j++)
            for (int i = 0; i < scale; i++) {
                want[(3 + scale * 2 + j) * 40 + 4 + scale * 2 + i] = kBackground;
                want[(3 + scale * 2 + j) * 40 + 4 + scale * 5 + i] = 201;
            }
        EXPECT_EQ(Difference(want, ImageOf(dest), 40), "");
        row2[4 + 0] = ValueAt(2, 2);
        row2[4 + 3] = ValueAt(5, 2);
    }
    SETGLOBALSPRITESCALE(1, 1);
}

TEST_F(SpriteTest, TooLargeForTheScaleTableDrawsNothing) {
    GRPort wide;
    ASSERT_EQ(wide.Init(600, 4), SUCCESS);
    wide.FillColor(5);
    Sprite s;
    s.Extract(wide, kKey, 0, 0, 600, 4);
    GRPort dest;
    ASSERT_EQ(dest.Init(1300, 10), SUCCESS);
    dest.FillColor(kBackground);
    LogCapture log;
    SETGLOBALSPRITESCALE(2, 1);
    EXPECT_TRUE(SameRect(s.Draw(dest, 0, 0), tagRECT{0, 0, 0, 0}));
    EXPECT_TRUE(log.Has("Error: Sprite size exceeds scale table size"));
    EXPECT_EQ(dest.GetPixel(0, 0), kBackground);
    SETGLOBALSPRITESCALE(1, 1);
    EXPECT_TRUE(SameRect(s.Draw(dest, 0, 0), tagRECT{0, 0, 600, 4}));
    EXPECT_EQ(dest.GetPixel(599, 3), 5);

    // At 1:1 the limit is the table's length itself, across and down.
    for (const bool across : {true, false}) {
        SCOPED_TRACE(across ? "across" : "down");
        GRPort big;
        ASSERT_EQ(big.Init(across ? 1025 : 2, across ? 2 : 1025), SUCCESS);
        big.FillColor(6);
        Sprite b;
        b.Extract(big, kKey, 0, 0, big.Width(), big.Height());
        LogCapture refused;
        EXPECT_TRUE(SameRect(b.Draw(dest, 0, 0), tagRECT{0, 0, 0, 0}));
        EXPECT_TRUE(refused.Has("Error: Sprite size exceeds scale table size"));
        b.Extract(big, kKey, 0, 0, across ? 1024 : 2, across ? 2 : 1024);
        const tagRECT drawn = b.Draw(dest, 0, 0);
        EXPECT_TRUE(drawn.left < drawn.right && drawn.top < drawn.bottom) << Show(drawn);
    }
}

// Drawing a merged sprite at a point looks like drawing the destination sprite there and then
// this sprite at the offset, over it.
TEST_F(SpriteTest, MergedSpritesDrawLikeBothDrawnInTurn) {
    GRPort patch;
    ASSERT_EQ(patch.Init(6, 5), SUCCESS);
    patch.FillColor(kKey);
    tagRECT bar{0, 1, 6, 3};
    patch.FillColor(&bar, 15);
    patch.SetPixel(2, 4, 16);
    Sprite top;
    top.Extract(patch, kKey, 0, 0, 6, 5);

    const struct { int x, y; } offsets[] = {{3, 2}, {-4, -3}, {20, 0}, {0, 0}};
    for (const auto& o : offsets) {
        SCOPED_TRACE(std::to_string(o.x) + ", " + std::to_string(o.y));
        Sprite merged;
        sprite.CopyTo(merged);
        top.CopyOnto(merged, o.x, o.y);
        ASSERT_TRUE(merged.IsLocked());

        GRPort want, got;
        ASSERT_EQ(want.Init(60, 40), SUCCESS);
        ASSERT_EQ(got.Init(60, 40), SUCCESS);
        want.FillColor(kBackground);
        got.FillColor(kBackground);
        sprite.Draw(want, 10, 10);
        top.Draw(want, 10 + o.x, 10 + o.y);
        merged.Draw(got, 10, 10);
        EXPECT_EQ(Difference(ImageOf(want), ImageOf(got), 60), "");

        // Every record is as long as its count, and they fill the block up to the terminator.
        Long at = 0;
        for (int r = 0; r < merged.RealHeight(); r++)
            at += 4 + GetPCInt(PeekInt(merged.pData + at + 2));
        EXPECT_EQ(at + 4, BLOCKSIZE(merged.hData));

        // Into an empty sprite the offset moves the copy once, as it moves it in a merge.
        Sprite alone;
        top.SetHotSpot(1, -2);
        top.CopyTo(alone, o.x, o.y);
        want.FillColor(kBackground);
        got.FillColor(kBackground);
        top.Draw(want, 10 + o.x, 10 + o.y);
        alone.Draw(got, 10, 10);
        top.SetHotSpot(0, 0);
        EXPECT_EQ(Difference(ImageOf(want), ImageOf(got), 60), "");
    }
}

TEST_F(SpriteTest, CopyIntoAnEmptySpriteTakesEverythingOver) {
    Sprite copy;
    sprite.SetHotSpot(1, 2);
    sprite.CopyTo(copy, 0, 0);
    EXPECT_TRUE(SameRect(copy.grossRect, sprite.grossRect));
    EXPECT_TRUE(SameRect(copy.realRect, sprite.realRect));
    EXPECT_EQ(copy.GetSeeThru(), kKey);
    int hx, hy;
    copy.GetHotSpot(&hx, &hy);
    EXPECT_EQ(hx, 1);
    EXPECT_EQ(hy, 2);
    ASSERT_EQ(BLOCKSIZE(copy.hData), BLOCKSIZE(sprite.hData));
    EXPECT_NE(copy.hData, sprite.hData);
    EXPECT_EQ(std::vector<UChar>(copy.pData, copy.pData + BLOCKSIZE(copy.hData)),
              std::vector<UChar>(sprite.pData, sprite.pData + BLOCKSIZE(sprite.hData)));
}

TEST_F(SpriteTest, TheBorderFormTakesTheWholeEnclosedArea) {
    GRPort port;
    ASSERT_EQ(port.Init(20, 16), SUCCESS);
    port.FillColor(3);
    // Border pixels on x 2 and 14, y 3 and 12.
    for (tagRECT side : {tagRECT{2, 3, 15, 4}, tagRECT{2, 12, 15, 13}, tagRECT{2, 3, 3, 13},
                         tagRECT{14, 3, 15, 13}})
        port.FillColor(&side, 99);
    port.SetPixel(5, 6, 40);
    port.SetPixel(13, 11, 41); // the last interior column and row
    Sprite s;
    s.Extract(port, UChar(3), UChar(99), 6, 7);
    EXPECT_EQ(s.GrossWidth(), 11);
    EXPECT_EQ(s.GrossHeight(), 8);
    EXPECT_TRUE(SameRect(s.realRect, tagRECT{2, 2, 11, 8})) << Show(s.realRect);
}

TEST_F(SpriteTest, DisposeClearsEverything) {
    sprite.SetHotSpot(3, 4);
    sprite.SetScale(0, 7);
    int n, d;
    sprite.GetScale(&n, &d);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(d, 7);
    sprite.Dispose();
    EXPECT_EQ(sprite.hData, 0);
    EXPECT_EQ(sprite.pData, nullptr);
    EXPECT_TRUE(SameRect(sprite.grossRect, tagRECT{0, 0, 0, 0}));
    sprite.GetScale(&n, &d);
    EXPECT_EQ(n + d, 2);
    sprite.Init(30, 20, 9);
    EXPECT_EQ(sprite.GrossWidth(), 30);
    EXPECT_EQ(sprite.GetSeeThru(), 9);
    EXPECT_EQ(sprite.hData, 0);
}

} // namespace
