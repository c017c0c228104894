// Showing, placing and sizing windows: ShowWindow with its minimised and maximised states,
// SetWindowPos and its messages, and keeping the display's host windows in step.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Flags the manager adds for WM_WINDOWPOSCHANGED so that its default handling knows whether the
// client area moved or changed size (the platform's own internal bits).
constexpr UINT kNoClientSize = 0x0800;
// SetWindowPos sets this bit when the client area's corner stays where it was, and SendMoveSize
// then leaves out WM_MOVE. kNoClientSize does the same for WM_SIZE.
constexpr UINT kNoClientMove = 0x1000;

// Where a minimised top-level window goes: off the desktop, as the host's task bar shows it.
constexpr int kMinimizedPos = -32000;
// These sizes serve top-level windows; PlaceMinimized gives a minimised child a square of icon
// size instead.
constexpr int kMinimizedWidth = 160;
constexpr int kMinimizedHeight = 24;

// Set while the window follows a move the host made: that place is the person's choice.
bool gHostMove = false;

// A top-level window the program places on a screen of host windows keeps its top-left corner,
// and with it the caption, inside the work area. Minimised and maximised windows have places of
// their own.
void KeepReachable(const Wnd* w, Box* r) {
    RECT screen, work;
    if (gHostMove || !IsTopLevel(w) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ||
        !platform::CurrentDisplay().HostScreen(&screen, &work))
        return;
    // Enough of the caption to take hold of, where the window would start near the right or
    // bottom edge.
    const int kHold = 48;
    // With a work area from 0 to 640, a left edge of 700 comes back as 592 and one of -20 as 0.
    // The lower bound is applied last, so the left and top edges win where the work area is
    // narrower than kHold.
    int x = std::max<int>(std::min<int>(r->left, work.right - kHold), work.left);
    int y = std::max<int>(std::min<int>(r->top, work.bottom - kHold), work.top);
    *r = r->Offset(x - r->left, y - r->top);
}

// A minimised window still counts as shown, so HostShowState iconifies its host window rather than
// hiding it.
bool ShownOnHost(const Wnd* w) {
    return (w->style & WS_VISIBLE) != 0;
}

// Measures the border by laying out a throwaway window of 100 by 100 with the same style. The
// scroll bar bits are masked out because a horizontal bar would add to the bottom gap, and the gap
// is taken at the bottom because a caption would add to the top. A client box with left 4 and
// bottom 96 gives 4 and 4.
void FrameOf(const Wnd* w, int* fx, int* fy) {
    Wnd probe;
    probe.style = w->style & ~(WS_MINIMIZE | WS_VSCROLL | WS_HSCROLL);
    probe.exStyle = w->exStyle;
    probe.rect = Box{0, 0, 100, 100};
    LayoutClient(&probe);
    *fx = probe.client.left;
    *fy = 100 - probe.client.bottom;
}

// Fills in the defaults and lets the window change them. A maximised window is larger than its
// area by one border on each side: a 640 by 480 screen with borders of 4 gives 648 by 488 at (-4,
// -4), which leaves the borders outside. A child is measured against its parent's client area.
void GetMinMax(Wnd* w, MINMAXINFO* mm) {
    int fx, fy;
    FrameOf(w, &fx, &fy);
    int sw = Metric(SM_CXSCREEN), sh = Metric(SM_CYSCREEN);
    Box parentArea{0, 0, sw, sh};
    if (w->IsChild())
        if (Wnd* p = Find(w->parent)) parentArea = Box{0, 0, p->client.Width(), p->client.Height()};
    memset(mm, 0, sizeof *mm);
    mm->ptMaxSize = POINT{int16_t(parentArea.right + 2 * fx), int16_t(parentArea.bottom + 2 * fy)};
    mm->ptMaxPosition = POINT{int16_t(-fx), int16_t(-fy)};
    mm->ptMinTrackSize = POINT{int16_t(Metric(SM_CXMINTRACK)), int16_t(Metric(SM_CYMINTRACK))};
    mm->ptMaxTrackSize = mm->ptMaxSize;
    // The window edits the structure in place, so what the handler leaves there is the result. The
    // handler may also destroy the window, so the caller has to look `w` up again.
    SendMessage(w->hwnd, WM_GETMINMAXINFO, 0, LPARAM(mm));
}

void PlaceMinimized(Wnd* w, bool activate) {
    HWND hwnd = w->hwnd;
    // Only a window in its normal state has a rectangle worth restoring; in the other two states
    // `rect` is the minimised or maximised place.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
    w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
    // The style has to change before SetWindowPos: KeepReachable would otherwise pull the window
    // back from kMinimizedPos into the work area, and UpdateSurface would resize the pixels that
    // are kept for the restore.
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    Box r{kMinimizedPos, kMinimizedPos, kMinimizedPos + kMinimizedWidth,
          kMinimizedPos + kMinimizedHeight};
    if (w->IsChild())
        if (Wnd* p = Find(w->parent)) {
            // A minimised child sits in the bottom left corner of its parent's client area. With
            // 32-pixel icons and a client height of 300 the box runs from 0 to 36 across and from
            // 264 to 300 down.
            int icon = Metric(SM_CXICON) + 4;
            r = Box{0, p->client.Height() - icon, icon, p->client.Height()};
        }
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED;
    if (!activate) flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, 0, r.left, r.top, r.Width(), r.Height(), flags);
    // SetWindowPos sends messages, and a handler may have destroyed the window, so the old pointer
    // must not be used after it.
    w = Find(hwnd);
    if (!w) return;
    if (PaintsItsIcon(w)) Invalidate(w, nullptr, true, false);
    State& s = WindowManagerState();
    // A minimised window keeps no keyboard focus: its keys arrive as system keys.
    if (s.focus && IsDescendant(hwnd, s.focus)) SetFocus(0);
    // Activation moves on only if this window still holds it; minimising a background window
    // leaves the active one alone.
    if (!activate && s.active == hwnd) ActivateWindow(NextActivatable(hwnd), WA_ACTIVE, false);
}

void PlaceMaximized(Wnd* w, bool activate) {
    HWND hwnd = w->hwnd;
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normal = w->rect;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    // The client box follows the new style before the window is asked for its limits, so a
    // WM_GETMINMAXINFO handler that looks at the client area sees the maximised layout.
    LayoutClient(w);
    MINMAXINFO mm;
    GetMinMax(w, &mm);
    if (!(w = Find(hwnd))) return;
    // The largest tracking size also caps the maximised size: an answer of 800 for the one and 640
    // for the other gives a width of 640.
    int cx = std::min(mm.ptMaxSize.x, mm.ptMaxTrackSize.x);
    int cy = std::min(mm.ptMaxSize.y, mm.ptMaxTrackSize.y);
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED;
    if (!activate) flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, 0, mm.ptMaxPosition.x, mm.ptMaxPosition.y, cx, cy, flags);
}

void PlaceNormal(Wnd* w, bool activate) {
    HWND hwnd = w->hwnd;
    // A window that was maximised when it was minimised goes back to maximised; PlaceMinimized
    // left the note in restoreMaximized.
    if ((w->style & WS_MINIMIZE) && w->restoreMaximized) {
        w->style &= ~WS_MINIMIZE;
        w->restoreMaximized = false;
        PlaceMaximized(w, activate);
        return;
    }
    // Both bits go before SetWindowPos, so that the call treats the window as a normal one:
    // KeepReachable applies to it and UpdateSurface sizes its surface again.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    Box r = w->normal;
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW | SWP_FRAMECHANGED;
    if (!activate) flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, 0, r.left, r.top, r.Width(), r.Height(), flags);
}

} // namespace

bool PaintsItsIcon(const Wnd* w) {
    return IsTopLevel(w) && (w->style & WS_MINIMIZE) && !w->icon && !(w->cls && w->cls->icon) &&
           (platform::CurrentDisplay().Caps() & platform::DISPLAY_HOST_WINDOWS);
}

void PushPaintedIcon(Wnd* w) {
    w->iconDirty = false;
    if (!w->iconSurface || !w->hostShown) return;
    const Surface& s = *w->iconSurface;
    const HardwarePalette& colors = SurfacePalette(s);
    std::vector<uint32_t> rgba(size_t(s.width) * s.height);
    for (size_t i = 0; i < rgba.size(); ++i) {
        const uint8_t* c = colors.rgb[s.pixels[i]];
        // Red goes into the lowest byte and full opacity into the highest: the colour (255, 128,
        // 0) becomes 0xFF0080FF.
        rgba[i] = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | 0xFF000000u;
    }
    CurrentDisplay().SetIcon(w->hwnd, s.width, s.height, rgba.data());
}

void PushIcon(Wnd* w) {
    if (!w->hostShown || !w->cls) return;
    CursorImage image;
    // The window's own icon goes before the class icon. If neither yields an image, the display is
    // still called, with zero sizes and null.
    HICON icon = w->icon ? w->icon : w->cls->icon;
    if (icon && GetIconImage(icon, &image) && !image.rgba.empty())
        CurrentDisplay().SetIcon(w->hwnd, image.width, image.height, image.rgba.data());
    else
        CurrentDisplay().SetIcon(w->hwnd, 0, 0, nullptr);
}

void MoveFromHost(Wnd* w, int x, int y) {
    // A report of the place the window already has ends here, so it causes no round of position
    // messages.
    if (x == w->rect.left && y == w->rect.top) return;
    // KeepReachable runs inside SetWindowPos and reads this flag, so it has to be set around the
    // whole call.
    gHostMove = true;
    SetWindowPos(w->hwnd, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    gHostMove = false;
}

void UpdateSurface(Wnd* w) {
    if (!IsTopLevel(w)) return;
    if (!(w->style & WS_MINIMIZE)) {
        // A minimised window keeps its pixels for when it is restored.
        Box box = SurfaceBoxFor(w);
        w->surfaceBox = box;
        // Pixels come with the first showing: hidden daemon windows never need any.
        if (!w->surface && !(w->style & WS_VISIBLE)) return;
        if (!w->surface) w->surface = std::make_unique<Surface>();
        Surface& s = *w->surface;
        int nw = box.Width(), nh = box.Height();
        // Pixels are kept where the old and new sizes overlap, counted from the top left corner,
        // and the rest starts as index 0. Going from 100 by 80 to 120 by 60 copies 60 rows of 100
        // pixels. Rows are copied one at a time because the row length changes with the width.
        if (nw != s.width || nh != s.height) {
            std::vector<uint8_t> pixels(size_t(nw) * size_t(nh), 0);
            int cw = std::min(nw, s.width), ch = std::min(nh, s.height);
            for (int y = 0; y < ch; ++y)
                memcpy(&pixels[size_t(y) * size_t(nw)], &s.pixels[size_t(y) * size_t(s.pitch)],
                       size_t(cw));
            s.pixels.swap(pixels);
            s.width = nw;
            s.height = nh;
            s.pitch = nw;
            w->dirty = Box{0, 0, nw, nh};
        }
    }
    HostShowState(w);
}

// Compares the window's style with hostShown and hostMinimized, which record what the display was
// last told, and passes on the difference. Hiding clears both, so the next showing counts as a
// first one and sends the icon and all pixels again.
void HostShowState(Wnd* w) {
    if (!IsTopLevel(w) || !w->surface) return;
    Display& d = platform::CurrentDisplay();
    if (!ShownOnHost(w)) {
        if (w->hostShown) d.HideWindow(w->hwnd);
        w->hostShown = false;
        w->hostMinimized = false;
        return;
    }
    HostWindowDesc desc;
    desc.hwnd = w->hwnd;
    // The rectangle of a minimised window lies at kMinimizedPos, so the host is given the restored
    // place instead.
    Box place = (w->style & WS_MINIMIZE) ? w->normal : w->rect;
    desc.x = place.left + w->surfaceBox.left;
    desc.y = place.top + w->surfaceBox.top;
    desc.width = w->surface->width;
    desc.height = w->surface->height;
    desc.title = w->text.c_str();
    // WS_CAPTION consists of two bits, and WS_BORDER is one of them. Testing for a nonzero result
    // would give a caption to a window that has just a border.
    desc.caption = (w->style & WS_CAPTION) == WS_CAPTION;
    desc.sizable = (w->style & WS_THICKFRAME) != 0;
    desc.minimizeBox = (w->style & WS_MINIMIZEBOX) != 0;
    desc.maximizeBox = (w->style & WS_MAXIMIZEBOX) != 0;
    bool firstShow = !w->hostShown;
    // A visible window is described again on each call, which carries new places, sizes and titles
    // to the host. A minimised one is described just once, to create what Minimize then acts on.
    if (firstShow || !(w->style & WS_MINIMIZE)) d.ShowWindow(desc);
    w->hostShown = true;
    if (firstShow) PushIcon(w);
    if (firstShow && w->surface) w->dirty = Box{0, 0, w->surface->width, w->surface->height};
    if (w->style & WS_MINIMIZE) {
        if (!w->hostMinimized) d.Minimize(w->hwnd);
        w->hostMinimized = true;
    } else if (w->hostMinimized) {
        d.Restore(w->hwnd);
        w->hostMinimized = false;
        w->dirty = Box{0, 0, w->surface->width, w->surface->height};
    }
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

// Works in a fixed order: ask the window, compute and store the rectangle, restack, change
// visibility, invalidate, move activation, and report with WM_WINDOWPOSCHANGED. Each step that
// sends messages may destroy the window, hence the repeated Find.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Wnd* w = Find(hwnd);
    if (!w) return FALSE;
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    // The parts the caller leaves alone are filled in with present values, so that a
    // WM_WINDOWPOSCHANGING handler reads real numbers.
    if (flags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
    if (flags & SWP_NOSIZE) wp.cx = w->rect.Width(), wp.cy = w->rect.Height();
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&wp));
    if (!(w = Find(hwnd))) return FALSE;
    // The handler may have changed the flags as well as the numbers, so from here on its version
    // counts.
    flags = wp.flags;

    const Box oldRect = w->rect;
    const Box oldClient = w->client;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    Box r = oldRect;
    if (!(flags & SWP_NOMOVE)) r = r.Offset(wp.x - r.left, wp.y - r.top);
    if (!(flags & SWP_NOSIZE))
        r = Box{r.left, r.top, r.left + std::max(0, wp.cx), r.top + std::max(0, wp.cy)};
    // WS_VISIBLE is not updated until later, so the test works out whether the window will be
    // visible after this call. Hiding overrules showing, as it does below.
    if (((w->style | ((flags & SWP_SHOWWINDOW) ? WS_VISIBLE : 0)) & WS_VISIBLE) &&
        !(flags & SWP_HIDEWINDOW))
        KeepReachable(w, &r);
    w->rect = r;
    LayoutClient(w);
    bool restacked = false;
    if (!(flags & SWP_NOZORDER)) {
        // A top-level window's parent is the desktop, which Find answers with null, hence FindAny.
        // Comparing the order before and after means that a request that changes nothing causes no
        // repaint.
        Wnd* p = FindAny(w->parent);
        std::vector<HWND> before = p ? p->children : std::vector<HWND>{};
        SetZOrder(w, wp.hwndInsertAfter);
        restacked = p && before != p->children;
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool nowVisible = (w->style & WS_VISIBLE) != 0;
    const bool sized = oldRect.Width() != r.Width() || oldRect.Height() != r.Height() ||
                       (flags & SWP_FRAMECHANGED);
    const bool moved = oldRect.left != r.left || oldRect.top != r.top;
    const bool showing = nowVisible && !wasVisible;
    const bool hiding = wasVisible && !nowVisible;
    const bool redraw = !(flags & SWP_NOREDRAW);

    if (IsTopLevel(w)) {
        UpdateSurface(w);
        if (nowVisible && redraw && (sized || showing) && !(w->style & WS_MINIMIZE)) {
            Invalidate(w, nullptr, true, true);
            InvalidateNonClient(w);
        }
    } else if (Wnd* p = Find(w->parent)) {
        // A child draws into its top-level window's surface, so the parent must repaint the place
        // it left. `oldRect` is already in the parent's client coordinates.
        if (wasVisible && redraw && (moved || sized || hiding || restacked))
            InvalidateUncovered(p, oldRect);
        if (nowVisible && redraw && (moved || sized || showing || restacked)) {
            Invalidate(w, nullptr, true, true);
            InvalidateNonClient(w);
        }
    }
    if (hiding) WindowGoingAway(w);
    // The position was applied before the window went away, so the call still counts as a success.
    if (!(w = Find(hwnd))) return TRUE;
    if (IsTopLevel(w) && nowVisible && !(flags & SWP_NOACTIVATE) && !(w->style & WS_DISABLED) &&
        WindowManagerState().active != hwnd)
        ActivateWindow(hwnd, WA_ACTIVE, false);
    if (!(w = Find(hwnd))) return TRUE;

    // The rectangle is read from the window again, because handlers run during activation may have
    // moved it.
    WINDOWPOS done{hwnd,        wp.hwndInsertAfter, w->rect.left,
                   w->rect.top, w->rect.Width(),    w->rect.Height(),
                   flags};
    bool clientSized = oldClient.Width() != w->client.Width() ||
                       oldClient.Height() != w->client.Height() || (flags & SWP_FRAMECHANGED);
    // Compares the client corner, not the window corner. A window that goes from 100 with a border
    // of 4 to 98 with a border of 6 keeps its client area at 104, and no WM_MOVE follows.
    bool clientMoved = oldRect.left + oldClient.left != w->rect.left + w->client.left ||
                       oldRect.top + oldClient.top != w->rect.top + w->client.top;
    if (!clientSized) done.flags |= kNoClientSize;
    if (!clientMoved) done.flags |= kNoClientMove;
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, LPARAM(&done));
    return TRUE;
}

// The default handling of WM_WINDOWPOSCHANGED: the move and size messages.
void platform::wm::SendMoveSize(HWND hwnd, const WINDOWPOS* wp) {
    Wnd* w = Find(hwnd);
    if (!w || !wp) return;
    if (!(wp->flags & kNoClientMove))
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!(w = Find(hwnd))) return;
    if (!(wp->flags & kNoClientSize)) {
        // Minimised is tested first, so it wins if both style bits are set.
        WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                      : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                 : SIZE_RESTORED;
        SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(w->client.Width(), w->client.Height()));
    }
}

// The result tells whether the window was visible before the call, not whether the command worked.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Wnd* w = Find(hwnd);
    if (!w) return FALSE;
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool child = w->IsChild();
    // Sends WM_SHOWWINDOW if visibility is to change, then looks the window up again; null means
    // that the handler destroyed it.
    auto announce = [&](bool show) {
        if (show != wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
        return Find(hwnd);
    };
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return FALSE;
        if (!announce(false)) return TRUE;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                         (child ? SWP_NOACTIVATE : 0));
        return TRUE;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        if (!(w = announce(true))) return wasVisible;
        // An already minimised window keeps its place and at most becomes visible, without being
        // activated.
        if (w->style & WS_MINIMIZE) {
            if (!wasVisible)
                SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                 SWP_NOACTIVATE);
            return wasVisible;
        }
        // A host window manager may ignore the request (tiling managers, none at all): until
        // it reports the window iconified, the window stays as it is and keeps working.
        if (!child && w->hostShown && !w->hostMinimized &&
            (platform::CurrentDisplay().Caps() & platform::DISPLAY_HOST_WINDOWS)) {
            w->minimizeAsked = cmd;
            platform::CurrentDisplay().Minimize(hwnd);
            return wasVisible;
        }
        w->minimizeAsked = 0;
        // SW_MINIMIZE passes activation on; SW_SHOWMINIMIZED keeps the window active.
        PlaceMinimized(w, cmd == SW_SHOWMINIMIZED && !child);
        return wasVisible;
    case SW_SHOWMAXIMIZED:
        if (!(w = announce(true))) return wasVisible;
        PlaceMaximized(w, !child);
        return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWNOACTIVATE:
        if (!(w = announce(true))) return wasVisible;
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            PlaceNormal(w, cmd != SW_SHOWNOACTIVATE && !child);
            return wasVisible;
        }
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    default: {
        if (!(w = announce(true))) return wasVisible;
        // Children are never activated here. An unknown command takes this path too and acts like
        // SW_SHOW.
        bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
        UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
        if (!activate) flags |= SWP_NOACTIVATE;
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, flags);
        return wasVisible;
    }
    }
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, 0, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    uint32_t hostId;
    // A handle that stands for another program's host window has no Wnd, so the display raises it
    // instead.
    if (FindProxy(hwnd, &hostId)) {
        platform::CurrentDisplay().ActivateHostWindow(hostId);
        return TRUE;
    }
    // Without SWP_NOACTIVATE, a visible and enabled top-level window also becomes the active one.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A child with WS_VISIBLE still counts as invisible while one of its ancestors is hidden.
BOOL IsWindowVisible(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && Visible(w);
}

BOOL IsIconic(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}
