// Raw input from the host (or a session script) and how it becomes messages: hit-testing through
// the window tree, capture, disabled and modal windows, mouse activation, double clicks, system
// keys, and the held-key state the program reads.
//
// Implemented: everything of hostinput.h; GetKeyState as of the last message taken,
//   GetAsyncKeyState as the keys are now; the cursor's display count and position.
// Not yet: cursor images (the host's pointer stays the arrow).
#include <algorithm>
#include <cstdlib>

#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// Bit 0x80 of `async` means held and bit 1 is the toggle, which flips only when a key goes from up
// to down, so auto-repeat leaves it alone. From 0x00, a press gives 0x81, the release 0x01, the
// next press 0x80 and its release 0x00. `vk` indexes the arrays directly, so the caller must have
// it in range already, as HostKey does by masking.
void SetAsync(int vk, bool down) {
    KeyState& k = WindowManagerState().keys;
    if (down) {
        if (!(k.async[vk] & 0x80)) k.async[vk] ^= 1;
        k.async[vk] |= 0x80;
        // Set on a repeated press too, and left standing by the release, so that a tap shorter
        // than the program's polling interval still shows in GetAsyncKeyState.
        k.pressedSinceAsync[vk] = 1;
    } else {
        k.async[vk] &= uint8_t(~0x80);
    }
}

// A value that is neither right nor middle counts as the left button.
int ButtonVk(int button) {
    return button == HOST_RIGHT ? VK_RBUTTON : button == HOST_MIDDLE ? VK_MBUTTON : VK_LBUTTON;
}

// `surfaceBox` gives the surface's place relative to the window's origin, so both are added.
// HostMoved takes the same offset off again when it goes the other way.
void SurfaceToDesktop(Wnd* top, int x, int y, int* dx, int* dy) {
    int ox, oy;
    WindowOrigin(top, &ox, &oy);
    *dx = ox + top->surfaceBox.left + x;
    *dy = oy + top->surfaceBox.top + y;
}

// The deepest visible window under a desktop point, starting at a top-level window.
HWND Deepest(Wnd* top, int x, int y) {
    Wnd* cur = top;
    for (;;) {
        int ox, oy;
        ClientOrigin(cur, &ox, &oy);
        int cx = x - ox, cy = y - oy;
        // Outside the client area the point lies on this window's own frame, and no child can be
        // there, so the descent ends here.
        if (!Box{0, 0, cur->client.Width(), cur->client.Height()}.Contains(cx, cy))
            return cur->hwnd;
        Wnd* next = nullptr;
        // Child rectangles are in the parent's client coordinates. The first match wins, so where
        // siblings overlap, the one earlier in the list gets the mouse. Disabled children are
        // found as well; the callers deal with them.
        for (HWND c : cur->children) {
            Wnd* k = Find(c);
            if (k && (k->style & WS_VISIBLE) && k->rect.Contains(cx, cy)) {
                next = k;
                break;
            }
        }
        if (!next) return cur->hwnd;
        cur = next;
    }
}

// An enabled, visible window owned by `hwnd` (a dialog or message box over a disabled window).
HWND EnabledPopupOf(HWND hwnd) {
    for (HWND t : Desktop()->children)
        if (Wnd* w = Find(t);
            w && w->owner == hwnd && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED))
            return t;
    return 0;
}

// Picks the window for a move or button and builds its message. False means that nothing is to be
// delivered, though activation may have happened on the way. The messages sent from here run
// window procedures that can destroy windows, so `target` is looked up again after each of them.
bool MakeMouseMessage(const RawInput& raw, MSG* out) {
    State& s = WindowManagerState();
    HWND target = 0;
    int hit = HTCLIENT;
    UINT clientMsg = WM_MOUSEMOVE;
    if (raw.kind == RAW_BUTTON) {
        static const UINT kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
        static const UINT kUp[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
        clientMsg = raw.down ? kDown[raw.button] : kUp[raw.button];
    }
    // A captured window skips the hit test and `hit` stays HTCLIENT, so it gets client messages
    // even for points far outside it. A capture handle whose window is gone is ignored.
    if (s.capture && Find(s.capture)) {
        target = s.capture;
    } else {
        Wnd* top = Find(raw.top);
        // The input was queued earlier, and the window may have been destroyed, hidden or
        // minimised since then.
        if (!top || !IsTopLevel(top) || !(top->style & WS_VISIBLE) || (top->style & WS_MINIMIZE))
            return false;
        if (top->style & WS_DISABLED) {
            // A window behind a modal one: a click brings the modal window forward instead.
            if (raw.kind == RAW_BUTTON && raw.down)
                if (HWND popup = EnabledPopupOf(top->hwnd))
                    ActivateWindow(popup, WA_CLICKACTIVE, false);
            // Moves and releases over a disabled window are simply dropped.
            return false;
        }
        target = Deepest(top, raw.x, raw.y);
        // Disabled child windows pass the mouse on to their parent.
        for (Wnd* w = Find(target); w && w->IsChild() && (w->style & WS_DISABLED);
             w = Find(w->parent))
            target = w->parent;
        // A child that answers HTTRANSPARENT hands the point to its parent, which is asked in
        // turn. HTTRANSPARENT is -1, hence the sign-extending cast of the answer's low word.
        for (;;) {
            hit = int(int16_t(SendMessage(target, WM_NCHITTEST, 0, MAKELPARAM(raw.x, raw.y))));
            Wnd* w = Find(target);
            if (!w) return false;
            if (hit != HTTRANSPARENT || !w->IsChild()) break;
            target = w->parent;
        }
        // A top-level window has no parent to pass the point to, so its transparent answer becomes
        // HTNOWHERE, and the message goes out as a non-client one.
        if (hit == HTTRANSPARENT) hit = HTNOWHERE;
    }
    if (!Find(target)) return false;
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(hit, clientMsg));
    if (!Find(target)) return false;
    if (raw.kind == RAW_BUTTON && raw.down) {
        // Only a press is swallowed on HTERROR; moves and releases go on.
        if (hit == HTERROR) return false;
        Wnd* top = TopLevelOf(Find(target));
        // The target is asked only when its top-level window is not the active one. An answer of 0
        // activates like MA_ACTIVATE, while MA_NOACTIVATE lets the click through without
        // activation.
        if (top && top->hwnd != s.active) {
            LRESULT ma =
                SendMessage(target, WM_MOUSEACTIVATE, top->hwnd, MAKELPARAM(hit, clientMsg));
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT || ma == 0)
                ActivateWindow(top->hwnd, WA_CLICKACTIVE, false);
            // The two EAT answers use up the press, so it is not remembered as the first half of a
            // double click either.
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
            if (!Find(target)) return false;
        }
        // The second press close enough in time and place is a double click, for classes that
        // ask for them and always in the non-client area.
        Wnd* w = Find(target);
        bool wants = hit != HTCLIENT || (w->cls && (w->cls->style & CS_DBLCLKS));
        // The unsigned difference stays right when the millisecond clock wraps: from 0xFFFFFFF0 to
        // 0x10 is 32 ms. Half the metric is allowed to each side, so a metric of 4 accepts 2
        // pixels left or right of the first press.
        bool second = s.lastClickWnd == target && s.lastClickMsg == clientMsg &&
                      uint32_t(raw.time - s.lastClickTime) <= s.doubleClickMs &&
                      abs(raw.x - s.lastClickX) <= Metric(SM_CXDOUBLECLK) / 2 &&
                      abs(raw.y - s.lastClickY) <= Metric(SM_CYDOUBLECLK) / 2;
        if (second && wants) {
            // Down and double-click codes lie the same distance apart for all three buttons, so
            // one offset serves them: 0x201 becomes 0x203 and 0x204 becomes 0x206.
            clientMsg += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
            // Forgetting the window makes a third quick press start a new pair, so four presses
            // arrive as down, double, down, double.
            s.lastClickWnd = 0;
        } else {
            // A press that completes no double click becomes the first half of a possible next
            // one.
            s.lastClickWnd = target;
            s.lastClickMsg = clientMsg;
            s.lastClickTime = raw.time;
            s.lastClickX = raw.x;
            s.lastClickY = raw.y;
        }
    }
    MSG m{};
    m.hwnd = target;
    m.time = raw.time;
    m.pt = POINT{int16_t(raw.x), int16_t(raw.y)};
    // Client messages carry client coordinates and the key flags noted when the input came in.
    // Non-client ones carry the hit code and desktop coordinates.
    if (hit == HTCLIENT) {
        POINT p{int16_t(raw.x), int16_t(raw.y)};
        ScreenToClient(target, &p);
        m.message = clientMsg;
        m.wParam = raw.modifiers;
        m.lParam = MAKELPARAM(p.x, p.y);
    } else {
        // The non-client codes run parallel to the client ones: WM_LBUTTONDOWN, 0x201, less 0x200
        // plus 0xA0 gives WM_NCLBUTTONDOWN, 0xA1.
        m.message = clientMsg - WM_MOUSEFIRST + WM_NCMOUSEMOVE;
        m.wParam = WPARAM(hit);
        m.lParam = MAKELPARAM(raw.x, raw.y);
    }
    *out = m;
    return true;
}

// The wheel turns what lies under the pointer (the captured window while there is one), as
// users expect today, rather than the window with the focus.
bool MakeWheelMessage(const RawInput& raw, MSG* out) {
    State& s = WindowManagerState();
    HWND target = s.capture && Find(s.capture) ? s.capture : 0;
    if (!target) {
        Wnd* top = Find(raw.top);
        // Unlike a press, the wheel over a disabled window does not bring its dialog forward; it
        // is dropped.
        if (!top || !IsTopLevel(top) || !(top->style & WS_VISIBLE) ||
            (top->style & (WS_MINIMIZE | WS_DISABLED)))
            return false;
        target = Deepest(top, raw.x, raw.y);
        for (Wnd* w = Find(target); w && w->IsChild() && (w->style & WS_DISABLED);
             w = Find(w->parent))
            target = w->parent;
    }
    // In the message built below, wParam is the signed delta alone, without key flags, and lParam
    // holds desktop coordinates. Receivers must read wParam whole, as the list box does.
    if (!Find(target)) return false;
    *out = MSG{target,
               WM_MOUSEWHEEL,
               WPARAM(int16_t(raw.delta)),
               MAKELPARAM(raw.x, raw.y),
               raw.time,
               POINT{int16_t(raw.x), int16_t(raw.y)}};
    return true;
}

// The raw key names no window. The focus is read here, at translation, so a key queued before a
// focus change goes to the window that has the focus by now.
bool MakeKeyMessage(const RawInput& raw, MSG* out) {
    State& s = WindowManagerState();
    HWND target = s.focus;
    bool sys = raw.alt || raw.vk == VK_F10;
    if (!target || !Find(target)) {
        // No focus (a minimised or focus-less active window): keys arrive as system keys.
        target = s.active;
        sys = true;
    }
    Wnd* w = Find(target);
    if (!w) return false;
    Wnd* top = TopLevelOf(w);
    // While a modal window keeps the top-level window disabled, its keys are dropped, and
    // `altAlone` stays as it was.
    if (top && (top->style & WS_DISABLED)) return false;
    // `altAlone` is set by the first press of Alt and cleared by the press of another key. Repeats
    // of Alt must not set it again, or Alt held after Alt+F would look like Alt pressed alone.
    if (raw.down) {
        if (raw.vk == VK_MENU) {
            if (!raw.repeat) s.altAlone = true;
        } else {
            s.altAlone = false;
        }
    }
    UINT msg = raw.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of one, bit 29 says Alt is held, bit 30 that the key was down before
    // and bit 31 that it is released. A first press gives 0x00000001, its repeat 0x40000001, its
    // release 0xC0000001, and a release with Alt held 0xE0000001.
    DWORD l = 1;
    if (raw.alt) l |= 1u << 29;
    if (!raw.down || raw.repeat) l |= 1u << 30;
    if (!raw.down) l |= 1u << 31;
    *out = MSG{target, msg, WPARAM(raw.vk), LPARAM(l), raw.time, POINT{}};
    return true;
}

} // namespace

// True means `*out` holds a message to deliver. False means that the input was dropped or, as with
// activation and minimising, carried out right here.
bool TranslateRaw(const RawInput& raw, MSG* out) {
    switch (raw.kind) {
    case RAW_ACTIVATE: {
        Wnd* w = Find(raw.top);
        if (!w || !IsTopLevel(w)) return false;
        // An open menu stays a part of its owner, whatever the host's window manager thinks.
        if (w->cls && w->cls->name == MENU_CLASS) return false;
        // Activation of a window behind a modal one goes to the enabled window it owns; with none,
        // nothing happens.
        if (w->style & WS_DISABLED) {
            if (HWND popup = EnabledPopupOf(raw.top)) ActivateWindow(popup, WA_ACTIVE, false);
        } else {
            ActivateWindow(raw.top, WA_ACTIVE, true);
        }
        return false;
    }
    case RAW_MINIMIZED: {
        Wnd* w = Find(raw.top);
        // `minimizeAsked` holds the ShowWindow command the program asked for, 0 for none.
        // HostMinimizeChanged clears it when the host restores the window first, and this queued
        // input then does nothing.
        if (!w || !w->minimizeAsked) return false;
        int cmd = w->minimizeAsked;
        // Cleared before the call, so that input translated during ShowWindow cannot run the
        // command twice.
        w->minimizeAsked = 0;
        ShowWindow(raw.top, cmd);
        return false;
    }
    case RAW_KEY:
        return MakeKeyMessage(raw, out);
    case RAW_WHEEL:
        return MakeWheelMessage(raw, out);
    case RAW_MOUSE_MOVE:
    case RAW_BUTTON:
        return MakeMouseMessage(raw, out);
    }
    return false;
}

// Moves the `sync` key state on by one message, so GetKeyState agrees with what the program has
// read so far and not with keys still queued.
void NoteInputRetrieved(const MSG& msg) {
    KeyState& k = WindowManagerState().keys;
    auto set = [&k](int vk, bool down, bool repeat) {
        if (down) {
            // `repeat` comes from bit 30 of lParam, set by MakeKeyMessage. Without it, holding
            // Caps Lock would flip its toggle with every repeat.
            if (!repeat) k.sync[vk] ^= 1;
            k.sync[vk] |= 0x80;
        } else {
            k.sync[vk] &= uint8_t(~0x80);
        }
    };
    UINT m = msg.message;
    if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN || m == WM_KEYUP || m == WM_SYSKEYUP) {
        bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        set(msg.wParam & 0xFF, down, down && (msg.lParam & (1 << 30)));
        return;
    }
    // Folds the non-client mouse codes onto the client ones, the reverse of the step in
    // MakeMouseMessage, so one switch serves both.
    if (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK) m = m - WM_NCMOUSEMOVE + WM_MOUSEFIRST;
    switch (m) {
    // The second press of a double click arrives only as the DBLCLK message, so it has to count as
    // a press here.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        set(VK_LBUTTON, true, false);
        break;
    case WM_LBUTTONUP:
        set(VK_LBUTTON, false, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        set(VK_RBUTTON, true, false);
        break;
    case WM_RBUTTONUP:
        set(VK_RBUTTON, false, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        set(VK_MBUTTON, true, false);
        break;
    case WM_MBUTTONUP:
        set(VK_MBUTTON, false, false);
        break;
    }
}

bool KeyDown(int vk) {
    return (WindowManagerState().keys.sync[vk & 0xFF] & 0x80) != 0;
}

bool AsyncKeyDown(int vk) {
    return (WindowManagerState().keys.async[vk & 0xFF] & 0x80) != 0;
}

// With `async` the flags describe the keys at this moment, which is what input is stamped with as
// it comes in; without it, as of the last message taken.
WORD MouseKeyFlags(bool async) {
    auto down = [async](int vk) { return async ? AsyncKeyDown(vk) : KeyDown(vk); };
    WORD f = 0;
    if (down(VK_LBUTTON)) f |= MK_LBUTTON;
    if (down(VK_RBUTTON)) f |= MK_RBUTTON;
    if (down(VK_MBUTTON)) f |= MK_MBUTTON;
    if (down(VK_SHIFT)) f |= MK_SHIFT;
    if (down(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

} // namespace wm

void HostMouseMove(HWND top, int x, int y) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t)) return;
    wm::RawInput raw{wm::RAW_MOUSE_MOVE};
    raw.top = top;
    wm::SurfaceToDesktop(t, x, y, &raw.x, &raw.y);
    // The cursor position changes at once, so GetCursorPos can be ahead of the mouse messages
    // still queued.
    wm::WindowManagerState().cursorX = raw.x;
    wm::WindowManagerState().cursorY = raw.y;
    raw.modifiers = wm::MouseKeyFlags(true);
    raw.time = ClockNowMs();
    wm::QueueRaw(raw);
}

void HostMouseButton(HWND top, int x, int y, HostButton button, bool down) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t)) return;
    wm::RawInput raw{wm::RAW_BUTTON};
    raw.top = top;
    wm::SurfaceToDesktop(t, x, y, &raw.x, &raw.y);
    wm::WindowManagerState().cursorX = raw.x;
    wm::WindowManagerState().cursorY = raw.y;
    // Must come before MouseKeyFlags below, so that a left press carries MK_LBUTTON itself and its
    // release no longer does.
    wm::SetAsync(wm::ButtonVk(button), down);
    raw.button = int(button);
    raw.down = down;
    raw.modifiers = wm::MouseKeyFlags(true);
    raw.time = ClockNowMs();
    wm::QueueRaw(raw);
}

void HostMouseWheel(HWND top, int x, int y, int delta) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t) || !delta) return;
    wm::RawInput raw{wm::RAW_WHEEL};
    raw.top = top;
    wm::SurfaceToDesktop(t, x, y, &raw.x, &raw.y);
    // MakeWheelMessage narrows the delta to 16 bits; unclamped, 40000 would turn into -25536 and
    // scroll the other way.
    raw.delta = std::clamp(delta, -32767, 32767);
    raw.modifiers = wm::MouseKeyFlags(true);
    raw.time = ClockNowMs();
    wm::QueueRaw(raw);
}

void HostKey(UINT vk, bool down) {
    vk &= 0xFF;
    wm::RawInput raw{wm::RAW_KEY};
    raw.vk = vk;
    raw.down = down;
    // Has to be read before SetAsync marks the key as held, or each first press would count as a
    // repeat.
    raw.repeat = down && wm::AsyncKeyDown(int(vk));
    wm::SetAsync(int(vk), down);
    // Alt's own release has already cleared its held bit, so the key code is tested too; that
    // release then still goes out as a system key.
    raw.alt = vk == VK_MENU || wm::AsyncKeyDown(VK_MENU);
    raw.time = ClockNowMs();
    wm::QueueRaw(raw);
}

void HostCloseRequest(HWND top) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t)) return;
    // A window behind a modal one is not closed. The request is treated as activation, which
    // brings the modal window forward.
    if (t->style & WS_DISABLED) {
        HostActivated(top);
        return;
    }
    wm::PostHostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void HostMinimizeChanged(HWND top, bool minimized) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t)) return;
    // The host has already iconified or restored its window. A minimise the program asked for is
    // now carried out as it asked; otherwise the program hears of it as the system command, and
    // the window follows when the command is carried out.
    t->hostMinimized = minimized;
    // `minimizeAsked` is left set here, because TranslateRaw needs the command and clears it when
    // the queued input is taken.
    if (minimized && t->minimizeAsked) {
        wm::RawInput raw{wm::RAW_MINIMIZED};
        raw.top = top;
        raw.time = ClockNowMs();
        wm::QueueRaw(raw);
        return;
    }
    // A restore, or a minimise that was not asked for, makes an older request void.
    t->minimizeAsked = 0;
    wm::PostHostMessage(top, WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0);
}

// Only the window's existence is checked here; TranslateRaw sorts out child windows, menus and
// disabled windows.
void HostActivated(HWND top) {
    if (!wm::Find(top)) return;
    wm::RawInput raw{wm::RAW_ACTIVATE};
    raw.top = top;
    raw.time = ClockNowMs();
    wm::QueueRaw(raw);
}

void HostMoved(HWND top, int x, int y) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t) || (t->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    // Takes the surface's offset off to get the window's own corner: with `surfaceBox.left` at 3,
    // a host x of 100 means a window x of 97.
    wm::MoveFromHost(t, x - t->surfaceBox.left, y - t->surfaceBox.top);
}

void HostExposed(HWND top) {
    wm::Wnd* t = wm::Find(top);
    if (!t || !wm::IsTopLevel(t) || !t->surface) return;
    // Covers the whole surface, so overwriting an earlier, smaller dirty box loses nothing.
    t->dirty = wm::Box{0, 0, t->surface->width, t->surface->height};
    wm::PresentTop(t);
}

} // namespace platform

using namespace platform::wm;

// The held bit becomes the sign, so the result is negative while the key is down; the toggle is
// bit 0. A state of 0x81 returns 0x8001.
int16_t GetKeyState(int vk) {
    uint8_t v = WindowManagerState().keys.sync[vk & 0xFF];
    return int16_t(((v & 0x80) ? 0x8000 : 0) | (v & 1));
}

// Reading has a side effect: bit 0 tells of a press since the last call for this key and is
// cleared, so a second call straight after returns it as 0.
int16_t GetAsyncKeyState(int vk) {
    KeyState& k = WindowManagerState().keys;
    int i = vk & 0xFF;
    int16_t r = int16_t(((k.async[i] & 0x80) ? 0x8000 : 0) | (k.pressedSinceAsync[i] ? 1 : 0));
    k.pressedSinceAsync[i] = 0;
    return r;
}

HCURSOR SetCursor(HCURSOR cursor) {
    HCURSOR old = WindowManagerState().cursor;
    WindowManagerState().cursor = cursor;
    return old;
}

HCURSOR GetCursor() {
    return WindowManagerState().cursor;
}

// A counter and not a flag: hiding twice takes showing twice to undo. The new count is returned,
// so hiding at 0 gives -1.
int ShowCursor(BOOL show) {
    return show ? ++WindowManagerState().cursorCount : --WindowManagerState().cursorCount;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = POINT{int16_t(WindowManagerState().cursorX), int16_t(WindowManagerState().cursorY)};
    return TRUE;
}
