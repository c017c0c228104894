// Machine layer of the graphics ports: the bitmap record behind every port, its colour table, line
// drawing, text output, copies to windows and other ports, and the four pixel primitives.
#pragma once

#include <cstdint>
#include <cstring>

#include "global/basetype.h"
#include "ms/mscolor.h"
#include "ms/mstext.h"

class CTable;
struct MSScreenPort;

// The off-screen bitmap of one port; it lives in a handle block that stays locked for its lifetime.
struct MSGrafPort {
    // The block holding this record.
    UInt hGraf;
    // The bitmap's drawing context.
    UInt hDC;
    // Never set by the library; deleted at close if it is.
    UInt hClipRgn;
    // The bitmap.
    UInt hBMP;
    // Bitmap selected into hDC before hBMP, selected back at close.
    UInt hoBMP;
    // 1: rows top-down in memory, 0: bottom-up.
    Int topDown;
    // Width of the bitmap in pixels.
    Int width;
    // Height of the bitmap in pixels.
    Int height;
    // Bytes from one row to the next in memory.
    Int rowBytes;
};

// The current drawing colour of lines, outlines and text.
extern UChar GCURTEXTCOLOR;
// Requested row order of new bitmaps: 0 the platform's recommendation, -1 bottom-up, 1 top-down.
extern Int sPortPref;

// A new bitmap of pRect's size in the preferred row order; null for an empty size or on failure
// (logged).
MSGrafPort* MSINITGRAF(tagRECT* pRect);
// Sets sPortPref, the row order of bitmaps made from now on.
void MSFORCEPORTORIENT(short pref);
// Always returns null, for the caller to store in its pointer.
MSGrafPort* MSCLOSEGRAF(MSGrafPort* p);
// Bytes per row of the bitmap; 0 for null.
int MSROWBYTES(MSGrafPort* p);
// 1 for a top-down bitmap, 0 for a bottom-up one or null.
int MSGRAFORIENT(MSGrafPort* p);
// The bitmap's pixel memory, or null.
UChar* MSLOCKGRAF(MSGrafPort* p);
// Ends access to the pixel memory; always returns null, for the caller to store.
UChar* MSUNLOCKGRAF(MSGrafPort* p);
// Turns the bitmap's contents upside down.
void MSINVERTGRAF(MSGrafPort* p);
// Gives the bitmap count colours of rfCTab from start (cut to the table).
void MSSETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count);
// Copies count of the bitmap's colours from start into rfCTab.
void MSGETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count);
// Gives the bitmap all 256 colours of rfCTab.
void MSSYNCHCOLORS(MSGrafPort* p, CTable& rfCTab);
// Gives the bitmap the 256 colours of palette hPal.
void MSSYNCTABLEWITHPALETTE(MSGrafPort* p, MSPalHandle hPal);
// A one-pixel line in GCURTEXTCOLOR from (x0, y0) up to, not including, (x1, y1).
void MSDRAWLINE(MSGrafPort* p, short x0, short y0, short x1, short y1);
// Kept for the port's clip changes; the bitmap itself is not clipped, the callers clip.
void MSSETCLIP(MSGrafPort* p, tagRECT* pRect);
// Copies the w x h rectangle at (sx, sy) of the bitmap to (dx, dy) of a window.
void MSBITBLT(MSGrafPort* p, short sx, short sy, short w, short h, MSScreenPort* pScreen, short dx,
              short dy);
// Copies the sw x sh rectangle at (sx, sy) scaled to the dw x dh rectangle at (dx, dy) of a window.
void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSScreenPort* pScreen,
                  short dx, short dy, short dw, short dh);
// The same into another bitmap.
void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSGrafPort* pDst, short dx,
                  short dy, short dw, short dh);
// Copies what the display shows in pRect (screen coordinates) to the bitmap's top-left.
void MSDOBADTHINGSMAN(MSGrafPort* p, tagRECT* pRect);

// Text into a port's bitmap in GCURTEXTCOLOR with a transparent background.
void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, short x, short y, tagRECT* pClip,
                  TextJust tj);
// One line placed in pRect by tj.
void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, tagRECT* pRect, TextJust tj);
// Text wrapped at word breaks to pRect, aligned left, centred or right by tj.
void MSDRAWTEXT(MSGrafPort* p, MSFontHdl hFont, const char* s, tagRECT* pRect, TextJust tj);

// ---- the pixel primitives ---------------------------------------------------------------------
// They address the bitmap memory themselves; inline, since lines are drawn one call per line.
// `stride` is the signed row step (+rowBytes top-down, -rowBytes bottom-up); `height` is the
// bitmap's, which a bottom-up bitmap needs to find row y.

// First byte of image row y (0 at the top) at column x, for either row order.
inline UChar* MSROWSTART(UChar* base, int x, int y, Long stride, int height) {
    if (stride >= 0) return base + Long(y) * stride + x;
    return base + Long(height - 1 - y) * -stride + x;
}

// Fills the w x h rectangle at (x, y) with color.
inline void FILLPORTASMFASTER(UChar* base, short color, short x, short y, short w, short h,
                              Long stride, short height) {
    if (!base || w <= 0 || h <= 0) return;
    UChar* p = MSROWSTART(base, x, y, stride, height);
    for (int row = 0; row < h; row++, p += stride)
        std::memset(p, UChar(color), size_t(w));
}

// Rows are copied from the top down, each from the left: where source and destination overlap in
// one row, 4-byte moves then single bytes, as the copy has always behaved.
inline void COPYPORTASM(UChar* srcBase, UChar* dstBase, short sx, short sy, short dx, short dy,
                        short w, short h, short srcHeight, short dstHeight, Long srcStride,
                        Long dstStride) {
    if (!srcBase || !dstBase || w <= 0 || h <= 0) return;
    const UChar* s = MSROWSTART(srcBase, sx, sy, srcStride, srcHeight);
    UChar* d = MSROWSTART(dstBase, dx, dy, dstStride, dstHeight);
    for (int row = 0; row < h; row++, s += srcStride, d += dstStride) {
        if (d + w <= s || s + w <= d) {
            std::memcpy(d, s, size_t(w));
            continue;
        }
        int i = 0;
        for (; i + 4 <= w; i += 4) {
            uint32_t word;
            std::memcpy(&word, s + i, 4);
            std::memcpy(d + i, &word, 4);
        }
        for (; i < w; i++)
            d[i] = s[i];
    }
}

// A row of length pixels of color from (x, y) rightwards.
inline void DRAWHLINEASM(UChar* base, short color, short length, short x, short y, short height,
                         Long stride) {
    if (base && length > 0)
        std::memset(MSROWSTART(base, x, y, stride, height), UChar(color), size_t(length));
}

// A column of length pixels of color from (x, y) downwards.
inline void DRAWVLINEASM(UChar* base, short color, short length, short x, short y, short height,
                         Long stride) {
    if (!base || length <= 0) return;
    UChar* p = MSROWSTART(base, x, y, stride, height);
    for (int i = 0; i < length; i++, p += stride)
        *p = UChar(color);
}
