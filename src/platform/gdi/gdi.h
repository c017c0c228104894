// The drawing services of the platform: device contexts, bitmaps and DIBs, the palette manager,
// pens, brushes, lines, blits, fonts and text, icons and cursors.
//
// Pixels of windows and device-compatible bitmaps are 8-bit hardware palette indices. On the
// palette display (ZOMRA_COLORS=256) RealizePalette maps logical palettes onto the system palette
// (= the display's hardware palette). On the true-colour display (ZOMRA_COLORS=24) there are no
// palettes for the program (no RC_PALETTE); the hardware palette then acts as the display's colour
// map: a DIB copied to a window writes its colour table into it at the same indices, and plain RGB
// colours take the nearest entry of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/user/user.h"
#include "platform/wintypes.h"

struct SIZE {
    int16_t cx;
    int16_t cy;
};

// ---- device contexts ------------------------------------------------------------------------
HDC GetDC(HWND hwnd); // 0: the screen
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData); // "DISPLAY"
HDC CreateCompatibleDC(HDC hdc);                                                 // 0: the screen
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);                // the new level (1, 2 ...), 0 on failure
BOOL RestoreDC(HDC hdc, int saved); // a level, or -1 for the last one saved

// GetDeviceCaps indices and values
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define RASTERCAPS 38
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BANDING 0x0002
#define RC_SCALING 0x0004
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000
int GetDeviceCaps(HDC hdc, int index);

// ---- objects ----------------------------------------------------------------------------------
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

HGDIOBJ GetStockObject(int which);
// Selecting a palette this way fails: use SelectPalette. Returns the previous object, 0 on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// An object still selected somewhere is replaced there by the context's default first.
BOOL DeleteObject(HGDIOBJ obj);
int GetObject(HGDIOBJ obj, int size,
              void* out); // BITMAP, LOGPEN, LOGBRUSH, LOGFONT, WORD (palette)
DWORD GetObjectType(HGDIOBJ obj);

// ---- attributes -------------------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2
int SetBkMode(HDC hdc, int mode); // previous mode, 0 on failure
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

// ---- clipping (context coordinates) ------------------------------------------------------------
#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int SelectClipRgn(HDC hdc, HRGN rgn); // only 0 (back to the whole target) is supported
int GetClipBox(HDC hdc, RECT* out);

// ---- colours and palettes --------------------------------------------------------------------
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

struct PALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
};

struct LOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1]; // palNumEntries of them
};

HPALETTE CreatePalette(const LOGPALETTE* lp);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
// The number of logical entries whose place in the system palette changed.
UINT RealizePalette(HDC hdc);
// Changes PC_RESERVED entries of the palette, and of the system palette at once where the
// palette holds them there.
BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out);
#define SYSPAL_STATIC 1
#define SYSPAL_NOSTATIC 2
UINT SetSystemPaletteUse(HDC hdc, UINT use);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
int UpdateColors(HDC hdc);

// ---- pens and brushes ---------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width
    COLORREF lopnColor;
};

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_PATTERN 3

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    LONG_PTR lbHatch; // BS_PATTERN: the bitmap handle
};

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap); // the bitmap's pixels are copied

// ---- lines, shapes and pixels -------------------------------------------------------------------
DWORD MoveTo(HDC hdc, int x, int y); // the previous position: x low word, y high word
BOOL GetCurrentPositionEx(HDC hdc, POINT* out);
BOOL LineTo(HDC hdc, int x, int y); // the end point itself is not drawn
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC hdc, const RECT* rect);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color); // the colour set, (COLORREF)-1 outside
COLORREF GetPixel(HDC hdc, int x, int y);                 // (COLORREF)-1 outside

// ---- bitmaps and blits
// ---------------------------------------------------------------------------
struct BITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
};

#define BI_RGB 0

struct BITMAPINFOHEADER {
    DWORD biSize; // 40
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount; // 1, 4, 8 or 24
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};

struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1]; // as many as the header says (256 for 8 bits when biClrUsed is 0)
};

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1 // the colour table holds 16-bit indices into the context's palette
#define CBM_INIT 0x04L

#define SRCCOPY 0x00CC0020UL
#define SRCPAINT 0x00EE0086UL
#define SRCAND 0x008800C6UL
#define SRCINVERT 0x00660046UL
#define SRCERASE 0x00440328UL
#define NOTSRCCOPY 0x00330008UL
#define NOTSRCERASE 0x001100A6UL
#define MERGECOPY 0x00C000CAUL
#define MERGEPAINT 0x00BB0226UL
#define PATCOPY 0x00F00021UL
#define PATPAINT 0x00FB0A09UL
#define PATINVERT 0x005A0049UL
#define DSTINVERT 0x00550009UL
#define BLACKNESS 0x00000042UL
#define WHITENESS 0x00FF0062UL

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// planes × bits must be 1 (monochrome) or 8; `bits` rows are padded to 16 bits, top row first.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
              const BITMAPINFO* info, UINT usage);
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT usage);
int StretchDIBits(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc,
                  int hSrc, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
int SetDIBitsToDevice(HDC hdc, int xDst, int yDst, int width, int height, int xSrc, int ySrc,
                      UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                      UINT usage);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
LONG GetBitmapBits(HBITMAP bitmap, LONG bytes, void* out);
// A bitmap from BMP file data (BITMAPFILEHEADER first) or a packed DIB (BITMAPINFOHEADER first),
// made device-compatible through the system palette; 0 for damaged data.
HBITMAP CreateBitmapFromDIBData(const void* data, DWORD size);
// A bitmap resource (BITMAP: a whole BMP file) of a module.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// ---- fonts and text
// ------------------------------------------------------------------------------
#define LF_FACESIZE 32

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

struct LOGFONT {
    int16_t lfHeight; // > 0: cell height, < 0: character height (internal leading excluded)
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

#define TMPF_FIXED_PITCH 0x01 // set for variable pitch (the platform's inverted sense)
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

struct TEXTMETRIC {
    int16_t tmHeight; // ascent + descent
    int16_t tmAscent;
    int16_t tmDescent;
    int16_t tmInternalLeading;
    int16_t tmExternalLeading;
    int16_t tmAveCharWidth;
    int16_t tmMaxCharWidth;
    int16_t tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int16_t tmOverhang;
    int16_t tmDigitizedAspectX;
    int16_t tmDigitizedAspectY;
};

// Faces: "Times New Roman" and FF_ROMAN take an installed serif face, "Arial" and FF_SWISS a
// sans-serif one, "System" (and FF_DONTCARE without a name) a bold system-like face; a face of a
// file added with AddFontResource is found by its family name. Glyphs are drawn without
// anti-aliasing in the one text colour.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* lf);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out);
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count); // width low word, height high word
BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* out);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int16_t* dx);

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_TABSTOP 0x0080
#define DT_NOCLIP 0x0100
#define DT_EXTERNALLEADING 0x0200
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800
// count -1: the text ends at its terminator. The height of the text, 0 on failure. With
// TA_UPDATECP set, the first line starts at the current position instead of the rectangle's
// top-left corner (clipping stays the rectangle's).
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);

// Registers the faces of a font file (a platform path) for this program: the number of faces.
int AddFontResource(LPCSTR file);
BOOL RemoveFontResource(LPCSTR file);

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004
typedef int (*FONTENUMPROC)(const LOGFONT* lf, const TEXTMETRIC* tm, int fontType, LPARAM data);
// family 0: one font of each family (the standard faces, then those of added files); the
// enumeration stops when the callback returns 0, whose value is then the result.
int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

// ---- icons and cursors
// ----------------------------------------------------------------------------
// The stock names (IDI_APPLICATION, IDC_ARROW ...) are those of the window manager.
// Stock icons and cursors (instance 0), or a module's ICON and CURSOR resources (whole ICO and
// CUR files).
HICON LoadIcon(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
// Icon (ICO) or cursor (CUR) file data: the image nearest to 32 × 32; 0 for damaged data.
HICON CreateIconFromICO(const void* data, DWORD size);
HCURSOR CreateCursorFromCUR(const void* data, DWORD size);
// AND mask and XOR image, monochrome (xorBitsPixel 1) or 8-bit indices of the system palette.
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace platform {

// The pixels of an icon or cursor as 32-bit RGBA (R in the lowest byte), top row first, for
// display backends (window icons, the pointer).
struct CursorImage {
    int width = 0, height = 0;
    int hotX = 0, hotY = 0;
    std::vector<uint32_t> rgba;
};
bool GetIconImage(HICON icon, CursorImage* out);

// The 20 static colours of the system palette, at 0 … 9 and 246 … 255.
extern const BYTE kStaticColors[20][3];
// True on the palette display (ZOMRA_COLORS other than 24).
bool GdiPaletteDevice();
// Back to the start: every object, context, realisation and added font is forgotten, and the
// hardware palette holds the static colours. For tests.
void GdiReset();

} // namespace platform
