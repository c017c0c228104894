// Ports: creation and sizes, row tables of both row orders, and a table of drawing operations
// checked against a plain model of the expected image, in both row orders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "graftest.h"
#include "ms/msinit.h"
#include "ms/mswing.h"
#include "zomra/zomraerr.h"

namespace {

// The expected image: width × height indices, row 0 at the top.
struct Model {
    Model(int w, int h, UChar background)
        : width(w), height(h), pixels(size_t(w) * h, background) {}
    // Points outside the image are dropped, so an expectation may reach over the edge.
    void Set(int x, int y, UChar v) {
        if (x >= 0 && x < width && y >= 0 && y < height) pixels[size_t(y) * width + x] = v;
    }
    // Right and bottom are left out, as in a tagRECT: Fill(2, 3, 10, 8) covers columns 2 to 9 and
    // rows 3 to 7.
    void Fill(int l, int t, int r, int b, UChar v) {
        for (int y = t; y < b; y++)
            for (int x = l; x < r; x++)
                Set(x, y, v);
    }
    void Row(int y, int x0, int x1, UChar v) { Fill(x0, y, x1 + 1, y + 1, v); }    // x0 ... x1
    void Column(int x, int y0, int y1, UChar v) { Fill(x, y0, x + 1, y1 + 1, v); } // y0 ... y1
    int width, height;
    std::vector<UChar> pixels;
};

// No case below paints with this value, so an untouched pixel cannot pass for a drawn one.
const UChar kBackground = 0xEE;

// `draw` and `expect` describe the same picture twice: once through the port's calls, once as
// plain pixels worked out by hand.
struct DrawCase {
    const char* name;
    short width, height;
    std::function<void(GRPort&)> draw;
    std::function<void(Model&)> expect;
};

const DrawCase kDrawCases[] = {
    {"fill inside", 40, 30,
     [](GRPort& p) {
         tagRECT r{2, 3, 10, 8};
         p.FillColor(&r, 5);
     },
     [](Model& m) { m.Fill(2, 3, 10, 8, 5); }},
    {"fill cut by the clip", 40, 30,
     [](GRPort& p) {
         // The clip and the rectangle overlap in columns and rows 4 to 9.
         tagRECT c{4, 4, 20, 20}, r{0, 0, 10, 10};
         p.SetClip(&c);
         p.FillColor(&r, 6);
     },
     [](Model& m) { m.Fill(4, 4, 10, 10, 6); }},
    {"fill of the whole clip", 40, 30,
     [](GRPort& p) {
         // Without a rectangle the fill covers the clip, not the whole port.
         tagRECT c{5, 6, 9, 9};
         p.SetClip(&c);
         p.FillColor(9);
     },
     [](Model& m) { m.Fill(5, 6, 9, 9, 9); }},
    {"clip outside the port fills nothing", 40, 30,
     [](GRPort& p) {
         tagRECT c{100, 100, 200, 200};
         p.SetClip(&c);
         p.FillColor(3);
         p.SetPixel(0, 0, 3);
     },
     [](Model&) {}},
    {"fill on the last columns of a padded row", 537, 6,
     [](GRPort& p) {
         // 537 pixels take 540 bytes, so columns 537 to 539 are padding. A fill that ran on
         // towards 600 would show up in the padding check.
         tagRECT r{530, 0, 600, 6};
         p.FillColor(&r, 12);
     },
     [](Model& m) { m.Fill(530, 0, 537, 6, 12); }},
    {"horizontal line leaves out its larger end", 40, 30,
     [](GRPort& p) {
         // The ends may come in either order: 10 to 5 draws columns 5 to 9. With equal ends
         // nothing is left to draw.
         TEXTCOLOR(20);
         p.DrawLine(10, 5, 5, 5);
         p.DrawLine(5, 6, 5, 6);
     },
     [](Model& m) { m.Row(5, 5, 9, 20); }},
    {"horizontal line limited to the clip", 40, 30,
     [](GRPort& p) {
         // The left end is cut to 0. The right end, 30, is left out as usual, so the line stops at
         // 29.
         TEXTCOLOR(21);
         p.DrawLine(-20, 7, 30, 7);
     },
     [](Model& m) { m.Row(7, 0, 29, 21); }},
    {"horizontal line across a padded row", 537, 10,
     [](GRPort& p) {
         TEXTCOLOR(22);
         p.DrawLine(10, 5, 900, 5);
         // This line starts beyond the right edge, so it must vanish and not wrap into the next
         // row.
         p.DrawLine(600, 6, 700, 6);
     },
     [](Model& m) { m.Row(5, 10, 536, 22); }},
    {"vertical line leaves out its larger end", 40, 30,
     [](GRPort& p) {
         TEXTCOLOR(23);
         p.DrawLine(3, 9, 3, 2);
     },
     [](Model& m) { m.Column(3, 2, 8, 23); }},
    {"lines on the clip's bottom and right edges draw nothing", 40, 30,
     [](GRPort& p) {
         // Row 30 and column 40 are the first ones outside a 40 × 30 port; row 45 lies well
         // beyond.
         TEXTCOLOR(24);
         p.DrawLine(0, 30, 40, 30);
         p.DrawLine(40, 0, 40, 30);
         p.DrawLine(0, 45, 40, 45);
     },
     [](Model&) {}},
    {"sloped line", 40, 30,
     [](GRPort& p) {
         // The end point (5, 5) is left out here too, which gives five pixels.
         TEXTCOLOR(25);
         p.DrawLine(0, 0, 5, 5);
     },
     [](Model& m) {
         for (int i = 0; i < 5; i++)
             m.Set(i, i, 25);
     }},
    {"outline covers both corners", 40, 30,
     [](GRPort& p) {
         TEXTCOLOR(26);
         // Unlike a fill, the outline includes right and bottom: this rectangle gives an 11 × 11
         // frame.
         tagRECT r{0, 0, 10, 10};
         p.DrawRect(&r);
     },
     [](Model& m) {
         m.Row(0, 0, 10, 26);
         m.Row(10, 0, 10, 26);
         m.Column(0, 0, 10, 26);
         m.Column(10, 0, 10, 26);
     }},
    {"outline pulled in to the clip", 40, 30,
     [](GRPort& p) {
         TEXTCOLOR(27);
         // The top and left sides are not cut away but move to the clip's edge, so a closed frame
         // from 5 to 10 remains.
         tagRECT c{5, 5, 40, 30}, r{0, 0, 10, 10};
         p.SetClip(&c);
         p.DrawRect(&r);
     },
     [](Model& m) {
         m.Row(5, 5, 10, 27);
         m.Row(10, 5, 10, 27);
         m.Column(5, 5, 10, 27);
         m.Column(10, 5, 10, 27);
     }},
    {"raised bevel", 40, 30,
     [](GRPort& p) {
         TEXTCOLOR(30);
         tagRECT r{2, 2, 12, 10};
         p.DrawRaisedRect(&r);
         // The bevel is drawn in colours of its own; the current text colour must survive it.
         EXPECT_EQ(GCURTEXTCOLOR, 30);
     },
     [](Model& m) {
         m.Row(2, 2, 12, 239);
         m.Row(10, 2, 12, 239);
         m.Column(2, 2, 10, 239);
         m.Column(12, 2, 10, 239);
         // The two inner edges meet without overlapping. The corner at (3, 9) belongs to the left
         // edge and has 255, the one at (11, 3) to the right edge and has 247.
         m.Row(3, 3, 10, 255);
         m.Column(3, 4, 9, 255);
         m.Column(11, 3, 8, 247);
         m.Row(9, 4, 11, 247);
     }},
    {"inset bevel", 40, 30,
     [](GRPort& p) {
         tagRECT r{2, 2, 12, 10};
         p.DrawInsetRect(&r);
     },
     [](Model& m) {
         m.Row(2, 2, 12, 0);
         m.Row(10, 2, 12, 0);
         m.Column(2, 2, 10, 0);
         m.Column(12, 2, 10, 0);
         // The same geometry as the raised bevel with the two inner colours exchanged.
         m.Row(3, 3, 10, 247);
         m.Column(3, 4, 9, 247);
         m.Column(11, 3, 8, 255);
         m.Row(9, 4, 11, 255);
     }},
    {"change colour only inside the rectangle", 40, 30,
     [](GRPort& p) {
         tagRECT a{0, 0, 20, 4}, inside{0, 0, 8, 8};
         p.FillColor(&a, 4);
         p.ChangeColor(&inside, 4, 9);
         // Recolours the background put there by the test's FillMemory, so it finds its pixels
         // only on a port prepared that way.
         p.ChangeColor(&inside, 0xEE, 1);
     },
     [](Model& m) {
         // Later fills overwrite earlier ones: 1 remains in rows 4 to 7, 4 in columns 8 to 19, and
         // 9 where the two rectangles overlap.
         m.Fill(0, 0, 8, 8, 1);
         m.Fill(0, 0, 20, 4, 4);
         m.Fill(0, 0, 8, 4, 9);
     }},
    {"remap translates only its range and ignores the clip", 40, 30,
     [](GRPort& p) {
         // Column x holds index x, so one row shows values below, inside and above the range. It
         // must be drawn before the clip is set, since SetPixel obeys the clip.
         for (int x = 0; x < 40; x++)
             p.SetPixel(short(x), 1, short(x));
         UChar map[20];
         // The first map entry stands for index 10, not 0: 10 becomes 200 and 29 becomes 219,
         // hence 190 + x in the model.
         for (int k = 0; k < 20; k++)
             map[k] = UChar(200 + k);
         tagRECT c{0, 0, 1, 1};
         p.SetClip(&c);
         p.Remap(map, 10, 20);
     },
     [](Model& m) {
         for (int x = 0; x < 40; x++)
             m.Set(x, 1, UChar(x >= 10 && x < 30 ? 190 + x : x));
     }},
    {"pixels outside the clip are neither written nor read", 40, 30,
     [](GRPort& p) {
         tagRECT c{10, 10, 20, 20};
         p.SetClip(&c);
         p.SetPixel(9, 10, 50);
         p.SetPixel(20, 15, 50);
         p.SetPixel(10, 10, 51);
         p.SetPixel(19, 19, 52);
         // The memory holds the background here; 0 is the answer for a point outside the clip.
         EXPECT_EQ(p.GetPixel(9, 10), 0);
         EXPECT_EQ(p.GetPixel(10, 10), 51);
     },
     [](Model& m) {
         m.Set(10, 10, 51);
         m.Set(19, 19, 52);
     }},
};

// The parameter is the row order preference: 1 for top-down, -1 for bottom-up.
class DrawTest : public ::testing::TestWithParam<short> {
  protected:
    void SetUp() override { FillDistinct(table); }
    CTable table;
};

TEST_P(DrawTest, ImagesMatchTheirModels) {
    // Must come before Init, where the bitmap gets its row order.
    RowOrder order(GetParam());
    for (const DrawCase& c : kDrawCases) {
        SCOPED_TRACE(c.name);
        GRPort port;
        ASSERT_EQ(port.Init(c.width, c.height), SUCCESS);
        // Makes sure the forced order took effect; otherwise both runs could test the same one.
        ASSERT_EQ(MSGRAFORIENT(port.MSGraf()), GetParam() == 1 ? 1 : 0);
        port.ColorSync(table);
        // Covers the padding too, so that PaddingIs can notice any write beyond a row's width.
        FillMemory(port, kBackground);
        // TEXTCOLOR returns the colour it replaces. It is put back after the drawing so that no
        // case passes its colour on to the next.
        UChar saved = TEXTCOLOR(0);
        c.draw(port);
        TEXTCOLOR(saved);
        Model model(c.width, c.height, kBackground);
        c.expect(model);
        EXPECT_EQ(Difference(model.pixels, ImageOf(port), c.width), "");
        EXPECT_TRUE(PaddingIs(port, kBackground));
    }
}

// The same drawing gives the same image, whatever the row order of the bitmap.
TEST(DrawTest, RowOrdersGiveTheSameHash) {
    CTable table;
    FillDistinct(table);
    uint64_t hashes[2];
    const short prefs[2] = {1, -1};
    for (int i = 0; i < 2; i++) {
        RowOrder order(prefs[i]);
        GRPort port;
        ASSERT_EQ(port.Init(64, 48), SUCCESS);
        port.ColorSync(table);
        port.FillColor(17);
        // The cases are drawn over one another on a single port, and a clip set by one stays in
        // force until another sets its own. The result thus depends on their order, which is the
        // same for both row orders. The cases made for a padded row are left out.
        for (const DrawCase& c : kDrawCases)
            if (c.width == 40) c.draw(port);
        port.ResetClip();
        hashes[i] = HashOf(port);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, DrawTest, ::testing::Values(short(1), short(-1)),
                         [](const ::testing::TestParamInfo<short>& info) {
                             return info.param == 1 ? "TopDown" : "BottomUp";
                         });

// ---- creation ------------------------------------------------------------------------------

struct InitCase {
    // `result` and the sizes are separate expectations: an empty rectangle succeeds and a negative
    // one fails, but both leave a port of size zero. Row bytes are the width rounded up to a
    // multiple of four, so 1 gives 4 and 537 gives 540.
    const char* name;
    bool nullRect;
    tagRECT rect;
    SResult result;
    int width, height, rowBytes;
};

const InitCase kInitCases[] = {
    {"null rectangle", true, {0, 0, 0, 0}, SUCCESS, 0, 0, 0},
    {"zero width", false, {0, 0, 0, 200}, SUCCESS, 0, 0, 0},
    {"zero height", false, {0, 0, 30, 0}, SUCCESS, 0, 0, 0},
    {"launcher width", false, {0, 0, 537, 454}, SUCCESS, 537, 454, 540},
    {"placed rectangle", false, {100, 50, 300, 150}, SUCCESS, 200, 100, 200},
    {"one pixel", false, {0, 0, 1, 1}, SUCCESS, 1, 1, 4},
    {"negative width", false, {0, 0, -5, 10}, FAILED, 0, 0, 0},
};

TEST(PortInit, SizesRowBytesAndEmptyPorts) {
    for (const InitCase& c : kInitCases) {
        SCOPED_TRACE(c.name);
        GRPort port;
        // Gives the port a bitmap first, so that the checks below also prove that an empty or
        // failed Init drops the old one.
        port.Init(20, 20);
        tagRECT r = c.rect;
        // The error state outlives a single Init; clearing it ties the code read below to this
        // call.
        MRED.Clear();
        EXPECT_EQ(port.Init(c.nullRect ? nullptr : &r), c.result);
        EXPECT_EQ(MRED.GetLastError(), c.result == FAILED ? ERR_PORTALLOCFAILED : ERR_NOERROR);
        EXPECT_EQ(port.Width(), c.width);
        EXPECT_EQ(port.Height(), c.height);
        EXPECT_EQ(port.RowBytes(), c.rowBytes);
        tagRECT clip;
        port.GetClip(&clip);
        const tagRECT* pr = port.PortRect();
        // Only the size of the rectangle counts: {100, 50, 300, 150} gives a port rectangle of 200
        // × 100 that starts at 0, 0.
        EXPECT_EQ(pr->left, 0);
        EXPECT_EQ(pr->top, 0);
        EXPECT_EQ(pr->right, c.width);
        EXPECT_EQ(pr->bottom, c.height);
        EXPECT_EQ(clip.right, c.width);
        EXPECT_EQ(clip.bottom, c.height);
        // A port with a bitmap is locked straight after Init.
        EXPECT_EQ(port.IsLocked(), c.width > 0);
        EXPECT_EQ(port.MSGraf() != nullptr, c.width > 0);
        // An empty port must take every drawing call without touching memory.
        port.FillColor(3);
        port.DrawLine(0, 0, 10, 0);
        tagRECT box{0, 0, 5, 5};
        port.DrawRect(&box);
        port.DrawRaisedRect(&box);
    }
}

// A missing off-screen bitmap service leaves its entries empty: ports fail without calling them.
TEST(PortInit, MissingBitmapServiceFailsCleanly) {
    // The entry is a global pointer shared by all tests, so it is put back right after the one
    // call that must fail.
    const WINGCREATEDCPROC createDC = WINGCREATEDC;
    WINGCREATEDC = nullptr;
    GRPort port;
    MRED.Clear();
    EXPECT_EQ(port.Init(30, 20), FAILED);
    WINGCREATEDC = createDC;
    EXPECT_EQ(MRED.GetLastError(), ERR_PORTALLOCFAILED);
    EXPECT_EQ(port.MSGraf(), nullptr);
    EXPECT_FALSE(port.IsLocked());
    port.FillColor(1);
    // The failure must leave the port usable: the same object succeeds once the service is back.
    EXPECT_EQ(port.Init(30, 20), SUCCESS);
}

TEST(PortInit, CloseEmptiesAndDestructionClearsTheCurrentPort) {
    // Declared outside the inner block so that it outlives `port` and is still a valid port when
    // the current one goes away.
    GRPort other;
    SETGRPORT(other);
    {
        GRPort port;
        port.Init(10, 10);
        // SETGRPORT returns the port that was current before.
        EXPECT_EQ(SETGRPORT(port), &other);
        EXPECT_EQ(GETGRPORT(), &port);
        port.Close();
        EXPECT_EQ(port.Width(), 0);
        EXPECT_EQ(port.MSGraf(), nullptr);
        EXPECT_FALSE(port.IsLocked());
    }
    // The destructor sets the current port to null; it does not bring back `other`.
    EXPECT_EQ(GETGRPORT(), nullptr);
}

// ---- row tables ----------------------------------------------------------------------------

TEST(PortRows, TablesAndScanLinesOfBothOrders) {
    for (short pref : {short(1), short(-1)}) {
        SCOPED_TRACE(pref == 1 ? "top-down" : "bottom-up");
        RowOrder order(pref);
        GRPort port;
        ASSERT_EQ(port.Init(537, 7), SUCCESS);
        // The row table holds offsets from BaseAddr, not addresses.
        const Long* rows = port.GetRowArray();
        const Long step = pref == 1 ? 540 : -540;
        // Bottom-up, the top row is the last of seven in memory, at 6 * 540 = 3240, and each
        // further row lies 540 bytes lower.
        EXPECT_EQ(rows[0], pref == 1 ? 0 : 6 * 540);
        for (int y = 1; y < 7; y++)
            EXPECT_EQ(rows[y] - rows[y - 1], step);
        UChar* p = port.PixelMap(3, 0);
        EXPECT_EQ(p, port.BaseAddr() + rows[0] + 3);
        // Next and previous follow the image, so in a bottom-up port the next scan line has the
        // lower address.
        EXPECT_EQ(port.NextScanLine(p), port.PixelMap(3, 1));
        EXPECT_EQ(port.PrevScanLine(port.PixelMap(3, 4)), port.PixelMap(3, 3));
    }
}

// With no preference the module's recommendation decides; forcing overrides it either way.
TEST(PortRows, RowOrderFollowsTheModuleUnlessForced) {
    struct Case {
        const char* bottomUp; // ZOMRA_WING_BOTTOMUP
        short pref;
        int topDown;
    };
    const Case cases[] = {
        {"0", 0, 1},
        {"1", 0, 0},
        {"1", 1, 1},
        {"0", -1, 0},
    };
    const char* was = getenv("ZOMRA_WING_BOTTOMUP");
    // Copied because setenv may invalidate the string getenv returned; afterwards `was` serves
    // only to tell whether the variable existed.
    const std::string saved = was ? was : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("recommend bottom-up ") + c.bottomUp + ", pref " +
                     std::to_string(c.pref));
        // Set anew before each Init, so the recommendation has to be looked up for each case and
        // not remembered from the first.
        setenv("ZOMRA_WING_BOTTOMUP", c.bottomUp, 1);
        RowOrder order(c.pref);
        GRPort port;
        ASSERT_EQ(port.Init(30, 4), SUCCESS);
        EXPECT_EQ(MSGRAFORIENT(port.MSGraf()), c.topDown);
        port.SetPixel(0, 0, 9);
        // Shows the order in memory: with four rows of 32 bytes, the top left pixel is at offset 0
        // or at 3 * 32 = 96.
        EXPECT_EQ(port.BaseAddr()[c.topDown ? 0 : 3 * 32], 9);
    }
    // The variable may have been set for the whole test run, so later tests need the earlier state
    // back, including its absence.
    if (was)
        setenv("ZOMRA_WING_BOTTOMUP", saved.c_str(), 1);
    else
        unsetenv("ZOMRA_WING_BOTTOMUP");
}

TEST(PortRows, InvertingReversesRowsInMemory) {
    RowOrder order(1);
    GRPort port;
    ASSERT_EQ(port.Init(5, 5), SUCCESS);
    for (int y = 0; y < 5; y++) {
        tagRECT r{0, Int(y), 5, Int(y + 1)};
        port.FillColor(&r, short(y + 1));
    }
    // The rows are exchanged in memory while the port's row table stays as it is, so row 0 now
    // reads 5. With an odd height the middle row keeps its 3.
    MSINVERTGRAF(port.MSGraf());
    for (int y = 0; y < 5; y++)
        EXPECT_EQ(port.GetPixel(2, short(y)), 5 - y);
}

// ---- locking -------------------------------------------------------------------------------

TEST(PortLock, OperationsOnAnUnlockedPortRestoreTheLockState) {
    GRPort src, dst;
    ASSERT_EQ(src.Init(20, 10), SUCCESS);
    ASSERT_EQ(dst.Init(20, 10), SUCCESS);
    src.Unlock();
    EXPECT_FALSE(src.IsLocked());
    // The row table is available only while the port is locked.
    EXPECT_EQ(src.GetRowArray(), nullptr);
    // Drawing has to lock the port for itself and unlock it again afterwards.
    src.FillColor(8);
    EXPECT_FALSE(src.IsLocked());
    tagRECT r{0, 0, 20, 10};
    dst.Unlock();
    // Both ports are unlocked here, so the copy has two lock states to restore.
    src.CopyToPort(dst, &r, &r);
    EXPECT_FALSE(src.IsLocked());
    EXPECT_FALSE(dst.IsLocked());
    dst.Lock();
    EXPECT_EQ(dst.GetPixel(19, 9), 8);
    src.Lock();
    src.ChangeColor(8, 9);
    // The opposite case: a port that was locked before the call must not come back unlocked.
    EXPECT_TRUE(src.IsLocked());
    EXPECT_EQ(src.GetPixel(0, 0), 9);
}

// ---- copies --------------------------------------------------------------------------------

struct CopyCase {
    // `src`, `dst` and `dstClip` go into the copy; the numbers after them say which source pixel
    // lands where. The source port is 60 × 30 and the destination 200 × 150.
    const char* name;
    tagRECT src, dst, dstClip;
    // Where the copy should land: destination and source corners and the size.
    int dx, dy, sx, sy, w, h;
};

// Each rectangle is cut on its own, without shifting the other. A source from -10 to 50 is cut to
// 0 to 50 and still starts at 100. A destination cut from 100 to 105 still begins with source
// column 0. The size is the smaller of what remains on both sides.
const CopyCase kCopyCases[] = {
    {"inside both ports", {5, 2, 25, 12}, {30, 40, 50, 50}, {0, 0, 200, 150}, 30, 40, 5, 2, 20, 10},
    {"source sticks out left",
     {-10, 0, 50, 20},
     {100, 100, 160, 120},
     {0, 0, 200, 150},
     100,
     100,
     0,
     0,
     50,
     20},
    {"destination sticks out of its clip",
     {0, 0, 60, 20},
     {100, 100, 160, 120},
     {105, 0, 200, 150},
     105,
     100,
     0,
     0,
     55,
     20},
    {"source taller than the destination area",
     {0, 0, 10, 30},
     {0, 140, 10, 170},
     {0, 0, 200, 150},
     0,
     140,
     0,
     0,
     10,
     10},
    {"nothing left after the clip",
     {70, 0, 90, 10},
     {0, 0, 20, 10},
     {0, 0, 200, 150},
     0,
     0,
     0,
     0,
     0,
     0},
};

TEST(PortCopy, EachRectangleIsClippedByItsOwnPort) {
    for (short srcOrder : {short(1), short(-1)}) {
        for (const CopyCase& c : kCopyCases) {
            SCOPED_TRACE(c.name);
            GRPort src, dst;
            {
                // The preference is needed only while the port is made; the block ends it before
                // the other port asks for the opposite order.
                RowOrder order(srcOrder);
                ASSERT_EQ(src.Init(60, 30), SUCCESS);
            }
            {
                RowOrder order(short(-srcOrder));
                ASSERT_EQ(dst.Init(200, 150), SUCCESS);
            }
            // The value encodes the column and the row modulo 4, with 59 + 180 = 239 as the
            // largest, so it fits a byte and a shift by one row or column shows.
            for (int y = 0; y < 30; y++)
                for (int x = 0; x < 60; x++)
                    *src.PixelMap(short(x), short(y)) = UChar(x + 60 * (y % 4));
            FillMemory(dst, kBackground);
            tagRECT clip = c.dstClip, rs = c.src, rd = c.dst;
            dst.SetClip(&clip);
            src.CopyToPort(dst, &rs, &rd);
            Model model(200, 150, kBackground);
            // The value is computed from the source position, so the model does not depend on
            // reading the source port back.
            for (int y = 0; y < c.h; y++)
                for (int x = 0; x < c.w; x++)
                    model.Set(c.dx + x, c.dy + y, UChar(c.sx + x + 60 * ((c.sy + y) % 4)));
            EXPECT_EQ(Difference(model.pixels, ImageOf(dst), 200), "");
            EXPECT_TRUE(PaddingIs(dst, kBackground));
        }
    }
}

TEST(PortCopy, StretchToAnotherPortScalesEachPixel) {
    GRPort src, dst;
    ASSERT_EQ(src.Init(4, 2), SUCCESS);
    ASSERT_EQ(dst.Init(8, 4), SUCCESS);
    // The eight source pixels get the distinct values 10 to 17.
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            src.SetPixel(short(x), short(y), short(10 + x + 4 * y));
    tagRECT rs{0, 0, 4, 2}, rd{0, 0, 8, 4};
    // Both directions double, so each source pixel covers a 2 × 2 block: (5, 3) comes from (2, 1)
    // and reads 16.
    src.StretchBlt(dst, &rs, &rd);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 8; x++)
            EXPECT_EQ(dst.GetPixel(short(x), short(y)), 10 + x / 2 + 4 * (y / 2)) << x << "," << y;
}

// ---- colours -------------------------------------------------------------------------------

TEST(PortColors, SyncCopiesATableOnlyWhenItsSeedChanged) {
    CTable table;
    FillDistinct(table);
    GRPort port;
    ASSERT_EQ(port.Init(8, 8), SUCCESS);
    port.ColorSync(table);
    RGBQUAD probe{0, 0, 0, 0};
    WINGGETDIBCOLORTABLE(port.MSGraf()->hDC, 100, 1, &probe);
    UChar r, g, b;
    table.Get(100, &r, &g, &b);
    EXPECT_EQ(probe.rgbRed, r);
    EXPECT_EQ(probe.rgbGreen, g);
    EXPECT_EQ(probe.rgbBlue, b);
    // Mark the bitmap's entry: an unchanged table must not be copied again.
    const RGBQUAD mark{1, 2, 3, 0};
    // Changes the bitmap behind the table's back, so a repeated copy would be visible.
    WINGSETDIBCOLORTABLE(port.MSGraf()->hDC, 100, 1, &mark);
    port.ColorSync(table);
    WINGGETDIBCOLORTABLE(port.MSGraf()->hDC, 100, 1, &probe);
    // RGBQUAD lists blue first, so the red of `mark` is 3. The table's red is 100, and finding 3
    // proves that nothing was copied.
    EXPECT_EQ(probe.rgbRed, 3);
    // Changing entry 5 renews the seed for the whole table, so the marked entry 100 is overwritten
    // as well.
    table.Set(5, 9, 9, 9);
    port.ColorSync(table);
    WINGGETDIBCOLORTABLE(port.MSGraf()->hDC, 100, 1, &probe);
    EXPECT_EQ(probe.rgbRed, r);
}

TEST(PortColors, SyncWithAPlatformPaletteTakesItsEntries) {
    CTable table;
    FillDistinct(table);
    if (!table.MShPal()) GTEST_SKIP() << "no palettes on this display";
    GRPort port;
    ASSERT_EQ(port.Init(8, 8), SUCCESS);
    MSSYNCTABLEWITHPALETTE(port.MSGraf(), table.MShPal());
    RGBQUAD colors[256];
    ASSERT_EQ(WINGGETDIBCOLORTABLE(port.MSGraf()->hDC, 0, 256, colors), 256u);
    for (int i = 0; i < 256; i++) {
        UChar r, g, b;
        table.Get(short(i), &r, &g, &b);
        // Palette entries and bitmap colours order their bytes differently, and a palette's fourth
        // byte holds flags, so the reserved byte is checked to be zero too.
        EXPECT_TRUE(colors[i].rgbRed == r && colors[i].rgbGreen == g && colors[i].rgbBlue == b &&
                    colors[i].rgbReserved == 0)
            << i;
    }
}

TEST(PortColors, BitmapColoursReadBackIntoATable) {
    // `fresh` is never written and shows what the untouched entries of `copy` must still hold.
    CTable table, copy, fresh;
    FillDistinct(table);
    GRPort port;
    ASSERT_EQ(port.Init(8, 8), SUCCESS);
    MSSYNCHCOLORS(port.MSGraf(), table);
    // Start and count: only entries 20 to 29 are read back.
    MSGETGRAFCOLORS(port.MSGraf(), copy, 20, 10);
    for (int i = 0; i < 256; i++) {
        CTable& want = i >= 20 && i < 30 ? table : fresh;
        UChar r1, g1, b1, r2, g2, b2;
        want.Get(short(i), &r1, &g1, &b1);
        copy.Get(short(i), &r2, &g2, &b2);
        EXPECT_TRUE(r1 == r2 && g1 == g2 && b1 == b2) << i;
    }
}

} // namespace
