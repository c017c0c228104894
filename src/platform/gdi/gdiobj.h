// Inside the drawing services: the object table, device contexts, the pixels a context draws into
// and the colour spaces that blits translate between.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/wincore.h"

namespace platform::gdi {

enum class ObjType : uint8_t { Pen, Brush, Palette, Font, Bitmap, DC, Icon };

struct Object {
    explicit Object(ObjType t) : type(t) {}
    virtual ~Object() = default;
    ObjType type;
    bool stock = false;
};

struct Pen : Object {
    Pen() : Object(ObjType::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

// A pattern keeps its own pixels: device indices, or monochrome 0x00/0xFF that take the text and
// background colours of the context it paints in.
struct Brush : Object {
    Brush() : Object(ObjType::Brush) {}
    int style = BS_SOLID;
    COLORREF color = 0;
    HBITMAP patternSource = 0;
    int patW = 0, patH = 0;
    bool patMono = false;
    std::vector<uint8_t> pattern;
};

struct Palette : Object {
    Palette() : Object(ObjType::Palette) {}
    std::vector<PALETTEENTRY> entries;
    std::vector<uint8_t> map;     // logical entry -> hardware index
    std::vector<uint8_t> prevMap; // the map before the last realisation (UpdateColors)
    bool realized = false;        // map holds a realisation (not a guess from the colours)
    uint32_t lazyVersion = 0;     // hardware version the guessed map was made for
    uint64_t mapVersion = 0;      // a new serial whenever its entries or map may have changed
};

struct FontFace;
struct Font : Object {
    Font() : Object(ObjType::Font) {}
    LOGFONT lf{};
    std::shared_ptr<FontFace> face; // made on first use
};

// Monochrome bitmaps hold one byte per pixel, 0x00 (black) or 0xFF (white), so that raster
// operations work bytewise on every kind. Row y (0 at the top) is at Row(y).
struct Bitmap : Object {
    Bitmap() : Object(ObjType::Bitmap) {}
    int width = 0, height = 0;
    bool mono = false;
    bool dib = false; // its pixels index its own colour table (WinG bitmaps)
    bool bottomUp = false;
    int pitch = 0;
    std::vector<uint8_t> bits;
    RGBQUAD colors[256]{};
    uint64_t colorsVersion = 0; // a new serial whenever the colour table changes
    HDC selectedIn = 0;
    uint8_t* Row(int y) { return bits.data() + (bottomUp ? height - 1 - y : y) * (ptrdiff_t)pitch; }
};

struct IconObj : Object {
    IconObj() : Object(ObjType::Icon) {}
    bool cursor = false;
    CursorImage image;
    std::vector<uint8_t> invert; // 1 where the screen pixel is inverted (AND 1, XOR set)
};

struct DCState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;
    bool paletteBackground = false;
    HBITMAP bitmap = 0; // memory contexts
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = 0;
    int stretchMode = BLACKONWHITE;
    int posX = 0, posY = 0;
    bool hasClip = false;
    RECT clip{}; // context coordinates
};

enum class DCKind : uint8_t { Screen, Window, Memory };

struct DC : Object {
    DC() : Object(ObjType::DC) {}
    DCKind kind = DCKind::Screen;
    HWND hwnd = 0;
    bool client = true;
    bool own = false; // a CS_OWNDC window's context: lives until the window goes
    bool hasPaintClip = false;
    RECT paintClip{}; // client coordinates
    HBITMAP defaultBitmap = 0;
    DCState st;
    std::vector<DCState> saved;
};

// Which colour values the bytes of a target mean.
enum class Space : uint8_t { Device, Dib, Mono };

// The pixels a context draws into, in target coordinates, with the clip rectangles. A window's
// changes are reported to the window manager by Flush.
struct Target {
    uint8_t* row0 = nullptr; // the top row
    ptrdiff_t step = 0;      // bytes from a row to the one below
    int width = 0, height = 0;
    int originX = 0, originY = 0; // target position of the context's (0, 0)
    std::vector<RECT> clip;
    Space space = Space::Device;
    Bitmap* bitmap = nullptr;
    HWND top = 0;
    Surface* surface = nullptr; // a window's
    RECT dirty{0, 0, 0, 0};
    uint8_t* At(int x, int y) const { return row0 + y * step + x; }
    void Touch(int l, int t, int r, int b);
    void Flush();
};

// ---- object table (objects.cpp) ------------------------------------------------------------
HGDIOBJ AddObject(std::unique_ptr<Object> obj);
// Numbers never handed out twice in a run: versions that caches can trust across objects.
uint64_t NextSerial();
Object* Lookup(HGDIOBJ h);
template <class T> T* LookupAs(HGDIOBJ h, ObjType type) {
    Object* o = Lookup(h);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
inline DC* GetDCObj(HDC h) {
    return LookupAs<DC>(h, ObjType::DC);
}
inline Bitmap* GetBitmapObj(HBITMAP h) {
    return LookupAs<Bitmap>(h, ObjType::Bitmap);
}
inline Palette* GetPaletteObj(HPALETTE h) {
    return LookupAs<Palette>(h, ObjType::Palette);
}
void RemoveObject(HGDIOBJ h);
void ForEachDC(void (*fn)(HDC, DC*, void*), void* ctx);
void EnsureStock();
HGDIOBJ StockHandle(int which);
std::unique_ptr<Bitmap> NewBitmap(int width, int height, bool mono);
void ResetObjects();

// ---- contexts (dc.cpp) -----------------------------------------------------------------------
// False when the context has nothing to draw into now (a hidden window).
bool AcquireTarget(DC* dc, Target* out);
// The clip rectangles of the target intersected with `r` (target coordinates).
std::vector<RECT> ClipTo(const Target& t, const RECT& r);
void ResetContexts();

// ---- colours (palette.cpp) --------------------------------------------------------------------
Space SpaceOf(DC* dc);
// The byte a colour becomes when drawn through this context into its target.
uint8_t ResolveColor(DC* dc, const Target& t, COLORREF color);
// The RGB of a byte of this context's target.
COLORREF ByteToRGB(DC* dc, const Target& t, uint8_t value);
// Colours of DIB data (RGB) to device bytes through the context's palette, as DIBs are shown. On
// the true-colour display a DIB shown in a window brings its colours into the hardware palette.
void DibColorsToDevice(DC* dc, const Target& t, const RGBQUAD* colors, int count, uint8_t* out);
// Source bytes to destination bytes for a blit; false when it is the identity.
bool BuildTranslation(DC* src, const Target& st, DC* dst, const Target& dt, uint8_t xlat[256]);
void InitSystemPalette();
void ResetPalettes();
void PaletteDeleted(HPALETTE h);
int NearestIndex(const RGBQUAD* colors, int count, COLORREF rgb);

// ---- device-independent bitmaps (blit.cpp) ----------------------------------------------------
struct DibView {
    int width = 0, height = 0;
    bool bottomUp = true;
    int bpp = 8;
    int pitch = 0;
    int nColors = 0;
    const void* colors = nullptr; // RGBQUADs, or 16-bit palette indices
    const uint8_t* bits = nullptr;
};
// False when the header describes no DIB the transfers draw.
bool ParseInfo(const BITMAPINFO* info, DibView* v);
// Bytes in the target's colour space for each colour-table entry of the DIB.
void DibTranslation(DC* dc, const Target& t, const DibView& v, UINT usage, uint8_t xlat[256]);

// ---- fonts (font.cpp) ---------------------------------------------------------------------------
void ResetFonts();

// ---- icons (icon.cpp) ---------------------------------------------------------------------------
void ResetIcons();

// The third byte of a raster-operation code is its truth table over pattern, source and
// destination bits, as Rop3 evaluates it; the blitters need that byte alone.
constexpr uint8_t RopIndex(DWORD code) {
    return uint8_t(code >> 16);
}

// Raster operation of three operands on bytes (patterns, sources, destinations).
inline uint8_t Rop3(uint8_t rop, uint8_t p, uint8_t s, uint8_t d) {
    uint8_t r = 0;
    for (int k = 0; k < 8; ++k) {
        if (rop & (1 << k)) {
            uint8_t term =
                (k & 4 ? p : (uint8_t)~p) & (k & 2 ? s : (uint8_t)~s) & (k & 1 ? d : (uint8_t)~d);
            r |= term;
        }
    }
    return r;
}

} // namespace platform::gdi
