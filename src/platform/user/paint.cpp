// Painting: update areas and the paint messages made from them, BeginPaint/EndPaint, where a
// window's pixels are in its top-level surface (clipped by the window tree), presenting changed
// surface areas, and the non-client parts the window manager draws itself.
//
// Implemented: one bounding update rectangle per window, erase flags, children invalidated with
//   a parent that does not clip them, uncovered areas of moved and hidden children, frames,
//   captions of child windows and scroll bars drawn with plain fills.
//   Captions of child windows show their text in the system font.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/wincore.h"
#include "platform/user/menuimpl.h"
#include "platform/user/wm.h"
#include "platform/user/wmhost.h"

namespace platform {
namespace wm {

namespace {

// Surface coordinates of a window's top-left corner.
void SurfacePos(const Wnd* top, const Wnd* w, int* x, int* y) {
    // Both origins come from WindowOrigin, so their difference is the offset inside the top-level
    // window; surfaceBox then takes off the part of that window its surface leaves out. With w at
    // (120, 90), top at (100, 50) and surfaceBox starting at (4, 24), the result is (16, 16).
    int wx, wy, tx, ty;
    WindowOrigin(w, &wx, &wy);
    WindowOrigin(top, &tx, &ty);
    *x = wx - tx - top->surfaceBox.left;
    *y = wy - ty - top->surfaceBox.top;
}

// The box covers the whole window, frame included, and is not clipped: it can reach past the
// surface or start at negative coordinates.
Box WindowBoxIn(const Wnd* top, const Wnd* w) {
    int x, y;
    SurfacePos(top, w, &x, &y);
    return Box{x, y, x + w->rect.Width(), y + w->rect.Height()};
}

void FillBox(Surface& s, const Box& b, uint8_t index) {
    // memset writes straight into the pixel rows, so this clip is what keeps it inside the
    // surface.
    Box c = Intersect(b, Box{0, 0, s.width, s.height});
    for (int y = c.top; y < c.bottom; ++y)
        memset(&s.pixels[size_t(y) * size_t(s.pitch) + size_t(c.left)], index, size_t(c.Width()));
}

// A dirty frame alone is enough for a paint message, because BeginPaint is where WM_NCPAINT gets
// sent.
bool Paintable(const Wnd* w) {
    return (w->hasUpdate && !w->update.Empty()) || w->ncDirty;
}

bool FindPaintIn(const Wnd* w, HWND filter, HWND* out) {
    // A hidden window, or a minimised one that does not paint its own icon, ends the search for
    // its whole subtree.
    if (!(w->style & WS_VISIBLE) || ((w->style & WS_MINIMIZE) && !PaintsItsIcon(w))) return false;
    if (Paintable(w) && (!filter || IsDescendant(filter, w->hwnd))) {
        *out = w->hwnd;
        return true;
    }
    // Children are searched even when the window itself fails the filter, since the filter window
    // may lie deeper. A parent is reported before its children.
    for (HWND c : w->children)
        if (Wnd* k = Find(c); k && FindPaintIn(k, filter, out)) return true;
    return false;
}

} // namespace

void Invalidate(Wnd* w, const Box* clientBox, bool erase, bool children) {
    if (!w) return;
    Box all{0, 0, w->client.Width(), w->client.Height()};
    Box b = clientBox ? Intersect(*clientBox, all) : all;
    if (!b.Empty()) {
        // Only one bounding box is kept, so distant areas also take in what lies between them:
        // {0,0,10,10} joined with {90,90,100,100} becomes {0,0,100,100}.
        w->update = w->hasUpdate ? Union(w->update, b) : b;
        w->hasUpdate = true;
        // An erase request sticks until DropUpdate or an erase in GetUpdateRect clears it; a later
        // call without erase does not cancel it.
        w->erase = w->erase || erase;
        // Counts as an arrival, so that WaitMessage returns and the program gets to look for paint
        // messages.
        NoteArrival();
    }
    if (!children) return;
    // The area in this window's client coordinates, handed to each child that overlaps it.
    Box area = clientBox ? *clientBox : all;
    for (HWND c : w->children) {
        Wnd* k = Find(c);
        if (!k || !(k->style & WS_VISIBLE)) continue;
        // A child's rect is in its parent's client coordinates, the same as area, so the two can
        // be intersected directly.
        Box inWindow = Intersect(area, k->rect);
        if (inWindow.Empty()) continue;
        // Moves the area into the child's client coordinates. For area {0,0,50,50} and a child at
        // {20,10,80,60} with a one-pixel frame, inWindow is {20,10,50,50} and kc is {-1,-1,29,39};
        // the call below clips the negative part away.
        Box kc = inWindow.Offset(-(k->rect.left + k->client.left), -(k->rect.top + k->client.top));
        Box kClient = k->client.Offset(k->rect.left, k->rect.top);
        Box inClient = Intersect(inWindow, kClient);
        // If the client part is smaller than the overlap, the area also touches the child's frame,
        // which needs its own repaint. In the example above the widths are 29 and 30, so the frame
        // is marked.
        if (inClient.Width() != inWindow.Width() || inClient.Height() != inWindow.Height())
            InvalidateNonClient(k);
        Invalidate(k, &kc, erase, true);
    }
}

void InvalidateNonClient(Wnd* w) {
    if (!w) return;
    // Nothing is drawn here: the flag makes the window paintable, and the next BeginPaint clears
    // it and sends WM_NCPAINT.
    w->ncDirty = true;
    NoteArrival();
}

void InvalidateUncovered(Wnd* parent, const Box& parentClientBox) {
    // Children are included whatever the parent's clip style, because the uncovered area may
    // belong to a sibling that lay underneath.
    Invalidate(parent, &parentClientBox, true, true);
}

// Leaves ncDirty alone, so a frame repaint stays pending unless the caller clears it too.
void DropUpdate(Wnd* w) {
    w->hasUpdate = false;
    w->erase = false;
    w->update = Box{};
}

bool FindPaintWindow(HWND filter, HWND* out) {
    for (HWND t : Desktop()->children)
        if (Wnd* w = Find(t); w && FindPaintIn(w, filter, out)) return true;
    return false;
}

void PresentTop(Wnd* top) {
    if (top && top->iconDirty) PushPaintedIcon(top);
    if (!top || !top->surface || top->dirty.Empty()) return;
    // Returning before dirty is cleared lets changes pile up while the host window is hidden or
    // minimised, to be presented once it shows again.
    if (!top->hostShown || top->hostMinimized) return;
    Box d = Intersect(top->dirty, Box{0, 0, top->surface->width, top->surface->height});
    // Cleared ahead of Present, so an area added during that call is not lost.
    top->dirty = Box{};
    if (!d.Empty()) CurrentDisplay().Present(top->hwnd, *top->surface, ToRect(d));
}

// Every look at an empty queue comes here: the windows are gone through by position rather than
// from a copy of the list, which cost an allocation each time.
void PresentAll() {
    const std::vector<HWND>& tops = Desktop()->children;
    for (size_t i = 0; i < tops.size(); ++i)
        PresentTop(Find(tops[i]));
}

void FillWindowBox(HWND hwnd, bool client, const Box& box, uint8_t index) {
    WindowDrawTarget t;
    if (!GetWindowDrawTarget(hwnd, client, &t)) return;
    Box target = box.Offset(t.originX, t.originY);
    Box changed;
    // The box is filled once per visible piece, so pixels covered by other windows stay untouched;
    // the pieces are then reported as one bounding box.
    for (const RECT& v : t.visible) {
        Box part = Intersect(target, FromRect(v));
        if (part.Empty()) continue;
        FillBox(*t.surface, part, index);
        changed = Union(changed, part);
    }
    if (!changed.Empty()) SurfaceChanged(t.top, ToRect(changed));
}

void PaintNonClient(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w || !Visible(w) || (w->style & WS_MINIMIZE)) return;
    // The host draws frame and caption of captioned top-level windows.
    bool hostDecorated = IsTopLevel(w) && (w->style & WS_CAPTION) == WS_CAPTION;
    int W = w->rect.Width(), H = w->rect.Height();
    const Box& c = w->client;
    if (!hostDecorated) {
        // The client area's left offset serves as the frame thickness on all four sides.
        int inset = c.left;
        if (inset > 0) {
            // Outline, then the frame's face.
            FillWindowBox(hwnd, false, Box{0, 0, W, 1}, IDX_BLACK);
            FillWindowBox(hwnd, false, Box{0, H - 1, W, H}, IDX_BLACK);
            FillWindowBox(hwnd, false, Box{0, 0, 1, H}, IDX_BLACK);
            FillWindowBox(hwnd, false, Box{W - 1, 0, W, H}, IDX_BLACK);
            if (inset > 1) {
                Box inner{1, 1, W - 1, H - 1};
                // The outline takes one pixel and the grey face the rest: an inset of 4 gives a
                // band of 3, so the top strip covers rows 1 to 3.
                int band = inset - 1;
                FillWindowBox(hwnd, false, Box{inner.left, inner.top, inner.right, 1 + band},
                              IDX_LTGRAY);
                FillWindowBox(hwnd, false,
                              Box{inner.left, inner.bottom - band, inner.right, inner.bottom},
                              IDX_LTGRAY);
                FillWindowBox(hwnd, false, Box{inner.left, inner.top, 1 + band, inner.bottom},
                              IDX_LTGRAY);
                FillWindowBox(hwnd, false,
                              Box{inner.right - band, inner.top, inner.right, inner.bottom},
                              IDX_LTGRAY);
            }
        }
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            int top = inset;
            // The last row of the band is the black line under the caption; the coloured fill and
            // the text both stop one row above it.
            int band = Metric(SM_CYCAPTION) - Metric(SM_CYBORDER);
            FillWindowBox(hwnd, false, Box{inset, top, W - inset, top + band - 1},
                          w->ncActive ? IDX_DARKBLUE : IDX_DKGRAY);
            FillWindowBox(hwnd, false, Box{inset, top + band - 1, W - inset, top + band},
                          IDX_BLACK);
            if (HDC dc = GetWindowDC(hwnd)) {
                HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, w->ncActive ? RGB(255, 255, 255) : RGB(192, 192, 192));
                RECT r = ToRect(Box{inset, top, W - inset, top + band - 1});
                DrawText(dc, w->text.c_str(), -1, &r,
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
                // The previous font goes back in before the DC is released.
                if (old) SelectObject(dc, old);
                ReleaseDC(hwnd, dc);
            }
        }
    }
    // Stands outside the hostDecorated test: the host draws frame and caption, but the menu bar is
    // still drawn here.
    if (w->menu && !w->IsChild()) PaintMenuBar(hwnd);
    // Scroll bars: a black outline, a grey track, raised arrow boxes at both ends and the raised
    // thumb where the position is.
    auto raised = [&](const Box& r) {
        // The dark bottom and right edges run the full length and own the corners where they meet
        // the white ones, which stop a pixel short.
        FillWindowBox(hwnd, false, r, IDX_LTGRAY);
        FillWindowBox(hwnd, false, Box{r.left, r.top, r.right - 1, r.top + 1}, IDX_WHITE);
        FillWindowBox(hwnd, false, Box{r.left, r.top, r.left + 1, r.bottom - 1}, IDX_WHITE);
        FillWindowBox(hwnd, false, Box{r.left, r.bottom - 1, r.right, r.bottom}, IDX_DKGRAY);
        FillWindowBox(hwnd, false, Box{r.right - 1, r.top, r.right, r.bottom}, IDX_DKGRAY);
    };
    auto bar = [&](Box outer, bool vertical, const ScrollState& st) {
        FillWindowBox(hwnd, false, outer, IDX_BLACK);
        Box track{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
        FillWindowBox(hwnd, false, track, IDX_MEDGRAY);
        int len = vertical ? track.Height() : track.Width();
        // The bar's thickness inside its outline, used as the side of the square arrow boxes and
        // of the thumb.
        int box = vertical ? track.Width() : track.Height();
        Box a1 = vertical ? Box{track.left, track.top, track.right, track.top + box}
                          : Box{track.left, track.top, track.left + box, track.bottom};
        Box a2 = vertical ? Box{track.left, track.bottom - box, track.right, track.bottom}
                          : Box{track.right - box, track.top, track.right, track.bottom};
        raised(a1);
        raised(a2);
        // What is left for the thumb to travel after two arrow boxes and the thumb itself. When
        // there is no room, or the range is empty, the thumb is left out, which also avoids
        // dividing by zero.
        int room = len - 3 * box;
        if (room > 0 && st.max > st.min) {
            // With a length of 100 and boxes of 14, room is 58: halfway through the range the
            // thumb starts at 14 + 29 = 43, and at the maximum at 72, where it ends at 86 against
            // the second arrow. Multiplying before dividing keeps the fraction.
            int at = box + int(long(room) * (st.pos - st.min) / (st.max - st.min));
            Box th = vertical
                         ? Box{track.left, track.top + at, track.right, track.top + at + box}
                         : Box{track.left + at, track.top, track.left + at + box, track.bottom};
            raised(th);
        }
    };
    if (w->style & WS_VSCROLL)
        bar(Box{c.right, c.top - 1, c.right + Metric(SM_CXVSCROLL), c.bottom + 1}, true,
            w->vscroll);
    if (w->style & WS_HSCROLL)
        bar(Box{c.left - 1, c.bottom, c.right + 1, c.bottom + Metric(SM_CYHSCROLL)}, false,
            w->hscroll);
}

} // namespace wm

// Gives the surface to draw on, the origin that turns window or client coordinates into surface
// ones, and the visible pieces to clip to. True may come with an empty visible list, when the
// window is entirely covered or clipped away; callers then draw nothing.
bool GetWindowDrawTarget(HWND hwnd, bool client, WindowDrawTarget* out) {
    using namespace wm;
    Wnd* w = Find(hwnd);
    if (!w || !out) return false;
    Wnd* top = TopLevelOf(w);
    if (top && w == top && client && PaintsItsIcon(top)) {
        // The icon it paints while minimised.
        int size = Metric(SM_CXICON);
        // Created on first use and kept, so what was painted on the icon stays between calls.
        if (!top->iconSurface) {
            top->iconSurface = std::make_unique<Surface>();
            Surface& icon = *top->iconSurface;
            icon.width = icon.height = icon.pitch = size;
            icon.pixels.assign(size_t(size) * size, 0);
        }
        out->surface = top->iconSurface.get();
        out->top = top->hwnd;
        out->originX = out->originY = 0;
        out->visible.assign(1, RECT{0, 0, int16_t(size), int16_t(size)});
        return true;
    }
    if (!top || !top->surface || !Visible(w) || (top->style & WS_MINIMIZE)) return false;
    Surface& s = *top->surface;
    int sx, sy;
    SurfacePos(top, w, &sx, &sy);
    Box area = client ? w->client.Offset(sx, sy)
                      : Box{sx, sy, sx + w->rect.Width(), sy + w->rect.Height()};
    out->surface = &s;
    out->top = top->hwnd;
    out->originX = client ? sx + w->client.left : sx;
    out->originY = client ? sy + w->client.top : sy;
    out->visible.clear();

    Box clip = Intersect(area, Box{0, 0, s.width, s.height});
    // A child shows only inside the client area of each ancestor, up to and including the
    // top-level window.
    for (Wnd* a = Find(w->parent); a; a = Find(a->parent)) {
        int ax, ay;
        SurfacePos(top, a, &ax, &ay);
        clip = Intersect(clip, a->client.Offset(ax, ay));
        if (IsTopLevel(a)) break;
    }
    std::vector<Box> vis;
    if (!clip.Empty()) vis.push_back(clip);
    // Replaces each visible box by what is left of it outside b. One box can split into several,
    // and Subtract appends to next, so the pieces of all boxes collect there.
    auto exclude = [&vis](const Box& b) {
        std::vector<Box> next;
        for (const Box& v : vis)
            Subtract(v, b, &next);
        vis.swap(next);
    };
    // Cuts out the children's full boxes, frames included. This applies to client drawing only,
    // and a window without the style draws over its children.
    if (client && (w->style & WS_CLIPCHILDREN))
        for (HWND c : w->children)
            if (Wnd* k = Find(c); k && (k->style & WS_VISIBLE)) exclude(WindowBoxIn(top, k));
    // Goes up the tree because a sibling of an ancestor can cover this window as well as one of
    // its own; each level counts only if the window there has WS_CLIPSIBLINGS.
    for (Wnd* c = w; c && !IsTopLevel(c); c = Find(c->parent)) {
        if (!(c->style & WS_CLIPSIBLINGS)) continue;
        Wnd* p = Find(c->parent);
        if (!p) break;
        for (HWND sib : p->children) {
            // Siblings listed earlier lie in front, so only those before the window itself are cut
            // out.
            if (sib == c->hwnd) break;
            if (Wnd* k = Find(sib); k && (k->style & WS_VISIBLE)) exclude(WindowBoxIn(top, k));
        }
    }
    for (const Box& v : vis)
        out->visible.push_back(ToRect(v));
    return true;
}

void SurfaceChanged(HWND top, const RECT& surfaceRect) {
    wm::Wnd* t = wm::Find(top);
    if (t && wm::PaintsItsIcon(t)) {
        t->iconDirty = true;
        return;
    }
    if (!t || !wm::IsTopLevel(t) || !t->surface) return;
    wm::Box b = wm::Intersect(wm::FromRect(surfaceRect),
                              wm::Box{0, 0, t->surface->width, t->surface->height});
    // Collects changes in one box until PresentTop shows and clears it.
    t->dirty = wm::Union(t->dirty, b);
}

UINT WindowClassStyle(HWND hwnd) {
    wm::Wnd* w = wm::Find(hwnd);
    return w && w->cls ? w->cls->style : 0;
}

const Surface* WindowSurface(HWND top) {
    wm::Wnd* t = wm::Find(top);
    return t && wm::IsTopLevel(t) ? t->surface.get() : nullptr;
}

} // namespace platform

using namespace platform::wm;

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        // Works on a copy, so the walk does not depend on the desktop's list staying unchanged.
        std::vector<HWND> tops = Desktop()->children;
        for (HWND t : tops)
            InvalidateRect(t, nullptr, erase);
        return;
    }
    Wnd* w = Find(hwnd);
    if (!w) return;
    Box b;
    if (rect) b = FromRect(*rect);
    Invalidate(w, rect ? &b : nullptr, erase != 0, !(w->style & WS_CLIPCHILDREN));
    // Invalidating the whole window with erase also has its frame redrawn.
    if (!rect) w->ncDirty = w->ncDirty || erase;
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Wnd* w = Find(hwnd);
    if (!w || !w->hasUpdate) return;
    if (!rect) {
        DropUpdate(w);
        return;
    }
    std::vector<Box> rest;
    Subtract(w->update, FromRect(*rect), &rest);
    // Only a remainder that is a single box can be stored. Validating {0,0,100,40} out of
    // {0,0,100,100} leaves {0,40,100,100}, but a hole in the middle leaves several pieces, so the
    // update area stays whole and too much is repainted rather than too little.
    if (rest.empty())
        DropUpdate(w);
    else if (rest.size() == 1)
        w->update = rest[0];
}

BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase) {
    Wnd* w = Find(hwnd);
    if (!w) return FALSE;
    Box b = w->hasUpdate ? w->update : Box{};
    if (out) *out = ToRect(b);
    if (erase && w->erase && !b.Empty()) {
        HDC hdc = platform::GdiCreatePaintDC(hwnd, ToRect(b));
        SendMessage(hwnd, WM_ERASEBKGND, hdc, 0);
        platform::GdiReleasePaintDC(hwnd, hdc);
        // The erase handler may have destroyed the window, so it is looked up again. The update
        // area itself stays pending; only the erase request is used up.
        if ((w = Find(hwnd))) w->erase = false;
    }
    return !b.Empty();
}

void UpdateWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w || !Visible(w) || ((w->style & WS_MINIMIZE) && !PaintsItsIcon(w))) return;
    if ((w->hasUpdate && !w->update.Empty()) || w->ncDirty) {
        // Sent straight to the window procedure, without waiting for the queue to run empty.
        SendMessage(hwnd, WM_PAINT, 0, 0);
        if (!(w = Find(hwnd))) return;
    }
    // Paint handlers may create or destroy children, so a copy is walked; a handle that has died
    // meanwhile is skipped by the lookup at the top.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        UpdateWindow(k);
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Wnd* w = Find(hwnd);
    if (!w || !ps) return 0;
    memset(ps, 0, sizeof *ps);
    // DispatchMessage compares this count before and after WM_PAINT to tell whether the window
    // painted at all.
    w->paintCount++;
    if (w->ncDirty) {
        // Cleared before sending, so a frame invalidated again by the handler stays marked for the
        // next paint.
        w->ncDirty = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = Find(hwnd))) return 0;
    }
    Box all{0, 0, w->client.Width(), w->client.Height()};
    Box paint = w->hasUpdate ? Intersect(w->update, all) : Box{};
    bool erase = w->erase;
    // Dropped before any erasing or painting, so that areas invalidated meanwhile make a new paint
    // message. The area and erase flag were read first because this wipes both.
    DropUpdate(w);
    w->inPaint = true;
    ps->rcPaint = ToRect(paint);
    ps->hdc = platform::GdiCreatePaintDC(hwnd, ps->rcPaint);
    if (erase && ps->hdc) {
        LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, ps->hdc, 0);
        // A zero result means the handler did not erase, and fErase passes that job to the
        // painting code.
        ps->fErase = done ? FALSE : TRUE;
    }
    return ps->hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    Wnd* w = Find(hwnd);
    // The DC is released even if the window was destroyed during painting.
    if (ps && ps->hdc) platform::GdiReleasePaintDC(hwnd, ps->hdc);
    if (!w) return;
    w->inPaint = false;
    // Shows the result at once instead of waiting for the queue to run empty.
    PresentTop(TopLevelOf(w));
}
