// Device contexts: windows' (common, own and paint contexts), memory and screen contexts, their
// attributes, saved states, clipping and the device's capabilities.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/gdi/gdiobj.h"

namespace platform::gdi {

namespace {

// One cached setting for the whole process; ResetContexts puts it back to 0 so that the
// environment is read again.
struct Contexts {
    int colorsSetting = 0; // 0: not read yet, else 8 or 24
};

Contexts& ContextTable() {
    // Never destroyed: objects of other modules release drawing objects at exit.
    static Contexts* c = new Contexts;
    return *c;
}

// Builds a context with stock objects selected and answers 0 when AddObject gives no handle. `raw`
// is taken before the move because `dc` is null afterwards.
HDC NewDC(DCKind kind, HWND hwnd, bool client) {
    EnsureStock();
    auto dc = std::make_unique<DC>();
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->client = client;
    dc->st.pen = StockHandle(BLACK_PEN);
    dc->st.brush = StockHandle(WHITE_BRUSH);
    dc->st.font = StockHandle(SYSTEM_FONT);
    dc->st.palette = StockHandle(DEFAULT_PALETTE);
    DC* raw = dc.get();
    HDC h = AddObject(std::move(dc));
    if (!h) return 0;
    if (kind == DCKind::Memory) {
        // A memory context starts with a 1 × 1 monochrome bitmap, as on the platform.
        auto b = NewBitmap(1, 1, true);
        // `selectedIn` is the bitmap's link back to its context. FreeDC clears it and RestoreDC
        // checks it, so it has to match `st.bitmap`.
        b->selectedIn = h;
        raw->defaultBitmap = AddObject(std::move(b));
        raw->st.bitmap = raw->defaultBitmap;
    }
    return h;
}

// The selected bitmap is unmarked first: it may be one the program made, which outlives the
// context. Only the default bitmap goes with it.
void FreeDC(HDC h) {
    DC* dc = GetDCObj(h);
    if (!dc) return;
    if (Bitmap* b = GetBitmapObj(dc->st.bitmap)) b->selectedIn = 0;
    if (dc->defaultBitmap) RemoveObject(dc->defaultBitmap);
    RemoveObject(h);
}

struct WindowCtx {
    HWND hwnd;
    std::vector<HDC> found;
};

// Gathers handles and nothing more, so that GdiWindowDestroyed removes objects after the walk over
// them has ended.
void CollectWindowDCs(HDC h, DC* dc, void* ctx) {
    WindowCtx* w = static_cast<WindowCtx*>(ctx);
    if (dc->kind == DCKind::Window && dc->hwnd == w->hwnd) w->found.push_back(h);
}

// A window may have several contexts at once, such as those of GetWindowDC, so the one marked
// `own` is picked out; 0 when none was made yet.
HDC OwnDCOf(HWND hwnd) {
    WindowCtx w{hwnd, {}};
    ForEachDC(CollectWindowDCs, &w);
    for (HDC h : w.found)
        if (GetDCObj(h)->own) return h;
    return 0;
}

// `out` is written even when the two don't meet, so it counts only if the answer is true.
// Rectangles that just share an edge don't meet.
bool Intersect(RECT* out, const RECT& a, const RECT& b) {
    out->left = std::max(a.left, b.left);
    out->top = std::max(a.top, b.top);
    out->right = std::min(a.right, b.right);
    out->bottom = std::min(a.bottom, b.bottom);
    return out->left < out->right && out->top < out->bottom;
}

RECT Shift(const RECT& r, int dx, int dy) {
    return RECT{int16_t(r.left + dx), int16_t(r.top + dy), int16_t(r.right + dx),
                int16_t(r.bottom + dy)};
}

// Pieces left empty are dropped, so the list may end up with no rectangles, which means nothing
// can be drawn.
void ClipAll(std::vector<RECT>* rects, const RECT& by) {
    std::vector<RECT> out;
    for (const RECT& r : *rects) {
        RECT i;
        if (Intersect(&i, r, by)) out.push_back(i);
    }
    *rects = std::move(out);
}

} // namespace

// Grows the dirty rectangle to cover the new area: (10,10,20,20) and then (40,5,50,15) give
// (10,5,50,20). The first area replaces the empty rectangle, since a union with its zeros would
// stretch it to the corner.
void Target::Touch(int l, int t, int r, int b) {
    if (!top || l >= r || t >= b) return;
    if (dirty.left >= dirty.right) {
        dirty = RECT{int16_t(l), int16_t(t), int16_t(r), int16_t(b)};
        return;
    }
    dirty.left = int16_t(std::min<int>(dirty.left, l));
    dirty.top = int16_t(std::min<int>(dirty.top, t));
    dirty.right = int16_t(std::max<int>(dirty.right, r));
    dirty.bottom = int16_t(std::max<int>(dirty.bottom, b));
}

// Reports the gathered area in one call and empties it, so a second Flush without drawing reports
// nothing.
void Target::Flush() {
    if (top && dirty.left < dirty.right && dirty.top < dirty.bottom) SurfaceChanged(top, dirty);
    dirty = RECT{0, 0, 0, 0};
}

// Finds the pixels behind a context and the clip in the target's own coordinates. True may still
// come with an empty clip, as GetClipBox allows for. The target points into the bitmap or surface
// and owns neither.
bool AcquireTarget(DC* dc, Target* out) {
    *out = Target();
    if (dc->kind == DCKind::Memory) {
        Bitmap* b = GetBitmapObj(dc->st.bitmap);
        if (!b || b->width <= 0 || b->height <= 0) return false;
        out->row0 = b->Row(0);
        // In a bottom-up bitmap the next row down lies at a lower address; the negative step lets
        // row0 + y * step reach row y in both layouts.
        out->step = b->bottomUp ? -ptrdiff_t(b->pitch) : ptrdiff_t(b->pitch);
        out->width = b->width;
        out->height = b->height;
        out->clip.push_back(RECT{0, 0, int16_t(b->width), int16_t(b->height)});
        out->space = b->mono ? Space::Mono : b->dib ? Space::Dib : Space::Device;
        out->bitmap = b;
    } else if (dc->kind == DCKind::Window) {
        WindowDrawTarget w;
        if (!GetWindowDrawTarget(dc->hwnd, dc->client, &w) || !w.surface) return false;
        Surface* s = w.surface;
        // A buffer shorter than its pitch times its height is refused, as the last rows would lie
        // outside it.
        if (s->width <= 0 || s->height <= 0 || s->pixels.size() < size_t(s->pitch) * s->height)
            return false;
        out->row0 = s->pixels.data();
        out->step = s->pitch;
        out->width = s->width;
        out->height = s->height;
        out->originX = w.originX;
        out->originY = w.originY;
        out->top = w.top;
        out->surface = s;
        out->clip = w.visible;
        ClipAll(&out->clip, RECT{0, 0, int16_t(s->width), int16_t(s->height)});
        // The paint clip is kept relative to the context's origin. With the origin at (4,23), a
        // clip of (0,0,100,50) becomes (4,23,104,73) on the surface.
        if (dc->hasPaintClip) ClipAll(&out->clip, Shift(dc->paintClip, w.originX, w.originY));
    } else {
        return false; // the screen itself has no pixels of ours
    }
    if (dc->st.hasClip) ClipAll(&out->clip, Shift(dc->st.clip, out->originX, out->originY));
    return true;
}

// Cuts `r`, in target coordinates, into the parts that may be drawn; empty when it lies wholly
// outside the clip.
std::vector<RECT> ClipTo(const Target& t, const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& c : t.clip) {
        RECT i;
        if (Intersect(&i, c, r)) out.push_back(i);
    }
    return out;
}

void ResetContexts() {
    ContextTable().colorsSetting = 0;
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

namespace platform {

// Read once and then kept until ResetContexts. Unset, empty, "256" and unknown values all mean 8
// bits; only an unknown one prints the message.
bool GdiPaletteDevice() {
    Contexts& c = ContextTable();
    if (!c.colorsSetting) {
        const char* v = getenv("ZOMRA_COLORS");
        c.colorsSetting = v && strcmp(v, "24") == 0 ? 24 : 8;
        if (v && *v && strcmp(v, "24") != 0 && strcmp(v, "256") != 0)
            fprintf(stderr, "ZOMRA_COLORS: \"%s\" is neither 256 nor 24; using 256\n", v);
    }
    return c.colorsSetting == 8;
}

void GdiReset() {
    ResetFonts();
    ResetIcons();
    ResetPalettes();
    ResetObjects();
    ResetContexts();
    EnsureStock();
}

// A CS_OWNDC window paints through its lasting context, so attributes set earlier still hold;
// other windows get a fresh one. Either way AcquireTarget applies the clip.
HDC GdiCreatePaintDC(HWND hwnd, const RECT& clip) {
    if (WindowClassStyle(hwnd) & CS_OWNDC) {
        HDC own = GetDC(hwnd);
        if (DC* dc = GetDCObj(own)) {
            dc->hasPaintClip = true;
            dc->paintClip = clip;
        }
        return own;
    }
    HDC h = NewDC(DCKind::Window, hwnd, true);
    if (DC* dc = GetDCObj(h)) {
        dc->hasPaintClip = true;
        dc->paintClip = clip;
    }
    return h;
}

void GdiReleasePaintDC(HWND hwnd, HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc || dc->kind != DCKind::Window || dc->hwnd != hwnd) return;
    if (dc->own) {
        // Only the paint clip ends here; the context and its attributes stay for the next GetDC.
        dc->hasPaintClip = false;
        return;
    }
    FreeDC(hdc);
}

// Frees the window's own context too, which ReleaseDC and DeleteDC leave alone.
void GdiWindowDestroyed(HWND hwnd) {
    WindowCtx w{hwnd, {}};
    ForEachDC(CollectWindowDCs, &w);
    for (HDC h : w.found)
        FreeDC(h);
}

} // namespace platform

HDC GetDC(HWND hwnd) {
    if (!hwnd) return NewDC(DCKind::Screen, 0, true);
    if (!IsWindow(hwnd)) return 0;
    // The own context is made on the first call and found again by OwnDCOf on later ones.
    if (platform::WindowClassStyle(hwnd) & CS_OWNDC) {
        if (HDC own = OwnDCOf(hwnd)) return own;
        HDC h = NewDC(DCKind::Window, hwnd, true);
        if (DC* dc = GetDCObj(h)) dc->own = true;
        return h;
    }
    return NewDC(DCKind::Window, hwnd, true);
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return NewDC(DCKind::Screen, 0, false);
    if (!IsWindow(hwnd)) return 0;
    return NewDC(DCKind::Window, hwnd, false);
}

// An own context reports success but is kept. Screen contexts have no window, so they are released
// with a null `hwnd`; memory contexts are left to DeleteDC.
int ReleaseDC(HWND hwnd, HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc || dc->kind == DCKind::Memory || dc->hwnd != hwnd) return 0;
    if (dc->own) return 1;
    FreeDC(hdc);
    return 1;
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    if (!driver || strcasecmp(driver, "DISPLAY") != 0) return 0;
    return NewDC(DCKind::Screen, 0, true);
}

// `hdc` is only checked, not copied from: the new context starts with default attributes whatever
// the old one held.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !GetDCObj(hdc)) return 0;
    return NewDC(DCKind::Memory, 0, true);
}

BOOL DeleteDC(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc || dc->own) return FALSE;
    FreeDC(hdc);
    return TRUE;
}

// The answer is the depth of the stack counted from 1, which leaves 0 free for failure.
int SaveDC(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->st);
    return int(dc->saved.size());
}

// A positive `saved` names a level, a negative one counts back from the newest. With three states
// saved, -1 gives level 3, while 1 restores the oldest and drops all three. Zero or a level out of
// range changes nothing.
BOOL RestoreDC(HDC hdc, int saved) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return FALSE;
    int n = int(dc->saved.size());
    int level = saved < 0 ? n + 1 + saved : saved;
    if (level < 1 || level > n) return FALSE;
    // Copied before the resize, which destroys this entry along with the newer ones.
    DCState st = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    // The bitmap of the restored state may have gone to another context meanwhile.
    if (dc->kind == DCKind::Memory && st.bitmap != dc->st.bitmap) {
        Bitmap* nb = GetBitmapObj(st.bitmap);
        if (!nb || (nb->selectedIn && nb->selectedIn != hdc)) st.bitmap = dc->defaultBitmap;
        // The old bitmap is unmarked before the new one is marked. When the fallback is the
        // default bitmap already selected, the other order would leave it unmarked.
        if (Bitmap* ob = GetBitmapObj(dc->st.bitmap)) ob->selectedIn = 0;
        if (Bitmap* b = GetBitmapObj(st.bitmap)) b->selectedIn = hdc;
    }
    dc->st = st;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    bool pal = platform::GdiPaletteDevice();
    bool monoBitmap = false;
    if (dc->kind == DCKind::Memory)
        if (Bitmap* b = GetBitmapObj(dc->st.bitmap)) monoBitmap = b->mono;
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        return 208;
    case VERTSIZE:
        return 156;
    case HORZRES:
        return 640;
    case VERTRES:
        return 480;
    case BITSPIXEL:
        // A monochrome bitmap selected in a memory context decides before the device's colour
        // setting does.
        return monoBitmap ? 1 : pal ? 8 : 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        return monoBitmap ? 2 : pal ? 20 : -1;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        // The diagonal of a 36 by 36 pixel: the square root of 2592 is about 50.9.
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case RASTERCAPS: {
        int caps =
            RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
        // RC_PALETTE tells programs that the palette entries below have a meaning, so it has to
        // follow the same setting as they do.
        return pal ? caps | RC_PALETTE : caps;
    }
    case SIZEPALETTE:
        return pal ? 256 : 0;
    case NUMRESERVED:
        return pal ? 20 : 0;
    case COLORRES:
        return pal ? 18 : 24;
    default:
        return 0;
    }
}

int SetBkMode(HDC hdc, int mode) {
    DC* dc = GetDCObj(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}

// The failure value has all bits set, which no plain RGB colour has, as its high byte is zero.
COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return COLORREF(-1);
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = color;
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return COLORREF(-1);
    COLORREF old = dc->st.textColor;
    dc->st.textColor = color;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    return dc ? dc->st.textColor : COLORREF(-1);
}

UINT SetTextAlign(HDC hdc, UINT align) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    UINT old = dc->st.textAlign;
    dc->st.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    return dc ? dc->st.textAlign : 0;
}

// The clip can only shrink: (0,0,100,100) cut by (50,50,200,200) leaves (50,50,100,100). An empty
// result is kept as zeros with `hasClip` set, so nothing is drawn until SelectClipRgn or RestoreDC
// changes it.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return ERROR;
    RECT r{int16_t(left), int16_t(top), int16_t(right), int16_t(bottom)};
    if (dc->st.hasClip) {
        RECT i;
        if (!Intersect(&i, dc->st.clip, r)) i = RECT{0, 0, 0, 0};
        dc->st.clip = i;
    } else {
        if (r.left >= r.right || r.top >= r.bottom) r = RECT{0, 0, 0, 0};
        dc->st.clip = r;
        dc->st.hasClip = true;
    }
    // Comparing the columns is enough, since a clip without height was already turned into zeros.
    return dc->st.clip.left < dc->st.clip.right ? SIMPLEREGION : NULLREGION;
}

// Takes only a null region, which removes the program's clip; a paint clip stays in force.
int SelectClipRgn(HDC hdc, HRGN rgn) {
    DC* dc = GetDCObj(hdc);
    if (!dc || rgn) return ERROR;
    dc->st.hasClip = false;
    return SIMPLEREGION;
}

int GetClipBox(HDC hdc, RECT* out) {
    DC* dc = GetDCObj(hdc);
    if (!dc || !out) return ERROR;
    Target t;
    if (!AcquireTarget(dc, &t) || t.clip.empty()) {
        *out = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT box = t.clip[0];
    for (const RECT& r : t.clip) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    *out = Shift(box, -t.originX, -t.originY);
    // With several rectangles the box may also cover parts that can't be drawn, which
    // COMPLEXREGION tells the caller.
    return t.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}
