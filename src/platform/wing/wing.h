// The off-screen bitmap service that "wing.dll" (modules/wing) exports by name: 8-bit DIBs with
// directly addressable pixels and fast copies to windows. These are the entry points' types; a
// program loads the module with LoadLibrary and looks each up with GetProcAddress.
#pragma once

#include "platform/gdi/gdi.h"

// A memory context for WinG bitmaps (select one into it with SelectObject).
typedef HDC (*WINGCREATEDCPROC)();
// Fills the header of the fastest format: 8 bits, width 1, height -1 (top-down) or 1 (bottom-up,
// when ZOMRA_WING_BOTTOMUP=1). TRUE on success.
typedef BOOL (*WINGRECOMMENDDIBFORMATPROC)(BITMAPINFO* info);
// An 8-bit bitmap of the header's size and row order (negative height: top-down) with its colour
// table; rows are padded to 4 bytes. `bits` (may be null) receives the pixel address.
typedef HBITMAP (*WINGCREATEBITMAPPROC)(HDC hdc, const BITMAPINFO* info, void** bits);
// The pixel address (the first row in memory order); fills `info`'s header when not null.
typedef void* (*WINGGETDIBPOINTERPROC)(HBITMAP bitmap, BITMAPINFO* info);
// Colour table of the bitmap selected into the context: the number of entries read or written.
typedef UINT (*WINGGETDIBCOLORTABLEPROC)(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
typedef UINT (*WINGSETDIBCOLORTABLEPROC)(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
// A palette of the 20 static colours and a 6 × 6 × 6 colour cube with greys.
typedef HPALETTE (*WINGCREATEHALFTONEPALETTEPROC)();
typedef HBRUSH (*WINGCREATEHALFTONEBRUSHPROC)(HDC hdc, COLORREF color, int ditherType);
// Unscaled and scaled copies (SRCCOPY); the colours go through the destination's palette.
typedef BOOL (*WINGBITBLTPROC)(HDC dst, int xDst, int yDst, int width, int height, HDC src,
                               int xSrc, int ySrc);
typedef BOOL (*WINGSTRETCHBLTPROC)(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src,
                                   int xSrc, int ySrc, int wSrc, int hSrc);

#define WING_DISPERSED_4x4 0
#define WING_DISPERSED_8x8 1
#define WING_CLUSTERED_4x4 2
