// Drawing into windows: contexts that write into the top-level surface clipped by the window
// tree, own and common contexts, paint contexts, and the palette messages between windows.
#include <algorithm>
#include <cstring>

#include "gdifixture.h"
#include "platform/gdi/dibrows.h"
#include "platform/kernel/clock.h"
#include "platform/user/wmhost.h"
#include "platform/wing/wingservice.h"

namespace {

// Creates real windows, pumps their messages, draws through their contexts and reads the outcome
// back as bytes from the surface of the top-level window. The fixture registers two window
// classes, with and without CS_OWNDC, that share one window procedure; it records palette notices
// and, when a test asks for it, answers paint messages by filling with black. That procedure is
// static and reaches the running test through `current`, which is therefore set before any window
// exists and cleared only after the windows are gone. The last two tests change the colour setting
// and reset the drawing layer before they create their windows.
struct Note {
    HWND hwnd;
    WPARAM wParam;
};

class WindowDrawTest : public GdiTest {
  protected:
    void SetUp() override {
        GdiTest::SetUp();
        platform::ResetWindowManager();
        platform::ClockReset(true);
        notes.clear();
        current = this;
        // Both classes are registered anew for each test, after the reset of the window manager.
        // They differ only in name and in CS_OWNDC.
        for (UINT style : {(UINT)0, (UINT)CS_OWNDC}) {
            WNDCLASS wc{};
            wc.style = style;
            wc.lpfnWndProc = Proc;
            wc.lpszClassName = style ? "GdiOwn" : "GdiCommon";
            ASSERT_NE(RegisterClass(&wc), 0);
        }
    }
    void TearDown() override {
        // The windows go while `current` is still set, so a message sent during the reset finds a
        // live fixture.
        platform::ResetWindowManager();
        current = nullptr;
        GdiTest::TearDown();
    }
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        // The wParam names the window whose realisation caused the change, and hwnd is the
        // receiver. The message is only noted and still goes on to DefWindowProc.
        if (msg == WM_PALETTECHANGED && current) current->notes.push_back({hwnd, wParam});
        if (msg == WM_PAINT && current && current->paintAll) {
            PAINTSTRUCT ps;
            // BeginPaint clips the context to the invalid region, so the oversized fill blackens
            // just that region. It also validates the region; otherwise WM_PAINT would keep coming
            // and Pump would not return.
            HDC dc = BeginPaint(hwnd, &ps);
            RECT all{0, 0, 1000, 1000};
            FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
            EndPaint(hwnd, &ps);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Dispatches until the queue is empty, so painting caused by creating or invalidating a window
    // is finished when this returns.
    void Pump() {
        MSG m;
        while (PeekMessage(&m, 0, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    // WS_CLIPCHILDREN keeps the window's own drawing off its children. The pump at the end gets
    // the first paint over with, so it cannot overwrite pixels that a test sets afterwards.
    HWND Popup(const char* cls, int x, int y, int w, int h) {
        HWND hwnd = CreateWindow(cls, "t", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, w, h, 0,
                                 0, 0, nullptr);
        EXPECT_NE(hwnd, 0);
        Pump();
        return hwnd;
    }
    // Surface pixel of a top-level window.
    uint8_t At(HWND top, int x, int y) {
        const platform::Surface* s = platform::WindowSurface(top);
        return s ? s->pixels[(size_t)y * s->pitch + x] : 0xEE;
    }
    // Writes the surface memory directly, past every context, clip region and invalidation, so no
    // paint follows. The window must have a surface.
    void Fill(HWND top, uint8_t v) {
        platform::Surface* s = const_cast<platform::Surface*>(platform::WindowSurface(top));
        std::fill(s->pixels.begin(), s->pixels.end(), v);
    }

    static WindowDrawTest* current;
    std::vector<Note> notes;
    bool paintAll = false;
};

WindowDrawTest* WindowDrawTest::current = nullptr;

TEST_F(WindowDrawTest, AWindowContextDrawsIntoItsSurfaceClippedByChildren) {
    HWND top = Popup("GdiCommon", 10, 10, 20, 12);
    HWND child =
        CreateWindow("GdiCommon", "", WS_CHILD | WS_VISIBLE, 4, 3, 5, 4, top, 0, 0, nullptr);
    Pump();
    Fill(top, 7);
    HDC dc = GetDC(top);
    // Reaches past the window on all sides, so what stays untouched is due to clipping alone.
    RECT huge{-50, -50, 500, 500};
    FillRect(dc, &huge, (HBRUSH)GetStockObject(WHITE_BRUSH));
    ReleaseDC(top, dc);
    EXPECT_EQ(At(top, 0, 0), 255);
    EXPECT_EQ(At(top, 19, 11), 255);
    EXPECT_EQ(At(top, 5, 4), 7); // the child is left out (clip children)
    HDC cdc = GetDC(child);
    FillRect(cdc, &huge, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(child, cdc);
    // The child starts at 4, 3 and is 5 by 4, so it covers x 4 to 8 and y 3 to 6 of its parent's
    // surface. 8, 6 is its last pixel, while 9, 6 and 3, 3 keep the parent's white.
    EXPECT_EQ(At(top, 4, 3), 0);
    EXPECT_EQ(At(top, 8, 6), 0);
    EXPECT_EQ(At(top, 9, 6), 255);
    EXPECT_EQ(At(top, 3, 3), 255);
}

TEST_F(WindowDrawTest, OwnContextsKeepTheirSelectionsAndGoWithTheWindow) {
    HWND own = Popup("GdiOwn", 0, 0, 8, 8);
    HDC a = GetDC(own);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(a, pen);
    ReleaseDC(own, a);
    HDC b = GetDC(own);
    // ReleaseDC leaves an own context alive: the next GetDC gives the same handle with the pen
    // still selected, as the SelectObject below shows by returning that pen.
    EXPECT_EQ(a, b);
    EXPECT_EQ(SelectObject(b, GetStockObject(BLACK_PEN)), pen);
    DestroyWindow(own);
    // The own context ends with its window. The pen was swapped out before that and is deleted
    // separately.
    EXPECT_EQ(GetObjectType(a), 0u);
    DeleteObject(pen);

    HWND common = Popup("GdiCommon", 0, 0, 8, 8);
    HDC c = GetDC(common);
    EXPECT_EQ(GetObjectType(c), (DWORD)OBJ_DC);
    ReleaseDC(common, c);
    // A common context, unlike an own one, is already gone after ReleaseDC.
    EXPECT_EQ(GetObjectType(c), 0u);
    EXPECT_EQ(GetDC(0x7777), 0);
}

TEST_F(WindowDrawTest, AHiddenWindowTakesNoPixels) {
    HWND top = Popup("GdiCommon", 0, 0, 8, 8);
    Fill(top, 7);
    ShowWindow(top, SW_HIDE);
    HDC dc = GetDC(top);
    RECT r{0, 0, 8, 8};
    // The fill still reports success, but the visible area of a hidden window is empty. Reading 7
    // afterwards also shows that the surface remains while the window is hidden.
    EXPECT_EQ(FillRect(dc, &r, (HBRUSH)GetStockObject(WHITE_BRUSH)), 1);
    ReleaseDC(top, dc);
    EXPECT_EQ(At(top, 0, 0), 7);
}

TEST_F(WindowDrawTest, PaintContextsDrawOnlyWhatIsInvalid) {
    HWND top = Popup("GdiCommon", 0, 0, 16, 16);
    paintAll = true;
    // Any paint still due is handled before Fill, so afterwards only the rectangle invalidated
    // below can turn black.
    Pump();
    Fill(top, 7);
    // Right and bottom are exclusive, so this covers x 2 to 5 and y 3 to 4. 5, 4 is its last
    // pixel; 6, 4 and 2, 5 are the first ones beyond.
    RECT part{2, 3, 6, 5};
    InvalidateRect(top, &part, FALSE);
    Pump();
    EXPECT_EQ(At(top, 2, 3), 0);
    EXPECT_EQ(At(top, 5, 4), 0);
    EXPECT_EQ(At(top, 6, 4), 7);
    EXPECT_EQ(At(top, 2, 5), 7);
}

// Returns the raw memory of a LOGPALETTE, which must live until CreatePalette has read it. Only
// red varies, and it wraps as a byte: seed 120 with 236 entries runs from 120 to 255 and on from 0
// to 99, without repeating. PC_NOCOLLAPSE asks for a slot of its own for each colour.
std::vector<uint8_t> PaletteMem(int n, BYTE seed) {
    std::vector<uint8_t> mem(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = (LOGPALETTE*)mem.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = (WORD)n;
    for (int i = 0; i < n; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{(BYTE)(seed + i), 17, 99, PC_NOCOLLAPSE};
    return mem;
}

TEST_F(WindowDrawTest, RealisingNewColoursTellsEveryTopLevelWindow) {
    HWND a = Popup("GdiCommon", 0, 0, 8, 8), b = Popup("GdiCommon", 20, 0, 8, 8);
    SetActiveWindow(a);
    Pump();
    // Creating and activating the windows may have left notes of its own, so counting starts from
    // an empty list.
    notes.clear();
    std::vector<uint8_t> mem = PaletteMem(4, 40);
    HPALETTE pal = CreatePalette((LOGPALETTE*)mem.data());
    HDC dc = GetDC(a);
    SelectPalette(dc, pal, FALSE);
    EXPECT_GT(RealizePalette(dc), 0u);
    int toA = 0, toB = 0;
    // No messages are pumped between RealizePalette and this loop, so the notices must have been
    // sent directly and not queued. The window that caused the change gets one too.
    for (const Note& n : notes) {
        EXPECT_EQ(n.wParam, a);
        toA += n.hwnd == a;
        toB += n.hwnd == b;
    }
    EXPECT_EQ(toA, 1);
    EXPECT_EQ(toB, 1);
    notes.clear();
    // Realising the same palette again changes no slot, so the result is 0 and nobody is told.
    EXPECT_EQ(RealizePalette(dc), 0u);
    EXPECT_TRUE(notes.empty());
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    ReleaseDC(a, dc);
    DeleteObject(pal);
}

TEST_F(WindowDrawTest, UpdateColorsFollowsAPaletteThatLostItsSlots) {
    HWND a = Popup("GdiCommon", 0, 0, 4, 1);
    SetActiveWindow(a);
    Pump();
    std::vector<uint8_t> mine = PaletteMem(1, 1);
    HPALETTE pa = CreatePalette((LOGPALETTE*)mine.data());
    HDC dc = GetDC(a);
    SelectPalette(dc, pa, FALSE);
    RealizePalette(dc);
    // PALETTEINDEX(0) means the first entry of the selected palette, so the stored byte is the
    // slot which that entry was given. The lowest ten slots hold static colours, hence the check
    // for 10 or more.
    SetPixel(dc, 0, 0, PALETTEINDEX(0));
    uint8_t before = At(a, 0, 0);
    EXPECT_GE(before, 10);
    // Another palette takes every free slot in the foreground; the first one, realised again
    // in the background, must make do with the nearest colour.
    std::vector<uint8_t> other = PaletteMem(236, 120);
    HPALETTE pb = CreatePalette((LOGPALETTE*)other.data());
    HDC mem = CreateCompatibleDC(0);
    SelectPalette(mem, pb, FALSE);
    RealizePalette(mem);
    SelectPalette(dc, pa, TRUE);
    RealizePalette(dc);
    // Rewrites the pixels already on the surface from the old slots of `pa` to its present ones,
    // so the byte changes while the colour stays close.
    EXPECT_EQ(UpdateColors(dc), 1);
    uint8_t after = At(a, 0, 0);
    EXPECT_NE(after, before);
    COLORREF shown = GetPixel(dc, 0, 0);
    // The entry was (1, 17, 99). The other palette has the same green and blue throughout, and its
    // entry 137 has red 120 + 137 = 257, which wraps to 1, so a close match exists.
    EXPECT_LT(abs(GetRValue(shown) - 1) + abs(GetGValue(shown) - 17), 40);
    SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    SelectPalette(mem, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    ReleaseDC(a, dc);
    DeleteDC(mem);
    DeleteObject(pa);
    DeleteObject(pb);
}

TEST_F(WindowDrawTest, ATrueColourWindowShowsADibInItsOwnColours) {
    setenv("ZOMRA_COLORS", "24", 1);
    platform::GdiReset();
    HWND top = Popup("GdiCommon", 0, 0, 4, 1);
    const ZomraWingServices* w = ZomraGetWingServices();
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD c[256];
    } info{};
    w->recommendDIBFormat((BITMAPINFO*)&info);
    info.h.biWidth = 4;
    info.h.biHeight *= 1;
    for (int i = 0; i < 256; ++i)
        info.c[i] = RGBQUAD{(BYTE)i, 3, (BYTE)(255 - i), 0};
    HDC wdc = w->createDC();
    void* bits = nullptr;
    HBITMAP bmp = w->createBitmap(wdc, (BITMAPINFO*)&info, &bits);
    HGDIOBJ old = SelectObject(wdc, bmp);
    const uint8_t px[4] = {12, 100, 200, 201};
    memcpy(bits, px, 4);
    HDC dc = GetDC(top);
    w->bitBlt(dc, 0, 0, 4, 1, wdc, 0, 0);
    ReleaseDC(top, dc);
    // The bytes must arrive unchanged, because a true-colour window takes over the colours of the
    // bitmap instead of translating its pixels.
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(At(top, x, 0), px[x]);
    ASSERT_TRUE(platform::WindowSurface(top));
    const platform::HardwarePalette& hw = platform::SurfacePalette(*platform::WindowSurface(top));
    // Entry 100 was made with red 255 - 100 = 155 and blue 100. The hardware table stores red
    // first, unlike RGBQUAD.
    EXPECT_EQ(hw.rgb[100][0], 155);
    EXPECT_EQ(hw.rgb[100][2], 100);
    SelectObject(wdc, old);
    DeleteObject(bmp);
    DeleteDC(wdc);
}

// A DIB's pixels written straight into a window come out as SetDIBitsToDevice draws them: the
// same bytes through the same translation, in the visible parts only (a child covers some, the
// window's edge cuts some off), with the same colours taken into a true-colour window's table.
TEST_F(WindowDrawTest, ADibWrittenStraightInShowsAsSetDIBitsToDeviceDrawsIt) {
    for (const char* colors : {"256", "24"})
        for (UINT usage : {(UINT)DIB_PAL_COLORS, (UINT)DIB_RGB_COLORS}) {
            SCOPED_TRACE(testing::Message() << colors << " colours, usage " << usage);
            setenv("ZOMRA_COLORS", colors, 1);
            // Each display anew: windows, classes and drawing objects.
            platform::ResetWindowManager();
            platform::GdiReset();
            WNDCLASS wc{};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = "GdiDib";
            ASSERT_NE(RegisterClass(&wc), 0);
            HWND top = Popup("GdiDib", 0, 0, 40, 30);
            // The image below covers x 15 to 44 and y 14 to 33 in a 40 by 30 window, so its right
            // and bottom are cut off. This child covers x 20 to 27 and y 18 to 23 inside it, which
            // splits the visible rest into several rectangles.
            CreateWindow("GdiDib", "c", WS_CHILD | WS_VISIBLE, 20, 18, 8, 6, top, 0, 0, nullptr);
            Pump();
            std::vector<uint8_t> mem = PaletteMem(64, 30);
            HPALETTE pal = CreatePalette((LOGPALETTE*)mem.data());
            HDC dc = GetDC(top);
            SelectPalette(dc, pal, FALSE);
            RealizePalette(dc);
            struct {
                BITMAPINFOHEADER h;
                // The table after the header holds either 16-bit palette indices or colours,
                // depending on `usage`, so both share the same place.
                union {
                    WORD indices[256];
                    RGBQUAD rgb[256];
                };
            } info{};
            info.h.biSize = sizeof info.h;
            info.h.biWidth = 30;
            // A negative height puts the top row first. The copying loop below relies on that when
            // it takes row part.y + y straight from `bits`.
            info.h.biHeight = -20;
            info.h.biPlanes = 1;
            info.h.biBitCount = 8;
            info.h.biClrUsed = 256;
            for (int i = 0; i < 256; ++i) {
                if (usage == DIB_PAL_COLORS)
                    info.indices[i] = WORD(i % 64);
                else
                    info.rgb[i] = RGBQUAD{BYTE(i * 7), BYTE(255 - i), BYTE(i), 0};
            }
            // Rows of a DIB are padded to a multiple of four bytes, so 30 pixels take 32.
            const size_t pitch = 32;
            std::vector<uint8_t> bits(pitch * 20);
            for (size_t i = 0; i < bits.size(); ++i)
                bits[i] = uint8_t(i * 37 + i / 7);
            const platform::Surface* surface = platform::WindowSurface(top);
            ASSERT_TRUE(surface);
            Fill(top, 0xEE);
            SetDIBitsToDevice(dc, 15, 14, 30, 20, 0, 0, 0, 20, bits.data(), (BITMAPINFO*)&info,
                              usage);
            // Pixels and colours are copied here, since the second drawing goes into the same
            // surface.
            const std::vector<uint8_t> want = surface->pixels;
            platform::HardwarePalette wantColors = platform::SurfacePalette(*surface);
            // The same starting value as before the first drawing lets the whole surface be
            // compared, including the pixels neither way may touch.
            Fill(top, 0xEE);
            platform::DibRows rows;
            ASSERT_TRUE(rows.Begin(dc, 15, 14, (BITMAPINFO*)&info, usage));
            EXPECT_GT(rows.parts.size(), 1u);
            // Each part is one visible rectangle: `dst` and `pitch` address it in the surface, and
            // part.x, part.y is the image pixel at its corner. The bytes have to go through
            // `translation`, as they are indices into the DIB's table and not into the window's.
            for (const platform::DibRowsPart& part : rows.parts)
                for (int y = 0; y < part.h; ++y)
                    for (int x = 0; x < part.w; ++x)
                        part.dst[size_t(y) * part.pitch + size_t(x)] =
                            rows.translation[bits[size_t(part.y + y) * pitch + size_t(part.x + x)]];
            rows.End();
            EXPECT_EQ(surface->pixels, want);
            EXPECT_EQ(memcmp(platform::SurfacePalette(*surface).rgb, wantColors.rgb,
                             sizeof wantColors.rgb),
                      0);
            SelectPalette(dc, (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
            ReleaseDC(top, dc);
            DeleteObject(pal);
        }
}

} // namespace
