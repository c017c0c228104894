// Copies of a launcher-sized 8-bit bitmap through the drawing services, beside memcpy of the same
// rows: the off-screen bitmap copy through an identity palette (a straight copy), the same with a
// colour table that needs translating, plain device copies and a doubling stretch.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/wing/wingservice.h"

namespace {

// The pointer is volatile, so the compiler must load it and make a real call each time; it can
// neither inline the copy nor drop it.
void* (*volatile gMemcpy)(void*, const void*, size_t) = std::memcpy;

constexpr int kW = 537, kH = 454;

std::vector<PALETTEENTRY> Identity() {
    std::vector<PALETTEENTRY> e(256);
    for (int i = 0; i < 20; ++i) {
        const BYTE* c = platform::kStaticColors[i];
        // The first ten static colours take slots 0 to 9 and the last ten slots 246 to 255: i = 10
        // lands on 236 + 10 = 246.
        e[i < 10 ? i : 236 + i] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
    // Red and green wrap at 256 (i = 40 gives 24, 8, 40), but blue is i itself, so these 236
    // colours all differ. PC_NOCOLLAPSE asks for a slot of their own instead of a match with an
    // equal colour.
    for (int i = 10; i < 246; ++i)
        e[i] = PALETTEENTRY{(BYTE)(i * 7), (BYTE)(i * 13), (BYTE)i, PC_NOCOLLAPSE};
    return e;
}

// A WinG bitmap with `table` as its colours, blitted into a device bitmap whose context holds
// the realised identity palette.
struct Scene {
    HDC wingDC = 0, screenDC = 0;
    HBITMAP wingBmp = 0, screenBmp = 0;
    HPALETTE pal = 0;
    explicit Scene(bool identityTable, int dw = kW, int dh = kH) {
        const ZomraWingServices* w = ZomraGetWingServices();
        std::vector<PALETTEENTRY> e = Identity();
        std::vector<uint8_t> mem(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        LOGPALETTE* lp = (LOGPALETTE*)mem.data();
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        memcpy(lp->palPalEntry, e.data(), 256 * sizeof(PALETTEENTRY));
        pal = CreatePalette(lp);
        // BITMAPINFO declares room for a single colour, while an 8-bit bitmap needs 256 right
        // behind the header.
        struct {
            BITMAPINFOHEADER h;
            RGBQUAD c[256];
        } info{};
        w->recommendDIBFormat((BITMAPINFO*)&info);
        info.h.biWidth = kW;
        // WinG recommends a height of 1 or -1 to show the row order; multiplying keeps that sign,
        // giving 454 or -454. The recommendation must therefore be fetched first.
        info.h.biHeight *= kH;
        for (int i = 0; i < 256; ++i) {
            // The translated case reverses the middle of the table.
            const PALETTEENTRY& p = identityTable || i < 10 || i >= 246 ? e[i] : e[255 - i];
            // RGBQUAD runs blue, green, red, the reverse of PALETTEENTRY. In the translated case
            // slot 10 gets entry 245 and slot 100 gets entry 155, while the static colours stay
            // put.
            info.c[i] = RGBQUAD{p.peBlue, p.peGreen, p.peRed, 0};
        }
        wingDC = w->createDC();
        void* bits = nullptr;
        wingBmp = w->createBitmap(wingDC, (BITMAPINFO*)&info, &bits);
        SelectObject(wingDC, wingBmp);
        uint8_t* px = (uint8_t*)bits;
        // Rows are padded to 4 bytes, 537 to 540, and the padding is filled too. As 31 is odd, any
        // 256 bytes in a row hold every index once, so the whole colour table is used.
        for (int i = 0; i < ((kW + 3) & ~3) * kH; ++i)
            px[i] = (uint8_t)(i * 31);
        screenDC = CreateCompatibleDC(0);
        HDC screen = GetDC(0);
        // The bitmap is made from the screen's context because a new memory context holds a
        // monochrome bitmap, and one compatible with that would be monochrome as well.
        screenBmp = CreateCompatibleBitmap(screen, dw, dh);
        ReleaseDC(0, screen);
        SelectObject(screenDC, screenBmp);
        SelectPalette(screenDC, pal, FALSE);
        RealizePalette(screenDC);
    }
    ~Scene() {
        // The contexts go first: GDI objects should not be deleted while still selected into one.
        DeleteDC(wingDC);
        DeleteDC(screenDC);
        DeleteObject(wingBmp);
        DeleteObject(screenBmp);
        DeleteObject(pal);
    }
};

void SetBytes(benchmark::State& state) {
    // Counts the source's 243,798 pixels, also for the doubling stretch, which writes four times
    // as many.
    state.SetBytesProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_WinGBitBltIdentity(benchmark::State& state) {
    Scene s(true);
    const ZomraWingServices* w = ZomraGetWingServices();
    for (auto _ : state) {
        w->bitBlt(s.screenDC, 0, 0, kW, kH, s.wingDC, 0, 0);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_WinGBitBltTranslated(benchmark::State& state) {
    Scene s(false);
    const ZomraWingServices* w = ZomraGetWingServices();
    for (auto _ : state) {
        w->bitBlt(s.screenDC, 0, 0, kW, kH, s.wingDC, 0, 0);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void BM_BitBltDeviceSrcCopy(benchmark::State& state) {
    Scene s(true);
    HDC src = CreateCompatibleDC(0);
    HDC screen = GetDC(0);
    HBITMAP b = CreateCompatibleBitmap(screen, kW, kH);
    ReleaseDC(0, screen);
    SelectObject(src, b);
    for (auto _ : state) {
        BitBlt(s.screenDC, 0, 0, kW, kH, src, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    DeleteDC(src);
    DeleteObject(b);
    SetBytes(state);
}

void BM_WinGStretchBltDouble(benchmark::State& state) {
    Scene s(true, 2 * kW, 2 * kH);
    const ZomraWingServices* w = ZomraGetWingServices();
    for (auto _ : state) {
        w->stretchBlt(s.screenDC, 0, 0, 2 * kW, 2 * kH, s.wingDC, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// The anchor: the same rows copied with memcpy.
void BM_MemcpyRows(benchmark::State& state) {
    const int pitch = (kW + 3) & ~3;
    // Both vectors are filled here, so their memory has been touched before timing begins.
    std::vector<uint8_t> a((size_t)pitch * kH, 1), b((size_t)pitch * kH);
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y)
            gMemcpy(&b[(size_t)y * pitch], &a[(size_t)y * pitch], kW);
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

BENCHMARK(BM_MemcpyRows);
BENCHMARK(BM_WinGBitBltIdentity);
BENCHMARK(BM_WinGBitBltTranslated);
BENCHMARK(BM_BitBltDeviceSrcCopy);
BENCHMARK(BM_WinGStretchBltDouble);

} // namespace

BENCHMARK_MAIN();
