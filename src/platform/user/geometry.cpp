// Geometry of the window manager: the fixed system metrics of the desktop, the non-client layout
// of a window, coordinate mapping and the rectangle helpers of the interface.
#include <algorithm>
#include <cstdlib>

#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Metric searches these pairs from the front, so their order is free, but of two entries with one
// index only the first would count.
struct MetricEntry {
    int index;
    int value;
};

// The desktop of a 1995 machine, chosen once. The screen is 800 × 600 (where the display has no
// host screen): the launcher's 537 × 454 client area plus its frame and caption does not fit a
// 640 × 480 desktop with room to spare.
// The dialog frame is as wide as the sizing frame (4), so that outer sizes the machine layer
// computes with SM_CXFRAME for dialog-framed windows land on whole client areas.
const MetricEntry kMetrics[] = {
    {SM_CXSCREEN, 800},        {SM_CYSCREEN, 600},     {SM_CXVSCROLL, 16},
    {SM_CYHSCROLL, 16},        {SM_CYCAPTION, 18},     {SM_CXBORDER, 1},
    {SM_CYBORDER, 1},          {SM_CXDLGFRAME, 4},     {SM_CYDLGFRAME, 4},
    {SM_CYVTHUMB, 16},         {SM_CXHTHUMB, 16},      {SM_CXICON, 32},
    {SM_CYICON, 32},           {SM_CXCURSOR, 32},      {SM_CYCURSOR, 32},
    {SM_CYMENU, 18},           {SM_CXFULLSCREEN, 800}, {SM_CYFULLSCREEN, 582},
    {SM_CYKANJIWINDOW, 0},     {SM_MOUSEPRESENT, 1},   {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},        {SM_DEBUG, 0},          {SM_SWAPBUTTON, 0},
    {SM_CXMIN, 112},           {SM_CYMIN, 27},         {SM_CXSIZE, 18},
    {SM_CYSIZE, 18},           {SM_CXFRAME, 4},        {SM_CYFRAME, 4},
    {SM_CXMINTRACK, 112},      {SM_CYMINTRACK, 27},    {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},       {SM_CXICONSPACING, 75}, {SM_CYICONSPACING, 75},
    {SM_MENUDROPALIGNMENT, 0}, {SM_PENWINDOWS, 0},     {SM_DBCSENABLED, 0},
    {SM_CMOUSEBUTTONS, 2},
};

// The frame around a window of this style, per side.
void FrameSize(DWORD style, DWORD exStyle, int* fx, int* fy) {
    // The order of the tests decides. WS_CAPTION contains both WS_BORDER and WS_DLGFRAME, so a
    // plain captioned window fails the dialog test and gets the 1-pixel border, while
    // WS_EX_DLGMODALFRAME raises it to 4. A sizing frame overrides both.
    if (style & WS_THICKFRAME) {
        *fx = Metric(SM_CXFRAME);
        *fy = Metric(SM_CYFRAME);
    } else if (((style & WS_DLGFRAME) && !(style & WS_BORDER)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        *fx = Metric(SM_CXDLGFRAME);
        *fy = Metric(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        *fx = Metric(SM_CXBORDER);
        *fy = Metric(SM_CYBORDER);
    } else {
        *fx = *fy = 0;
    }
}

bool HasCaption(DWORD style) {
    // WS_CAPTION is two bits, so the whole mask is compared; a test for non-zero would take a
    // window with only WS_BORDER for a captioned one.
    return (style & WS_CAPTION) == WS_CAPTION;
}

// The caption band between the top frame and the client area: the caption height counts the
// line under the caption, which the top border already gives.
int CaptionBand(DWORD style) {
    // With the table's values this is 18 - 1 = 17.
    return HasCaption(style) ? Metric(SM_CYCAPTION) - Metric(SM_CYBORDER) : 0;
}

int MenuBand(const Wnd* w) {
    // A child window gets no menu band whatever its menu field holds. Elsewhere the band is 18 + 1
    // = 19 pixels high.
    return (w->menu && !w->IsChild()) ? Metric(SM_CYMENU) + 1 : 0;
}

} // namespace

int Metric(int index) {
    // Under real host windows the screen is the host's, so that centring means its middle.
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CYFULLSCREEN: {
        RECT screen, work;
        // Without a host screen the break leads to the table below, which also serves all other
        // indexes; an index missing there yields 0.
        if (!CurrentDisplay().HostScreen(&screen, &work)) break;
        if (index == SM_CXSCREEN) return screen.right - screen.left;
        if (index == SM_CYSCREEN) return screen.bottom - screen.top;
        if (index == SM_CXFULLSCREEN) return work.right - work.left;
        // The work area less one caption, the same relation as in the table: 600 - 18 = 582. The
        // inner call takes the default branch, so the recursion ends there.
        return work.bottom - work.top - Metric(SM_CYCAPTION);
    }
    default:
        break;
    }
    for (const MetricEntry& m : kMetrics)
        if (m.index == index) return m.value;
    return 0;
}

Box Intersect(const Box& a, const Box& b) {
    Box r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
    // Disjoint boxes give crossed edges, for example left 20 and right 10; they are replaced by a
    // default Box so that no stray coordinates reach callers.
    if (r.Empty()) return Box{};
    return r;
}

Box Union(const Box& a, const Box& b) {
    // An empty box adds nothing. Taking the minimum and maximum with it would stretch the result
    // towards its meaningless position.
    if (a.Empty()) return b.Empty() ? Box{} : b;
    if (b.Empty()) return a;
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

Box FromRect(const RECT& r) {
    return Box{r.left, r.top, r.right, r.bottom};
}

static int16_t Narrow(int v) {
    // Saturates instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536 and
    // turn a far right edge into a far left one.
    return int16_t(std::clamp(v, -32768, 32767));
}

RECT ToRect(const Box& b) {
    return RECT{Narrow(b.left), Narrow(b.top), Narrow(b.right), Narrow(b.bottom)};
}

// Appends what is left of a outside b as up to four boxes that do not overlap; out is not cleared.
// The strips above and below take the full width, those at the sides only the height of the cut.
// Taking {20,30,60,70} from {0,0,100,100} gives {0,0,100,30}, {0,70,100,100}, {0,30,20,70} and
// {60,30,100,70}.
void Subtract(const Box& a, const Box& b, std::vector<Box>* out) {
    Box cut = Intersect(a, b);
    if (cut.Empty()) {
        if (!a.Empty()) out->push_back(a);
        return;
    }
    if (a.top < cut.top) out->push_back({a.left, a.top, a.right, cut.top});
    if (cut.bottom < a.bottom) out->push_back({a.left, cut.bottom, a.right, a.bottom});
    if (a.left < cut.left) out->push_back({a.left, cut.top, cut.left, cut.bottom});
    if (cut.right < a.right) out->push_back({cut.right, cut.top, a.right, cut.bottom});
}

// A window's rect is relative to its parent's client area, and its client box to its own outer
// corner, so each ancestor below the desktop adds both. A child at (10,20) in a parent at (100,50)
// whose client starts at (4,21) lands at (114,91).
void WindowOrigin(const Wnd* w, int* x, int* y) {
    int ox = w->rect.left, oy = w->rect.top;
    const Wnd* p = FindAny(w->parent);
    while (p && p->hwnd != WindowManagerState().desktop) {
        ox += p->rect.left + p->client.left;
        oy += p->rect.top + p->client.top;
        p = FindAny(p->parent);
    }
    *x = ox;
    *y = oy;
}

void ClientOrigin(const Wnd* w, int* x, int* y) {
    if (w->hwnd == WindowManagerState().desktop) {
        *x = *y = 0;
        return;
    }
    WindowOrigin(w, x, y);
    *x += w->client.left;
    *y += w->client.top;
}

// Stores the client box in window coordinates. It is derived from rect, both styles and menu, so
// it is stale after a change to any of them until this runs again.
void LayoutClient(Wnd* w) {
    int width = w->rect.Width(), height = w->rect.Height();
    if (w->style & WS_MINIMIZE) {
        // A minimised window has no frame or bands here: its client is the 32 × 32 icon if it
        // paints that itself, otherwise empty.
        int icon = PaintsItsIcon(w) ? Metric(SM_CXICON) : 0;
        w->client = Box{0, 0, icon, icon};
        return;
    }
    int fx, fy;
    FrameSize(w->style, w->exStyle, &fx, &fy);
    // A 200 × 100 window with sizing frame, caption and menu gets left 4, top 4 + 17 + 19 = 40,
    // right 196 and bottom 96. A vertical scroll bar then takes 16 - 1 = 15, leaving right at 181.
    Box c{fx, fy + CaptionBand(w->style) + MenuBand(w), width - fx, height - fy};
    // A scroll bar shares its outer line with the frame.
    if (w->style & WS_VSCROLL) c.right -= Metric(SM_CXVSCROLL) - 1;
    if (w->style & WS_HSCROLL) c.bottom -= Metric(SM_CYHSCROLL) - 1;
    // A window smaller than its frame and bands gets a client of zero size, not a negative one.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    w->client = c;
}

Box SurfaceBoxFor(const Wnd* w) {
    Box whole{0, 0, w->rect.Width(), w->rect.Height()};
    if (!HasCaption(w->style)) return whole;
    // The host draws caption and frame of captioned windows; on every display the surface keeps
    // that layout, so shots of both displays match.
    int fx, fy;
    FrameSize(w->style, w->exStyle, &fx, &fy);
    // Unlike in LayoutClient, menu band and scroll bars stay inside this box, so they belong to
    // the surface. The 200 × 100 window with sizing frame and caption gives {4,21,196,96}.
    Box inner{fx, fy + CaptionBand(w->style), whole.right - fx, whole.bottom - fy};
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    return inner;
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

int GetSystemMetrics(int index) {
    return Metric(index);
}

UINT GetDoubleClickTime() {
    return WindowManagerState().doubleClickMs;
}

void SetDoubleClickTime(UINT ms) {
    // Zero restores the default of 500 milliseconds.
    WindowManagerState().doubleClickMs = ms ? ms : 500;
}

COLORREF GetSysColor(int index) {
    // The colours of the period's standard scheme.
    static const COLORREF kColors[] = {
        RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128),
        RGB(192, 192, 192), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
        RGB(0, 0, 0),       RGB(255, 255, 255), RGB(192, 192, 192), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255), RGB(192, 192, 192),
        RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
        RGB(255, 255, 255),
    };
    // An index outside the table gives 0, which is also the value of black, so callers cannot tell
    // the two apart.
    if (index < 0 || index >= int(std::size(kColors))) return 0;
    return kColors[index];
}

// Goes the opposite way to LayoutClient, from client to outer rectangle, but adds no room for
// scroll bars. A client of {0,0,300,200} with sizing frame and caption but no menu becomes
// {-4,-21,304,204}.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    Box b = FromRect(*rect);
    int fx, fy;
    FrameSize(style, exStyle, &fx, &fy);
    b.left -= fx;
    b.right += fx;
    b.top -= fy + CaptionBand(style) + (menu ? Metric(SM_CYMENU) + 1 : 0);
    b.bottom += fy;
    *rect = ToRect(b);
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetWindowRect(HWND hwnd, RECT* out) {
    Wnd* w = FindAny(hwnd);
    if (!w || !out) return FALSE;
    int x, y;
    WindowOrigin(w, &x, &y);
    *out = ToRect(Box{x, y, x + w->rect.Width(), y + w->rect.Height()});
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* out) {
    Wnd* w = FindAny(hwnd);
    if (!w || !out) return FALSE;
    *out = ToRect(Box{0, 0, w->client.Width(), w->client.Height()});
    return TRUE;
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Wnd* w = FindAny(hwnd);
    if (!w || !pt) return;
    int x, y;
    ClientOrigin(w, &x, &y);
    pt->x = int16_t(pt->x + x);
    pt->y = int16_t(pt->y + y);
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Wnd* w = FindAny(hwnd);
    if (!w || !pt) return;
    int x, y;
    ClientOrigin(w, &x, &y);
    pt->x = int16_t(pt->x - x);
    pt->y = int16_t(pt->y - y);
}

// Goes through screen coordinates. A handle that finds no window keeps offset 0 and so stands for
// the screen. From a client origin of (100,50) to one of (30,20), the point (5,5) becomes (75,35).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (!points) return;
    int fx = 0, fy = 0, tx = 0, ty = 0;
    if (Wnd* f = FindAny(from)) ClientOrigin(f, &fx, &fy);
    if (Wnd* t = FindAny(to)) ClientOrigin(t, &tx, &ty);
    for (UINT i = 0; i < count; ++i) {
        points[i].x = int16_t(points[i].x + fx - tx);
        points[i].y = int16_t(points[i].y + fy - ty);
    }
}

void SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (r) *r = ToRect(Box{left, top, right, bottom});
}

void SetRectEmpty(RECT* r) {
    if (r) *r = RECT{0, 0, 0, 0};
}

void CopyRect(RECT* dst, const RECT* src) {
    if (dst && src) *dst = *src;
}

BOOL IsRectEmpty(const RECT* r) {
    return !r || FromRect(*r).Empty();
}

BOOL PtInRect(const RECT* r, POINT pt) {
    return r && FromRect(*r).Contains(pt.x, pt.y);
}

void OffsetRect(RECT* r, int dx, int dy) {
    // Each edge is clamped on its own, so a rectangle pushed past the 16-bit range shrinks: left
    // 32700 and right 32760 moved by 50 become 32750 and 32767.
    if (r) *r = ToRect(FromRect(*r).Offset(dx, dy));
}

void InflateRect(RECT* r, int dx, int dy) {
    // Negative amounts shrink the rectangle and can cross its edges: left 0 and right 10 with dx
    // -6 become 6 and 4.
    if (r) *r = ToRect(Box{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy});
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    // The result is complete before dst is written, so dst may be one of the sources. A null
    // argument returns FALSE and leaves dst as it was, whereas an empty intersection overwrites
    // it.
    Box r = Intersect(FromRect(*a), FromRect(*b));
    *dst = ToRect(r);
    return !r.Empty();
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    Box r = Union(FromRect(*a), FromRect(*b));
    *dst = ToRect(r);
    return !r.Empty();
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // Compares edges, not areas, so two empty rectangles at different positions are unequal, and a
    // null pointer equals nothing, not even another null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}
