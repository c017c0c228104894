// The palette manager: logical palettes, their realisation on the system palette (the display's
// hardware palette), palette animation, and how colours become the bytes of a target.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/gdiobj.h"

namespace platform::gdi {

namespace {

constexpr HPALETTE kStatic = 0xFFFF; // owner of a static slot

// What the system palette's slots are used for; the colours are the hardware palette's.
struct SystemPalette {
    HPALETTE owner[256] = {};
    bool reserved[256] = {}; // PC_RESERVED: animated, never matched by other colours
    HPALETTE foreground = 0;
    UINT use = SYSPAL_STATIC;
    int broadcastDepth = 0;
};

SystemPalette& SystemPaletteState() {
    // Never destroyed: objects of other modules release drawing objects at exit.
    static SystemPalette* s = new SystemPalette;
    return *s;
}

int StaticCount() {
    return SystemPaletteState().use == SYSPAL_NOSTATIC ? 2 : 20;
}

bool IsStaticSlot(int i) {
    int half = StaticCount() / 2;
    return i < half || i >= 256 - half;
}

int Dist(int r, int g, int b, const uint8_t* c) {
    int dr = r - c[0], dg = g - c[1], db = b - c[2];
    return dr * dr + dg * dg + db * db;
}

// The nearest slot of a colour table (the hardware palette unless given) among those `ok` allows.
template <class Ok>
int NearestSlot(int r, int g, int b, Ok ok, const HardwarePalette& hw = GetHardwarePalette()) {
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        if (!ok(i)) continue;
        int d = Dist(r, g, b, hw.rgb[i]);
        if (d < bestD) {
            bestD = d;
            best = i;
            if (!d) break;
        }
    }
    return best;
}

int NearestStatic(COLORREF c, const HardwarePalette& hw = GetHardwarePalette()) {
    return NearestSlot(GetRValue(c), GetGValue(c), GetBValue(c), IsStaticSlot, hw);
}

// Exact ties go to the static slots, so black and white stay 0 and 255 for the raster
// operations whatever else the colour table holds.
int NearestAny(COLORREF c, const HardwarePalette& hw = GetHardwarePalette()) {
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    int best = NearestStatic(c, hw);
    int bestD = Dist(r, g, b, hw.rgb[best]);
    if (!bestD) return best;
    int other = NearestSlot(
        r, g, b, [](int k) { return !IsStaticSlot(k); }, hw);
    return Dist(r, g, b, hw.rgb[other]) < bestD ? other : best;
}

// The colours a target's indices show in: on the true-colour display a window's own table.
const HardwarePalette& TableOf(const Target& t) {
    return !GdiPaletteDevice() && t.surface ? SurfacePalette(*t.surface) : GetHardwarePalette();
}

int NearestEntry(const Palette* p, int r, int g, int b) {
    int best = 0, bestD = 1 << 30;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        uint8_t c[3] = {e.peRed, e.peGreen, e.peBlue};
        int d = Dist(r, g, b, c);
        if (d < bestD) {
            bestD = d;
            best = int(i);
            if (!d) break;
        }
    }
    return best;
}

bool SetSlot(int i, const PALETTEENTRY& e, HardwarePalette& hw = GetHardwarePalette()) {
    if (hw.rgb[i][0] == e.peRed && hw.rgb[i][1] == e.peGreen && hw.rgb[i][2] == e.peBlue)
        return false;
    hw.rgb[i][0] = e.peRed;
    hw.rgb[i][1] = e.peGreen;
    hw.rgb[i][2] = e.peBlue;
    return true;
}

// Lays colours into the slots of their own indices on the true-colour display: into the window's
// own table (made from the hardware palette the first time), and into the hardware palette, which
// device-compatible bitmaps show through, so that those drawn for the window find its colours.
// Answers how many slots changed.
UINT SetOwnSlots(const Target& t, const PALETTEENTRY* entries, size_t count) {
    HardwarePalette* own = nullptr;
    if (t.surface) {
        if (!t.surface->colors)
            t.surface->colors = std::make_shared<HardwarePalette>(GetHardwarePalette());
        own = t.surface->colors.get();
    }
    UINT changed = 0;
    bool hwChanged = false, ownChanged = false;
    for (size_t i = 0; i < count && i < 256; ++i) {
        bool hw = SetSlot(int(i), entries[i], GetHardwarePalette());
        bool mine = own && SetSlot(int(i), entries[i], *own);
        hwChanged |= hw;
        ownChanged |= mine;
        if (own ? mine : hw) ++changed;
    }
    if (ownChanged) own->version = NextPaletteVersion();
    if (hwChanged)
        HardwarePaletteChanged();
    else if (ownChanged)
        CurrentDisplay().PaletteChanged();
    return changed;
}

void WriteStatics() {
    HardwarePalette& hw = GetHardwarePalette();
    for (int i = 0; i < 20; ++i) {
        int slot = i < 10 ? i : 236 + i;
        memcpy(hw.rgb[slot], kStaticColors[i], 3);
    }
}

// A palette that was never realised shows its colours at the nearest slots the system palette
// holds now; that guess is remade when the hardware palette changes.
const std::vector<uint8_t>& MapOf(Palette* p) {
    if (p->realized) return p->map;
    uint32_t v = GetHardwarePalette().version;
    if (p->lazyVersion != v || p->map.size() != p->entries.size()) {
        SystemPalette& s = SystemPaletteState();
        p->map.resize(p->entries.size());
        for (size_t i = 0; i < p->entries.size(); ++i) {
            const PALETTEENTRY& e = p->entries[i];
            p->map[i] = uint8_t(
                NearestSlot(e.peRed, e.peGreen, e.peBlue, [&](int k) { return !s.reserved[k]; }));
        }
        p->lazyVersion = v;
        p->mapVersion = NextSerial();
    }
    return p->map;
}

Palette* SelectedPalette(DC* dc) {
    Palette* p = GetPaletteObj(dc->st.palette);
    return p ? p : GetPaletteObj(StockHandle(DEFAULT_PALETTE));
}

int FreeSlot(int preferred) {
    SystemPalette& s = SystemPaletteState();
    if (preferred >= 0 && preferred < 256 && !s.owner[preferred] && !IsStaticSlot(preferred))
        return preferred;
    for (int i = 0; i < 256; ++i)
        if (!s.owner[i] && !IsStaticSlot(i)) return i;
    return -1;
}

// Lays the palette's entries onto the system palette. The foreground palette first takes every
// slot that is not static; a background palette uses what is left. A slot is reused for an exact
// colour unless the entry asks for its own slot (PC_NOCOLLAPSE, PC_RESERVED).
bool Realize(HPALETTE h, Palette* p, bool foreground, UINT* changedEntries) {
    SystemPalette& s = SystemPaletteState();
    HardwarePalette& hw = GetHardwarePalette();
    bool hwChanged = false;
    for (int i = 0; i < 256; ++i) {
        bool mine = s.owner[i] == h;
        bool other = s.owner[i] && s.owner[i] != kStatic && !mine;
        if (mine || (foreground && other)) {
            s.owner[i] = 0;
            s.reserved[i] = false;
        }
    }
    if (foreground)
        s.foreground = h;
    else if (s.foreground == h)
        s.foreground = 0;

    std::vector<uint8_t> newMap(p->entries.size());
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        if (e.peFlags & PC_EXPLICIT) {
            newMap[i] = uint8_t(e.peRed | (e.peGreen << 8));
            continue;
        }
        bool own = e.peFlags & (PC_NOCOLLAPSE | PC_RESERVED);
        int slot = -1;
        if (!own) {
            // An equal colour in the slot of the same index wins, then a static one, so that
            // a palette laid out like the system palette maps straight onto it.
            auto holds = [&](int k) {
                return s.owner[k] && !s.reserved[k] && hw.rgb[k][0] == e.peRed &&
                       hw.rgb[k][1] == e.peGreen && hw.rgb[k][2] == e.peBlue;
            };
            if (i < 256 && holds(int(i))) slot = int(i);
            for (int pass = 0; pass < 2 && slot < 0; ++pass)
                for (int k = 0; k < 256 && slot < 0; ++k)
                    if ((s.owner[k] == kStatic) == (pass == 0) && holds(k)) slot = k;
        }
        if (slot < 0) {
            slot = FreeSlot(int(i));
            if (slot >= 0) {
                s.owner[slot] = h;
                s.reserved[slot] = e.peFlags & PC_RESERVED;
                hwChanged |= SetSlot(slot, e);
            }
        }
        if (slot < 0)
            slot = NearestSlot(e.peRed, e.peGreen, e.peBlue,
                               [&](int k) { return s.owner[k] && !s.reserved[k]; });
        newMap[i] = uint8_t(slot);
    }
    UINT changed = 0;
    for (size_t i = 0; i < newMap.size(); ++i)
        if (!p->realized || i >= p->map.size() || p->map[i] != newMap[i]) ++changed;
    p->prevMap = p->realized ? p->map : newMap;
    p->map = std::move(newMap);
    p->realized = true;
    p->mapVersion = NextSerial();
    *changedEntries = changed + (hwChanged && !changed ? 1 : 0);
    return hwChanged;
}

// Every entry tagged for animation holds a reserved slot of its own, and no other entry does: the
// flags may change after the palette was realised (a range tagged while the window shows).
bool ReservationsHeld(HPALETTE h, const Palette* p) {
    SystemPalette& s = SystemPaletteState();
    if (p->map.size() != p->entries.size()) return false;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        if (e.peFlags & PC_EXPLICIT) continue;
        int k = p->map[i];
        bool wanted = e.peFlags & PC_RESERVED;
        if (wanted != s.reserved[k] || (wanted && s.owner[k] != h)) return false;
    }
    return true;
}

// Everything the check below reads, as it was the last time the check held. Transitions realise
// the palette for every call; comparing these blocks costs less than walking the entries again.
struct RealizedInputs {
    HPALETTE h = 0;
    std::vector<PALETTEENTRY> entries;
    std::vector<uint8_t> map;
    HPALETTE owner[256] = {};
    bool reserved[256] = {};
    uint8_t rgb[256][3] = {};

    bool Same(HPALETTE ph, const Palette* p, const SystemPalette& s,
              const HardwarePalette& hw) const {
        return h == ph && entries.size() == p->entries.size() && map.size() == p->map.size() &&
               !memcmp(entries.data(), p->entries.data(), entries.size() * sizeof(PALETTEENTRY)) &&
               !memcmp(map.data(), p->map.data(), map.size()) &&
               !memcmp(owner, s.owner, sizeof owner) &&
               !memcmp(reserved, s.reserved, sizeof reserved) && !memcmp(rgb, hw.rgb, sizeof rgb);
    }
    void Take(HPALETTE ph, const Palette* p, const SystemPalette& s, const HardwarePalette& hw) {
        h = ph;
        entries = p->entries;
        map = p->map;
        memcpy(owner, s.owner, sizeof owner);
        memcpy(reserved, s.reserved, sizeof reserved);
        memcpy(rgb, hw.rgb, sizeof rgb);
    }
};

// The foreground palette keeps its slots while nothing changed it: realising it again then
// changes nothing, which ends the exchange of WM_PALETTECHANGED between windows.
bool StillRealized(HPALETTE h, Palette* p) {
    SystemPalette& s = SystemPaletteState();
    if (!p->realized || s.foreground != h) return false;
    HardwarePalette& hw = GetHardwarePalette();
    static RealizedInputs* last = new RealizedInputs; // never destroyed, as the palette state
    if (last->Same(h, p, s, hw)) return true;
    if (!ReservationsHeld(h, p)) return false;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        if (e.peFlags & PC_EXPLICIT) continue;
        int k = p->map[i];
        if (s.owner[k] != h && s.owner[k] != kStatic) return false;
        if (hw.rgb[k][0] != e.peRed || hw.rgb[k][1] != e.peGreen || hw.rgb[k][2] != e.peBlue)
            return false;
    }
    last->Take(h, p, s, hw);
    return true;
}

HWND TopLevelOf(HWND hwnd) {
    HWND h = hwnd;
    while (h && (GetWindowLong(h, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(h);
        if (!parent) break;
        h = parent;
    }
    return h;
}

void BroadcastPaletteChanged(HWND source) {
    SystemPalette& s = SystemPaletteState();
    if (s.broadcastDepth > 4) return;
    ++s.broadcastDepth;
    std::vector<HWND> tops;
    for (HWND w = GetTopWindow(0); w; w = GetWindow(w, GW_HWNDNEXT))
        tops.push_back(w);
    for (HWND w : tops)
        if (IsWindow(w)) SendMessage(w, WM_PALETTECHANGED, source, 0);
    --s.broadcastDepth;
}

// Realises and, when the hardware palette moved, shows it and tells every top-level window.
UINT RealizeAndTell(HPALETTE h, Palette* p, bool foreground, HWND source) {
    UINT changed = 0;
    if (Realize(h, p, foreground, &changed)) {
        HardwarePaletteChanged();
        BroadcastPaletteChanged(source);
    }
    return changed;
}

} // namespace

void InitSystemPalette() {
    SystemPalette& s = SystemPaletteState();
    s = SystemPalette();
    HardwarePalette& hw = GetHardwarePalette();
    for (int i = 10; i < 246; ++i)
        hw.rgb[i][0] = hw.rgb[i][1] = hw.rgb[i][2] = 0;
    WriteStatics();
    for (int i = 0; i < 256; ++i)
        if (IsStaticSlot(i)) s.owner[i] = kStatic;
    HardwarePaletteChanged();
}

void ResetPalettes() {
    SystemPaletteState() = SystemPalette();
}

void PaletteDeleted(HPALETTE h) {
    SystemPalette& s = SystemPaletteState();
    for (int i = 0; i < 256; ++i)
        if (s.owner[i] == h) {
            s.owner[i] = 0;
            s.reserved[i] = false;
        }
    if (s.foreground == h) s.foreground = 0;
}

int NearestIndex(const RGBQUAD* colors, int count, COLORREF rgb) {
    int r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
    int best = 0, bestD = 1 << 30;
    for (int i = 0; i < count; ++i) {
        uint8_t c[3] = {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue};
        int d = Dist(r, g, b, c);
        if (d < bestD) {
            bestD = d;
            best = i;
            if (!d) break;
        }
    }
    return best;
}

Space SpaceOf(DC* dc) {
    if (dc->kind != DCKind::Memory) return Space::Device;
    Bitmap* b = GetBitmapObj(dc->st.bitmap);
    if (!b) return Space::Device;
    return b->mono ? Space::Mono : b->dib ? Space::Dib : Space::Device;
}

// An explicit colour of the context: PALETTEINDEX and PALETTERGB name entries of its palette.
static COLORREF PlainRGB(DC* dc, COLORREF c) {
    if ((c >> 24) == 1) {
        Palette* p = SelectedPalette(dc);
        size_t i = c & 0xFFFF;
        if (i >= p->entries.size()) i = 0;
        const PALETTEENTRY& e = p->entries[i];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return c & 0xFFFFFF;
}

uint8_t ResolveColor(DC* dc, const Target& t, COLORREF color) {
    switch (t.space) {
    case Space::Mono: {
        COLORREF c = PlainRGB(dc, color);
        int lum = GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11;
        return lum >= 12750 ? 0xFF : 0x00;
    }
    case Space::Dib:
        return uint8_t(NearestIndex(t.bitmap->colors, 256, PlainRGB(dc, color)));
    case Space::Device:
        break;
    }
    if (!GdiPaletteDevice()) return uint8_t(NearestAny(PlainRGB(dc, color), TableOf(t)));
    Palette* p = SelectedPalette(dc);
    const std::vector<uint8_t>& map = MapOf(p);
    if ((color >> 24) == 1) {
        size_t i = color & 0xFFFF;
        return i < map.size() ? map[i] : map.empty() ? 0 : map[0];
    }
    if ((color >> 24) == 2) {
        int i = NearestEntry(p, GetRValue(color), GetGValue(color), GetBValue(color));
        return map.empty() ? 0 : map[i];
    }
    return uint8_t(NearestStatic(color));
}

COLORREF ByteToRGB(DC*, const Target& t, uint8_t v) {
    switch (t.space) {
    case Space::Mono:
        return v ? RGB(255, 255, 255) : RGB(0, 0, 0);
    case Space::Dib: {
        const RGBQUAD& q = t.bitmap->colors[v];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    case Space::Device:
        break;
    }
    const uint8_t* c = TableOf(t).rgb[v];
    return RGB(c[0], c[1], c[2]);
}

void DibColorsToDevice(DC* dc, const Target& t, const RGBQUAD* colors, int count, uint8_t* out) {
    if (!GdiPaletteDevice() && (!t.surface || count < 256)) {
        const HardwarePalette& table = TableOf(t);
        for (int i = 0; i < count; ++i)
            out[i] = uint8_t(
                NearestAny(RGB(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue), table));
        return;
    }
    if (!GdiPaletteDevice()) {
        // The true-colour display shows an 8-bit DIB's colours in the slots of their own
        // indices, in the window's own colour table.
        PALETTEENTRY entries[256];
        for (int i = 0; i < count; ++i) {
            entries[i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
            out[i] = uint8_t(i);
        }
        SetOwnSlots(t, entries, size_t(count));
        return;
    }
    Palette* p = SelectedPalette(dc);
    const std::vector<uint8_t>& map = MapOf(p);
    bool deflt = p->stock;
    auto sameColor = [&](int i) {
        const PALETTEENTRY& e = p->entries[i];
        return e.peRed == colors[i].rgbRed && e.peGreen == colors[i].rgbGreen &&
               e.peBlue == colors[i].rgbBlue;
    };
    // A full table that agrees with the palette wherever nothing animates is an identity
    // table: its animated indices stay on their own entries, whose colours the animation
    // has moved on, so that a copy during a fade keeps showing the fade.
    bool identity = !deflt && count == 256 && p->entries.size() == 256;
    for (int i = 0; i < count && identity; ++i)
        identity = (p->entries[i].peFlags & PC_RESERVED) || sameColor(i);
    for (int i = 0; i < count; ++i) {
        const RGBQUAD& q = colors[i];
        COLORREF c = RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
        if (deflt) {
            out[i] = uint8_t(NearestStatic(c));
            continue;
        }
        // The same index first, so that an identity palette stays a straight copy even where
        // two entries share a colour.
        int li;
        if (identity || (size_t(i) < p->entries.size() && sameColor(i)))
            li = i;
        else
            li = NearestEntry(p, q.rgbRed, q.rgbGreen, q.rgbBlue);
        out[i] = map.empty() ? 0 : map[li];
    }
}

bool BuildTranslation(DC* src, const Target& st, DC* dst, const Target& dt, uint8_t xlat[256]) {
    if (st.space == Space::Mono && dt.space == Space::Mono) return false;
    if (st.space == Space::Mono) {
        uint8_t fg = ResolveColor(dst, dt, dst->st.textColor);
        uint8_t bg = ResolveColor(dst, dt, dst->st.bkColor);
        for (int i = 0; i < 256; ++i)
            xlat[i] = i ? bg : fg;
        return true;
    }
    if (dt.space == Space::Mono) {
        uint8_t key = ResolveColor(src, st, src->st.bkColor);
        for (int i = 0; i < 256; ++i)
            xlat[i] = i == key ? 0xFF : 0x00;
        return true;
    }
    if (st.space == Space::Device && dt.space == Space::Device) {
        // Between colour tables of their own (true colour): each index takes the same colour's.
        const HardwarePalette& from = TableOf(st);
        const HardwarePalette& to = TableOf(dt);
        if (&from == &to) return false;
        static struct {
            uint32_t from = 0, to = 0;
            bool identity = true;
            uint8_t xlat[256];
        } last;
        if (last.from != from.version || last.to != to.version) {
            last.identity = true;
            for (int i = 0; i < 256; ++i) {
                const uint8_t* c = from.rgb[i];
                bool same = !memcmp(c, to.rgb[i], 3);
                last.xlat[i] = same ? uint8_t(i) : uint8_t(NearestAny(RGB(c[0], c[1], c[2]), to));
                last.identity &= last.xlat[i] == i;
            }
            last.from = from.version;
            last.to = to.version;
        }
        memcpy(xlat, last.xlat, 256);
        return !last.identity;
    }
    if (st.space == Space::Dib && dt.space == Space::Device) {
        // Copies of the same bitmap through the same palette repeat, frame after frame.
        static struct {
            uint64_t colors = 0, map = 0;
            uint32_t hw = 0;
            bool identity = false;
            uint8_t xlat[256];
        } last;
        Palette* p = SelectedPalette(dst);
        MapOf(p);
        uint32_t hw = GetHardwarePalette().version;
        bool cacheable = GdiPaletteDevice();
        if (cacheable && last.colors == st.bitmap->colorsVersion && last.map == p->mapVersion &&
            last.hw == hw) {
            memcpy(xlat, last.xlat, 256);
            return !last.identity;
        }
        DibColorsToDevice(dst, dt, st.bitmap->colors, 256, xlat);
        bool identity = true;
        for (int i = 0; i < 256 && identity; ++i)
            identity = xlat[i] == i;
        if (cacheable) {
            last.colors = st.bitmap->colorsVersion;
            last.map = p->mapVersion;
            last.hw = GetHardwarePalette().version;
            last.identity = identity;
            memcpy(last.xlat, xlat, 256);
        }
        return !identity;
    } else {
        // Into a DIB: each source colour takes the nearest entry of its colour table.
        const RGBQUAD* table = dt.bitmap->colors;
        for (int i = 0; i < 256; ++i) {
            COLORREF c = ByteToRGB(src, st, uint8_t(i));
            const RGBQUAD& same = table[i];
            if (same.rgbRed == GetRValue(c) && same.rgbGreen == GetGValue(c) &&
                same.rgbBlue == GetBValue(c))
                xlat[i] = uint8_t(i);
            else
                xlat[i] = uint8_t(NearestIndex(table, 256, c));
        }
    }
    for (int i = 0; i < 256; ++i)
        if (xlat[i] != i) return true;
    return false;
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HPALETTE CreatePalette(const LOGPALETTE* lp) {
    if (!lp || lp->palNumEntries == 0 || lp->palNumEntries > 256) return 0;
    EnsureStock();
    auto p = std::make_unique<Palette>();
    p->entries.assign(lp->palPalEntry, lp->palPalEntry + lp->palNumEntries);
    p->mapVersion = NextSerial();
    return AddObject(std::move(p));
}

UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = GetPaletteObj(pal);
    if (!p || p->stock || !entries || start >= p->entries.size()) return 0;
    UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
    std::copy(entries, entries + n, p->entries.begin() + start);
    // The new colours show after the palette is realised again.
    if (!p->realized) p->lazyVersion = 0;
    p->mapVersion = NextSerial();
    return n;
}

UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, PALETTEENTRY* out) {
    Palette* p = GetPaletteObj(pal);
    if (!p) return 0;
    if (!out) return UINT(p->entries.size());
    if (start >= p->entries.size()) return 0;
    UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
    std::copy(p->entries.begin() + start, p->entries.begin() + start + n, out);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color) {
    Palette* p = GetPaletteObj(pal);
    if (!p) return UINT(-1);
    return UINT(NearestEntry(p, GetRValue(color), GetGValue(color), GetBValue(color)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground) {
    DC* dc = GetDCObj(hdc);
    if (!dc || !GetPaletteObj(pal)) return 0;
    HPALETTE old = dc->st.palette;
    dc->st.palette = pal;
    dc->st.paletteBackground = forceBackground != FALSE;
    return old;
}

UINT RealizePalette(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return 0;
    HPALETTE h = dc->st.palette;
    Palette* p = GetPaletteObj(h);
    if (!p || p->stock) return 0;
    if (!platform::GdiPaletteDevice()) {
        // No palette on this display: the entries go to the slots of their own indices, in the
        // window's own colour table.
        Target t;
        if (!AcquireTarget(dc, &t)) t = Target();
        UINT n = SetOwnSlots(t, p->entries.data(), p->entries.size());
        p->map.resize(p->entries.size());
        for (size_t i = 0; i < p->map.size(); ++i)
            p->map[i] = uint8_t(i);
        p->prevMap = p->map;
        p->realized = true;
        return n;
    }
    bool foreground = !dc->st.paletteBackground;
    if (foreground && dc->kind == DCKind::Window) {
        HWND active = GetActiveWindow();
        foreground = !active || TopLevelOf(dc->hwnd) == TopLevelOf(active);
    }
    if (foreground && StillRealized(h, p)) return 0;
    return RealizeAndTell(h, p, foreground, dc->kind == DCKind::Window ? TopLevelOf(dc->hwnd) : 0);
}

BOOL AnimatePalette(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries) {
    Palette* p = GetPaletteObj(pal);
    if (!p || p->stock || !entries || start >= p->entries.size()) return FALSE;
    UINT n = std::min<UINT>(count, UINT(p->entries.size()) - start);
    SystemPalette& s = SystemPaletteState();
    // Entries tagged for animation after the foreground palette was realised get their reserved
    // slots now; otherwise the animation would not show until something realised it again.
    if (platform::GdiPaletteDevice() && p->realized && s.foreground == pal &&
        !ReservationsHeld(pal, p))
        RealizeAndTell(pal, p, true, 0);
    bool changed = false;
    for (UINT k = 0; k < n; ++k) {
        PALETTEENTRY& e = p->entries[start + k];
        if (!(e.peFlags & PC_RESERVED)) continue;
        e.peRed = entries[k].peRed;
        e.peGreen = entries[k].peGreen;
        e.peBlue = entries[k].peBlue;
        if (!p->realized || start + k >= p->map.size()) continue;
        int slot = p->map[start + k];
        bool holds = platform::GdiPaletteDevice() ? s.owner[slot] == pal && s.reserved[slot] : true;
        if (holds) changed |= SetSlot(slot, e);
    }
    p->mapVersion = NextSerial();
    if (changed) HardwarePaletteChanged();
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out) {
    if (!GetDCObj(hdc)) return 0;
    if (!out) return 256;
    if (start >= 256) return 0;
    UINT n = std::min<UINT>(count, 256 - start);
    HardwarePalette& hw = GetHardwarePalette();
    for (UINT k = 0; k < n; ++k) {
        const uint8_t* c = hw.rgb[start + k];
        out[k] = PALETTEENTRY{c[0], c[1], c[2], 0};
    }
    return n;
}

UINT SetSystemPaletteUse(HDC hdc, UINT use) {
    if (!GetDCObj(hdc) || (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC)) return 0;
    SystemPalette& s = SystemPaletteState();
    UINT old = s.use;
    if (old == use) return old;
    s.use = use;
    bool changed = false;
    for (int i = 0; i < 256; ++i) {
        if (IsStaticSlot(i)) {
            if (s.owner[i] != kStatic) {
                s.owner[i] = kStatic;
                s.reserved[i] = false;
            }
        } else if (s.owner[i] == kStatic) {
            s.owner[i] = 0;
        }
    }
    if (use == SYSPAL_STATIC) {
        HardwarePalette& hw = GetHardwarePalette();
        uint8_t before[256][3];
        memcpy(before, hw.rgb, sizeof before);
        WriteStatics();
        changed = memcmp(before, hw.rgb, sizeof before) != 0;
    }
    if (changed) HardwarePaletteChanged();
    return old;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DC* dc = GetDCObj(hdc);
    if (!dc) return COLORREF(-1);
    Target t;
    if (!AcquireTarget(dc, &t)) t.space = SpaceOf(dc);
    if (t.space == Space::Dib && !t.bitmap) t.space = Space::Device;
    return ByteToRGB(dc, t, ResolveColor(dc, t, color));
}

int UpdateColors(HDC hdc) {
    DC* dc = GetDCObj(hdc);
    if (!dc || dc->kind != DCKind::Window) return 0;
    Palette* p = SelectedPalette(dc);
    if (p->stock || !p->realized || p->prevMap.size() != p->map.size()) return 0;
    uint8_t xlat[256];
    for (int i = 0; i < 256; ++i)
        xlat[i] = uint8_t(i);
    bool any = false;
    for (size_t i = 0; i < p->map.size(); ++i)
        if (p->prevMap[i] != p->map[i] && !IsStaticSlot(p->prevMap[i])) {
            xlat[p->prevMap[i]] = p->map[i];
            any = true;
        }
    p->prevMap = p->map;
    if (!any) return 1;
    Target t;
    if (!AcquireTarget(dc, &t)) return 1;
    for (const RECT& r : t.clip) {
        for (int y = r.top; y < r.bottom; ++y) {
            uint8_t* px = t.At(r.left, y);
            for (int x = r.left; x < r.right; ++x, ++px)
                *px = xlat[*px];
        }
        t.Touch(r.left, r.top, r.right, r.bottom);
    }
    t.Flush();
    return 1;
}
