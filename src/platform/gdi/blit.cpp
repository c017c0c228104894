// Bitmaps and DIBs, and the copies between contexts: BitBlt, StretchBlt, PatBlt and the DIB
// transfers, with raster operations and colour translation between targets.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/changed.h"
#include "platform/gdi/draw.h"
#include "global/byteorder.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"

namespace platform::gdi {

namespace {

// An operation reads an operand when its truth table differs between that operand's 1 and 0 halves.
bool UsesPattern(uint8_t rop) {
    // The pattern is the high bit of a truth table index, so the shift lays the pattern-1 half
    // over the pattern-0 half. PATCOPY (0xF0) gives 0x0F, which is not zero, so it reads the
    // pattern; SRCCOPY (0xCC) gives 0.
    return ((rop >> 4) ^ rop) & 0x0F;
}
bool UsesSource(uint8_t rop) {
    // The source is bit 1 of the index, so entries two apart are compared and 0x33 keeps the
    // positions where that bit is 0. SRCCOPY (0xCC) gives 0x33, PATCOPY (0xF0) gives 0.
    return ((rop >> 2) ^ rop) & 0x33;
}

// Source pixels for a blit: bytes already in the destination's colour space (after `xlat`).
struct Source {
    // The image's top row; `step` leads to the row below it and is negative for a bottom-up DIB
    // read in place.
    const uint8_t* row0 = nullptr;
    ptrdiff_t step = 0;
    int width = 0, height = 0;
    // Null when the bytes can be used as they are, which is what opens the memcpy paths in Blit.
    const uint8_t* xlat = nullptr;
};

// One rectangle of a blit: source (sx, sy, sw, sh) onto destination (dx, dy, dw, dh), target
// coordinates on both sides; negative sizes mirror.
struct Span {
    int dx, dy, dw, dh;
    int sx, sy, sw, sh;
};

// Turns mirrored sizes into positive ones, then works through the clip rectangles one by one. Each
// takes the cheapest way that fits: a compare-and-copy into a window, a plain or translated row
// copy, or a pixel loop that combines pattern, source and destination. The caller calls Flush on
// the target afterwards.
void Blit(Target& dt, const Source* src, const Span& sp, const BrushPattern* pat, uint8_t rop) {
    int dx = sp.dx, dy = sp.dy, dw = sp.dw, dh = sp.dh;
    int sx = sp.sx, sy = sp.sy, sw = sp.sw, sh = sp.sh;
    bool mirrorX = false, mirrorY = false;
    // A negative size extends left or up from its start: dx 10 with dw -4 becomes dx 6 with dw 4.
    // Source and destination each toggle the flag, so two negative sizes cancel out.
    if (dw < 0) dx += dw, dw = -dw, mirrorX = !mirrorX;
    if (dh < 0) dy += dh, dh = -dh, mirrorY = !mirrorY;
    if (sw < 0) sx += sw, sw = -sw, mirrorX = !mirrorX;
    if (sh < 0) sy += sh, sh = -sh, mirrorY = !mirrorY;
    // The scaling below divides by dw and dh, so empty sizes must leave here.
    if (!dw || !dh || (src && (!sw || !sh))) return;
    // A mirrored copy of equal size also needs the column map, so it counts as scaled.
    bool scaled = src && (sw != dw || sh != dh || mirrorX || mirrorY);
    std::vector<int> colMap;
    std::vector<uint8_t> row;
    RECT dr{int16_t(dx), int16_t(dy), int16_t(dx + dw), int16_t(dy + dh)};
    for (const RECT& c : ClipTo(dt, dr)) {
        int w = c.right - c.left;
        if (scaled) {
            colMap.resize(w);
            // Nearest-column sampling, counted from the unclipped edge dx so that clipping does
            // not shift the picture. With sw 4 and dw 8, destination column 5 reads source column
            // 5 * 4 / 8 = 2, or 4 - 1 - 2 = 1 when mirrored.
            for (int x = c.left; x < c.right; ++x) {
                int i = x - dx;
                int o = int(int64_t(i) * sw / dw);
                if (mirrorX) o = sw - 1 - o;
                colMap[x - c.left] = sx + o;
            }
        }
        // True when every column of this clip rectangle has a source pixel; the fast loops below
        // index the source without a bounds test and rely on it.
        bool colsInside = true;
        if (src && scaled) {
            for (int k = 0; k < w && colsInside; ++k)
                colsInside = colMap[k] >= 0 && colMap[k] < src->width;
        } else if (src) {
            int x0 = sx + (c.left - dx);
            colsInside = x0 >= 0 && x0 + w <= src->width;
        }
        // Straight copies into a window report only what changed. Programs copy their whole
        // frame to the window when a small part of it moved; presenting only the changed area
        // saves the rest.
        if (dt.top && src && rop == RopIndex(SRCCOPY) && !scaled && !src->xlat && colsInside) {
            // Only destination rows that have a source row are copied. With dy 10 and sy -3 the
            // first is row 13, which reads source row 0; rows above it keep what they show.
            const int top = std::max<int>(c.top, dy - sy);
            const int bottom = std::min<int>(c.bottom, dy - sy + src->height);
            if (top >= bottom) continue;
            const uint8_t* s0 = src->row0 + (sy + top - dy) * src->step + sx + (c.left - dx);
            const ChangedArea a =
                CopyChangedRows(dt.At(c.left, top), dt.step, s0, src->step, w, bottom - top);
            // The changed area is relative to the copied rectangle, so the rectangle's corner is
            // added to get target coordinates.
            dt.Touch(c.left + a.left, top + a.top, c.left + a.right, top + a.bottom);
            continue;
        }
        row.resize(w);
        for (int y = c.top; y < c.bottom; ++y) {
            uint8_t* d = dt.At(c.left, y);
            const uint8_t* s = nullptr;
            int srcX0 = sx + (c.left - dx);
            if (src) {
                int j = y - dy;
                // The same sampling as for the columns, down the rows.
                int oy = scaled ? int(int64_t(j) * sh / dh) : j;
                if (mirrorY) oy = sh - 1 - oy;
                int srow = sy + oy;
                // A row outside the source leaves the destination row alone, whatever the raster
                // operation.
                if (srow < 0 || srow >= src->height) continue;
                const uint8_t* srcRow = src->row0 + srow * src->step;
                if (rop == RopIndex(SRCCOPY) && colsInside) {
                    const uint8_t* x = src->xlat;
                    if (!scaled && !x) {
                        // memcpy must not be given overlapping memory; ContextBlit hands over a
                        // snapshot when source and destination share a buffer.
                        memcpy(d, srcRow + srcX0, w); // the straight copy
                    } else if (!scaled) {
                        const uint8_t* sr = srcRow + srcX0;
                        for (int k = 0; k < w; ++k)
                            d[k] = x[sr[k]];
                    } else if (!x) {
                        for (int k = 0; k < w; ++k)
                            d[k] = srcRow[colMap[k]];
                    } else {
                        for (int k = 0; k < w; ++k)
                            d[k] = x[srcRow[colMap[k]]];
                    }
                    continue;
                }
                // Columns outside the source keep the destination.
                for (int k = 0; k < w; ++k) {
                    int scol = scaled ? colMap[k] : srcX0 + k;
                    if (scol < 0 || scol >= src->width) {
                        row[k] = d[k];
                        continue;
                    }
                    uint8_t v = srcRow[scol];
                    row[k] = src->xlat ? src->xlat[v] : v;
                }
                s = row.data();
                if (rop == RopIndex(SRCCOPY)) {
                    // `row` holds translated source bytes where the source has a column and the
                    // destination's own bytes elsewhere, so the full width can be written back.
                    memcpy(d, s, w);
                    continue;
                }
            }
            for (int k = 0; k < w; ++k) {
                // The pattern is looked up by target coordinates, not by distance from the
                // rectangle's corner, so clipping does not move it. An operand that is absent
                // reads as 0.
                uint8_t p = pat ? pat->At(c.left + k, y) : 0;
                uint8_t sv = s ? s[k] : 0;
                switch (rop) {
                case RopIndex(SRCAND):
                    d[k] &= sv;
                    break;
                case RopIndex(SRCPAINT):
                    d[k] |= sv;
                    break;
                case RopIndex(SRCINVERT):
                    d[k] ^= sv;
                    break;
                case RopIndex(NOTSRCCOPY):
                    d[k] = uint8_t(~sv);
                    break;
                default:
                    // The cases above are shortcuts for common operations that need no pattern;
                    // other codes go through the truth table pixel by pixel.
                    d[k] = Rop3(rop, p, sv, d[k]);
                }
            }
        }
        // This path does not compare pixels, so the full clip rectangle is reported as changed.
        dt.Touch(c.left, c.top, c.right, c.bottom);
    }
}

// Two contexts can reach the same pixels either through the same first row or through the same
// selected bitmap; either match makes ContextBlit copy the source first.
bool SameBuffer(const Target& a, const Target& b) {
    return a.row0 == b.row0 || (a.bitmap && a.bitmap == b.bitmap);
}

// A context-to-context copy, in context coordinates.
BOOL ContextBlit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int xs, int ys, int ws, int hs,
                 DWORD ropCode) {
    // Resolves both contexts to targets, translates colours between them and lets Blit do the
    // pixels. An invalid destination handle fails, while a valid context without a target to draw
    // on counts as success with nothing drawn.
    DC* dst = GetDCObj(hdst);
    if (!dst) return FALSE;
    uint8_t rop = RopIndex(ropCode);
    Target dt;
    if (!AcquireTarget(dst, &dt)) return TRUE;
    // An empty copy draws nothing; the first frame of a transition makes one for every move.
    if (!w || !h || (UsesSource(rop) && (!ws || !hs)))
        return UsesSource(rop) && !GetDCObj(hsrc) ? FALSE : TRUE;
    // The brush is realised only for operations that read it, such as PATCOPY; for SRCCOPY `pat`
    // stays unused.
    BrushPattern pat;
    bool havePat = UsesPattern(rop) && pat.Make(dst, dt, dst->st.brush);
    if (UsesPattern(rop) && !havePat) {
        // A null brush paints as black, as an empty pattern does on the platform.
        pat.solid = true;
        pat.color = 0;
        havePat = true;
    }
    // The source corner is left at 0 here, since the source's origin is known only once its target
    // has been acquired.
    Span sp{x + dt.originX, y + dt.originY, w, h, 0, 0, ws, hs};
    if (!UsesSource(rop)) {
        // Without a source operand `hsrc` is not used; PatBlt passes 0 for it.
        Blit(dt, nullptr, sp, havePat ? &pat : nullptr, rop);
        dt.Flush();
        return TRUE;
    }
    DC* src = GetDCObj(hsrc);
    if (!src) return FALSE;
    Target st;
    std::vector<uint8_t> screenBlack;
    Source s;
    if (AcquireTarget(src, &st)) {
        s.row0 = st.row0;
        s.step = st.step;
        s.width = st.width;
        s.height = st.height;
    } else if (src->kind == DCKind::Screen) {
        // The desktop shows nothing of ours: it reads as black.
        st.space = Space::Device;
        screenBlack.assign(size_t(std::max(ws, 1)) * std::max(hs, 1), 0);
        s.row0 = screenBlack.data();
        s.step = std::max(ws, 1);
        s.width = std::max(ws, 1);
        s.height = std::max(hs, 1);
        // The black buffer stands for the requested area alone and not for the full desktop, so
        // reading starts at its own corner wherever the caller pointed.
        xs = ys = 0;
    } else {
        return TRUE;
    }
    sp.sx = xs + st.originX;
    sp.sy = ys + st.originY;
    uint8_t xlat[256];
    // When no table is called for, `xlat` stays null in the source and the bytes are copied
    // untouched.
    if (BuildTranslation(src, st, dst, dt, xlat)) s.xlat = xlat;
    std::vector<uint8_t> copy;
    if (SameBuffer(st, dt)) {
        // Overlapping copies read from a snapshot of the source.
        copy.resize(size_t(st.width) * st.height);
        // Scrolling one row down in place, top to bottom, would read row 0, write it to row 1,
        // then read that copy again for row 2. The snapshot covers the full source target, so the
        // source coordinates in `sp` stay valid and only the step changes.
        for (int r = 0; r < st.height; ++r)
            memcpy(&copy[size_t(r) * st.width], st.row0 + r * st.step, st.width);
        s.row0 = copy.data();
        s.step = st.width;
    }
    Blit(dt, &s, sp, havePat ? &pat : nullptr, rop);
    dt.Flush();
    return TRUE;
}

// ---- DIB data ----------------------------------------------------------------------------------

} // namespace

// Checks a DIB header and fills in the view's geometry and colour table. It does not set `bits`,
// so callers that read pixels must do so themselves. Only uncompressed data of 1, 4, 8 or 24 bits
// passes, with each side at most 32767.
bool ParseInfo(const BITMAPINFO* info, DibView* v) {
    if (!info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 ||
        h.biCompression != BI_RGB || h.biWidth > 32767 || h.biHeight > 32767 || h.biHeight < -32767)
        return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24)
        return false;
    v->width = h.biWidth;
    // A negative height marks a top-down DIB; from here on the height is positive and `bottomUp`
    // carries the direction.
    v->height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    v->bottomUp = h.biHeight > 0;
    v->bpp = h.biBitCount;
    // Rows are padded to 4 bytes: 10 pixels of 4 bits are 40 bits, (40 + 31) / 32 = 2 units, so 8
    // bytes.
    v->pitch = ((v->width * v->bpp + 31) / 32) * 4;
    if (v->bpp <= 8) {
        int maxColors = 1 << v->bpp;
        // A count of 0, or one that reaches the depth's maximum, means a full table: for 4 bits,
        // 10 stays 10 while 0 and 20 both give 16.
        v->nColors = h.biClrUsed && h.biClrUsed < DWORD(maxColors) ? int(h.biClrUsed) : maxColors;
        // The table starts after biSize bytes rather than a fixed 40, as longer headers are
        // accepted.
        v->colors = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    }
    return true;
}

// Fills the table that turns a DIB's pixel indices into target bytes. Entries past the DIB's
// colour count stay 0.
void DibTranslation(DC* dc, const Target& t, const DibView& v, UINT usage, uint8_t xlat[256]) {
    memset(xlat, 0, 256);
    if (usage == DIB_PAL_COLORS) {
        // The index table follows a header of any size, so it may sit on an odd address.
        const uint8_t* idx = static_cast<const uint8_t*>(v.colors);
        // Each entry is a 16-bit palette index, low byte first, put together from bytes: 0x05,
        // 0x01 gives 0x0105.
        for (int i = 0; i < v.nColors; ++i)
            xlat[i] = ResolveColor(dc, t, PALETTEINDEX(WORD(idx[2 * i] | idx[2 * i + 1] << 8)));
        return;
    }
    const RGBQUAD* q = static_cast<const RGBQUAD*>(v.colors);
    switch (t.space) {
    case Space::Device:
        DibColorsToDevice(dc, t, q, v.nColors, xlat);
        break;
    case Space::Dib:
        // A DIB bitmap has its own 256 colours, so the match is made against those and not against
        // the context's palette.
        for (int i = 0; i < v.nColors; ++i)
            xlat[i] = uint8_t(
                NearestIndex(t.bitmap->colors, 256, RGB(q[i].rgbRed, q[i].rgbGreen, q[i].rgbBlue)));
        break;
    case Space::Mono:
        for (int i = 0; i < v.nColors; ++i)
            xlat[i] = ResolveColor(dc, t, RGB(q[i].rgbRed, q[i].rgbGreen, q[i].rgbBlue));
        break;
    }
}

namespace {

// The leftmost pixel sits in the highest bits of its byte. At 1 bit, x 10 is byte 1 shifted right
// by 5; at 4 bits, x 3 is the low half of byte 1. Callers use it only for depths up to 8.
int DibIndex(const DibView& v, const uint8_t* row, int x) {
    switch (v.bpp) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
        return (row[x >> 1] >> (x & 1 ? 0 : 4)) & 15;
    default:
        return row[x];
    }
}

// The DIB's rows first..first+count-1 (top-down image rows) as target bytes, `width` each.
std::vector<uint8_t> DibToBytes(DC* dc, const Target& t, const DibView& v, UINT usage,
                                int firstMemRow, int memRows) {
    // The result always has the size of the full image, top row first; rows that were not handed
    // over stay 0, and callers must not draw them.
    std::vector<uint8_t> out(size_t(v.width) * v.height, 0);
    uint8_t xlat[256];
    std::unordered_map<uint32_t, uint8_t> rgbCache;
    if (v.bpp <= 8) DibTranslation(dc, t, v, usage, xlat);
    int from = std::max(firstMemRow, 0);
    // The sum is made in 64 bits because memRows may be 0x7FFFFFFF, which stands for all rows.
    int to = int(std::min<int64_t>(int64_t(firstMemRow) + memRows, v.height));
    for (int m = from; m < to; ++m) {
        // `bits` begins with row firstMemRow, not with the DIB's row 0.
        const uint8_t* row = v.bits + size_t(m - firstMemRow) * v.pitch;
        // In a bottom-up DIB of height 100, memory row 0 is image row 99.
        int imageRow = v.bottomUp ? v.height - 1 - m : m;
        uint8_t* o = &out[size_t(imageRow) * v.width];
        for (int x = 0; x < v.width; ++x) {
            if (v.bpp <= 8) {
                int i = DibIndex(v, row, x);
                // A pixel index beyond the colour table takes the first colour.
                o[x] = i < v.nColors ? xlat[i] : xlat[0];
                continue;
            }
            const uint8_t* p = row + 3 * x;
            // DIB pixels are stored blue, green, red, while the key has red in its low byte: bytes
            // 0x10, 0x20, 0x30 give 0x102030. That is the COLORREF layout, so the key doubles as
            // the colour passed to ResolveColor.
            uint32_t key = p[2] | (p[1] << 8) | (p[0] << 16);
            auto it = rgbCache.find(key);
            // A true-colour image repeats its colours, so each distinct one is matched once per
            // call and then taken from the cache.
            if (it == rgbCache.end()) {
                RGBQUAD q{p[0], p[1], p[2], 0};
                uint8_t b;
                if (t.space == Space::Device)
                    DibColorsToDevice(dc, t, &q, 1, &b);
                else
                    b = ResolveColor(dc, t, key);
                it = rgbCache.emplace(key, b).first;
            }
            o[x] = it->second;
        }
    }
    return out;
}

// A DIB drawn into a context: the source rectangle (xs, ys, ws, hs) in DIB coordinates (for a
// bottom-up DIB ys counts from the bottom row).
int DibToContext(HDC hdc, int xd, int yd, int wd, int hd, int xs, int ys, int ws, int hs,
                 const void* bits, const BITMAPINFO* info, UINT usage, DWORD ropCode,
                 int firstMemRow, int memRows) {
    // Builds a Source from the DIB, either in place or unpacked by DibToBytes, and hands it to
    // Blit. The return value is the requested height `hs`, also when there is no target to draw
    // on; 0 means bad arguments or no rows to draw.
    DC* dc = GetDCObj(hdc);
    DibView v;
    if (!dc || !bits || !ParseInfo(info, &v)) return 0;
    v.bits = static_cast<const uint8_t*>(bits);
    Target t;
    if (!AcquireTarget(dc, &t)) return hs;
    uint8_t rop = RopIndex(ropCode);
    std::vector<uint8_t> bytes;
    Source s;
    uint8_t xlat[256];
    // Reading in place needs one byte per pixel and every row present; other depths and partial
    // transfers are unpacked first.
    bool direct = v.bpp == 8 && firstMemRow == 0 && memRows >= v.height;
    if (direct) {
        // 8-bit DIBs are read in place through their translation.
        DibTranslation(dc, t, v, usage, xlat);
        s.xlat = xlat;
        bool identity = true;
        for (int i = 0; i < 256 && identity; ++i)
            identity = xlat[i] == i;
        // Dropping a table that changes nothing lets Blit use its straight copies, including the
        // one that reports only changed pixels.
        if (identity) s.xlat = nullptr;
        // The top image row of a bottom-up DIB is the last in memory, so reading starts there and
        // steps backwards: height 100 and pitch 64 start at byte 6336 with step -64.
        s.row0 = v.bottomUp ? v.bits + size_t(v.height - 1) * v.pitch : v.bits;
        s.step = v.bottomUp ? -ptrdiff_t(v.pitch) : ptrdiff_t(v.pitch);
    } else {
        bytes = DibToBytes(dc, t, v, usage, firstMemRow, memRows);
        s.row0 = bytes.data();
        s.step = v.width;
    }
    s.width = v.width;
    s.height = v.height;
    // Blit counts rows from the top. With height 100, ys 10 and hs 20 counted from the bottom, the
    // rectangle starts at row 100 - 30 = 70.
    int topRow = v.bottomUp ? v.height - (ys + hs) : ys;
    if (!direct) {
        // Only the scan lines handed over are drawn.
        int from = std::max(firstMemRow, 0);
        int to = int(std::min<int64_t>(int64_t(firstMemRow) + memRows, v.height));
        if (from >= to) return 0;
        // The source shrinks to the strip supplied. For a bottom-up DIB of height 100, memory rows
        // 0 to 24 are image rows 75 to 99, so the strip starts at 75 and topRow is lowered by 75.
        // Blit then skips destination rows that fall outside the strip.
        int imageFrom = v.bottomUp ? v.height - to : from;
        s.row0 += ptrdiff_t(imageFrom) * s.step;
        s.height = to - from;
        topRow -= imageFrom;
    }
    BrushPattern pat;
    bool havePat = UsesPattern(rop) && pat.Make(dc, t, dc->st.brush);
    Blit(t, &s, Span{xd + t.originX, yd + t.originY, wd, hd, xs, topRow, ws, hs},
         havePat ? &pat : nullptr, rop);
    t.Flush();
    return hs;
}

// Bounds the size before allocating and returns 0 when it is refused. The product is taken in 64
// bits and may reach 64 M pixels, so 8192 by 8192 is just allowed.
HBITMAP MakeBitmap(int width, int height, bool mono) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return 0;
    if (int64_t(width) * height > int64_t(64) * 1024 * 1024) return 0;
    EnsureStock();
    return AddObject(NewBitmap(width, height, mono));
}

// The DIB's pixels into an existing bitmap, through the context's colours.
int DibIntoBitmap(HDC hdc, Bitmap* b, const DibView& v, UINT usage, int firstMemRow, int memRows) {
    // An invalid context handle is tolerated: a default context stands in so that the colours can
    // still be resolved.
    DC* dc = GetDCObj(hdc);
    DC scratch;
    if (!dc) dc = &scratch;
    Target t;
    // The target is filled in by hand to tell the conversion which pixel format the bitmap has;
    // the rows themselves are written through b->Row.
    t.space = b->mono ? Space::Mono : b->dib ? Space::Dib : Space::Device;
    t.bitmap = b;
    std::vector<uint8_t> bytes = DibToBytes(dc, t, v, usage, firstMemRow, memRows);
    int w = std::min(v.width, b->width);
    int done = 0;
    int from = std::max(firstMemRow, 0);
    int to = int(std::min<int64_t>(int64_t(firstMemRow) + memRows, v.height));
    for (int m = from; m < to; ++m) {
        int imageRow = v.bottomUp ? v.height - 1 - m : m;
        // DIB rows count from the bottom of the bitmap when it is bottom-up.
        int y = v.bottomUp ? b->height - v.height + imageRow : imageRow;
        // Rows that miss the bitmap are skipped and left out of the returned count.
        if (y < 0 || y >= b->height) continue;
        memcpy(b->Row(y), &bytes[size_t(imageRow) * v.width], w);
        ++done;
    }
    return done;
}

} // namespace

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    // A zero size yields a one-pixel monochrome bitmap rather than a failure.
    if (width == 0 || height == 0) return MakeBitmap(1, 1, true);
    // Compatible with a memory context means the format of the bitmap it holds.
    bool mono = SpaceOf(dc) == Space::Mono;
    return MakeBitmap(width, height, mono);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    UINT depth = planes * bitsPerPixel;
    // Only 1 and 8 bits per pixel in total are supported, however they are split between planes
    // and bits.
    if (depth != 1 && depth != 8) return 0;
    HBITMAP h = MakeBitmap(width, height, depth == 1);
    Bitmap* b = GetBitmapObj(h);
    if (!b || !bits) return h;
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    // Rows here are padded to 2 bytes, unlike a DIB's 4: 17 monochrome pixels take 4 bytes, 5
    // eight-bit pixels take 6.
    int stride = depth == 1 ? ((width + 15) / 16) * 2 : ((width + 1) / 2) * 2;
    for (int y = 0; y < height; ++y) {
        const uint8_t* r = src + size_t(y) * stride;
        uint8_t* d = b->Row(y);
        // Monochrome bitmaps also hold one byte per pixel, 0xFF or 0x00, so bitwise raster
        // operations such as NOT turn one value into the other.
        for (int x = 0; x < width; ++x)
            d[x] = depth == 1 ? ((r[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFF : 0x00) : r[x];
    }
    return h;
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
    // `header` settles the size and whether the bitmap is monochrome, while `info` describes the
    // pixels in `bits`; the two may differ.
    if (!header || header->biWidth <= 0 || header->biHeight == 0) return 0;
    int h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    HBITMAP hb = MakeBitmap(header->biWidth, h, header->biBitCount == 1);
    Bitmap* b = GetBitmapObj(hb);
    if (!b) return 0;
    if ((init & CBM_INIT) && bits && info) {
        DibView v;
        if (!ParseInfo(info, &v)) {
            // The bitmap already exists at this point and must be deleted, or its handle would be
            // lost.
            DeleteObject(hb);
            return 0;
        }
        v.bits = static_cast<const uint8_t*>(bits);
        DibIntoBitmap(hdc, b, v, usage, 0, v.height);
    }
    return hb;
}

int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage) {
    Bitmap* b = GetBitmapObj(bitmap);
    DibView v;
    if (!b || !bits || !ParseInfo(info, &v)) return 0;
    v.bits = static_cast<const uint8_t*>(bits);
    return DibIntoBitmap(hdc, b, v, usage, int(startScan), int(scanLines));
}

// Without a buffer it only describes the bitmap in the header; with one it converts rows to the
// format the header asks for, writes the colour table and returns the number of rows stored.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage) {
    Bitmap* b = GetBitmapObj(bitmap);
    if (!b || !info || !GetDCObj(hdc) || usage != DIB_RGB_COLORS) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (!bits) {
        // The requested depth is read before the header is cleared on the next line; 0 picks the
        // bitmap's natural depth.
        int bpp = h.biBitCount ? h.biBitCount : (b->mono ? 1 : 8);
        h = BITMAPINFOHEADER{};
        h.biSize = 40;
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biBitCount = WORD(bpp);
        h.biSizeImage = DWORD(((b->width * bpp + 31) / 32) * 4 * b->height);
        return b->height;
    }
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24) return 0;
    if (h.biWidth <= 0 || h.biHeight == 0) return 0;
    int bpp = h.biBitCount;
    int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    bool bottomUp = h.biHeight > 0;
    int pitch = ((h.biWidth * bpp + 31) / 32) * 4;
    // The colour table: the bitmap's colours as they show.
    RGBQUAD table[256];
    int nColors = bpp <= 8 ? 1 << bpp : 0;
    // The colour a stored byte shows: black or white, an entry of the bitmap's own table, or the
    // hardware palette as it is now.
    auto rgbOf = [&](uint8_t v) -> COLORREF {
        if (b->mono) return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
        if (b->dib) return RGB(b->colors[v].rgbRed, b->colors[v].rgbGreen, b->colors[v].rgbBlue);
        return GetHardwarePaletteRGB(v);
    };
    for (int i = 0; i < nColors; ++i) {
        COLORREF c;
        if (bpp == 8)
            c = rgbOf(uint8_t(i));
        else if (bpp == 1)
            c = i ? RGB(255, 255, 255) : RGB(0, 0, 0);
        else {
            // The sixteen colours of the static set: 0 … 7, then 248 … 255.
            const uint8_t* c3 = platform::kStaticColors[i < 8 ? i : i + 4];
            c = RGB(c3[0], c3[1], c3[2]);
        }
        table[i] = RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0};
        // The caller's structure needs room for the full table behind the header: 2, 16 or 256
        // entries according to the depth.
        info->bmiColors[i] = table[i];
    }
    uint8_t* out = static_cast<uint8_t*>(bits);
    int w = std::min<int>(h.biWidth, b->width);
    int done = 0;
    int end = std::min<int>(height, int(startScan) + int(scanLines));
    for (int m = startScan; m < end; ++m) {
        int imageRow = bottomUp ? height - 1 - m : m;
        // The same alignment as in DibIntoBitmap: bottom-up data lines up with the bitmap's last
        // row.
        int y = bottomUp ? b->height - height + imageRow : imageRow;
        if (y < 0 || y >= b->height) continue;
        uint8_t* row = out + size_t(m - startScan) * pitch;
        // Clears the padding and any columns wider than the bitmap; the 1-bit and 4-bit cases
        // below also OR into the row and need it to start at zero.
        memset(row, 0, pitch);
        const uint8_t* src = b->Row(y);
        for (int x = 0; x < w; ++x) {
            uint8_t v = src[x];
            if (bpp == 8) {
                // The 8-bit table lists the colour of every byte value in order, so the bytes
                // themselves are the indices.
                row[x] = v;
            } else if (bpp == 24) {
                COLORREF c = rgbOf(v);
                row[3 * x] = GetBValue(c);
                row[3 * x + 1] = GetGValue(c);
                row[3 * x + 2] = GetRValue(c);
            } else {
                // Matched against the table written above, so the indices agree with what the
                // caller receives.
                int i = NearestIndex(table, nColors, rgbOf(v));
                if (bpp == 1)
                    row[x >> 3] |= uint8_t(i << (7 - (x & 7)));
                else
                    row[x >> 1] |= uint8_t(i << (x & 1 ? 0 : 4));
            }
        }
        ++done;
    }
    return done;
}

int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    return DibToContext(hdc, xDst, yDst, wDst, hDst, xSrc, ySrc, wSrc, hSrc, bits, info, usage, rop,
                        0, 0x7FFFFFFF);
}

int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage) {
    DibView v;
    if (!ParseInfo(info, &v)) return 0;
    bool whole = startScan == 0 && int(scanLines) >= v.height;
    // One width and height serve both sides, so this transfer never scales.
    int r = DibToContext(hdc, xDst, yDst, width, height, xSrc, ySrc, width, height, bits, info,
                         usage, SRCCOPY, int(startScan), whole ? 0x7FFFFFFF : int(scanLines));
    // Success reports the scan lines handed over, not how many were visible.
    return r ? int(scanLines) : 0;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return ContextBlit(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
    return ContextBlit(dst, x, y, width, height, src, xSrc, ySrc, wSrc, hSrc, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    // There is no source context, so operations that read one, such as SRCCOPY, are refused.
    if (UsesSource(RopIndex(rop))) return FALSE;
    return ContextBlit(hdc, x, y, width, height, 0, 0, 0, width, height, rop);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* out) {
    Bitmap* b = GetBitmapObj(bitmap);
    if (!b || !out || bytes <= 0) return 0;
    int stride = b->mono ? ((b->width + 15) / 16) * 2 : ((b->width + 1) / 2) * 2;
    uint8_t* o = static_cast<uint8_t*>(out);
    LONG done = 0;
    // Only whole rows are stored: with a stride of 10 and room for 25 bytes, two rows are written
    // and 20 is returned.
    for (int y = 0; y < b->height && done + stride <= bytes; ++y) {
        uint8_t* row = o + done;
        memset(row, 0, stride);
        const uint8_t* s = b->Row(y);
        for (int x = 0; x < b->width; ++x) {
            if (b->mono)
                row[x >> 3] |= uint8_t((s[x] ? 1 : 0) << (7 - (x & 7)));
            else
                row[x] = s[x];
        }
        done += stride;
    }
    return done;
}

// Takes a DIB with or without the 14-byte file header and checks every size against the data
// before reading. Returns 0 when something does not fit.
HBITMAP CreateBitmapFromDIBData(const void* data, DWORD size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 40) return 0;
    DWORD offBits = 0;
    if (p[0] == 'B' && p[1] == 'M') {
        if (size < 14 + 40) return 0;
        offBits = ReadPCLong(p + 10);
        p += 14;
        size -= 14;
        // The file header counts the pixel offset from its own start, so 1078 becomes 1064 once
        // the 14 bytes are skipped. 0 means that no usable offset was given.
        offBits = offBits >= 14 ? offBits - 14 : 0;
    }
    BITMAPINFOHEADER h;
    // Copied out because the header may sit on an address not aligned for its fields.
    memcpy(&h, p, sizeof h);
    if (h.biSize < 40 || h.biSize > size) return 0;
    // The colour table and the rows must lie inside the data.
    DibView v;
    // An aligned copy of header and colour table, with zeroed room for 256 entries however few the
    // data has.
    std::vector<uint8_t> info(h.biSize + 256 * sizeof(RGBQUAD), 0);
    int maxColors = h.biBitCount <= 8 && h.biBitCount ? 1 << h.biBitCount : 0;
    DWORD nColors = h.biClrUsed && h.biClrUsed < DWORD(maxColors) ? h.biClrUsed : maxColors;
    if (h.biSize + nColors * 4 > size) return 0;
    memcpy(info.data(), p, h.biSize + nColors * 4);
    if (!ParseInfo(reinterpret_cast<const BITMAPINFO*>(info.data()), &v)) return 0;
    // Without an offset the rows follow the colour table directly.
    DWORD bitsAt = offBits ? offBits : h.biSize + nColors * 4;
    // The first test keeps the subtraction from wrapping below zero, and the 64-bit product keeps
    // a large image from passing as a small one.
    if (bitsAt > size || uint64_t(v.pitch) * v.height > size - bitsAt) return 0;
    HDC screen = GetDC(0);
    HBITMAP b = CreateDIBitmap(screen, &h, CBM_INIT, p + bitsAt,
                               reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ReleaseDC(0, screen);
    return b;
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    HRSRC r = FindResource(instance, name, RT_BITMAP);
    if (!r) return 0;
    HGLOBAL g = LoadResource(instance, r);
    if (!g) return 0;
    const void* bytes = LockResource(g);
    // The pixels are copied into the new bitmap while the resource is locked, so the resource can
    // be released right after. Its size bounds what the parser may read.
    HBITMAP b = bytes ? CreateBitmapFromDIBData(bytes, GlobalSize(g)) : 0;
    GlobalUnlock(g);
    FreeResource(g);
    return b;
}
