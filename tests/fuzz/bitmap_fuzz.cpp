// Fuzz target: BMP files and packed DIBs made into bitmaps and read back at every depth, and the
// same header, colours and rows handed to the DIB transfers in pieces of exactly their size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzzcanvas.h"
#include "platform/gdi/gdi.h"

namespace {

struct Stage {
    Stage() : colour(40, 36, 3, false), mono(40, 36, 3, true) {}
    FuzzCanvas colour, mono;
};

uint32_t Rd32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | ((uint32_t)p[3] << 24);
}

// The input as the DIB format lays it out: header, colour table and rows, each copied to a block
// of its own exact size so that a read past any of them is caught.
struct Pieces {
    BITMAPINFOHEADER h{};
    std::vector<uint8_t> info;    // the header as it stands in the data, then the colours
    std::vector<uint8_t> palInfo; // the header, then 16-bit palette indices
    std::vector<uint8_t> bits;
    size_t pitch = 0;
    int height = 0;
};

bool Split(const uint8_t* p, size_t n, Pieces* out) {
    size_t bitsAt = 0;
    if (n >= 2 && p[0] == 'B' && p[1] == 'M') {
        if (n < 14) return false;
        bitsAt = Rd32(p + 10);
        p += 14, n -= 14;
        bitsAt = bitsAt >= 14 ? bitsAt - 14 : 0;
    }
    if (n < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER& h = out->h;
    memcpy(&h, p, sizeof h);
    if (h.biSize < sizeof h || h.biSize > n || h.biWidth <= 0 || h.biHeight == 0) return false;
    const int64_t height = h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight;
    if (height > 32767) return false;
    const size_t maxColors = h.biBitCount && h.biBitCount <= 8 ? size_t(1) << h.biBitCount : 0;
    const size_t colors = h.biClrUsed && h.biClrUsed < maxColors ? h.biClrUsed : maxColors;
    if (h.biSize + colors * 4 > n) return false;
    if (!bitsAt) bitsAt = h.biSize + colors * 4;
    const uint64_t pitch = ((uint64_t)h.biWidth * h.biBitCount + 31) / 32 * 4;
    if (bitsAt > n || pitch * height > n - bitsAt) return false;
    out->info.assign(p, p + h.biSize + colors * 4);
    out->palInfo.assign(p, p + h.biSize + colors * 2);
    out->bits.assign(p + bitsAt, p + bitsAt + pitch * height);
    out->pitch = (size_t)pitch;
    out->height = (int)height;
    return true;
}

void Trap(bool bad) {
    if (bad) __builtin_trap();
}

// The DIB drawn into a canvas in the ways the program and the platform draw them, each checked to
// stay inside its destination.
void Transfer(Pieces& d, FuzzCanvas& cv) {
    const BITMAPINFO* rgb = (const BITMAPINFO*)d.info.data();
    const BITMAPINFO* pal = (const BITMAPINFO*)d.palInfo.data();
    const int w = (int)d.h.biWidth, h = d.height;
    const void* bits = d.bits.empty() ? nullptr : d.bits.data();
    struct Stretch {
        int xd, yd, wd, hd; // wd, hd < 0 mirror
        int xs, ys, ws, hs; // 0 for ws, hs: the whole DIB
        DWORD rop;
    };
    const Stretch stretches[] = {
        {2, 3, 20, 15, 0, 0, 0, 0, SRCCOPY},     {30, 33, -25, -30, 0, 0, 0, 0, SRCCOPY},
        {-5, -4, 50, 44, -3, -2, 9, 7, SRCCOPY}, {4, 4, 1, 1, 0, 0, 0, 0, SRCCOPY},
        {1, 6, 33, 12, 0, 0, 0, 0, SRCINVERT},   {6, 1, 12, 33, 0, 0, 0, 0, MERGECOPY},
    };
    for (const Stretch& s : stretches) {
        for (const BITMAPINFO* info : {rgb, pal}) {
            cv.Clear();
            const int ws = s.ws ? s.ws : w, hs = s.hs ? s.hs : h;
            StretchDIBits(cv.dc(), s.xd, s.yd, s.wd, s.hd, s.xs, s.ys, ws, hs, bits, info,
                          info == rgb ? DIB_RGB_COLORS : DIB_PAL_COLORS, s.rop);
            const int l = s.wd < 0 ? s.xd + s.wd : s.xd, t = s.hd < 0 ? s.yd + s.hd : s.yd;
            Trap(!cv.UntouchedOutside(l, t, (int64_t)l + abs(s.wd), (int64_t)t + abs(s.hd)));
        }
    }
    // Unscaled, whole and in two bands of scan lines (memory order: bottom-up DIBs start with
    // their lowest row).
    const int xd = 5, yd = 2;
    cv.Clear();
    SetDIBitsToDevice(cv.dc(), xd, yd, w, h, 0, 0, 0, h, bits, rgb, DIB_RGB_COLORS);
    Trap(!cv.UntouchedOutside(xd, yd, (int64_t)xd + w, (int64_t)yd + h));
    const int first = h / 2;
    cv.Clear();
    for (int band = 0; band < 2; ++band) {
        const int start = band ? first : 0, count = band ? h - first : first;
        if (!count) continue;
        std::vector<uint8_t> rows(d.bits.begin() + (ptrdiff_t)(d.pitch * start),
                                  d.bits.begin() + (ptrdiff_t)(d.pitch * (start + count)));
        SetDIBitsToDevice(cv.dc(), xd, yd, w, h, 0, 0, (UINT)start, (UINT)count,
                          rows.empty() ? nullptr : rows.data(), pal, DIB_PAL_COLORS);
    }
    Trap(!cv.UntouchedOutside(xd, yd, (int64_t)xd + w, (int64_t)yd + h));
}

// A bitmap read back: the header query, then every depth, whole and from its second row on.
void ReadBack(HBITMAP b, int width, int height) {
    HDC screen = GetDC(0);
    std::vector<uint8_t> infoBytes(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO* info = (BITMAPINFO*)infoBytes.data();
    Trap(GetDIBits(screen, b, 0, (UINT)height, nullptr, info, DIB_RGB_COLORS) != height);
    Trap(info->bmiHeader.biWidth != width || info->bmiHeader.biHeight != height);
    for (WORD bpp : {1, 4, 8, 24}) {
        for (LONG sign : {1, -1}) {
            for (int start : {0, 1}) {
                memset(infoBytes.data(), 0, infoBytes.size());
                BITMAPINFOHEADER& hd = info->bmiHeader;
                hd.biSize = sizeof hd;
                hd.biWidth = width;
                hd.biHeight = sign * height;
                hd.biPlanes = 1;
                hd.biBitCount = bpp;
                const size_t pitch = ((size_t)width * bpp + 31) / 32 * 4;
                std::vector<uint8_t> bits(pitch * height);
                const int got = GetDIBits(screen, b, (UINT)start, (UINT)height, bits.data(), info,
                                          DIB_RGB_COLORS);
                Trap(got != height - start);
            }
        }
    }
    ReleaseDC(0, screen);
}

void MakeAndRead(const uint8_t* data, size_t size, const Pieces* d) {
    HBITMAP b = CreateBitmapFromDIBData(data, (DWORD)size);
    if (!b) return;
    // What the reader accepted is laid out as the format says, at the size its header gives.
    Trap(!d);
    BITMAP bm{};
    Trap(GetObject(b, sizeof bm, &bm) != (int)sizeof bm);
    Trap(bm.bmWidth != d->h.biWidth || bm.bmHeight != d->height);
    Trap(bm.bmBitsPixel != (d->h.biBitCount == 1 ? 1 : 8));
    // Device bitmap rows are whole 16-bit words.
    const size_t stride =
        bm.bmBitsPixel == 1 ? (bm.bmWidth + 15) / 16 * 2 : (bm.bmWidth + 1) / 2 * 2;
    std::vector<uint8_t> bytes(stride * bm.bmHeight);
    Trap(GetBitmapBits(b, (LONG)bytes.size(), bytes.data()) != (LONG)bytes.size());
    ReadBack(b, bm.bmWidth, bm.bmHeight);
    // And drawn, 1:1 and scaled, from a memory context.
    HDC src = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(src, b);
    FuzzCanvas cv(40, 36, 3, false);
    BitBlt(cv.dc(), -2, 4, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY);
    Trap(!cv.UntouchedOutside(-2, 4, -2 + bm.bmWidth, 4 + bm.bmHeight));
    cv.Clear();
    StretchBlt(cv.dc(), 3, 3, 31, 27, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    Trap(!cv.UntouchedOutside(3, 3, 34, 30));
    SelectObject(src, old);
    DeleteDC(src);
    Trap(!DeleteObject(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Stage* stage = new Stage;
    Pieces d;
    const bool split = Split(data, size, &d);
    MakeAndRead(data, size, split ? &d : nullptr);
    if (!split) return 0;
    Transfer(d, stage->colour);
    Transfer(d, stage->mono);
    // Into bitmaps made from the header alone, of the DIB's size and of another size.
    HDC screen = GetDC(0);
    const BITMAPINFO* info = (const BITMAPINFO*)d.info.data();
    if (HBITMAP b = CreateDIBitmap(screen, &d.h, CBM_INIT, d.bits.data(), info, DIB_RGB_COLORS))
        Trap(!DeleteObject(b));
    HBITMAP other = CreateBitmap(17, 9, 1, 8, nullptr);
    SetDIBits(screen, other, 0, (UINT)d.height, d.bits.data(), info, DIB_RGB_COLORS);
    if (d.height > 1) SetDIBits(screen, other, 1, 1, d.bits.data() + d.pitch, info, DIB_RGB_COLORS);
    DeleteObject(other);
    ReleaseDC(0, screen);
    return 0;
}
