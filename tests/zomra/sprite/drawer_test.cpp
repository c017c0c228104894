// The drawing row loops, for every instruction set this processor runs, beside a drawer written
// plainly from the row records, pixel by pixel through the scale tables: long and short rows,
// runs and holes of every length up to past two chunks, edited pixels and records, every scale
// the launcher uses and odd ones, clipped on every side, in all three modes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "global/byteorder.h"
#include "ms/msspr.h"
#include "sprtest.h"
#include "zomra/mem.h"
#include "zomra/sprite.h"

namespace {

const UChar kKey = 34;
const int kDestW = 300, kDestH = 90;

// What drawing the sprite at (x, y) must leave in `image` (the destination's pixels): every
// destination pixel looks its source pixel up in the tables and walks the records to it.
// `key` < 0 draws every stored pixel; mono >= 0 paints that colour instead.
void Reference(const Sprite& s, std::vector<UChar>& image, const tagRECT& clip, int x, int y,
               int key, int mono, bool stretch) {
    int numH, denH, numV, denV;
    GETGLOBALSPRITESCALE(&numH, &denH);
    numV = numH;
    denV = denH;
    const Int* pH = spSTable;
    const Int* pV = spSTable;
    if (stretch) {
        numH = sScaleHorzNum, denH = sScaleHorzDen, numV = sScaleVertNum, denV = sScaleVertDen;
        pH = spSHorzTable;
        pV = spSVertTable;
    }
    const int dxOff = s.realRect.left - s.grossRect.left, dyOff = s.realRect.top - s.grossRect.top;
    const int hDiff = StretchScaleMult(dxOff, 0, 1, numH, denH, pH);
    const int vDiff = StretchScaleMult(dyOff, 0, 1, numV, denV, pV);
    const int tlX = x + StretchScaleMult(s.hotX, 0, 0, numH, denH, pH) + hDiff;
    const int tlY = y + StretchScaleMult(s.hotY, 0, 0, numV, denV, pV) + vDiff;
    const int dw = StretchScaleMult(s.RealWidth(), hDiff, 0, numH, denH, pH);
    const int dh = StretchScaleMult(s.RealHeight(), vDiff, 0, numV, denV, pV);
    for (int k = 0; k < dh; k++)
        for (int j = 0; j < dw; j++) {
            const int px = tlX + j, py = tlY + k;
            if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
            const int row = pV[vDiff + k] - dyOff, col = pH[hDiff + j];
            const UChar* p = s.pData;
            for (int r = 0; r < row; r++)
                p += 4 + GetPCInt(PeekInt(p + 2));
            const int skip = GetPCInt(PeekInt(p)), count = GetPCInt(PeekInt(p + 2));
            if (col < skip || col - skip >= count) continue;
            const UChar v = p[4 + col - skip];
            if (key >= 0 && v == key) continue;
            image[size_t(py) * kDestW + px] = mono >= 0 ? UChar(mono) : v;
        }
}

// A sprite of rows from 1 to 190 pixels long with holes of every length, the shortest rows and a
// blank one at the bottom, so that rows end at every offset of a chunk and the last row's end
// lies at the data block's end.
void CutRandom(Sprite& s, GRPort& sheet, std::mt19937& rng) {
    const int w = 200, h = 40;
    ASSERT_EQ(sheet.Init(w, h), SUCCESS);
    sheet.FillColor(kKey);
    for (int r = 0; r < h - 1; r++) {
        const int len = 1 + (r * 37 + int(rng() % 7)) % 190;
        const int from = int(rng() % unsigned(w - len + 1));
        for (int c = from; c < from + len; c++) {
            const bool hole = c != from && c != from + len - 1 && rng() % 5 == 0;
            sheet.SetPixel(short(c), short(r), hole ? kKey : UChar(40 + rng() % 200));
        }
    }
    s.Extract(sheet, kKey, 0, 0, w, h);
}

// Edits through pData: pixels become holes or other colours, and a row's record moves its
// pixels to another skip with its count unchanged.
void Edit(Sprite& s, std::mt19937& rng) {
    UChar* p = s.pData;
    for (int r = 0; r < s.RealHeight(); r++) {
        const int skip = GetPCInt(PeekInt(p)), count = GetPCInt(PeekInt(p + 2));
        for (int i = 0; i < count; i++)
            if (rng() % 9 == 0) p[4 + i] = rng() % 2 ? kKey : UChar(rng() % 256);
        if (r % 5 == 2 && count > 0) {
            const int room = s.realRect.right - s.grossRect.left - count;
            const int moved = room > 0 ? int(rng() % unsigned(room + 1)) : skip;
            p[0] = UChar(moved & 0xFF);
            p[1] = UChar(moved >> 8);
        }
        p += 4 + count;
    }
}

// Rows whose stored pixels are one run of every length from 1 to 70, then rows of two runs
// around a hole of every length from 1 to 70, each starting at another column: so that runs,
// holes and rows end at every offset of a 16-, 32- and 64-byte chunk, and holes fill whole chunks.
void CutRuns(Sprite& s, GRPort& sheet) {
    const int w = 160, h = 140;
    ASSERT_EQ(sheet.Init(w, h), SUCCESS);
    sheet.FillColor(kKey);
    for (int r = 0; r < h; r++) {
        const int len = 1 + r % 70, from = (r * 11) % 17;
        const int paint = r < 70 ? len : 1 + r % 5, hole = r < 70 ? 0 : len;
        for (int c = 0; c < paint; c++)
            sheet.SetPixel(short(from + c), short(r), UChar(40 + (r + c) % 200));
        for (int c = 0; c < (hole ? paint : 0); c++)
            sheet.SetPixel(short(from + paint + hole + c), short(r), UChar(41 + (r * 3 + c) % 200));
    }
    s.Extract(sheet, kKey, 0, 0, w, h);
}

// The instruction sets of the row loops, each with its name; those this processor lacks are
// left out when they are tried.
const std::pair<int, const char*> kLoops[] = {
    {kSprLoopsAvx512, "AVX-512"},
    {kSprLoopsAvx2, "AVX2"},
    {kSprLoopsSse2, "SSE2"},
    {kSprLoopsPlain, "plain"},
};

struct Case {
    const char* name;
    int num, den;   // the scale, or the horizontal one when stretched
    int numV, denV; // the vertical scale when stretched (0: not stretched)
    int x, y;       // where it is drawn
};

const Case kCases[] = {
    {"1:1 inside", 1, 1, 0, 0, 20, 10},
    {"1:1 cut on the left and the top", 1, 1, 0, 0, -37, -11},
    {"1:1 cut on the right and the bottom", 1, 1, 0, 0, 163, 71},
    {"2:1 cut on every side", 2, 1, 0, 0, -50, -20},
    {"3:2", 3, 2, 0, 0, -10, 5},
    {"2:3", 2, 3, 0, 0, 30, 20},
    {"1:2", 1, 2, 0, 0, 7, 3},
    {"5:4 cut on the right", 5, 4, 0, 0, 120, 2},
    {"1:3", 1, 3, 0, 0, 2, 50},
    {"3:3, which is 1:1", 3, 3, 0, 0, -21, 13},
    {"stretched 3:2 across, 1:1 down", 3, 2, 1, 1, -5, 30},
    {"stretched 1:1 across, 2:1 down", 1, 1, 2, 1, 40, -7},
    {"stretched 2:3 across, 3:1 down", 2, 3, 3, 1, 13, -1},
    {"stretched 2:2 across, 1:2 down", 2, 2, 1, 2, 9, 4},
};

// Draws the sprite through every case and mode with the loops chosen now, each beside the
// plain drawer.
void DrawEveryCase(Sprite& sprite, const std::string& what) {
    for (const short order : {short(1), short(-1)}) {
        RowOrder rows(order);
        for (const Case& c : kCases)
            for (const int mode : {0, 1, 2}) { // own key, no key, mono
                SCOPED_TRACE(std::string(c.name) + ", " + what +
                             (order > 0 ? ", top-down" : ", bottom-up") + ", mode " +
                             std::to_string(mode));
                const bool stretch = c.numV > 0;
                if (stretch && mode != 0) continue; // stretched drawing has one form
                if (stretch)
                    SETGLOBALDUALSPRITESCALE(c.num, c.den, c.numV, c.denV);
                else
                    SETGLOBALSPRITESCALE(c.num, c.den);
                GRPort dest;
                ASSERT_EQ(dest.Init(kDestW, kDestH), SUCCESS);
                for (int py = 0; py < kDestH; py++)
                    for (int px = 0; px < kDestW; px++)
                        dest.SetPixel(short(px), short(py), UChar((px * 7 + py * 13) % 251));
                tagRECT clip{3, 2, kDestW - 4, kDestH - 3};
                dest.SetClip(&clip);
                std::vector<UChar> want = ImageOf(dest);
                Reference(sprite, want, clip, c.x, c.y, mode == 1 ? -1 : kKey, mode == 2 ? 7 : -1,
                          stretch);
                if (mode == 2)
                    sprite.DrawMono(dest, c.x, c.y, char(7));
                else if (stretch)
                    sprite.StretchDraw(dest, c.x, c.y);
                else if (mode == 1)
                    sprite.DrawZ(dest, c.x, c.y);
                else
                    sprite.Draw(dest, c.x, c.y);
                EXPECT_EQ(Difference(want, ImageOf(dest), kDestW), "");
            }
    }
}

TEST(SpriteDrawerTest, RowLoopsDrawWhatTheRecordsSay) {
    INITSCALETABLE();
    int tried = 0;
    for (const auto& [loops, name] : kLoops) {
        if (!MSSPRITEROWLOOPS(loops)) continue;
        tried++;
        std::mt19937 rng(1234);
        GRPort sheet, runSheet;
        Sprite sprite, runs;
        CutRandom(sprite, sheet, rng);
        CutRuns(runs, runSheet);
        ASSERT_TRUE(sprite.IsLocked());
        ASSERT_TRUE(runs.IsLocked());
        // Drawn a second time 60 rows higher, so that its lower rows come inside the port.
        DrawEveryCase(runs, std::string("runs of 1 to 70, ") + name);
        runs.SetHotSpot(0, -60);
        DrawEveryCase(runs, std::string("runs of 1 to 70 moved up, ") + name);
        DrawEveryCase(sprite, std::string("random rows, ") + name);
        Edit(sprite, rng);
        DrawEveryCase(sprite, std::string("edited rows, ") + name);
    }
    // Every processor runs the plain loops, and every x86-64 one the SSE2 loops too.
#ifdef __x86_64__
    EXPECT_GE(tried, 2);
#else
    EXPECT_GE(tried, 1);
#endif
    EXPECT_TRUE(MSSPRITEROWLOOPS(kSprLoopsWidest));
    EXPECT_FALSE(MSSPRITEROWLOOPS(-1));
    INITSCALETABLE();
}

} // namespace
