// The off-screen bitmap module loaded by name: its entry points, row orders, colour tables, and
// copies that stay straight through an identity palette and translate through any other.
#include <cstdlib>
#include <cstring>

#include "gdifixture.h"
#include "platform/kernel/kernel.h"
#include "platform/wing/wing.h"

namespace {

// Loads the WinG module by name, looks up its functions and uses them as a program would: ask for
// the recommended format, create a context and a bitmap, write pixels through the returned
// pointer, then copy to a canvas. The fixture fills the table of function pointers before each
// test, and its port helpers pair a context with a bitmap and hide whether rows run top-down or
// bottom-up. Two more helpers build a palette with the static colours at both ends. Once that
// palette is realised on the target, a bitmap with the same colours can be copied byte for byte.
struct Wing {
    HINSTANCE lib = 0;
    WINGCREATEDCPROC createDC = nullptr;
    WINGRECOMMENDDIBFORMATPROC recommend = nullptr;
    WINGCREATEBITMAPPROC createBitmap = nullptr;
    WINGGETDIBPOINTERPROC getPointer = nullptr;
    WINGGETDIBCOLORTABLEPROC getColors = nullptr;
    WINGSETDIBCOLORTABLEPROC setColors = nullptr;
    WINGCREATEHALFTONEPALETTEPROC halftonePalette = nullptr;
    WINGCREATEHALFTONEBRUSHPROC halftoneBrush = nullptr;
    WINGBITBLTPROC bitBlt = nullptr;
    WINGSTRETCHBLTPROC stretchBlt = nullptr;
};

class WingTest : public GdiTest {
  protected:
    void SetUp() override {
        GdiTest::SetUp();
        // Has to be set before LoadLibrary, since it tells where the module is to be found.
        setenv("ZOMRA_MODULES", ZOMRA_BIN_DIR, 1);
        w.lib = LoadLibrary("wing.dll");
        // LoadLibrary reports errors as values below 32 and not just as 0. TearDown uses the same
        // limit before it frees the library.
        ASSERT_GE(w.lib, 32) << "wing.so not found in " ZOMRA_BIN_DIR;
        // The addresses are not checked here; a name that is not exported leaves a null pointer,
        // which the first test below reports.
        w.createDC = (WINGCREATEDCPROC)GetProcAddress(w.lib, "WinGCreateDC");
        w.recommend = (WINGRECOMMENDDIBFORMATPROC)GetProcAddress(w.lib, "WinGRecommendDIBFormat");
        w.createBitmap = (WINGCREATEBITMAPPROC)GetProcAddress(w.lib, "WinGCreateBitmap");
        w.getPointer = (WINGGETDIBPOINTERPROC)GetProcAddress(w.lib, "WinGGetDIBPointer");
        w.getColors = (WINGGETDIBCOLORTABLEPROC)GetProcAddress(w.lib, "WinGGetDIBColorTable");
        w.setColors = (WINGSETDIBCOLORTABLEPROC)GetProcAddress(w.lib, "WinGSetDIBColorTable");
        w.halftonePalette =
            (WINGCREATEHALFTONEPALETTEPROC)GetProcAddress(w.lib, "WinGCreateHalftonePalette");
        w.halftoneBrush =
            (WINGCREATEHALFTONEBRUSHPROC)GetProcAddress(w.lib, "WinGCreateHalftoneBrush");
        w.bitBlt = (WINGBITBLTPROC)GetProcAddress(w.lib, "WinGBitBlt");
        w.stretchBlt = (WINGSTRETCHBLTPROC)GetProcAddress(w.lib, "WinGStretchBlt");
    }
    void TearDown() override {
        if (w.lib >= 32) FreeLibrary(w.lib);
        unsetenv("ZOMRA_MODULES");
        // Some tests set this variable, and a leftover value would change the row order in the
        // tests that follow.
        unsetenv("ZOMRA_WING_BOTTOMUP");
        GdiTest::TearDown();
    }

    // A WinG bitmap of the recommended row order, selected into its own context, with the
    // colours of `pal` as its colour table.
    struct Port {
        HDC dc = 0;
        HBITMAP bmp = 0, old = 0;
        uint8_t* bits = nullptr;
        int pitch = 0;
        bool bottomUp = false;
        int height = 0;
        // Row 0 is the top row in either order. In a bottom-up bitmap of height 3 it is stored
        // last, at bits + 2 * pitch.
        uint8_t* Row(int y) { return bits + (bottomUp ? height - 1 - y : y) * pitch; }
    };
    // `colors` may hold at most 256 entries. The caller hands the result to Free, which releases
    // both the context and the bitmap.
    Port MakePort(int width, int height, const std::vector<PALETTEENTRY>& colors) {
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[256];
        } info{};
        EXPECT_TRUE(w.recommend((BITMAPINFO*)&info));
        Port p;
        p.bottomUp = info.h.biHeight > 0;
        p.height = height;
        info.h.biWidth = width;
        // The recommended height is 1 or -1 and its sign carries the row order, so multiplying
        // keeps it: for height 3 the result is 3 for bottom-up and -3 for top-down.
        info.h.biHeight *= height;
        for (size_t i = 0; i < colors.size(); ++i)
            info.c[i] = RGBQUAD{colors[i].peBlue, colors[i].peGreen, colors[i].peRed, 0};
        p.dc = w.createDC();
        void* bits = nullptr;
        p.bmp = w.createBitmap(p.dc, (BITMAPINFO*)&info, &bits);
        p.bits = (uint8_t*)bits;
        // Rounds the row up to a multiple of four bytes: width 5 gives 8, width 40 stays 40.
        p.pitch = (width + 3) & ~3;
        p.old = (HBITMAP)SelectObject(p.dc, p.bmp);
        return p;
    }
    void Free(Port& p) {
        // The order matters: the original bitmap goes back in first, because a bitmap should not
        // be deleted while it is selected.
        SelectObject(p.dc, p.old);
        DeleteObject(p.bmp);
        DeleteDC(p.dc);
    }

    Wing w;
};

// Static colours 0 to 9 go to entries 0 to 9 and colours 10 to 19 to entries 246 to 255, since 236
// + 10 = 246. The entries between differ at least in blue, and PC_NOCOLLAPSE keeps them from being
// merged with similar colours, so each entry can land in the slot of its own number.
std::vector<PALETTEENTRY> Identity() {
    std::vector<PALETTEENTRY> e(256);
    for (int i = 0; i < 20; ++i) {
        const BYTE* c = platform::kStaticColors[i];
        e[i < 10 ? i : 236 + i] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
    for (int i = 10; i < 246; ++i)
        e[i] = PALETTEENTRY{(BYTE)(i * 7), (BYTE)(i * 13), (BYTE)i, PC_NOCOLLAPSE};
    return e;
}

HPALETTE MakePalette(const std::vector<PALETTEENTRY>& e) {
    std::vector<uint8_t> mem(sizeof(LOGPALETTE) + e.size() * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = (LOGPALETTE*)mem.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)e.size();
    memcpy(lp->palPalEntry, e.data(), e.size() * sizeof(PALETTEENTRY));
    return CreatePalette(lp);
}

TEST_F(WingTest, TheModuleHasAllTenEntryPoints) {
    const void* entries[] = {
        (void*)w.createDC,  (void*)w.recommend, (void*)w.createBitmap,    (void*)w.getPointer,
        (void*)w.getColors, (void*)w.setColors, (void*)w.halftonePalette, (void*)w.halftoneBrush,
        (void*)w.bitBlt,    (void*)w.stretchBlt};
    for (const void* e : entries)
        EXPECT_NE(e, nullptr);
}

TEST_F(WingTest, RecommendedRowOrderFollowsTheSetting) {
    BITMAPINFO info{};
    ASSERT_TRUE(w.recommend(&info));
    EXPECT_EQ(info.bmiHeader.biHeight, -1);
    EXPECT_EQ(info.bmiHeader.biBitCount, 8);
    // The module stays loaded, so the second call shows that the setting is read for each
    // recommendation and not just once at loading.
    setenv("ZOMRA_WING_BOTTOMUP", "1", 1);
    ASSERT_TRUE(w.recommend(&info));
    EXPECT_EQ(info.bmiHeader.biHeight, 1);
    EXPECT_FALSE(w.recommend(nullptr));
}

TEST_F(WingTest, PixelsWrittenThroughThePointerCopyStraightThroughAnIdentityPalette) {
    for (const char* order : {"0", "1"}) {
        SCOPED_TRACE(order);
        setenv("ZOMRA_WING_BOTTOMUP", order, 1);
        std::vector<PALETTEENTRY> colors = Identity();
        HPALETTE pal = MakePalette(colors);
        Port port = MakePort(5, 3, colors);
        ASSERT_NE(port.bits, nullptr);
        BITMAPINFO info{};
        // Asking for the pointer later must give the address returned at creation, and the header
        // filled in must show the real height with the sign of the row order.
        EXPECT_EQ(w.getPointer(port.bmp, &info), port.bits);
        EXPECT_EQ(info.bmiHeader.biHeight, port.bottomUp ? 3 : -3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                port.Row(y)[x] = (uint8_t)(10 + y * 50 + x * 3);
        port.Row(0)[0] = 255; // a static colour too
        Canvas screen(5, 3, 0);
        SelectPalette(screen.dc, pal, FALSE);
        // The palette must be realised before the copy, as that is what gives its entries their
        // slots on the target.
        RealizePalette(screen.dc);
        ASSERT_TRUE(w.bitBlt(screen.dc, 0, 0, 5, 3, port.dc, 0, 0));
        std::vector<uint8_t> got = screen.Pixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(got[y * 5 + x], port.Row(y)[x]) << x << "," << y;
        SelectPalette(screen.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
        Free(port);
        DeleteObject(pal);
    }
}

TEST_F(WingTest, ADifferentColourTableIsTranslatedThroughThePalette) {
    std::vector<PALETTEENTRY> colors = Identity();
    HPALETTE pal = MakePalette(colors);
    // The bitmap's entry 1 holds the colour of palette entry 200, entry 2 that of entry 30.
    std::vector<PALETTEENTRY> table(256, PALETTEENTRY{0, 0, 0, 0});
    table[1] = colors[200];
    table[2] = colors[30];
    Port port = MakePort(2, 1, table);
    port.Row(0)[0] = 1;
    port.Row(0)[1] = 2;
    Canvas screen(2, 1, 0);
    SelectPalette(screen.dc, pal, FALSE);
    RealizePalette(screen.dc);
    w.bitBlt(screen.dc, 0, 0, 2, 1, port.dc, 0, 0);
    EXPECT_EQ(screen.Pixels(), (std::vector<uint8_t>{200, 30}));
    // A changed colour table shows at the next copy.
    RGBQUAD swapped[2] = {{colors[77].peBlue, colors[77].peGreen, colors[77].peRed, 0},
                          {colors[78].peBlue, colors[78].peGreen, colors[78].peRed, 0}};
    // Replaces entries 1 and 2 of the table. The bitmap still holds the bytes 1 and 2, so the next
    // copy must look their colours up again and arrive at 77 and 78.
    EXPECT_EQ(w.setColors(port.dc, 1, 2, swapped), 2u);
    w.bitBlt(screen.dc, 0, 0, 2, 1, port.dc, 0, 0);
    EXPECT_EQ(screen.Pixels(), (std::vector<uint8_t>{77, 78}));
    RGBQUAD back[3];
    EXPECT_EQ(w.getColors(port.dc, 1, 3, back), 3u);
    EXPECT_EQ(back[0].rgbRed, colors[77].peRed);
    RGBQUAD ten[10] = {};
    EXPECT_EQ(w.setColors(port.dc, 250, 10, ten), 6u); // cut at the table's end
    // A start at 256 lies just past the last entry, so nothing is read.
    EXPECT_EQ(w.getColors(port.dc, 256, 1, back), 0u);
    SelectPalette(screen.dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    Free(port);
    DeleteObject(pal);
}

TEST_F(WingTest, DrawingIntoTheBitmapUsesItsNearestColourTableEntry) {
    std::vector<PALETTEENTRY> table(256, PALETTEENTRY{0, 0, 0, 0});
    table[77] = PALETTEENTRY{10, 20, 30, 0};
    table[200] = PALETTEENTRY{250, 240, 10, 0};
    Port port = MakePort(40, 20, table);
    // Zeroing the bits makes 0 the mark of an untouched pixel for the checks below.
    memset(port.bits, 0, (size_t)port.pitch * 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(10, 20, 30));
    HGDIOBJ old = SelectObject(port.dc, pen);
    MoveTo(port.dc, 0, 0);
    LineTo(port.dc, 5, 0);
    // LineTo leaves out its end point, so the line from 0 to 5 inks x 0 to 4.
    EXPECT_EQ(port.Row(0)[4], 77);
    EXPECT_EQ(port.Row(0)[5], 0);
    SelectObject(port.dc, old);
    DeleteObject(pen);
    SetBkMode(port.dc, TRANSPARENT);
    SetTextColor(port.dc, RGB(250, 240, 10));
    TextOut(port.dc, 2, 2, "Hi", 2);
    int inked = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t v = port.Row(y)[x];
            // Besides the background only the pen's entry 77 and the text's entry 200 may occur.
            // Anything else would mean smoothed glyphs or a wrong colour match.
            EXPECT_TRUE(v == 0 || v == 77 || v == 200);
            inked += v == 200;
        }
    EXPECT_GT(inked, 10);
    Free(port);
}

TEST_F(WingTest, StretchedCopiesGoToOtherBitmapsToo) {
    std::vector<PALETTEENTRY> colors = Identity();
    Port a = MakePort(2, 2, colors), b = MakePort(4, 4, colors);
    a.Row(0)[0] = 11;
    a.Row(0)[1] = 12;
    a.Row(1)[0] = 13;
    a.Row(1)[1] = 14;
    // Doubling both sides turns each source pixel into a 2 by 2 block. Row 1, column 2 belongs to
    // the upper right block and shows 12; row 2, column 3 belongs to the lower right one and shows
    // 14.
    ASSERT_TRUE(w.stretchBlt(b.dc, 0, 0, 4, 4, a.dc, 0, 0, 2, 2));
    EXPECT_EQ(b.Row(0)[1], 11);
    EXPECT_EQ(b.Row(1)[2], 12);
    EXPECT_EQ(b.Row(3)[0], 13);
    EXPECT_EQ(b.Row(2)[3], 14);
    Free(a);
    Free(b);
}

TEST_F(WingTest, TheHalftonePaletteKeepsTheStaticColours) {
    HPALETTE pal = w.halftonePalette();
    ASSERT_NE(pal, 0);
    PALETTEENTRY e[256];
    ASSERT_EQ(GetPaletteEntries(pal, 0, 256, e), 256u);
    // Entries 255 and 1 come from the two static ends of the palette; entry 10 is the first one
    // between them and must carry the flag that keeps it separate.
    EXPECT_EQ(e[255].peRed, 255);
    EXPECT_EQ(e[1].peRed, 128);
    EXPECT_EQ(e[10].peFlags, PC_NOCOLLAPSE);
    HDC dc = w.createDC();
    HBRUSH br = w.halftoneBrush(dc, RGB(255, 0, 0), WING_DISPERSED_4x4);
    EXPECT_NE(br, 0);
    DeleteObject(br);
    DeleteDC(dc);
    DeleteObject(pal);
}

TEST_F(WingTest, BadBitmapRequestsFail) {
    HDC dc = w.createDC();
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[256];
    } info{};
    w.recommend((BITMAPINFO*)&info);
    // Starts as a non-null value so the check below can tell that a failed creation sets the
    // pointer to null.
    void* bits = (void*)1;
    info.h.biWidth = 0;
    EXPECT_EQ(w.createBitmap(dc, (BITMAPINFO*)&info, &bits), 0);
    EXPECT_EQ(bits, nullptr);
    // Width and height are made valid again, so the depth of 24 bits is the only reason left for
    // the second refusal.
    info.h.biWidth = 10;
    info.h.biHeight = -10;
    info.h.biBitCount = 24;
    EXPECT_EQ(w.createBitmap(dc, (BITMAPINFO*)&info, &bits), 0);
    EXPECT_EQ(w.getPointer(0, nullptr), nullptr);
    DeleteDC(dc);
}

} // namespace
