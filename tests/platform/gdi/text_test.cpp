// Fonts and text: metrics that agree with each other, crisp one-colour glyphs, the layouts of
// DrawText and its measuring mode, and font files registered by the program.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

#include "gdifixture.h"

namespace {

// Exercises font creation, text metrics, text drawing and font registration, judging the results
// from reported extents and from the pixels left on a canvas. The drawing tests put text on a
// canvas of one known value and then look either at the set of values present or at a count and
// bounding box of the pixels that changed. Those boxes are held against the sizes given by the
// measuring calls, so drawing and measuring have to agree. A font that was selected is swapped out
// of its context before it is deleted.
struct Ink {
    int count = 0;
    // The extremes start beyond any canvas used here, so the first inked pixel sets all four.
    // Without ink, right stays at -1 and below left, so position checks mean something only when
    // count is above 0.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1; // inclusive
};

// Reads the canvas as rows of c.w bytes without padding and takes every byte other than
// `background` as ink. The filled cell of opaque text would count as well, which is why callers
// use transparent mode or a cell colour equal to the canvas.
Ink InkOf(const Canvas& c, uint8_t background) {
    Ink ink;
    std::vector<uint8_t> px = c.Pixels();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (px[y * c.w + x] != background) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

struct FontCase {
    const char* face;
    int height;
    int weight;
};

// A negative height asks for the character height without internal leading, a positive one for the
// whole cell, and 0 leaves the size to the implementation, so that row gets no height check.
const FontCase kFonts[] = {
    {"Arial", -16, FW_NORMAL},           {"Arial", 20, FW_NORMAL},
    {"Times New Roman", -14, FW_NORMAL}, {"Times New Roman", -24, FW_BOLD},
    {"System", -14, FW_DONTCARE},        {"", 0, FW_NORMAL},
};

TEST_F(GdiTest, TextMetricsAgreeWithTheRequestAndWithExtents) {
    Canvas cv(8, 8, 0);
    for (const FontCase& c : kFonts) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        HFONT f = CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS,
                             CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, c.face);
        ASSERT_NE(f, 0);
        HGDIOBJ old = SelectObject(cv.dc, f);
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(cv.dc, &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // For -16 the cell less its internal leading must be 16 pixels; for 20 the cell itself,
        // ascent plus descent, must be 20.
        if (c.height < 0) {
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -c.height);
        } else if (c.height > 0) {
            EXPECT_EQ(tm.tmHeight, c.height);
        }
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        const char* text = "Install Tavrel";
        SIZE whole;
        ASSERT_TRUE(GetTextExtentPoint(cv.dc, text, (int)strlen(text), &whole));
        int sum = 0;
        // Adding up the extents of single characters and expecting the width of the whole string
        // demands whole-pixel advances and no kerning between neighbours.
        for (const char* p = text; *p; ++p) {
            SIZE one;
            GetTextExtentPoint(cv.dc, p, 1, &one);
            sum += one.cx;
        }
        EXPECT_EQ(whole.cx, sum);
        EXPECT_EQ(whole.cy, tm.tmHeight);
        // The older call packs the width into the low word and the height into the high word. It
        // must give the same width as GetTextExtentPoint.
        EXPECT_EQ(LOWORD(GetTextExtent(cv.dc, text, (int)strlen(text))), whole.cx);
        // The mask looks at the width alone, so the height returned for zero characters is left
        // open.
        EXPECT_EQ(GetTextExtent(cv.dc, "", 0) & 0xFFFF, 0u);
        SelectObject(cv.dc, old);
        DeleteObject(f);
    }
}

TEST_F(GdiTest, TheSystemFaceIsBoldAndTheFacesDiffer) {
    Canvas cv(8, 8, 0);
    // Measures the same seven characters in one face and puts the former font back, so the calls
    // do not influence each other. The weight is passed as 0, which states no preference, so the
    // weight found in the metrics comes from the face.
    auto measure = [&](const char* face, TEXTMETRIC* tm) {
        HFONT f = CreateFont(-16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(cv.dc, f);
        GetTextMetrics(cv.dc, tm);
        SIZE s;
        GetTextExtentPoint(cv.dc, "Read Me", 7, &s);
        SelectObject(cv.dc, old);
        DeleteObject(f);
        return s.cx;
    };
    TEXTMETRIC sys, arial, times;
    int wSys = measure("System", &sys), wArial = measure("Arial", &arial);
    int wTimes = measure("Times New Roman", &times);
    EXPECT_EQ(sys.tmWeight, FW_BOLD);
    EXPECT_EQ(arial.tmWeight, FW_NORMAL);
    // Different widths show that the two names lead to different glyphs and not to one shared
    // fallback.
    EXPECT_NE(wArial, wTimes);
    EXPECT_GT(wSys, wArial);
}

TEST_F(GdiTest, TextIsCrispInOneColourInsideItsExtent) {
    Canvas cv(120, 40, 255);
    HFONT f = CreateFont(-18, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    SelectObject(cv.dc, f);
    SetTextColor(cv.dc, RGB(0, 0, 0));
    SetBkColor(cv.dc, RGB(255, 255, 255));
    const char* text = "Gently, wavy";
    ASSERT_TRUE(TextOut(cv.dc, 10, 5, text, (int)strlen(text)));
    std::vector<uint8_t> px = cv.Pixels();
    std::set<uint8_t> values(px.begin(), px.end());
    // Canvas and text background are both 255, so glyphs can add only the text colour, 0. A
    // smoothed edge would show up as a third value.
    EXPECT_EQ(values, (std::set<uint8_t>{0, 255}));
    SIZE s;
    GetTextExtentPoint(cv.dc, text, (int)strlen(text), &s);
    Ink ink = InkOf(cv, 255);
    EXPECT_GT(ink.count, 50);
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.right, 10 + s.cx + 2); // an italic-free face stays in its cell
    EXPECT_GE(ink.top, 5);
    EXPECT_LT(ink.bottom, 5 + s.cy);
    SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
}

TEST_F(GdiTest, BackgroundModeDecidesWhetherTheCellIsFilled) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode);
        // The canvas starts at 9, which is neither the text nor the cell colour, so the set of
        // values tells what was written. In opaque mode the blue cell adds 252, and 9 must survive
        // because the cell is smaller than the canvas.
        Canvas cv(60, 30, 9);
        SetBkMode(cv.dc, mode);
        SetBkColor(cv.dc, RGB(0, 0, 255));
        SetTextColor(cv.dc, RGB(255, 255, 255));
        TextOut(cv.dc, 2, 2, "Ok", 2);
        std::vector<uint8_t> px = cv.Pixels();
        std::set<uint8_t> values(px.begin(), px.end());
        if (mode == TRANSPARENT)
            EXPECT_EQ(values, (std::set<uint8_t>{9, 255}));
        else
            EXPECT_EQ(values, (std::set<uint8_t>{9, 252, 255}));
    }
}

TEST_F(GdiTest, UpdateCurrentPositionMovesAlongTheText) {
    Canvas cv(100, 30, 0);
    SetTextAlign(cv.dc, TA_UPDATECP);
    MoveTo(cv.dc, 7, 3);
    // With TA_UPDATECP the 50, 50 given here is ignored. The text starts at the current position
    // 7, 3, which then moves right by the width of the text while y stays.
    TextOut(cv.dc, 50, 50, "abc", 3);
    SIZE s;
    GetTextExtentPoint(cv.dc, "abc", 3, &s);
    POINT p;
    GetCurrentPositionEx(cv.dc, &p);
    EXPECT_EQ(p.x, 7 + s.cx);
    EXPECT_EQ(p.y, 3);
}

TEST_F(GdiTest, DrawTextMeasuresWhatItDraws) {
    HFONT f = CreateFont(-14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    const char* text = "Tavrel is a networked strategy game for many players";
    // Alignment may shift the ink sideways but must not change the wrapping or the height, so all
    // three formats go through the same checks.
    for (UINT fmt :
         {(UINT)DT_WORDBREAK, (UINT)(DT_WORDBREAK | DT_CENTER), (UINT)(DT_WORDBREAK | DT_RIGHT)}) {
        SCOPED_TRACE(fmt);
        Canvas cv(200, 200, 0);
        SelectObject(cv.dc, f);
        SetBkMode(cv.dc, TRANSPARENT);
        SetTextColor(cv.dc, RGB(255, 255, 255));
        TEXTMETRIC tm;
        GetTextMetrics(cv.dc, &tm);
        // The rectangle is 100 pixels wide and has no height. The width is the limit for wrapping,
        // and DT_CALCRECT moves the bottom down to fit the lines.
        RECT calc{10, 10, 110, 10};
        int h = DrawText(cv.dc, text, -1, &calc, fmt | DT_CALCRECT);
        EXPECT_EQ(h, calc.bottom - calc.top);
        EXPECT_EQ(h % tm.tmHeight, 0);
        EXPECT_GE(h / tm.tmHeight, 3); // it had to wrap
        EXPECT_LE(calc.right, 110);
        EXPECT_EQ(InkOf(cv, 0).count, 0); // measuring draws nothing
        RECT box{10, 10, 110, 200};
        // This box is 190 pixels high, more than the text needs, so getting `h` back shows that
        // the height of the text is returned and not that of the rectangle.
        EXPECT_EQ(DrawText(cv.dc, text, -1, &box, fmt), h);
        Ink ink = InkOf(cv, 0);
        EXPECT_GT(ink.count, 0);
        EXPECT_GE(ink.left, 10);
        EXPECT_LT(ink.right, 110);
        EXPECT_GE(ink.top, 10);
        EXPECT_LT(ink.bottom, 10 + h);
        // This context ends with the loop pass while the font is used again in the next one, so
        // the font is taken out here and deleted once after the loop.
        SelectObject(cv.dc, GetStockObject(SYSTEM_FONT));
    }
    DeleteObject(f);
}

TEST_F(GdiTest, SingleLineLayoutsPlaceTheTextInTheRectangle) {
    Canvas cv(200, 60, 0);
    SetBkMode(cv.dc, TRANSPARENT);
    SetTextColor(cv.dc, RGB(255, 255, 255));
    SIZE s;
    GetTextExtentPoint(cv.dc, "Exit", 4, &s);
    RECT r{0, 0, 200, 60};
    DrawText(cv.dc, "Exit", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    Ink ink = InkOf(cv, 0);
    int cx = (ink.left + ink.right) / 2, cy = (ink.top + ink.bottom) / 2;
    EXPECT_NEAR(cx, 100, 3);
    // The letters of "Exit" have no descenders, so the middle of the ink lies above the middle of
    // the cell. Half a line of tolerance allows for that.
    EXPECT_NEAR(cy, 30, s.cy / 2);
    Canvas right(200, 20, 0);
    SetBkMode(right.dc, TRANSPARENT);
    SetTextColor(right.dc, RGB(255, 255, 255));
    RECT rr{0, 0, 200, 20};
    DrawText(right.dc, "Exit", -1, &rr, DT_RIGHT | DT_SINGLELINE);
    Ink ri = InkOf(right, 0);
    EXPECT_LT(ri.right, 200);
    EXPECT_GT(ri.left, 200 - s.cx - 2);
}

// GetTextExtentPoint gives ampersands no meaning, so it serves as the yardstick: by default
// "E&xit" must come out as wide as "Exit", and with DT_NOPREFIX as wide as all five characters.
TEST_F(GdiTest, AmpersandPrefixesUnderlineUnlessTurnedOff) {
    Canvas cv(8, 8, 0);
    SIZE exit, raw;
    GetTextExtentPoint(cv.dc, "Exit", 4, &exit);
    GetTextExtentPoint(cv.dc, "E&xit", 5, &raw);
    RECT r{0, 0, 0, 0};
    DrawText(cv.dc, "E&xit", -1, &r, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(r.right, exit.cx);
    RECT n{0, 0, 0, 0};
    DrawText(cv.dc, "E&xit", -1, &n, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(n.right, raw.cx);
    RECT d{0, 0, 0, 0};
    // A doubled ampersand stands for one literal ampersand, so these four characters must measure
    // like the three of "A&B".
    DrawText(cv.dc, "A&&B", -1, &d, DT_SINGLELINE | DT_CALCRECT);
    SIZE amp;
    GetTextExtentPoint(cv.dc, "A&B", 3, &amp);
    EXPECT_EQ(d.right, amp.cx);

    // The marked letter gets a line under it, below the baseline.
    auto drawn = [](const char* s) {
        Canvas c(60, 30, 0);
        SetBkMode(c.dc, TRANSPARENT);
        SetTextColor(c.dc, RGB(255, 255, 255));
        RECT box{0, 0, 60, 30};
        DrawText(c.dc, s, -1, &box, DT_SINGLELINE);
        return InkOf(c, 0);
    };
    // An "x" has no descender, so ink further down can come only from the underline.
    Ink plain = drawn("x"), marked = drawn("&x");
    EXPECT_GT(marked.count, plain.count);
    EXPECT_GT(marked.bottom, plain.bottom);
}

TEST_F(GdiTest, DrawTextClipsToItsRectangleUnlessToldNot) {
    for (UINT extra : {(UINT)0, (UINT)DT_NOCLIP}) {
        SCOPED_TRACE(extra);
        Canvas cv(100, 40, 0);
        SetBkMode(cv.dc, TRANSPARENT);
        SetTextColor(cv.dc, RGB(255, 255, 255));
        // The rectangle is 10 by 7 pixels, too small for the words, so unclipped text has to spill
        // over. Its right and bottom edges are exclusive: ink at x 15 or y 12 is already outside.
        RECT r{5, 5, 15, 12};
        DrawText(cv.dc, "Wide words", -1, &r, DT_SINGLELINE | extra);
        Ink ink = InkOf(cv, 0);
        bool outside = ink.right >= 15 || ink.bottom >= 12;
        EXPECT_EQ(outside, extra == DT_NOCLIP);
    }
}

TEST_F(GdiTest, FontFilesRegisterTheirFamilies) {
    const char* file = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
    if (access(file, R_OK) != 0) GTEST_SKIP() << "no DejaVu Serif here";
    HDC dc = CreateCompatibleDC(0);
    // Walks all families and compares names exactly, including case. The callback captures
    // nothing, as it must convert to a plain function pointer, so the wanted name and the result
    // travel through the LPARAM.
    auto listed = [&](const char* family) {
        struct Ctx {
            const char* want;
            bool found;
        } ctx{family, false};
        EnumFontFamilies(
            dc, nullptr,
            [](const LOGFONT* lf, const TEXTMETRIC*, int, LPARAM data) {
                Ctx* c = (Ctx*)data;
                if (strcmp(lf->lfFaceName, c->want) == 0) c->found = true;
                // A nonzero return keeps the enumeration going, even after a match.
                return 1;
            },
            (LPARAM)&ctx);
        return ctx.found;
    };
    EXPECT_TRUE(listed("Arial"));
    // The family has to be absent at first, or finding it later would prove nothing about
    // AddFontResource.
    EXPECT_FALSE(listed("DejaVu Serif"));
    EXPECT_EQ(AddFontResource(file), 1);
    EXPECT_TRUE(listed("DejaVu Serif"));
    HFONT f = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Serif");
    EXPECT_NE(f, 0);
    DeleteObject(f);
    EXPECT_TRUE(RemoveFontResource(file));
    EXPECT_FALSE(listed("DejaVu Serif"));
    // One removal undoes the one registration, so a second removal has nothing left to take away
    // and must fail.
    EXPECT_FALSE(RemoveFontResource(file));
    EXPECT_EQ(AddFontResource("/nonexistent/face.ttf"), 0);
    // A file that holds no font must add nothing, just like the path that does not exist.
    EXPECT_EQ(AddFontResource("/etc/hostname"), 0);
    // The enumeration stops at the first 0 and hands it back.
    int seen = 0;
    int result = EnumFontFamilies(
        dc, nullptr,
        [](const LOGFONT*, const TEXTMETRIC*, int, LPARAM data) {
            ++*(int*)data;
            return 0;
        },
        (LPARAM)&seen);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, 1);
    DeleteDC(dc);
}

} // namespace
