// "wing.dll": the off-screen bitmap entry points by their names, served by the program that
// loads the module.
#include "platform/wing/wingservice.h"

// Passes each named call on to the matching function in the table that ZomraGetWingServices
// returns, with arguments and result unchanged. The module keeps no state of its own and fetches
// the table anew on every call. C linkage keeps the names unmangled and default visibility exports
// them, so a lookup by plain name finds them.
#define WING_EXPORT extern "C" __attribute__((visibility("default")))

WING_EXPORT HDC WinGCreateDC() {
    return ZomraGetWingServices()->createDC();
}

WING_EXPORT BOOL WinGRecommendDIBFormat(BITMAPINFO* info) {
    return ZomraGetWingServices()->recommendDIBFormat(info);
}

WING_EXPORT HBITMAP WinGCreateBitmap(HDC hdc, const BITMAPINFO* info, void** bits) {
    return ZomraGetWingServices()->createBitmap(hdc, info, bits);
}

WING_EXPORT void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info) {
    return ZomraGetWingServices()->getDIBPointer(bitmap, info);
}

WING_EXPORT UINT WinGGetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors) {
    return ZomraGetWingServices()->getDIBColorTable(hdc, start, count, colors);
}

WING_EXPORT UINT WinGSetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors) {
    return ZomraGetWingServices()->setDIBColorTable(hdc, start, count, colors);
}

WING_EXPORT HPALETTE WinGCreateHalftonePalette() {
    return ZomraGetWingServices()->createHalftonePalette();
}

WING_EXPORT HBRUSH WinGCreateHalftoneBrush(HDC hdc, COLORREF color, int ditherType) {
    return ZomraGetWingServices()->createHalftoneBrush(hdc, color, ditherType);
}

// One width and height serve both source and destination, so nothing is scaled here;
// WinGStretchBlt takes a size for each.
WING_EXPORT BOOL WinGBitBlt(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc,
                            int ySrc) {
    return ZomraGetWingServices()->bitBlt(dst, xDst, yDst, width, height, src, xSrc, ySrc);
}

WING_EXPORT BOOL WinGStretchBlt(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src, int xSrc,
                                int ySrc, int wSrc, int hSrc) {
    // Eight of these arguments are plain ints, so two in the wrong order would still compile.
    return ZomraGetWingServices()->stretchBlt(dst, xDst, yDst, wDst, hDst, src, xSrc, ySrc, wSrc,
                                              hSrc);
}
