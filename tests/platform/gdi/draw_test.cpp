// Lines, shapes, pixels, saved states and object lifetimes on memory contexts.
#include <iterator>

#include "gdifixture.h"

namespace {

// Lists the differing pixels row by row, left to right, so expected lists must be sorted by y and
// then x whatever way a line was drawn. The leftwards case runs from 10 down to 6 yet is written 6
// to 10. The pixels are fetched once because At() reads the whole bitmap back on each call.
std::vector<std::pair<int, int>> Inked(const Canvas& c, uint8_t background) {
    std::vector<std::pair<int, int>> out;
    std::vector<uint8_t> px = c.Pixels();
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (px[y * c.w + x] != background) out.push_back({x, y});
    return out;
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> expect;
};

TEST_F(GdiTest, LineToLeavesOutItsEndPoint) {
    const LineCase cases[] = {
        {"leftwards", 10, 5, 5, 5, {{6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}}},
        {"rightwards", 5, 5, 8, 5, {{5, 5}, {6, 5}, {7, 5}}},
        {"a point", 5, 5, 5, 5, {}},
        {"down", 2, 2, 2, 5, {{2, 2}, {2, 3}, {2, 4}}},
        {"up", 2, 5, 2, 2, {{2, 3}, {2, 4}, {2, 5}}},
        {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new canvas for each case keeps the ink of one line out of the next one's list.
        Canvas cv(16, 8, 0);
        SelectObject(cv.dc, GetStockObject(WHITE_PEN));
        MoveTo(cv.dc, c.x0, c.y0);
        LineTo(cv.dc, c.x1, c.y1);
        EXPECT_EQ(Inked(cv, 0), c.expect);
        // The current position moves onto the end point although that pixel stays blank, so a
        // following LineTo starts there and draws it.
        POINT p;
        GetCurrentPositionEx(cv.dc, &p);
        EXPECT_EQ(p.x, c.x1);
        EXPECT_EQ(p.y, c.y1);
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    }
}

TEST_F(GdiTest, LinesAreClippedToTheClipAndTheBitmap) {
    Canvas cv(16, 8, 0);
    SelectObject(cv.dc, GetStockObject(WHITE_PEN));
    // The clip keeps columns 0 to 7 of the 16, so a line that only respected the bitmap's edge
    // would show up at x >= 8.
    IntersectClipRect(cv.dc, 0, 0, 8, 8);
    MoveTo(cv.dc, -5, 3);
    LineTo(cv.dc, 40, 3);
    MoveTo(cv.dc, 4, -10);
    LineTo(cv.dc, 4, 30);
    std::vector<std::pair<int, int>> inked = Inked(cv, 0);
    for (auto [x, y] : inked)
        EXPECT_LT(x, 8);
    // The pixel (4, 3) lies on both lines. It appears once in the list but counts for both totals,
    // so 15 inked pixels give 8 and 8.
    int row = 0, col = 0;
    for (auto [x, y] : inked) {
        row += y == 3;
        col += x == 4;
    }
    EXPECT_EQ(row, 8);
    EXPECT_EQ(col, 8);
    // Far beyond the 16-bit range the line still ends (and still draws its visible part).
    MoveTo(cv.dc, -2000000000, 5);
    // The distance between the ends is 4,000,000,000, more than a signed 32-bit difference can
    // hold, so this also exercises the arithmetic of the clipping.
    LineTo(cv.dc, 2000000000, 5);
    EXPECT_EQ(cv.At(7, 5), 255);
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
}

TEST_F(GdiTest, StyledPensDrawTheirDashesAndFillTheGapsWhenOpaque) {
    for (int mode : {TRANSPARENT, OPAQUE}) {
        SCOPED_TRACE(mode);
        // The fill of 7 differs from both the pen (255) and the background colour (0), which makes
        // an untouched gap distinguishable from a painted one.
        Canvas cv(12, 1, 7);
        HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
        SelectObject(cv.dc, dot);
        SetBkMode(cv.dc, mode);
        SetBkColor(cv.dc, RGB(0, 0, 0));
        MoveTo(cv.dc, 0, 0);
        // The end point 12 is left out, so exactly the pixels 0 to 11 are covered: two periods of
        // three on and three off.
        LineTo(cv.dc, 12, 0);
        uint8_t g = mode == OPAQUE ? 0 : 7;
        EXPECT_EQ(cv.Pixels(),
                  (std::vector<uint8_t>{255, 255, 255, g, g, g, 255, 255, 255, g, g, g}));
        // The pen is taken out of the context before it is deleted, so the context doesn't hold it
        // at that moment.
        SelectObject(cv.dc, GetStockObject(BLACK_PEN));
        DeleteObject(dot);
    }
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas cv(8, 8, 0);
    SelectObject(cv.dc, GetStockObject(WHITE_PEN));
    SelectObject(cv.dc, GetStockObject(GRAY_BRUSH)); // 128, 128, 128: index 248
    // Right and bottom are exclusive here: the shape covers x 1 to 5 and y 1 to 4, with the
    // outline drawn inside those bounds.
    Rectangle(cv.dc, 1, 1, 6, 5);
    std::vector<uint8_t> px = cv.Pixels();
    int outline = 0, inside = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t v = px[y * 8 + x];
            bool edge =
                (x == 1 || x == 5 || y == 1 || y == 4) && x >= 1 && x <= 5 && y >= 1 && y <= 4;
            bool in = x > 1 && x < 5 && y > 1 && y < 4;
            EXPECT_EQ(v, edge ? 255 : in ? 248 : 0) << x << "," << y;
            outline += v == 255;
            inside += v == 248;
        }
    // The shape has 5 × 4 = 20 pixels and its interior 3 × 2 = 6, which leaves 14 for the outline.
    EXPECT_EQ(outline, 14);
    EXPECT_EQ(inside, 6);
    SelectObject(cv.dc, GetStockObject(BLACK_PEN));
    SelectObject(cv.dc, GetStockObject(WHITE_BRUSH));
}

TEST_F(GdiTest, FillFrameAndInvertTreatRightAndBottomAsExclusive) {
    Canvas cv(6, 6, 0);
    // This covers x 1 to 4 and y 1 to 3. The steps build on each other: the fill makes it all 255,
    // the frame turns its outer ring to 248, and the inversion then works on what the frame left
    // white.
    RECT r{1, 1, 5, 4};
    FillRect(cv.dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    // Exactly the two pixels inside the one-pixel frame, (2, 2) and (3, 2). Inverting them turns
    // 255 into 0.
    RECT inner{2, 2, 4, 3};
    FrameRect(cv.dc, &r, (HBRUSH)GetStockObject(GRAY_BRUSH));
    InvertRect(cv.dc, &inner);
    std::vector<uint8_t> px = cv.Pixels();
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            bool inR = x >= 1 && x < 5 && y >= 1 && y < 4;
            bool edge = inR && (x == 1 || x == 4 || y == 1 || y == 3);
            bool inInner = x >= 2 && x < 4 && y == 2;
            // The tests go from the outside in, so a ring pixel is settled before the interior is
            // considered. The final 255 would only apply to a white pixel that was not inverted.
            uint8_t expect = !inR ? 0 : edge ? 248 : inInner ? 0 : 255;
            EXPECT_EQ(px[y * 6 + x], expect) << x << "," << y;
        }
}

// A stock brush whose colour no static colour holds is a mix of the two nearest, in a pattern
// fixed to the target; the others, and every brush on the true-colour display, are solid.
TEST_F(GdiTest, StockBrushesTheStaticColoursLackAreDithered) {
    const uint8_t kBlack = 0, kGrey = 248; // static colours (0, 0, 0) and (128, 128, 128)
    const struct {
        int stock;
        const char* colors;
        std::vector<uint8_t> rows; // two rows of four
    } cases[] = {
        {DKGRAY_BRUSH, nullptr, {kGrey, kBlack, kGrey, kBlack, kBlack, kGrey, kBlack, kGrey}},
        {GRAY_BRUSH, nullptr, std::vector<uint8_t>(8, kGrey)},
        {LTGRAY_BRUSH, nullptr, std::vector<uint8_t>(8, 7)},
        {BLACK_BRUSH, nullptr, std::vector<uint8_t>(8, kBlack)},
    };
    // In the dithered case grey falls where x + y is even: (1, 1) is grey, (2, 1) black and (1, 2)
    // black again. The rectangle leaves out row 0 and column 0, and only the filled part is
    // compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock);
        Canvas canvas(5, 3, 100);
        RECT r{1, 1, 5, 3};
        FillRect(canvas.dc, &r, HBRUSH(GetStockObject(c.stock)));
        std::vector<uint8_t> got;
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 5; ++x)
                got.push_back(canvas.At(x, y));
        EXPECT_EQ(got, c.rows);
    }
    // The variable has to be set before the reset, and the canvas made after it, for the drawing
    // to happen on the true-colour display. TearDown clears the variable again.
    setenv("ZOMRA_COLORS", "24", 1);
    platform::GdiReset();
    Canvas canvas(4, 2, 100);
    RECT r{0, 0, 4, 2};
    FillRect(canvas.dc, &r, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    // The index chosen in true colour is not fixed by this test. It is enough that the fill
    // changed the first pixel from 100 and that the other seven match it.
    EXPECT_NE(canvas.At(0, 0), 100);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint8_t>(8, canvas.At(0, 0))) << "solid in true colour";
}

TEST_F(GdiTest, PixelsOutsideTheBitmapOrClipAreRefused) {
    Canvas cv(4, 4, 3);
    // Coordinates run from 0 to 3, so x = 4 is the first column outside. The failure value is all
    // bits set, which no RGB() result equals.
    EXPECT_EQ(SetPixel(cv.dc, 4, 0, RGB(255, 255, 255)), (COLORREF)-1);
    EXPECT_EQ(GetPixel(cv.dc, -1, 0), (COLORREF)-1);
    // The return value is the colour really stored, not the one asked for: 250, 250, 250 becomes
    // the static white.
    EXPECT_EQ(SetPixel(cv.dc, 1, 1, RGB(250, 250, 250)), RGB(255, 255, 255));
    EXPECT_EQ(cv.At(1, 1), 255);
    IntersectClipRect(cv.dc, 2, 2, 4, 4);
    // The pixel is inside the bitmap but outside the clip. The check after it shows that the
    // refused call wrote nothing.
    EXPECT_EQ(SetPixel(cv.dc, 1, 1, RGB(0, 0, 0)), (COLORREF)-1);
    EXPECT_EQ(cv.At(1, 1), 255);
    // A null region removes the clip, so (1, 1) can be read again.
    SelectClipRgn(cv.dc, 0);
    EXPECT_EQ(GetPixel(cv.dc, 1, 1), RGB(255, 255, 255));
}

TEST_F(GdiTest, RestoreDCBringsBackObjectsColoursAndClip) {
    Canvas cv(4, 4, 0);
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(cv.dc, red);
    SetTextColor(cv.dc, RGB(1, 2, 3));
    int level = SaveDC(cv.dc);
    EXPECT_EQ(level, 1);
    SelectObject(cv.dc, GetStockObject(WHITE_PEN));
    SetTextColor(cv.dc, RGB(9, 9, 9));
    IntersectClipRect(cv.dc, 0, 0, 1, 1);
    // A level of -1 means the most recently saved state. Restoring it also takes it off the stack,
    // so the same call fails the second time.
    EXPECT_TRUE(RestoreDC(cv.dc, -1));
    EXPECT_FALSE(RestoreDC(cv.dc, -1)); // nothing saved any more
    EXPECT_EQ(GetTextColor(cv.dc), RGB(1, 2, 3));
    // SelectObject returns the object it replaces, so this one call proves that the red pen came
    // back and also releases it for the DeleteObject below.
    EXPECT_EQ(SelectObject(cv.dc, GetStockObject(BLACK_PEN)), red);
    RECT box;
    GetClipBox(cv.dc, &box);
    // The clip was narrowed to one pixel after the save, so a right edge of 4 shows that the wider
    // clip returned.
    EXPECT_EQ(box.right, 4);
    DeleteObject(red);
}

TEST_F(GdiTest, DeletingASelectedObjectLeavesTheContextUsable) {
    Canvas cv(4, 4, 0);
    HBITMAP other = CreateBitmap(4, 4, 1, 8, nullptr);
    // Selecting the second bitmap releases the canvas's own one, which is what lets it be selected
    // again further down.
    HGDIOBJ prev = SelectObject(cv.dc, other);
    EXPECT_EQ(prev, cv.bmp);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(cv.dc, pen);
    EXPECT_TRUE(DeleteObject(other));
    EXPECT_TRUE(DeleteObject(pen));
    // A type of 0 means that the handle no longer names an object.
    EXPECT_EQ(GetObjectType(other), 0u);
    // Drawing goes to the context's default bitmap now, and nothing breaks.
    MoveTo(cv.dc, 0, 0);
    EXPECT_TRUE(LineTo(cv.dc, 4, 4));
    // This puts the canvas's bitmap back. The nonzero result is the bitmap the context had fallen
    // back on.
    EXPECT_EQ(SelectObject(cv.dc, cv.bmp) != 0, true);
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_PEN)), (DWORD)OBJ_PEN);
    // Deleting a stock object reports success without destroying it, so the result alone doesn't
    // tell whether an object is gone.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_PEN))); // stock objects stay
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_PEN)), (DWORD)OBJ_PEN);
}

TEST_F(GdiTest, ABitmapLivesInOneContextAtATime) {
    Canvas a(2, 2, 0);
    HDC b = CreateCompatibleDC(0);
    // The bitmap is still selected into the canvas's context, so the second selection returns 0.
    // Nothing has to be put back before the new context is deleted.
    EXPECT_EQ(SelectObject(b, a.bmp), 0);
    DeleteDC(b);
}

struct CapsCase {
    // Null leaves the variable unset, to test the default.
    const char* colors;
    int raster, numColors, bits, sizePalette, reserved;
    // The complete expected stderr text, so an empty string demands silence.
    const char* warning;
};

TEST_F(GdiTest, DeviceCapsDescribeThePaletteAndTheTrueColourDisplay) {
    const CapsCase cases[] = {
        {nullptr, RC_PALETTE, 20, 8, 256, 20, ""},
        {"256", RC_PALETTE, 20, 8, 256, 20, ""},
        {"24", 0, -1, 24, 0, 0, ""},
        {"16", RC_PALETTE, 20, 8, 256, 20,
         "ZOMRA_COLORS: \"16\" is neither 256 nor 24; using 256\n"},
    };
    for (const CapsCase& c : cases) {
        SCOPED_TRACE(c.colors ? c.colors : "default");
        if (c.colors) setenv("ZOMRA_COLORS", c.colors, 1);
        // Capturing starts before the reset, so a warning printed at any point up to the
        // comparison is caught.
        testing::internal::CaptureStderr();
        platform::GdiReset();
        HDC screen = GetDC(0);
        EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, c.raster);
        EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), c.numColors);
        EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), c.bits);
        EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(screen, SIZEPALETTE), c.sizePalette);
        EXPECT_EQ(GetDeviceCaps(screen, NUMRESERVED), c.reserved);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning);
        ReleaseDC(0, screen);
        // Each case leaves the variable unset, which the null case relies on whatever its place in
        // the table.
        unsetenv("ZOMRA_COLORS");
    }
}

// The colour table follows the header directly, as a BITMAPINFO expects, so a pointer to this can
// be cast to one. All 256 entries are there because GetDIBits fills the table in.
struct Dib8 {
    BITMAPINFOHEADER h{};
    RGBQUAD colors[256]{};
};

// A 3 × 2 DIB whose entries 0 … 3 are static colours: red, blue, white, black.
Dib8 MakeDib(int height) {
    Dib8 d;
    d.h.biSize = sizeof(BITMAPINFOHEADER);
    d.h.biWidth = 3;
    // A positive height means that the bottom row comes first in memory, a negative one that the
    // top row does.
    d.h.biHeight = height;
    d.h.biPlanes = 1;
    d.h.biBitCount = 8;
    // RGBQUAD holds blue, green, red and a reserved byte, so the 255 in third place makes this
    // red.
    d.colors[0] = RGBQUAD{0, 0, 255, 0};
    d.colors[1] = RGBQUAD{255, 0, 0, 0};
    d.colors[2] = RGBQUAD{255, 255, 255, 0};
    d.colors[3] = RGBQUAD{0, 0, 0, 0};
    return d;
}

TEST_F(GdiTest, DIBsGoInAndOutInEitherRowOrder) {
    // Memory rows of 4 bytes; the image's top row is 0 1 2, its bottom row 3 0 1.
    const uint8_t topDown[8] = {0, 1, 2, 0, 3, 0, 1, 0};
    const uint8_t bottomUp[8] = {3, 0, 1, 0, 0, 1, 2, 0};
    // These are display indices, top row first: red is 249, blue 252, white 255 and black 0. The
    // DIB's 0 1 2 thus becomes 249, 252, 255.
    const std::vector<uint8_t> expect = {249, 252, 255, 0, 249, 252};
    for (int height : {-2, 2}) {
        SCOPED_TRACE(height);
        Dib8 d = MakeDib(height);
        const uint8_t* bits = height < 0 ? topDown : bottomUp;
        Canvas cv(3, 2, 7);
        EXPECT_EQ(SetDIBits(cv.dc, cv.bmp, 0, 2, bits, (BITMAPINFO*)&d, DIB_RGB_COLORS), 2);
        EXPECT_EQ(cv.Pixels(), expect);

        Canvas shown(3, 2, 7);
        StretchDIBits(shown.dc, 0, 0, 3, 2, 0, 0, 3, 2, bits, (BITMAPINFO*)&d, DIB_RGB_COLORS,
                      SRCCOPY);
        EXPECT_EQ(shown.Pixels(), expect);

        // Entry 249 of this table starts as black, so finding red there afterwards proves that
        // GetDIBits wrote the colours as well as the pixels.
        Dib8 out = MakeDib(height);
        uint8_t back[8] = {};
        EXPECT_EQ(GetDIBits(cv.dc, cv.bmp, 0, 2, back, (BITMAPINFO*)&out, DIB_RGB_COLORS), 2);
        // The image's top row is the first four bytes in a top-down DIB and the second four in a
        // bottom-up one.
        const uint8_t* rowTop = height < 0 ? back : back + 4;
        EXPECT_EQ(rowTop[0], 249);
        EXPECT_EQ(rowTop[2], 255);
        EXPECT_EQ(out.colors[249].rgbRed, 255);
        EXPECT_EQ(out.colors[249].rgbBlue, 0);
    }
}

struct DepthCase {
    int bpp;
    // At 1 bit, 0x40 is 0100 0000 and gives 0 1 0, the leftmost pixel being the highest bit. At 4
    // bits the high half comes first, so 0x01 0x00 also gives 0 1 0. At 24 bits a row is 9 bytes
    // plus 3 of padding.
    std::vector<uint8_t> rows; // two rows, bottom-up, padded to 4 bytes
    std::vector<uint8_t> expect;
};

TEST_F(GdiTest, DIBsOfEveryDepthShowTheirColours) {
    // Colour table: 0 red, 1 blue, 2 white, 3 black. Image: top row 1 0 1, bottom row 0 1 0.
    const DepthCase cases[] = {
        {1, {0x40, 0, 0, 0, 0xA0, 0, 0, 0}, {252, 249, 252, 249, 252, 249}},
        {4, {0x01, 0x00, 0, 0, 0x10, 0x10, 0, 0}, {252, 249, 252, 249, 252, 249}},
        {24,
         {0,   0, 255, 255, 0, 0,   0,   0, 255, 0, 0, 0,  // red blue red
          255, 0, 0,   0,   0, 255, 255, 0, 0,   0, 0, 0}, // blue red blue
         {252, 249, 252, 249, 252, 249}},
    };
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.bpp);
        Dib8 d = MakeDib(2);
        d.h.biBitCount = (WORD)c.bpp;
        Canvas cv(3, 2, 7);
        EXPECT_EQ(StretchDIBits(cv.dc, 0, 0, 3, 2, 0, 0, 3, 2, c.rows.data(), (BITMAPINFO*)&d,
                                DIB_RGB_COLORS, SRCCOPY),
                  2);
        EXPECT_EQ(cv.Pixels(), c.expect);
        Canvas dev(3, 2, 7);
        SetDIBitsToDevice(dev.dc, 0, 0, 3, 2, 0, 0, 0, 2, c.rows.data(), (BITMAPINFO*)&d,
                          DIB_RGB_COLORS);
        EXPECT_EQ(dev.Pixels(), c.expect);
        // One band: memory row 1 only, which is the image's top row.
        Canvas band(3, 2, 7);
        // Half the data is one padded row: 4, 4 or 12 bytes.
        size_t pitch = c.rows.size() / 2;
        // The pointer addresses the first row of the band, not of the whole image, and the start
        // scan of 1 says where that row belongs.
        SetDIBitsToDevice(band.dc, 0, 0, 3, 2, 0, 0, 1, 1, c.rows.data() + pitch, (BITMAPINFO*)&d,
                          DIB_RGB_COLORS);
        std::vector<uint8_t> banded(c.expect.begin(), c.expect.begin() + 3);
        banded.insert(banded.end(), 3, 7);
        EXPECT_EQ(band.Pixels(), banded);
    }
}

// Writes the lowest byte first whatever the host's byte order. The four bytes must already exist
// in the vector.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = (uint8_t)(x >> (8 * i));
}

TEST_F(GdiTest, DamagedBitmapDataIsRefused) {
    // A BMP file: the file header, the DIB header with 256 colours, two rows of four bytes.
    Dib8 dib = MakeDib(2);
    std::vector<uint8_t> file(14 + sizeof dib + 8, 0);
    file[0] = 'B';
    file[1] = 'M';
    // The field at offset 10 says where the pixel rows start, here straight after the headers and
    // the colour table.
    Put32(file, 10, 14 + sizeof dib);
    memcpy(&file[14], &dib, sizeof dib);
    // The intact file has to load first, otherwise the refusals below would prove nothing about
    // the damage.
    HBITMAP good = CreateBitmapFromDIBData(file.data(), (DWORD)file.size());
    EXPECT_NE(good, 0);
    DeleteObject(good);
    const size_t h = 14; // where the DIB header starts
    struct Damage {
        const char* name;
        size_t at; // a 32-bit field to overwrite, or 0
        uint32_t value;
        size_t cut; // bytes taken off the end
    };
    const Damage damages[] = {
        {"truncated rows", 0, 0, 4},
        {"truncated header", 0, 0, file.size() - 30},
        {"huge width", h + 4, 0x7FFFFFFF, 0},
        {"zero height", h + 8, 0, 0},
        {"odd depth", h + 12, 0x00070001, 0}, // planes 1, 7 bits
        {"compressed", h + 16, 1, 0},
        {"bits beyond the end", 10, 0x400000, 0},
        {"header size beyond the end", h, 0x10000, 0},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = file;
        // The field is overwritten before the end is cut off, so its offset still lies within the
        // full-sized copy.
        if (d.at) Put32(bad, d.at, d.value);
        bad.resize(bad.size() - d.cut);
        EXPECT_EQ(CreateBitmapFromDIBData(bad.data(), (DWORD)bad.size()), 0);
    }
}

} // namespace
