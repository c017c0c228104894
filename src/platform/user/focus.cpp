// Activation, keyboard focus, mouse capture and enabling: who gets input, and the messages that
// tell windows when that changes.
#include <vector>

#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Walks a copy of the desktop's child list, because each SendMessage can run a window procedure
// that creates, destroys or restacks top-level windows and would invalidate the iteration. The
// Find check skips a window that an earlier recipient destroyed.
void BroadcastActivateApp(bool active) {
    std::vector<HWND> tops = Desktop()->children;
    for (HWND t : tops)
        if (Find(t)) SendMessage(t, WM_ACTIVATEAPP, active, 0);
}

bool Activatable(const Wnd* w, HWND except) {
    return w && w->hwnd != except && !w->destroying && (w->style & WS_VISIBLE) &&
           !(w->style & WS_DISABLED) && !(w->style & WS_MINIMIZE);
}

} // namespace

// The owner of the leaving window comes first, so closing an owned dialog returns to the window
// that opened it. Otherwise the first activatable window in the desktop's child order wins, and 0
// means nothing can be active.
HWND NextActivatable(HWND except) {
    Wnd* gone = Find(except);
    if (gone && Activatable(Find(gone->owner), except)) return gone->owner;
    for (HWND t : Desktop()->children)
        if (Activatable(Find(t), except)) return t;
    return 0;
}

void ActivateWindow(HWND hwnd, int how, bool fromHost) {
    State& s = WindowManagerState();
    Wnd* w = Find(hwnd);
    if (w) w = TopLevelOf(w);
    hwnd = w ? w->hwnd : 0;
    HWND old = s.active;
    if (old == hwnd) return;
    if (old && Find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        if (Find(old))
            SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
    }
    // Changes only after the old window has heard of its deactivation, so its handlers still see
    // themselves as active.
    s.active = hwnd;
    // Sent only when activation goes from no window to some window or back; switching between two
    // windows of the program sends neither.
    if (!old && hwnd) BroadcastActivateApp(true);
    if (old && !hwnd) BroadcastActivateApp(false);
    if (!hwnd) {
        if (s.focus) SetFocus(0);
        return;
    }
    // Looked up again because the messages above may have destroyed the window and left w
    // dangling.
    if (!(w = Find(hwnd))) return;
    SetZOrder(w, HWND_TOP);
    if (!fromHost && w->hostShown) CurrentDisplay().Activate(hwnd);
    SendMessage(hwnd, WM_QUERYNEWPALETTE, 0, 0);
    // A handler that activated another window has already run that whole change in a nested call,
    // so carrying on here would announce a stale activation.
    if (s.active != hwnd || !Find(hwnd)) return;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (s.active != hwnd || !Find(hwnd)) return;
    SendMessage(hwnd, WM_ACTIVATE, WPARAM(how), MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
    // A window procedure that keeps WM_ACTIVATE from the default handling still must not leave
    // the focus in a window that is no longer active; a minimised window takes none.
    if (s.active == hwnd && !(s.focus && IsDescendant(hwnd, s.focus)))
        SetFocus(IsIconic(hwnd) ? 0 : hwnd);
}

// Capture and focus are given up before activation moves on. The handle is saved first, since the
// messages sent on the way can invalidate w.
void WindowGoingAway(Wnd* w) {
    State& s = WindowManagerState();
    HWND hwnd = w->hwnd;
    if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
    if (s.focus && IsDescendant(hwnd, s.focus)) {
        Wnd* p = w->IsChild() ? Find(w->parent) : nullptr;
        SetFocus(p && Visible(p) && !p->destroying ? p->hwnd : 0);
    }
    if ((w = Find(hwnd)) && IsTopLevel(w) && s.active == hwnd)
        ActivateWindow(NextActivatable(hwnd), WA_ACTIVE, false);
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

HWND SetActiveWindow(HWND hwnd) {
    State& s = WindowManagerState();
    HWND old = s.active;
    uint32_t hostId;
    if (FindProxy(hwnd, &hostId)) {
        platform::CurrentDisplay().ActivateHostWindow(hostId);
        return old;
    }
    Wnd* w = Find(hwnd);
    if (!w || w->IsChild()) return 0;
    ActivateWindow(hwnd, WA_ACTIVE, false);
    return old;
}

HWND GetActiveWindow() {
    return WindowManagerState().active;
}

// Returns the focus held before the call, or 0 if the window is unknown or being destroyed. Focus
// implies activation, so the top-level window is activated first.
HWND SetFocus(HWND hwnd) {
    State& s = WindowManagerState();
    HWND old = s.focus;
    uint32_t hostId;
    if (FindProxy(hwnd, &hostId)) {
        platform::CurrentDisplay().ActivateHostWindow(hostId);
        return old;
    }
    if (!hwnd) {
        if (old) {
            s.focus = 0;
            if (Find(old)) SendMessage(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    Wnd* w = Find(hwnd);
    if (!w || w->destroying) return 0;
    Wnd* top = TopLevelOf(w);
    if (top && top->hwnd != s.active) {
        ActivateWindow(top->hwnd, WA_ACTIVE, false);
        if (!Find(hwnd)) return old;
    }
    // Read again because activation can move the focus itself. With the focus in A, focusing child
    // C of inactive window T may first focus T; then T gets WM_KILLFOCUS and C sees T as the
    // previous window, while the caller still gets A.
    HWND prev = s.focus;
    if (prev == hwnd) return old;
    s.focus = hwnd;
    if (prev && Find(prev)) SendMessage(prev, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may have moved the focus or destroyed the window, and then this
    // message would be false.
    if (s.focus == hwnd && Find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, prev, 0);
    return old;
}

HWND GetFocus() {
    return WindowManagerState().focus;
}

HWND SetCapture(HWND hwnd) {
    State& s = WindowManagerState();
    HWND old = s.capture;
    if (!Find(hwnd)) return old;
    s.capture = hwnd;
    if (old && old != hwnd && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, hwnd);
    return old;
}

void ReleaseCapture() {
    State& s = WindowManagerState();
    HWND old = s.capture;
    // Cleared before the message, so a handler that calls ReleaseCapture again finds no capture
    // and the notice is not repeated.
    s.capture = 0;
    if (old && Find(old)) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
}

HWND GetCapture() {
    return WindowManagerState().capture;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Wnd* w = Find(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing changes and no WM_ENABLE goes out when the state already matches: for a disabled
    // window and enable 0, both sides are true.
    if (wasDisabled == !enable) return wasDisabled;
    State& s = WindowManagerState();
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window takes no input: it loses the focus and the capture.
        if (s.focus && IsDescendant(hwnd, s.focus)) SetFocus(0);
        if (s.capture && IsDescendant(hwnd, s.capture)) ReleaseCapture();
    }
    if (Find(hwnd)) SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // Tests only the window's own style bit, so a child of a disabled parent still counts as
    // enabled.
    return w && !(w->style & WS_DISABLED);
}

