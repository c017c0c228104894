// The off-screen bitmap service: 8-bit DIBs whose pixels the program addresses directly, kept
// as drawing-service bitmaps so that every drawing call and blit works on them.
#include <cstdlib>
#include <cstring>

#include "platform/gdi/gdiobj.h"
#include "platform/wing/wingservice.h"

namespace {

using namespace platform::gdi;

// Answers null unless a memory DC has a DIB selected, so the colour table calls return 0 for a
// screen DC or an ordinary bitmap.
Bitmap* SelectedDib(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc || dc->kind != DCKind::Memory) return nullptr;
    Bitmap* b = GetBitmapObj(dc->st.bitmap);
    return b && b->dib ? b : nullptr;
}

void FillHeader(const Bitmap* b, BITMAPINFOHEADER* h) {
    *h = BITMAPINFOHEADER{};
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = b->width;
    // The sign gives the row order: a 320 by 200 bitmap stored top row first reports -200.
    h->biHeight = b->bottomUp ? b->height : -b->height;
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biCompression = BI_RGB;
    h->biSizeImage = (DWORD)b->pitch * b->height;
}

HDC CreateDCImpl() {
    return CreateCompatibleDC(0);
}

BOOL RecommendDIBFormatImpl(BITMAPINFO* info) {
    if (!info) return FALSE;
    // The variable is read on each call, and just the exact value "1" asks for bottom-up rows.
    const char* v = getenv("ZOMRA_WING_BOTTOMUP");
    bool bottomUp = v && strcmp(v, "1") == 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    // The size is a placeholder of one pixel; what the caller learns is the format and, from the
    // sign of the height, the row order.
    h.biWidth = 1;
    h.biHeight = bottomUp ? 1 : -1;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    return TRUE;
}

HBITMAP CreateBitmapImpl(HDC hdc, const BITMAPINFO* info, void** bits) {
    // Cleared before the checks, so a failed call leaves the caller with null.
    if (bits) *bits = nullptr;
    if (!GetDCObj(hdc) || !info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 8 || h.biPlanes != 1 ||
        h.biCompression != BI_RGB || h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight == 0 ||
        h.biHeight > 32767 || h.biHeight < -32767)
        return 0;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // The limit is 67,108,864 pixels: 8192 by 8192 still passes, one more row does not.
    if ((int64_t)h.biWidth * height > (int64_t)64 * 1024 * 1024) return 0;
    EnsureStock();
    std::unique_ptr<Bitmap> b = NewBitmap(h.biWidth, height, false);
    b->dib = true;
    b->bottomUp = h.biHeight > 0;
    // A count of 0 means a full table, as does one of 256 or more. With 16, the first 16 entries
    // are copied and the others stay as NewBitmap made them.
    int n = h.biClrUsed && h.biClrUsed < 256 ? (int)h.biClrUsed : 256;
    // The table starts after as many bytes as the header claims to have, so longer header versions
    // work too.
    const RGBQUAD* colors = (const RGBQUAD*)((const uint8_t*)info + h.biSize);
    memcpy(b->colors, colors, n * sizeof(RGBQUAD));
    // Taken before ownership passes to AddObject, which leaves `b` empty. The pixels themselves do
    // not move.
    uint8_t* base = b->bits.data();
    HBITMAP hb = AddObject(std::move(b));
    if (hb && bits) *bits = base;
    return hb;
}

void* GetDIBPointerImpl(HBITMAP bitmap, BITMAPINFO* info) {
    Bitmap* b = GetBitmapObj(bitmap);
    if (!b || !b->dib) return nullptr;
    if (info) FillHeader(b, &info->bmiHeader);
    return b->bits.data();
}

UINT GetDIBColorTableImpl(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    Bitmap* b = SelectedDib(hdc);
    if (!b || !colors || start >= 256) return 0;
    // The range is cut at the end of the table: start 250 with count 20 handles 6 entries.
    UINT n = count < 256 - start ? count : 256 - start;
    memcpy(colors, b->colors + start, n * sizeof(RGBQUAD));
    return n;
}

UINT SetDIBColorTableImpl(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    Bitmap* b = SelectedDib(hdc);
    if (!b || !colors || start >= 256) return 0;
    UINT n = count < 256 - start ? count : 256 - start;
    // Setting the same colours again leaves colorsVersion alone, so it changes just when the table
    // does.
    if (memcmp(b->colors + start, colors, n * sizeof(RGBQUAD)) != 0) {
        memcpy(b->colors + start, colors, n * sizeof(RGBQUAD));
        b->colorsVersion = NextSerial();
    }
    return n;
}

// The static colours, a 6 × 6 × 6 cube and twenty greys.
HPALETTE CreateHalftonePaletteImpl() {
    std::vector<uint8_t> mem(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = (LOGPALETTE*)mem.data();
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    PALETTEENTRY* e = lp->palPalEntry;
    for (int i = 0; i < 20; ++i) {
        const BYTE* c = platform::kStaticColors[i];
        // The first ten static colours take entries 0 to 9 and the other ten take 246 to 255.
        e[i < 10 ? i : 236 + i] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
    int k = 10;
    // Blue runs fastest, so the cube fills entries 10 to 225 and the colour (51, 0, 0) lands at 10
    // + 36 = 46.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                e[k++] =
                    PALETTEENTRY{(BYTE)(r * 51), (BYTE)(g * 51), (BYTE)(b * 51), PC_NOCOLLAPSE};
    // Entries 226 to 245 take the greys, from 8 up to 8 + 19 * 12 = 236.
    for (int i = 0; k < 246; ++i)
        e[k++] =
            PALETTEENTRY{(BYTE)(8 + i * 12), (BYTE)(8 + i * 12), (BYTE)(8 + i * 12), PC_NOCOLLAPSE};
    return CreatePalette(lp);
}

HBRUSH CreateHalftoneBrushImpl(HDC hdc, COLORREF color, int) {
    if (!GetDCObj(hdc)) return 0;
    // PALETTERGB asks for the nearest colour in the DC's palette, so the brush is solid, not
    // dithered. The last parameter has no effect.
    return CreateSolidBrush(PALETTERGB(GetRValue(color), GetGValue(color), GetBValue(color)));
}

BOOL BitBltImpl(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc) {
    return BitBlt(dst, xDst, yDst, width, height, src, xSrc, ySrc, SRCCOPY);
}

BOOL StretchBltImpl(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src, int xSrc, int ySrc,
                    int wSrc, int hSrc) {
    return StretchBlt(dst, xDst, yDst, wDst, hDst, src, xSrc, ySrc, wSrc, hSrc, SRCCOPY);
}

// The entries are matched to the fields of ZomraWingServices by position, so their order must
// follow that structure.
const ZomraWingServices kServices = {
    CreateDCImpl,
    RecommendDIBFormatImpl,
    CreateBitmapImpl,
    GetDIBPointerImpl,
    GetDIBColorTableImpl,
    SetDIBColorTableImpl,
    CreateHalftonePaletteImpl,
    CreateHalftoneBrushImpl,
    BitBltImpl,
    StretchBltImpl,
};

} // namespace

// The table is constant and lives as long as the program, so the caller has nothing to release.
extern "C" const ZomraWingServices* ZomraGetWingServices() {
    return &kServices;
}
