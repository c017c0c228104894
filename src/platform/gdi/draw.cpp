// Lines, shapes, fills and single pixels, with pens, brushes and the mix modes.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/draw.h"

namespace platform::gdi {

namespace {

// Mode m selects the 4-bit truth table m - 1, and each set bit adds one combination of pen and
// destination bits. R2_XORPEN is 7, so the table is 6 (bits 1 and 2): ~p & d, then p & ~d, which
// together are p ^ d. Modes are taken to be 1 to 16.
uint8_t Rop2(int mode, uint8_t p, uint8_t d) {
    int table = mode - 1; // bit (p << 1 | d) of the 4-bit truth table
    uint8_t r = 0;
    for (int k = 0; k < 4; ++k) {
        if (!(table & (1 << k))) continue;
        r |= (k & 2 ? p : uint8_t(~p)) & (k & 1 ? d : uint8_t(~d));
    }
    return r;
}

// Clip rectangles are half-open, so a point on the right or bottom edge is outside. An empty clip
// list lets no pixel through.
bool InClip(const Target& t, int x, int y) {
    for (const RECT& r : t.clip)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// Of the 20 static colours, the pair and the share of the second (in sixteenths) whose mix
// comes nearest to `c`; false when one colour alone is exact.
bool NearestMix(COLORREF c, int* first, int* second, int* share) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int best = 1 << 30;
    for (int i = 0; i < 20; ++i) {
        for (int j = i; j < 20; ++j) {
            const BYTE* p = kStaticColors[i];
            const BYTE* q = kStaticColors[j];
            // A colour paired with itself gives the same mix for every k, so k = 0 is enough
            // there.
            for (int k = 0; k <= (i == j ? 0 : 16); ++k) {
                // Both sides are kept in sixteenths to avoid dividing. The largest distance is 3 *
                // 4080 * 4080, about 50 million, which fits an int and stays below the starting
                // `best`.
                const int dr = (p[0] * (16 - k) + q[0] * k) - 16 * r;
                const int dg = (p[1] * (16 - k) + q[1] * k) - 16 * g;
                const int db = (p[2] * (16 - k) + q[2] * k) - 16 * b;
                const int d = dr * dr + dg * dg + db * db;
                if (d < best) {
                    best = d;
                    *first = i;
                    *second = j;
                    *share = k;
                }
            }
        }
    }
    // A pure colour can win at the far end of a pair: (0, 5) with k = 16 is colour 5 alone. The
    // share therefore has to be tested as well as the two indices.
    return *first != *second && *share > 0 && *share < 16;
}

} // namespace

// The stock brushes of a colour the static colours lack are ordered dithers of their nearest
// static colours on the palette device, so that the dark grey looks dark grey and not black.
bool BrushPattern::Dither(DC* dc, const Target& t, COLORREF c) {
    int first = 0, second = 0, share = 0;
    // A set top byte marks a palette index or palette-relative colour, which is not a plain RGB
    // value to approximate. On false no member has been changed yet, so Make can go on to its
    // solid colour.
    if (t.space != Space::Device || !GdiPaletteDevice() || (c >> 24) != 0 ||
        !NearestMix(c, &first, &second, &share))
        return false;
    static const uint8_t kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    auto slot = [&](int i) {
        const BYTE* p = kStaticColors[i];
        return ResolveColor(dc, t, RGB(p[0], p[1], p[2]));
    };
    const uint8_t a = slot(first), b = slot(second);
    solid = false;
    w = h_ = 4;
    pix.resize(16);
    // Each value 0 to 15 occurs once in the matrix, so exactly `share` of the 16 cells take the
    // second colour. A share of 4 sets columns 0 and 2 of rows 0 and 2, an even spread instead of
    // a clump.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pix[size_t(y * 4 + x)] = kBayer[y][x] < share ? b : a;
    return true;
}

// Resolves the brush to target bytes once, so that PaintRect only has to look them up. The result
// holds for this target and the context's present colours, so it is made anew for each drawing
// call.
bool BrushPattern::Make(DC* dc, const Target& t, HBRUSH h) {
    Brush* b = LookupAs<Brush>(h, ObjType::Brush);
    if (!b || b->style == BS_NULL) return false;
    // A pattern brush without pattern data falls back to its plain colour. Only stock brushes are
    // tried as dithers; other solid brushes take the single resolved colour.
    if (b->style != BS_PATTERN || b->pattern.empty()) {
        if (b->stock && Dither(dc, t, b->color)) return true;
        solid = true;
        color = ResolveColor(dc, t, b->color);
        return true;
    }
    solid = false;
    w = b->patW;
    h_ = b->patH;
    pix.resize(b->pattern.size());
    uint8_t fg = 0, bg = 0;
    // A monochrome pattern has no colours of its own: zero cells take the context's text colour
    // and the others its background colour, as they are at this moment.
    if (b->patMono) {
        fg = ResolveColor(dc, t, dc->st.textColor);
        bg = ResolveColor(dc, t, dc->st.bkColor);
    }
    // Coloured pattern cells are hardware palette indices. A device target takes them unchanged;
    // another kind of target has its own colour numbering, so each goes through its RGB value
    // first.
    for (size_t i = 0; i < pix.size(); ++i) {
        uint8_t v = b->pattern[i];
        if (b->patMono)
            pix[i] = v ? bg : fg;
        else if (t.space == Space::Device)
            pix[i] = v;
        else
            pix[i] = ResolveColor(dc, t, GetHardwarePaletteRGB(v));
    }
    return true;
}

COLORREF GetHardwarePaletteRGB(uint8_t v) {
    const uint8_t* c = GetHardwarePalette().rgb[v];
    return RGB(c[0], c[1], c[2]);
}

// Pixels are changed only inside the target's clip, and the changed area is only recorded; the
// caller must call Flush once it has finished. Rop3 gets 0 as its source, so `rop` should be one
// that combines pattern and destination alone.
void PaintRect(Target& t, const RECT& r, const BrushPattern& pat, uint8_t rop) {
    for (const RECT& c : ClipTo(t, r)) {
        int w = c.right - c.left;
        for (int y = c.top; y < c.bottom; ++y) {
            uint8_t* d = t.At(c.left, y);
            if (pat.solid && rop == RopIndex(PATCOPY)) {
                std::fill(d, d + w, pat.color);
                continue;
            }
            for (int x = c.left; x < c.right; ++x, ++d) {
                // The pattern is looked up by target coordinates and not from the corner of the
                // piece, so it runs on without a seam across clip pieces and neighbouring fills.
                uint8_t p = pat.At(x, y);
                *d = Rop3(rop, p, 0, *d);
            }
        }
        t.Touch(c.left, c.top, c.right, c.bottom);
    }
}

void PlotPen(Target& t, const PenInk& ink, int x, int y) {
    // An odd width is centred on the point: 3 covers x - 1 to x + 1. An even width has its extra
    // pixel to the right and below: 4 covers x - 1 to x + 2.
    int half = (ink.width - 1) / 2;
    for (int yy = y - half; yy < y - half + ink.width; ++yy)
        for (int xx = x - half; xx < x - half + ink.width; ++xx) {
            if (!InClip(t, xx, yy)) continue;
            uint8_t* d = t.At(xx, yy);
            *d = ink.mode == R2_COPYPEN ? ink.color : Rop2(ink.mode, ink.color, *d);
            t.Touch(xx, yy, xx + 1, yy + 1);
        }
}

bool PenInk::Make(DC* dc, const Target& t) {
    Pen* p = LookupAs<Pen>(dc->st.pen, ObjType::Pen);
    if (!p || p->style == PS_NULL) return false;
    color = ResolveColor(dc, t, p->color);
    width = p->width;
    mode = dc->st.rop2;
    // The platform's dash lengths; wide pens are always solid.
    static const uint8_t kDash[] = {18, 6}, kDot[] = {3, 3}, kDashDot[] = {9, 6, 3, 6},
                         kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    // A null `dashes` means a solid line, and `dashCount` is read only when it is set, so the
    // count may keep an old value here.
    dashes = nullptr;
    if (width == 1) {
        switch (p->style) {
        case PS_DASH:
            dashes = kDash, dashCount = 2;
            break;
        case PS_DOT:
            dashes = kDot, dashCount = 2;
            break;
        case PS_DASHDOT:
            dashes = kDashDot, dashCount = 4;
            break;
        case PS_DASHDOTDOT:
            dashes = kDashDotDot, dashCount = 6;
            break;
        default:
            break;
        }
    }
    // Gaps are painted in the background colour in OPAQUE mode and otherwise left as they are. The
    // gap colour is resolved either way, but DrawLine uses it only when this flag is set.
    opaqueGaps = dc->st.bkMode == OPAQUE;
    gap = ResolveColor(dc, t, dc->st.bkColor);
    return true;
}

// A line from (x0, y0) towards (x1, y1) in target coordinates; the end point is left out.
void DrawLine(Target& t, const PenInk& ink, int x0, int y0, int x1, int y1) {
    // Coordinates of the platform are 16-bit; beyond that a line would only take time.
    auto clamp16 = [](int v) { return std::min(32767, std::max(-32768, v)); };
    x0 = clamp16(x0), y0 = clamp16(y0), x1 = clamp16(x1), y1 = clamp16(y1);
    int dx = abs(x1 - x0), dy = abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // The span shortcut holds only for a plain one-pixel copy pen. A mix mode has to read each
    // destination pixel, and dashes or width need the stepping loop below.
    if (dy == 0 && ink.width == 1 && ink.mode == R2_COPYPEN && !ink.dashes) {
        // Horizontal runs, clipped as spans.
        int l = sx > 0 ? x0 : x1 + 1;
        // Either direction keeps the start and drops the end. From 10 to 5 the pixels are 10 down
        // to 6, hence the span 6 to 11; equal ends give an empty span.
        int r = sx > 0 ? x1 : x0 + 1;
        for (const RECT& c :
             ClipTo(t, RECT{int16_t(l), int16_t(y0), int16_t(r), int16_t(y0 + 1)})) {
            std::fill(t.At(c.left, y0), t.At(c.right, y0), ink.color);
            t.Touch(c.left, c.top, c.right, c.bottom);
        }
        return;
    }
    // Bresenham's error term, which needs only integer sums. From (0, 0) to (4, 2) it starts at 2
    // and plots (0, 0), (1, 0), (2, 1) and (3, 1), then stops on reaching the end point.
    int err = dx - dy;
    int x = x0, y = y0;
    // Even entries of the dash table are inked runs and odd ones gaps; `left` counts the pixels
    // remaining in the current run. Each DrawLine call starts the pattern afresh.
    int dash = 0, left = ink.dashes ? ink.dashes[0] : 0;
    PenInk gapInk = ink;
    gapInk.color = ink.gap;
    while (x != x1 || y != y1) {
        if (!ink.dashes) {
            PlotPen(t, ink, x, y);
        } else {
            if (!(dash & 1))
                PlotPen(t, ink, x, y);
            else if (ink.opaqueGaps)
                PlotPen(t, gapInk, x, y);
            if (--left == 0) {
                dash = (dash + 1) % ink.dashCount;
                left = ink.dashes[dash];
            }
        }
        // Both tests must see the error as it was before this step, so it is saved before the
        // first branch changes it. When both hold, the step is diagonal.
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

// Returns the previous position with x in the low word and y in the high word. An invalid context
// also gives 0, the same value as a previous position of (0, 0).
DWORD MoveTo(HDC hdc, int x, int y) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    DWORD old = DWORD(MAKELONG(dc->st.posX, dc->st.posY));
    dc->st.posX = x;
    dc->st.posY = y;
    return old;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* out) {
    DC* dc = GetDCObj(hdc);
    if (!dc || !out) return FALSE;
    *out = POINT{int16_t(dc->st.posX), int16_t(dc->st.posY)};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return FALSE;
    int x0 = dc->st.posX, y0 = dc->st.posY;
    // The position moves before the target and pen are looked at, so a null pen or a context
    // without pixels still advances it and the call succeeds.
    dc->st.posX = x;
    dc->st.posY = y;
    Target t;
    PenInk ink;
    if (!AcquireTarget(dc, &t) || !ink.Make(dc, t)) return TRUE;
    DrawLine(t, ink, x0 + t.originX, y0 + t.originY, x + t.originX, y + t.originY);
    t.Flush();
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    Target t;
    if (!AcquireTarget(dc, &t)) return TRUE;
    int l = left + t.originX, tp = top + t.originY, r = right + t.originX, b = bottom + t.originY;
    PenInk ink;
    bool pen = ink.Make(dc, t);
    // The outline covers left … right − 1 and top … bottom − 1; without a pen the fill stops
    // one short on the right and at the bottom, as on the platform.
    BrushPattern pat;
    // The fill comes before the outline and stays inside it. For 0, 0, 10, 10 with a pen the fill
    // covers 1 to 8 and the outline lies on 0 and 9.
    if (pat.Make(dc, t, dc->st.brush)) {
        RECT inner = pen ? RECT{int16_t(l + 1), int16_t(tp + 1), int16_t(r - 1), int16_t(b - 1)}
                         : RECT{int16_t(l), int16_t(tp), int16_t(r - 1), int16_t(b - 1)};
        PaintRect(t, inner, pat, RopIndex(PATCOPY));
    }
    // Each side leaves out its end point, which is where the next one starts. With a one-pixel pen
    // and at least two pixels each way, every corner is thus plotted once, which matters in mix
    // modes such as XOR.
    if (pen && r > l && b > tp) {
        DrawLine(t, ink, l, tp, r - 1, tp);
        DrawLine(t, ink, r - 1, tp, r - 1, b - 1);
        DrawLine(t, ink, r - 1, b - 1, l, b - 1);
        DrawLine(t, ink, l, b - 1, l, tp);
    }
    t.Flush();
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = GetDCObj(hdc);
    if (!dc || !rect) return 0;
    Target t;
    // A context that has no pixels now counts as success, while a null brush below returns 0.
    if (!AcquireTarget(dc, &t)) return 1;
    BrushPattern pat;
    if (!pat.Make(dc, t, brush)) return 0;
    PaintRect(t,
              RECT{int16_t(rect->left + t.originX), int16_t(rect->top + t.originY),
                   int16_t(rect->right + t.originX), int16_t(rect->bottom + t.originY)},
              pat, RopIndex(PATCOPY));
    t.Flush();
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DC* dc = GetDCObj(hdc);
    if (!dc || !rect) return 0;
    Target t;
    if (!AcquireTarget(dc, &t)) return 1;
    BrushPattern pat;
    if (!pat.Make(dc, t, brush)) return 0;
    int l = rect->left + t.originX, tp = rect->top + t.originY;
    int r = rect->right + t.originX, b = rect->bottom + t.originY;
    if (r > l && b > tp) {
        auto R = [](int a, int b2, int c, int d) {
            return RECT{int16_t(a), int16_t(b2), int16_t(c), int16_t(d)};
        };
        // The top and bottom edges take the corners, and the sides run only between them. A 5 by 5
        // frame is therefore 5 + 5 + 3 + 3 = 16 pixels.
        PaintRect(t, R(l, tp, r, tp + 1), pat, RopIndex(PATCOPY));
        PaintRect(t, R(l, b - 1, r, b), pat, RopIndex(PATCOPY));
        PaintRect(t, R(l, tp + 1, l + 1, b - 1), pat, RopIndex(PATCOPY));
        PaintRect(t, R(r - 1, tp + 1, r, b - 1), pat, RopIndex(PATCOPY));
    }
    t.Flush();
    return 1;
}

// DSTINVERT depends on the destination alone, so the brush selected in the context has no effect.
// A second call with the same rectangle restores the pixels.
void InvertRect(HDC hdc, const RECT* rect) {
    if (rect)
        PatBlt(hdc, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
               DSTINVERT);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DC* dc = GetDCObj(hdc);
    Target t;
    if (!dc || !AcquireTarget(dc, &t)) return COLORREF(-1);
    int tx = x + t.originX, ty = y + t.originY;
    if (!InClip(t, tx, ty)) return COLORREF(-1);
    uint8_t v = ResolveColor(dc, t, color);
    *t.At(tx, ty) = v;
    t.Touch(tx, ty, tx + 1, ty + 1);
    t.Flush();
    // Returns the colour the stored byte stands for, which can differ from the one asked for when
    // the target has no exact match. A point outside the clip gives COLORREF(-1) and changes
    // nothing.
    return ByteToRGB(dc, t, v);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DC* dc = GetDCObj(hdc);
    Target t;
    if (!dc || !AcquireTarget(dc, &t)) return COLORREF(-1);
    int tx = x + t.originX, ty = y + t.originY;
    // Clipped points cannot be read either, even when they lie within the surface.
    if (!InClip(t, tx, ty)) return COLORREF(-1);
    return ByteToRGB(dc, t, *t.At(tx, ty));
}
