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
    UInt hGraf;    // the block holding this record
    UInt hDC;      // the bitmap's drawing context
    UInt hClipRgn; // never set by the library; deleted at close if it is
    UInt hBMP;     // the bitmap
    UInt hoBMP;    // bitmap selected into hDC before hBMP, selected back at close
    Int topDown;   // 1: rows top-down in memory, 0: bottom-up
    Int width;
    Int height;
    Int rowBytes;
};

// The current drawing colour of lines, outlines and text.
extern UChar GCURTEXTCOLOR;
// Requested row order of new bitmaps: 0 the platform's recommendation, -1 bottom-up, 1 top-down.
extern Int sPortPref;

MSGrafPort* MSINITGRAF(tagRECT* pRect);
void MSFORCEPORTORIENT(short pref);
// Always returns null, for the caller to store in its pointer.
MSGrafPort* MSCLOSEGRAF(MSGrafPort* p);
int MSROWBYTES(MSGrafPort* p);
int MSGRAFORIENT(MSGrafPort* p);
UChar* MSLOCKGRAF(MSGrafPort* p);
UChar* MSUNLOCKGRAF(MSGrafPort* p);
void MSINVERTGRAF(MSGrafPort* p);
void MSSETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count);
void MSGETGRAFCOLORS(MSGrafPort* p, CTable& rfCTab, short start, short count);
void MSSYNCHCOLORS(MSGrafPort* p, CTable& rfCTab);
void MSSYNCTABLEWITHPALETTE(MSGrafPort* p, MSPalHandle hPal);
void MSDRAWLINE(MSGrafPort* p, short x0, short y0, short x1, short y1);
void MSSETCLIP(MSGrafPort* p, tagRECT* pRect);
void MSBITBLT(MSGrafPort* p, short sx, short sy, short w, short h, MSScreenPort* pScreen, short dx,
              short dy);
void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSScreenPort* pScreen,
                  short dx, short dy, short dw, short dh);
void MSSTRETCHBLT(MSGrafPort* p, short sx, short sy, short sw, short sh, MSGrafPort* pDst, short dx,
                  short dy, short dw, short dh);
void MSDOBADTHINGSMAN(MSGrafPort* p, tagRECT* pRect);

// Text into a port's bitmap in GCURTEXTCOLOR with a transparent background.
void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, short x, short y, tagRECT* pClip,
                  TextJust tj);
void MSDRAWSTRING(MSGrafPort* p, MSFontHdl hFont, const char* s, tagRECT* pRect, TextJust tj);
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

inline void DRAWHLINEASM(UChar* base, short color, short length, short x, short y, short height,
                         Long stride) {
    if (base && length > 0)
        std::memset(MSROWSTART(base, x, y, stride, height), UChar(color), size_t(length));
}

inline void DRAWVLINEASM(UChar* base, short color, short length, short x, short y, short height,
                         Long stride) {
    if (!base || length <= 0) return;
    UChar* p = MSROWSTART(base, x, y, stride, height);
    for (int i = 0; i < length; i++, p += stride)
        *p = UChar(color);
}
