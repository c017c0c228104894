// Fonts and text: the launcher's three faces and sizes, crisp one-colour output measured the way
// it is drawn, the point form's placement and shadow, and the rectangle and word-wrapped forms.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "../port/graftest.h"
#include "ms/msmem.h"
#include "zomra/text.h"

namespace {

// Palette indexes and not colours; the tests compare the port's pixels with them directly.
const UChar kPaper = 50;
const UChar kInk = 120;

// The bounding box of every pixel not equal to the paper colour; empty (right <= left) if none.
struct Box {
    // The start values lie far outside a port, so the first matching pixel replaces all four.
    // Right and bottom are exclusive: one pixel at (3, 4) gives 3, 4, 4, 5.
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    bool Empty() const { return right <= left; }
};

// Boxes the pixels of the one colour asked for, so that text and shadow can be measured apart in
// the same port.
Box InkBox(GRPort& port, UChar color) {
    Box b;
    for (int y = 0; y < port.Height(); y++)
        for (int x = 0; x < port.Width(); x++)
            if (*port.PixelMap(short(x), short(y)) == color) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

class TextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FillDistinct(table);
        ASSERT_EQ(port.Init(400, 200), SUCCESS);
        port.ColorSync(table);
        port.FillColor(kPaper);
        // The text colour is global; the old one is kept so that TearDown can put it back for the
        // next test.
        saved = TEXTCOLOR(kInk);
    }
    void TearDown() override { TEXTCOLOR(saved); }

    CTable table;
    GRPort port;
    UChar saved = 0;
};

struct FaceCase {
    const char* name;
    FontType type;
    short size;
};

const FaceCase kLauncherFaces[] = {
    {"button font Arial 18", FT_HELV, 18},
    {"credits font Times New Roman 14", FT_TIMES, 14},
    {"system font 14", FT_SYSTEM, 14},
};

TEST_F(TextTest, LauncherFacesAreCrispAndMeasuredAsDrawn) {
    for (const FaceCase& c : kLauncherFaces) {
        SCOPED_TRACE(c.name);
        Font font(c.type, c.size);
        ASSERT_NE(font.MS(), 0);
        // The size asks for the character height; the cell adds the internal leading.
        EXPECT_GE(font.Height(), c.size);
        EXPECT_LE(font.Height(), c.size * 2);
        EXPECT_GE(font.LineHeight(), font.Height());
        const char* text = "Play Tavrel";
        const int w = font.TextLength(text);
        EXPECT_GT(w, 0);
        EXPECT_LT(font.TextLength("Play"), w);
        // Clears the previous face's text, which would otherwise be counted with this one.
        port.FillColor(kPaper);
        port.String(font, text, 100, 50, TJ_DEFAULT);
        // One colour only: every pixel is paper or ink, nothing blended.
        int ink = 0;
        for (int y = 0; y < port.Height(); y++)
            for (int x = 0; x < port.Width(); x++) {
                const UChar v = *port.PixelMap(short(x), short(y));
                // Smoothed edges would bring in other palette indexes; the first such pixel ends
                // the test with its place.
                ASSERT_TRUE(v == kPaper || v == kInk) << int(v) << " at " << x << "," << y;
                ink += v == kInk;
            }
        EXPECT_GT(ink, 20);
        const Box b = InkBox(port, kInk);
        // Glyphs may reach slightly past their advance width, so two pixels are allowed on either
        // side.
        EXPECT_GE(b.left, 100 - 2);
        EXPECT_LE(b.right, 100 + w + 2);
        EXPECT_GE(b.top, 50);
        EXPECT_LE(b.bottom, 50 + font.Height());
        // The upper limits alone would also pass for text that is mostly missing, so at least half
        // the measured width must be inked.
        EXPECT_GT(b.right - b.left, w / 2);
    }
}

TEST_F(TextTest, PointFormPlacesTheTextAroundThePoint) {
    Font font(FT_HELV, 18);
    const char* text = "Install";
    const int w = font.TextLength(text), h = font.Height();
    port.String(font, text, 100, 50, TJ_DEFAULT);
    const Box at = InkBox(port, kInk); // ink relative to a top-left corner at (100, 50)
    struct Case {
        TextJust tj;
        int left, top; // where the text rectangle's top-left corner goes
    };
    // The halves are taken one at a time, and the rounding shows: for w = 45, TJ_RIGHT starts at
    // 100 - 22 - 22 = 56, not at 55. TJ_LEFT and TJ_RIGHT together cancel out and leave the text
    // centred.
    const Case cases[] = {
        {TJ_CENTER, 100 - w / 2, 50 - h / 2},         {TJ_LEFT, 100, 50 - h / 2},
        {TJ_RIGHT, 100 - w / 2 - w / 2, 50 - h / 2},  {TJ_TOP, 100 - w / 2, 50},
        {TJ_BOTTOM, 100 - w / 2, 50 - h / 2 - h / 2}, {TJ_LEFT | TJ_RIGHT, 100 - w / 2, 50 - h / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tj);
        port.FillColor(kPaper);
        port.String(font, text, 100, 50, c.tj);
        const Box b = InkBox(port, kInk);
        // Both sides are distances from the default placement, so the gap between a glyph's ink
        // and its text rectangle drops out.
        EXPECT_EQ(b.left - at.left, c.left - 100);
        EXPECT_EQ(b.top - at.top, c.top - 50);
        EXPECT_EQ(b.right - b.left, at.right - at.left);
    }
}

TEST_F(TextTest, ShadowLiesAnEighthOfTheHeightAwayInBlack) {
    Font font(FT_HELV, 18);
    port.String(font, "Read Me", 60, 40, TJ_DEFAULT);
    const Box plain = InkBox(port, kInk);
    port.FillColor(kPaper);
    port.String(font, "Read Me", 60, 40, TJ_DEFAULT | TJ_SHADOW);
    // The shadow is drawn in black, yet the current text colour must be the ink again afterwards.
    EXPECT_EQ(GCURTEXTCOLOR, kInk);
    const int off = font.Height() / SHADOWOFFSETFACTOR;
    // With an offset of 0 the shadow would lie under the text and the comparisons below would
    // prove nothing.
    ASSERT_GT(off, 0);
    // The text may cover the upper left of the shadow, so only the shadow's right and bottom edges
    // are compared.
    const Box text = InkBox(port, kInk), shadow = InkBox(port, GSYSBLACK);
    EXPECT_EQ(text.left, plain.left);
    EXPECT_EQ(text.top, plain.top);
    EXPECT_EQ(shadow.right, plain.right + off);
    EXPECT_EQ(shadow.bottom, plain.bottom + off);
}

TEST_F(TextTest, ClipCutsTheTextWithoutMovingIt) {
    Font font(FT_TIMES, 14);
    GRPort wide;
    ASSERT_EQ(wide.Init(400, 200), SUCCESS);
    wide.ColorSync(table);
    wide.FillColor(kPaper);
    wide.String(font, "Tavrel Development", 15, 20, TJ_DEFAULT);
    // Starts 20 columns further left than in the other port, which puts the first part of the text
    // outside.
    port.String(font, "Tavrel Development", -5, 20, TJ_DEFAULT);
    // Column c of the clipped port must equal column c + 20 of the unclipped one.
    for (int y = 0; y < 60; y++)
        for (int x = 0; x < 200; x++)
            ASSERT_EQ(*port.PixelMap(short(x), short(y)), *wide.PixelMap(short(x + 20), short(y)))
                << x << "," << y;
    tagRECT clip{0, 0, 400, 30};
    port.FillColor(kPaper);
    port.SetClip(&clip);
    // Starts at row 25 with the clip ending at 30, so at most five rows of the text can show.
    port.String(font, "Tavrel Development", 10, 25, TJ_DEFAULT);
    port.ResetClip();
    EXPECT_LE(InkBox(port, kInk).bottom, 30);
}

TEST_F(TextTest, RectangleFormCentresOrStartsTopLeft) {
    Font font(FT_HELV, 18);
    tagRECT r{100, 40, 300, 120};
    port.String(font, "Exit", &r, TJ_CENTER);
    const Box centred = InkBox(port, kInk);
    const int w = font.TextLength("Exit");
    // The rectangle's middle is (200, 80). The tolerance is wider vertically because the ink need
    // not fill the cell evenly: "Exit" has no descender.
    EXPECT_NEAR((centred.left + centred.right) / 2, 200, 3);
    EXPECT_NEAR((centred.top + centred.bottom) / 2, 80, font.Height() / 2);
    EXPECT_NEAR(centred.right - centred.left, w, 4);

    port.FillColor(kPaper);
    // TJ_SHADOW carries no placement, so the text starts at the rectangle's top left corner.
    port.String(font, "Exit", &r, TJ_SHADOW);
    const Box topLeft = InkBox(port, kInk);
    EXPECT_GE(topLeft.left, 100);
    EXPECT_LE(topLeft.left, 104);
    EXPECT_GE(topLeft.top, 40);
    EXPECT_LE(topLeft.top, 40 + font.Height() / 2);
    EXPECT_FALSE(InkBox(port, GSYSBLACK).Empty());

    port.FillColor(kPaper);
    port.String(font, "Exit", &r, TJ_RIGHT);
    const Box right = InkBox(port, kInk);
    EXPECT_LE(right.right, 300);
    EXPECT_GE(right.right, 300 - 4);
}

TEST_F(TextTest, WrappedTextBreaksAtSpacesAndStaysInItsRectangle) {
    Font font(FT_TIMES, 14);
    tagRECT r{20, 20, 120, 60};
    const char* text = "The quick brown fox jumps over the lazy dog again and again and again";
    port.Text(font, text, &r, TJ_LEFT);
    const Box b = InkBox(port, kInk);
    EXPECT_GE(b.left, 20);
    EXPECT_LE(b.right, 120);
    EXPECT_GE(b.top, 20);
    EXPECT_LE(b.bottom, 60);
    // More than one line was drawn, and the lines below the rectangle were cut.
    EXPECT_GT(b.bottom - b.top, font.Height());
    // Measures the same text at the rectangle's width, 120 - 20 = 100. The result is not placed at
    // `r`, so its right and bottom are read as a width and a height.
    const tagRECT need = MSCALCTEXTRECT(font.MS(), text, 100);
    // The text needs at least three lines, more than the rectangle's 40 rows are meant to show.
    EXPECT_GE(need.bottom, 3 * font.Height());
    EXPECT_LE(need.right, 100);
}

TEST_F(TextTest, MissingFontsDrawNothing) {
    Font none;
    port.String(none, "nothing", 50, 50, TJ_DEFAULT | TJ_SHADOW);
    tagRECT r{0, 0, 200, 100};
    port.String(none, "nothing", &r, TJ_CENTER);
    port.Text(none, "nothing", &r, TJ_CENTER);
    // The calls without a font argument use this global pointer, so it is cleared for two calls
    // and then put back for the other tests.
    Font* current = GPCURFONT;
    GPCURFONT = nullptr;
    port.String("nothing", 50, 50, TJ_DEFAULT);
    port.Text("nothing", &r, TJ_DEFAULT);
    GPCURFONT = current;
    EXPECT_TRUE(InkBox(port, kInk).Empty());
    EXPECT_TRUE(InkBox(port, GSYSBLACK).Empty());
    // With no font the height is 1 and not 0.
    EXPECT_EQ(MSGETTEXTHEIGHT(0), 1);
    // A port without Init has no pixels to look at; the test is that both calls return.
    GRPort empty;
    Font font(FT_HELV, 18);
    empty.String(font, "nothing", 10, 10, TJ_DEFAULT);
    empty.Text(font, "nothing", &r, TJ_DEFAULT);
}

TEST_F(TextTest, CurrentFontPointersStartAtTheSystemFont) {
    EXPECT_EQ(GPCURFONT, &GSYSFONT);
    EXPECT_EQ(GPBUTTONFONT, &GSYSFONT);
    EXPECT_EQ(GPRADIOFONT, &GSYSFONT);
    EXPECT_EQ(GPCHECKFONT, &GSYSFONT);
    EXPECT_EQ(GPEDITFONT, &GSYSFONT);
    EXPECT_EQ(GPLISTBOXFONT, &GSYSFONT);
    Font rf(FT_HELV, 18);
    // SetButtonFont returns the font it replaces, so a caller can put it back.
    EXPECT_EQ(SetButtonFont(rf), &GSYSFONT);
    EXPECT_EQ(GPBUTTONFONT, &rf);
    // `rf` ends with this test, so the global pointers must go back to the system font before
    // that.
    SetButtonFont(GSYSFONT);
    // The current font draws when no font is passed.
    GPCURFONT = &rf;
    port.String("Exit", 100, 50, TJ_DEFAULT);
    GPCURFONT = &GSYSFONT;
    EXPECT_FALSE(InkBox(port, kInk).Empty());
}

void CopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    // A failed assertion here leaves only this function; the caller goes on.
    ASSERT_TRUE(in && out);
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        std::fwrite(buf, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

int FontsOf(FontFile& file) {
    MSFontFile* record = static_cast<MSFontFile*>(MSHLOCK(file.Hdl()));
    // -1 marks a record that could not be locked, as distinct from a file in which 0 fonts were
    // recorded.
    const int n = record ? record->numFonts : -1;
    MSHUNLOCK(file.Hdl());
    return n;
}

// A font file is named after its face and passed without a directory, as programs install them.
TEST(FontFiles, FacesAreRecordedByTheFileNamesFirstLetters) {
    const char* sources[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"};
    std::string source;
    for (const char* s : sources)
        if (FILE* f = std::fopen(s, "rb")) {
            std::fclose(f);
            source = s;
            break;
        }
    if (source.empty()) GTEST_SKIP() << "no font file to install";
    // The files are named without a directory, so the current folder has to be the one they are
    // copied to.
    ASSERT_EQ(chdir(::testing::TempDir().c_str()), 0);
    // Keeps what follows the last slash, for instance "DejaVuSans.ttf".
    const std::string leaf = source.substr(source.rfind('/') + 1);
    CopyFile(source, leaf);
    // The same font under a name that does not match its face: the file loads, but no face is
    // recorded.
    CopyFile(source, "Zqxfont.ttf");

    FontFile file(leaf.c_str());
    ASSERT_NE(file.Hdl(), 0);
    const int n = FontsOf(file);
    EXPECT_GE(n, 1);
    // Indexes start at 0, so `n` is the first one past the end; it and -1 both give no font.
    EXPECT_EQ(MSGETINDEXEDFONT(file.Hdl(), short(n)), 0);
    EXPECT_EQ(MSGETINDEXEDFONT(file.Hdl(), -1), 0);
    {
        // The inner block ends the font before the file it came from.
        Font font(file, 0);
        EXPECT_GT(font.Height(), 1);
        EXPECT_GT(font.TextLength("abc"), 0);
    }

    FontFile unmatched("Zqxfont.ttf");
    ASSERT_NE(unmatched.Hdl(), 0);
    EXPECT_EQ(FontsOf(unmatched), 0);
    EXPECT_EQ(MSGETINDEXEDFONT(unmatched.Hdl(), 0), 0);

    FontFile missing("no-such-font.ttf");
    // A file that does not exist gives no handle, unlike the unmatched one, which has a handle and
    // 0 fonts.
    EXPECT_EQ(missing.Hdl(), 0);
}

} // namespace
