// The default window procedure: what a window does with the messages its own procedure passes
// on (closing, system commands and keys, hit-testing, erasing, text, activation), and the window
// scroll bars.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/menuimpl.h"

namespace platform {
namespace wm {

namespace {

// Answers the messages a window's own procedure hands on, and keeps the scroll state of the
// window's two built-in bars. Mouse input runs in two stages: HitTest turns a point into a hit
// code, then the non-client button messages turn that code into a WM_SYSCOMMAND, which SysCommand
// carries out. Alt, F10 and Alt+F4 join the same path, aimed at the top-level window. Children
// pass wheel, activation and cursor questions to their parent first. The scroll functions work on
// the window's own bars through Bar, or send messages when given SB_CTL.
bool HasCaption(const Wnd* w) {
    return (w->style & WS_CAPTION) == WS_CAPTION;
}

// Falls back to the handle it was given when no top-level window is found, so the system command
// still has a target.
HWND TopHandle(HWND hwnd) {
    Wnd* t = TopLevelOf(Find(hwnd));
    return t ? t->hwnd : hwnd;
}

// Turns screen coordinates into window coordinates, then tests areas in a fixed order: client,
// frame, caption, menu, scroll bars. The later tests lean on the earlier ones, so they cannot be
// reordered freely.
LRESULT HitTest(Wnd* w, int x, int y) {
    int ox, oy;
    WindowOrigin(w, &ox, &oy);
    int px = x - ox, py = y - oy;
    int W = w->rect.Width(), H = w->rect.Height();
    if (!Box{0, 0, W, H}.Contains(px, py)) return HTNOWHERE;
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    const Box& c = w->client;
    if (c.Contains(px, py)) return HTCLIENT;
    // The frame is as wide as the client area's left inset; the caption lies under its top.
    int f = c.left;
    if (px < f || px >= W - f || py < f || py >= H - f) {
        if (!(w->style & WS_THICKFRAME)) return HTBORDER;
        // A corner reaches further along the edge than the frame is thick. With a 4-pixel frame
        // and a corner of 18, the point (10, 2) gives HTTOPLEFT and (30, 2) gives HTTOP.
        int corner = Metric(SM_CXSIZE);
        bool left = px < corner, right = px >= W - corner;
        bool top = py < corner, bottom = py >= H - corner;
        if (py < f) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (py >= H - f) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (px < f) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    int band = Metric(SM_CYCAPTION) - Metric(SM_CYBORDER);
    if (HasCaption(w) && py < f + band) {
        int box = Metric(SM_CXSIZE);
        if ((w->style & WS_SYSMENU) && px < f + box) return HTSYSMENU;
        // The buttons are counted in from the right edge, so without a maximize box the minimize
        // box takes the outermost place.
        int right = W - f;
        if (w->style & WS_MAXIMIZEBOX) {
            if (px >= right - box) return HTMAXBUTTON;
            right -= box;
        }
        if ((w->style & WS_MINIMIZEBOX) && px >= right - box) return HTMINBUTTON;
        return HTCAPTION;
    }
    // Frame, caption and client are ruled out by now, so what is left above the client area is the
    // menu bar.
    if (py < c.top) return HTMENU;
    bool inV = (w->style & WS_VSCROLL) && px >= c.right;
    bool inH = (w->style & WS_HSCROLL) && py >= c.bottom;
    // The square where both bars meet belongs to neither of them, so it is tested before either
    // bar.
    if (inV && inH) return HTSIZE;
    if (inV) return HTVSCROLL;
    if (inH) return HTHSCROLL;
    return HTNOWHERE;
}

// Brushes for class backgrounds given as a system colour index + 1, made once.
HBRUSH SysColorBrush(int index) {
    // The array is indexed directly, so the index must lie between 0 and COLOR_BTNHIGHLIGHT. The
    // brushes are shared by all windows and kept for the life of the program.
    static HBRUSH brushes[COLOR_BTNHIGHLIGHT + 1] = {};
    if (!brushes[index]) brushes[index] = CreateSolidBrush(GetSysColor(index));
    return brushes[index];
}

LRESULT SysCommand(HWND hwnd, Wnd* w, WPARAM cmd, LPARAM lParam) {
    // The low four bits of a system command are not part of its code and are masked off before the
    // comparison.
    switch (cmd & 0xFFF0) {
    case SC_CLOSE:
        if (w->cls && (w->cls->style & CS_NOCLOSE)) return 0;
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_KEYMENU:
        // The character that came with Alt picks a title by its mnemonic; 0 selects the bar.
        if (GetMenu(hwnd)) TrackMenuBar(hwnd, int(lParam & 0xFF), false, POINT{});
        return 0;
    case SC_MOUSEMENU:
        if (GetMenu(hwnd))
            TrackMenuBar(hwnd, 0, true, POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
        return 0;
    default:
        // Moving and sizing belong to the host.
        return 0;
    }
}

} // namespace

} // namespace wm
} // namespace platform

using namespace platform::wm;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    State& s = WindowManagerState();
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_MOUSEWHEEL:
        // A window that does not scroll hands the wheel on to the one it lies in.
        if (w->IsChild()) return SendMessage(w->parent, msg, wParam, lParam);
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_SETTEXT: {
        // A null pointer sets an empty text.
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        w->text = text;
        if (IsTopLevel(w) && w->hostShown) platform::CurrentDisplay().SetTitle(hwnd, text);
        if (!IsTopLevel(w) && HasCaption(w)) PaintNonClient(hwnd);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buf = reinterpret_cast<char*>(lParam);
        int size = int(wParam);
        if (!buf || size <= 0) return 0;
        // One byte is kept for the closing NUL: a text of 5 characters and a buffer of 4 give 3
        // characters and the result 3.
        int n = std::min(int(w->text.size()), size - 1);
        memcpy(buf, w->text.data(), size_t(n));
        buf[n] = 0;
        return n;
    }
    case WM_GETTEXTLENGTH:
        return LRESULT(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but the pair must still run: it is what marks the window's update area
        // as painted.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->background : 0;
        if (!brush || !wParam) return 0;
        // Small values are not handles but a system colour index plus 1, so 1 stands for index 0.
        // The 1 is taken off before the lookup.
        if (brush <= COLOR_BTNHIGHLIGHT + 1) brush = SysColorBrush(brush - 1);
        RECT r{0, 0, int16_t(w->client.Width()), int16_t(w->client.Height())};
        FillRect(HDC(wParam), &r, brush);
        return 1;
    }
    case WM_NCPAINT:
        PaintNonClient(hwnd);
        return 0;
    case WM_NCACTIVATE:
        w->ncActive = wParam != 0;
        if (!IsTopLevel(w) || !HasCaption(w)) PaintNonClient(hwnd);
        return TRUE;
    case WM_ACTIVATE:
        // The focus moves here only when it is not already on this window or inside it. Otherwise
        // activating a window would take the focus from the child that holds it.
        if (wParam != WA_INACTIVE && !(w->style & WS_MINIMIZE) &&
            !(s.focus && IsDescendant(hwnd, s.focus)))
            SetFocus(hwnd);
        return 0;
    case WM_NCHITTEST:
        return HitTest(w, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
    case WM_MOUSEACTIVATE:
        if (w->IsChild()) {
            // The question climbs from parent to parent as long as each passes it on, and the
            // first answer that is not 0 wins.
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR:
        // The parent may set the cursor first. The class cursor counts only when it declines, and
        // only over the client area.
        if (w->IsChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (LOWORD(lParam) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_WINDOWPOSCHANGED:
        SendMoveSize(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_GETMINMAXINFO:
        return 0;
    case WM_SETICON: {
        // The caller gets the previous icon back.
        HICON old = w->icon;
        w->icon = HICON(lParam);
        PushIcon(w);
        return LRESULT(old);
    }
    case WM_GETICON:
        return LRESULT(w->icon);
    case WM_CANCELMODE:
        if (s.capture == hwnd) ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(hwnd, w, wParam, lParam);
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam says that Alt was held while the key went down.
        if ((lParam & (1 << 29)) && wParam == VK_F4)
            SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // Alt pressed and released alone, or F10: the keyboard's way into the menu.
        if ((wParam == VK_MENU && s.altAlone) || wParam == VK_F10)
            SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        // The flag is used up by this release, so a later one needs a fresh press of Alt alone.
        if (wParam == VK_MENU) s.altAlone = false;
        return 0;
    case WM_SYSCHAR:
        // Alt+Escape must not open the menu.
        if (wParam != 0x1B) SendMessage(TopHandle(hwnd), WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTSYSMENU || wParam == HTMENU)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        return 0;
    case WM_NCLBUTTONUP:
        if (wParam == HTMINBUTTON) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        if (wParam == HTMAXBUTTON)
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTSYSMENU) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    default:
        return 0;
    }
}

// ---- scroll bars ------------------------------------------------------------------------------

namespace {

// Null for an unknown window and for a bar other than the two built-in ones. Callers deal with
// SB_CTL before they come here.
ScrollState* Bar(HWND hwnd, int bar) {
    Wnd* w = Find(hwnd);
    if (!w) return nullptr;
    if (bar == SB_HORZ) return &w->hscroll;
    if (bar == SB_VERT) return &w->vscroll;
    return nullptr;
}

void RedrawBars(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (w && Visible(w)) PaintNonClient(hwnd);
}

} // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_SETPOS, WPARAM(pos), redraw));
    ScrollState* st = Bar(hwnd, bar);
    if (!st) return 0;
    int old = st->pos;
    // The bounds are sorted first because a range may run backwards and std::clamp needs low
    // before high. With a range of 10 to 0, a position of 12 becomes 10.
    st->pos = std::clamp(pos, std::min(st->min, st->max), std::max(st->min, st->max));
    if (redraw) RedrawBars(hwnd);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    if (bar == SB_CTL) return int(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    ScrollState* st = Bar(hwnd, bar);
    return st ? st->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_SETRANGE, WPARAM(min), LPARAM(max));
        if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return;
    }
    ScrollState* st = Bar(hwnd, bar);
    if (!st) return;
    st->min = min;
    st->max = max;
    // The position follows a shrinking range: at 80 in 0 to 100, a new range of 0 to 50 leaves it
    // at 50.
    st->pos = std::clamp(st->pos, std::min(min, max), std::max(min, max));
    if (redraw) RedrawBars(hwnd);
}

void GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    if (bar == SB_CTL) {
        // Scroll bar controls answer with the range packed as MAKELONG(min, max).
        LRESULT r = SendMessage(hwnd, SBM_GETRANGE, 0, 0);
        // The casts bring back the sign, so a packed 0xFFFF reads as -1.
        if (min) *min = int16_t(LOWORD(r));
        if (max) *max = int16_t(HIWORD(r));
        return;
    }
    ScrollState* st = Bar(hwnd, bar);
    // Either pointer may be null, and a window or bar that is not found reports 0 to 0.
    if (min) *min = st ? st->min : 0;
    if (max) *max = st ? st->max : 0;
}

void MessageBeep(UINT) {}
