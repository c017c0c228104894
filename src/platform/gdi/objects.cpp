// The drawing object table: 16-bit handles, stock objects, selection and deletion, pens and
// brushes.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdiobj.h"

namespace platform::gdi {

namespace {

// A slot owns its object. The list of contexts must match the slots of type DC exactly, because
// ForEachDC follows it without checking; AddObject and RemoveObject keep the two in step.
struct Table {
    std::vector<std::unique_ptr<Object>> slots; // index = handle
    // The contexts' handles in order: deleting an object visits every context, and the slots of
    // a long run fill the whole handle range.
    std::vector<uint32_t> dcs;
    uint32_t next = 1;
    // Indexed by the stock constants; 0 marks an index without an object.
    HGDIOBJ stock[SYSTEM_FIXED_FONT + 1] = {};
    bool stockMade = false;
};

Table& ObjectTable() {
    // Never destroyed: objects of other modules release drawing objects at exit.
    static Table* t = new Table;
    return *t;
}

HGDIOBJ MakeStockPen(int style, COLORREF color) {
    auto p = std::make_unique<Pen>();
    p->style = style;
    p->color = color;
    p->stock = true;
    return AddObject(std::move(p));
}

HGDIOBJ MakeStockBrush(int style, COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->style = style;
    b->color = color;
    b->stock = true;
    return AddObject(std::move(b));
}

HGDIOBJ MakeStockFont(const char* face, int height, int weight, BYTE pitchFamily) {
    auto f = std::make_unique<Font>();
    f->lf.lfHeight = int16_t(height);
    f->lf.lfWeight = int16_t(weight);
    f->lf.lfPitchAndFamily = pitchFamily;
    strncpy(f->lf.lfFaceName, face, LF_FACESIZE - 1);
    f->stock = true;
    return AddObject(std::move(f));
}

// Deleting an object that a context still holds would leave the context pointing at nothing;
// the context takes its default instead.
void DropFromContexts(HDC h, DC* dc, void* ctx) {
    HGDIOBJ obj = HGDIOBJ(reinterpret_cast<uintptr_t>(ctx));
    auto fix = [&](DCState& s) {
        if (s.pen == obj) s.pen = StockHandle(BLACK_PEN);
        if (s.brush == obj) s.brush = StockHandle(WHITE_BRUSH);
        if (s.font == obj) s.font = StockHandle(SYSTEM_FONT);
        if (s.palette == obj) s.palette = StockHandle(DEFAULT_PALETTE);
        if (s.bitmap == obj) s.bitmap = dc->defaultBitmap;
    };
    fix(dc->st);
    // Saved states can name the object too, and would bring the dead handle back when restored.
    for (DCState& s : dc->saved)
        fix(s);
    // The default bitmap may just have come back into use, so it is marked as held by this context
    // again; SelectObject reads that mark to refuse it to others.
    if (dc->st.bitmap && dc->kind == DCKind::Memory) {
        if (Bitmap* b = GetBitmapObj(dc->st.bitmap)) b->selectedIn = h;
    }
}

} // namespace

// Takes ownership and returns the new handle. If the whole range is in use, the object is
// destroyed and the result is 0.
HGDIOBJ AddObject(std::unique_ptr<Object> obj) {
    Table& t = ObjectTable();
    // Slot 0 stays empty, because handle 0 means no object.
    if (t.slots.empty()) t.slots.resize(1);
    // Handles move on before they are used again, so a stale handle finds nothing for a while.
    for (uint32_t tries = 0; tries < 0xFFFF; ++tries) {
        uint32_t h = t.next;
        t.next = t.next >= 0xFFFF ? 1 : t.next + 1;
        // Growing the vector moves the owning pointers, not the objects, so an Object pointer
        // obtained earlier stays valid.
        if (h >= t.slots.size()) t.slots.resize(h + 1);
        if (!t.slots[h]) {
            // Inserting at the sorted position keeps the order that the binary search in
            // RemoveObject needs, even after handles wrap round from 0xFFFF to 1.
            if (obj->type == ObjType::DC)
                t.dcs.insert(std::lower_bound(t.dcs.begin(), t.dcs.end(), h), h);
            t.slots[h] = std::move(obj);
            return HGDIOBJ(h);
        }
    }
    return 0;
}

Object* Lookup(HGDIOBJ h) {
    Table& t = ObjectTable();
    return h && h < t.slots.size() ? t.slots[h].get() : nullptr;
}

// Frees the slot without looking at the stock mark or at contexts that still hold the handle;
// DeleteObject does both before it calls this.
void RemoveObject(HGDIOBJ h) {
    Table& t = ObjectTable();
    if (!h || h >= t.slots.size() || !t.slots[h]) return;
    // The entry in the context list goes first, or ForEachDC would later pass on a null context.
    if (t.slots[h]->type == ObjType::DC) {
        auto at = std::lower_bound(t.dcs.begin(), t.dcs.end(), uint32_t(h));
        if (at != t.dcs.end() && *at == h) t.dcs.erase(at);
    }
    t.slots[h].reset();
}

// In handle order. The visits neither make nor delete contexts.
void ForEachDC(void (*fn)(HDC, DC*, void*), void* ctx) {
    Table& t = ObjectTable();
    for (size_t i = 0; i < t.dcs.size(); ++i) {
        const uint32_t h = t.dcs[i];
        fn(HDC(h), static_cast<DC*>(t.slots[h].get()), ctx);
    }
}

void EnsureStock() {
    Table& t = ObjectTable();
    if (t.stockMade) return;
    // Set before the work starts, so that a call of StockHandle during the filling returns instead
    // of starting it again.
    t.stockMade = true;
    InitSystemPalette();
    t.stock[WHITE_BRUSH] = MakeStockBrush(BS_SOLID, RGB(255, 255, 255));
    t.stock[LTGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(192, 192, 192));
    t.stock[GRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(128, 128, 128));
    t.stock[DKGRAY_BRUSH] = MakeStockBrush(BS_SOLID, RGB(64, 64, 64));
    t.stock[BLACK_BRUSH] = MakeStockBrush(BS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_BRUSH] = MakeStockBrush(BS_NULL, 0);
    t.stock[WHITE_PEN] = MakeStockPen(PS_SOLID, RGB(255, 255, 255));
    t.stock[BLACK_PEN] = MakeStockPen(PS_SOLID, RGB(0, 0, 0));
    t.stock[NULL_PEN] = MakeStockPen(PS_NULL, 0);
    t.stock[OEM_FIXED_FONT] = MakeStockFont("", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    t.stock[ANSI_FIXED_FONT] = MakeStockFont("", 12, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    t.stock[ANSI_VAR_FONT] = MakeStockFont("Arial", 13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS);
    t.stock[SYSTEM_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    t.stock[DEVICE_DEFAULT_FONT] = MakeStockFont("System", 16, FW_BOLD, VARIABLE_PITCH | FF_SWISS);
    t.stock[SYSTEM_FIXED_FONT] = MakeStockFont("", 16, FW_NORMAL, FIXED_PITCH | FF_MODERN);
    auto pal = std::make_unique<Palette>();
    for (int i = 0; i < 20; ++i) {
        const BYTE* c = kStaticColors[i];
        pal->entries.push_back({c[0], c[1], c[2], 0});
        // The static colours lie at both ends of the 256-entry system palette: entries 0 to 9 map
        // to themselves and 10 to 19 to 246 to 255.
        pal->map.push_back(uint8_t(i < 10 ? i : 236 + i));
    }
    // The mapping is already final, so the palette starts out as realized, with equal old and new
    // maps.
    pal->prevMap = pal->map;
    pal->realized = true;
    pal->stock = true;
    t.stock[DEFAULT_PALETTE] = AddObject(std::move(pal));
}

// Makes the stock objects on first use. An index outside the range, or one with no object, gives
// 0.
HGDIOBJ StockHandle(int which) {
    EnsureStock();
    if (which < 0 || which > SYSTEM_FIXED_FONT) return 0;
    return ObjectTable().stock[which];
}

// Counts from 1, so 0 is never handed out as a serial.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// Pixels take one byte each, in monochrome bitmaps too, and rows are padded to four bytes: a width
// of 13 gives a pitch of 16. The bitmap has no handle until the caller passes it to AddObject.
std::unique_ptr<Bitmap> NewBitmap(int width, int height, bool mono) {
    auto b = std::make_unique<Bitmap>();
    b->colorsVersion = NextSerial();
    b->width = width;
    b->height = height;
    b->mono = mono;
    b->pitch = (width + 3) & ~3;
    b->bits.assign(size_t(b->pitch) * height, 0);
    return b;
}

// Destroys the objects, stock included, and starts handles again at 1. Handles and Object pointers
// kept elsewhere are stale afterwards; the stock is made anew when next asked for.
void ResetObjects() {
    Table& t = ObjectTable();
    t.slots.clear();
    t.dcs.clear();
    t.next = 1;
    t.stockMade = false;
    for (HGDIOBJ& s : t.stock)
        s = 0;
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HGDIOBJ GetStockObject(int which) {
    return StockHandle(which);
}

// The object's type decides which place in the context it takes. The result is the handle it
// replaces, which the caller can select again later, or 0 if nothing was changed.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DC* dc = GetDCObj(hdc);
    Object* o = Lookup(obj);
    if (!dc || !o) return 0;
    HGDIOBJ old = 0;
    switch (o->type) {
    case ObjType::Pen:
        old = dc->st.pen;
        dc->st.pen = obj;
        return old;
    case ObjType::Brush:
        old = dc->st.brush;
        dc->st.brush = obj;
        return old;
    case ObjType::Font:
        old = dc->st.font;
        dc->st.font = obj;
        return old;
    case ObjType::Bitmap: {
        // Bitmaps can be selected into memory contexts only.
        if (dc->kind != DCKind::Memory) return 0;
        Bitmap* b = static_cast<Bitmap*>(o);
        if (b->selectedIn && b->selectedIn != hdc) return 0; // one context at a time
        old = dc->st.bitmap;
        // Selecting the current bitmap again changes nothing and must leave its mark in place.
        if (old == obj) return old;
        // The old bitmap is released before the new one is claimed, so that another context may
        // take it.
        if (Bitmap* ob = GetBitmapObj(old)) ob->selectedIn = 0;
        b->selectedIn = hdc;
        dc->st.bitmap = obj;
        return old;
    }
    default:
        return 0;
    }
}

BOOL DeleteObject(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o || o->type == ObjType::DC || o->type == ObjType::Icon) return FALSE;
    // Stock objects are shared, so deleting one succeeds without effect.
    if (o->stock) return TRUE;
    if (o->type == ObjType::Bitmap) {
        Bitmap* b = static_cast<Bitmap*>(o);
        // A context's own default bitmap goes with the context.
        if (DC* dc = GetDCObj(b->selectedIn); dc && dc->defaultBitmap == obj) return FALSE;
    }
    // Contexts let go of the handle while the object still exists; after RemoveObject the number
    // may be given to something else.
    ForEachDC(DropFromContexts, reinterpret_cast<void*>(uintptr_t(obj)));
    if (o->type == ObjType::Palette) PaletteDeleted(obj);
    RemoveObject(obj);
    return TRUE;
}

// With no buffer, the result is the size needed. A buffer that is too small receives the first
// part, and the result is the number of bytes copied.
int GetObject(HGDIOBJ obj, int size, void* out) {
    Object* o = Lookup(obj);
    if (!o || size < 0) return 0;
    auto give = [&](const void* src, int n) {
        if (!out) return n;
        int c = size < n ? size : n;
        memcpy(out, src, c);
        return c;
    };
    switch (o->type) {
    case ObjType::Pen: {
        Pen* p = static_cast<Pen*>(o);
        LOGPEN lp{UINT(p->style), {int16_t(p->width), 0}, p->color};
        return give(&lp, sizeof lp);
    }
    case ObjType::Brush: {
        Brush* b = static_cast<Brush*>(o);
        LOGBRUSH lb{UINT(b->style), b->color, LONG_PTR(b->patternSource)};
        return give(&lb, sizeof lb);
    }
    case ObjType::Font:
        return give(&static_cast<Font*>(o)->lf, sizeof(LOGFONT));
    case ObjType::Palette: {
        // For a palette the answer is the number of entries, not the colours.
        WORD n = WORD(static_cast<Palette*>(o)->entries.size());
        return give(&n, sizeof n);
    }
    case ObjType::Bitmap: {
        Bitmap* b = static_cast<Bitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = int16_t(b->width);
        bm.bmHeight = int16_t(b->height);
        // Device bitmaps give their bits in rows of whole words (GetBitmapBits); a bitmap of the
        // off-screen service shows its own rows, which bmBits points at.
        int words = b->mono ? (b->width + 15) / 16 : (b->width + 1) / 2;
        // A monochrome bitmap 17 pixels wide reports 2 words, or 4 bytes; a colour one 13 wide
        // reports 14, although its rows are stored 16 bytes apart.
        bm.bmWidthBytes = int16_t(b->dib ? b->pitch : words * 2);
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 8;
        // This points into the bitmap object itself and is valid no longer than that object.
        bm.bmBits = b->dib ? b->bits.data() : nullptr;
        return give(&bm, sizeof bm);
    }
    default:
        return 0;
    }
}

// Icons and cursors have no type code here and give 0, as an unknown handle does.
DWORD GetObjectType(HGDIOBJ obj) {
    Object* o = Lookup(obj);
    if (!o) return 0;
    switch (o->type) {
    case ObjType::Pen:
        return OBJ_PEN;
    case ObjType::Brush:
        return OBJ_BRUSH;
    case ObjType::Palette:
        return OBJ_PAL;
    case ObjType::Font:
        return OBJ_FONT;
    case ObjType::Bitmap:
        return OBJ_BITMAP;
    case ObjType::DC:
        return static_cast<DC*>(o)->kind == DCKind::Memory ? OBJ_MEMDC : OBJ_DC;
    default:
        return 0;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
    auto p = std::make_unique<Pen>();
    p->style = style;
    // Widths of 0 and below become 1, so GetObject reports 1 for them.
    p->width = width < 1 ? 1 : width;
    p->color = color;
    return AddObject(std::move(p));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    auto b = std::make_unique<Brush>();
    b->color = color;
    return AddObject(std::move(b));
}

// The pixels are copied, so the brush keeps its pattern when the bitmap is changed or deleted. The
// source handle is kept as well, and GetObject reports it.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    Bitmap* src = GetBitmapObj(bitmap);
    if (!src || src->width <= 0 || src->height <= 0) return 0;
    auto b = std::make_unique<Brush>();
    b->style = BS_PATTERN;
    b->patternSource = bitmap;
    // The platform's patterns are 8 × 8; a larger bitmap gives its top-left corner.
    b->patW = src->width < 8 ? src->width : 8;
    b->patH = src->height < 8 ? src->height : 8;
    b->patMono = src->mono;
    // Rows are packed without the padding of the source: a bitmap 5 wide and 20 high gives a 5 × 8
    // pattern of 40 bytes.
    b->pattern.resize(size_t(b->patW) * b->patH);
    for (int y = 0; y < b->patH; ++y)
        memcpy(&b->pattern[size_t(y) * b->patW], src->Row(y), b->patW);
    return AddObject(std::move(b));
}
