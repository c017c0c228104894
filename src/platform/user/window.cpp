// Windows and their classes: handles, creation and destruction, the window tree, window longs and
// extra bytes, window text, and finding windows.
//
// Implemented: classes with class and window extra bytes (one pointer-wide slot per 4-byte
//   offset), CreateWindow(Ex) with WM_NCCREATE/WM_CREATE/WM_SIZE/WM_MOVE/WM_PARENTNOTIFY,
//   CW_USEDEFAULT, owners, DestroyWindow (owned windows, then WM_DESTROY parent first and
//   WM_NCDESTROY children first), subclassing, FindWindow with host-window proxies.
//   A top-level window's menu bar is destroyed with it.
// Not yet: window properties.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/user/ctlshare.h"
#include "platform/user/wincore.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

// Indexed directly by handle value and does not own: State::windows holds the unique_ptr.
// CreateWindowEx fills a slot before the first message goes out, and Free clears it before the Wnd
// is deleted.
Wnd* gWindowsByHandle[65536];

namespace {

// A set flag means the handle number is taken, not that a Wnd exists: the handles FindWindow makes
// for host windows are flagged here but have no entry in gWindowsByHandle.
std::atomic<uint8_t> gAlive[65536];

// Host windows of other programs that FindWindow answered for, by their handle.
struct Proxy {
    HWND hwnd;
    uint32_t hostId;
};
// Allocated once and never deleted, so the list can still be used while global objects are being
// destroyed after main.
std::vector<Proxy>& Proxies() {
    static std::vector<Proxy>* proxies = new std::vector<Proxy>;
    return *proxies;
}

// Hands out numbers in steps of two and skips those still flagged in gAlive. The caller has to set
// the flag itself, as CreateWindowEx and FindWindow do.
HWND AllocateHandle() {
    State& s = WindowManagerState();
    for (;;) {
        HWND h = s.nextHandle;
        s.nextHandle = HWND(s.nextHandle + 2);
        // Keeps handles within 0x0020 to 0xFFEF. After 0xFFEE the next value would be 0xFFF0, so
        // the count starts again at 0x0020, and numbers of windows long gone come back into use.
        if (s.nextHandle < 0x0020 || s.nextHandle >= 0xFFF0) s.nextHandle = 0x0020;
        if (!gAlive[h].load()) return h;
    }
}

// A name may be a string or an atom carried in the pointer value. Values up to 0xFFFF must never
// reach strcasecmp, which would read them as an address. String names match without regard to
// case.
WndClass* FindClass(LPCSTR name) {
    if (!name) return nullptr;
    uintptr_t atom = uintptr_t(name);
    for (auto& c : WindowManagerState().classes) {
        if (atom <= 0xFFFF) {
            if (c->atom == atom) return c.get();
        } else if (strcasecmp(c->name.c_str(), name) == 0) {
            return c.get();
        }
    }
    return nullptr;
}

void Unlink(Wnd* w) {
    if (Wnd* p = FindAny(w->parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
    }
}

// First pass of destruction: marks the window and sends WM_DESTROY to it, then to its children.
// The window stays in the tables until Free runs.
void SendDestroy(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return;
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // The WM_DESTROY handler can run any code, so the pointer is looked up again before use. The
    // child list is copied next because handlers further down may change it.
    w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        SendDestroy(k);
}

// Second pass of destruction: the children are freed first, then WM_NCDESTROY goes to the window
// itself and its records are removed. CreateWindowEx also calls this alone when WM_NCCREATE is
// refused.
void Free(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return;
    // A copy is needed because each child's Free calls Unlink, which erases from this very list.
    std::vector<HWND> kids = w->children;
    for (HWND k : kids)
        Free(k);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    // Everything kept under this handle has to go before the number is released, or a later window
    // given the same number would inherit it.
    KillWindowTimers(hwnd);
    PurgeWindowMessages(hwnd);
    GdiWindowDestroyed(hwnd);
    if (w->hostShown) platform::CurrentDisplay().HideWindow(hwnd);
    State& s = WindowManagerState();
    // These fields hold bare handles, so they are zeroed here and cannot come to mean a new window
    // that reuses the number.
    if (s.focus == hwnd) s.focus = 0;
    if (s.capture == hwnd) s.capture = 0;
    if (s.active == hwnd) s.active = 0;
    if (s.lastClickWnd == hwnd) s.lastClickWnd = 0;
    Unlink(w);
    // UnregisterClass refuses a class while this count is above zero, so it must match each
    // increment in CreateWindowEx.
    if (w->cls) w->cls->windows--;
    gAlive[hwnd] = 0;
    gWindowsByHandle[hwnd] = nullptr;
    // Deletes the Wnd, so w is dangling from here on. Unlink and the class count need it and
    // therefore come earlier.
    s.windows.erase(hwnd);
}

// The position and size CW_USEDEFAULT gives a top-level window: a cascade from the top-left.
void DefaultPlace(int* x, int* y, int* cx, int* cy, bool isChild) {
    // Children do not cascade. A default x also sets y to 0 whatever y held, and a default cx does
    // the same to cy.
    if (isChild) {
        if (*x == CW_USEDEFAULT) *x = 0, *y = 0;
        if (*cx == CW_USEDEFAULT) *cx = 0, *cy = 0;
        return;
    }
    State& s = WindowManagerState();
    int sw = Metric(SM_CXSCREEN), sh = Metric(SM_CYSCREEN);
    if (*x == CW_USEDEFAULT || *y == CW_USEDEFAULT) {
        // The offset repeats after eight windows. With a caption of 20 and a frame of 4, counter
        // values 0, 1 and 2 give 0, 24 and 48, and value 8 gives 0 again. The counter moves only
        // when x or y was left to default.
        int step = (s.defaultPlace++ % 8) * (Metric(SM_CYCAPTION) + Metric(SM_CYFRAME));
        if (*x == CW_USEDEFAULT) *x = step;
        if (*y == CW_USEDEFAULT) *y = step;
    }
    // Three quarters of the screen: 640 by 480 gives 480 by 360. Width and height default
    // independently here, unlike for children.
    if (*cx == CW_USEDEFAULT) *cx = sw * 3 / 4;
    if (*cy == CW_USEDEFAULT) *cy = sh * 3 / 4;
}

} // namespace

State& WindowManagerState() {
    // Never destroyed: the program's global objects close their windows after main returns.
    static State* state = [] {
        // Runs once, on the first call. Nothing called from this initialiser may call
        // WindowManagerState() again, because the static is still being set up.
        State* s = new State;
        // The desktop is built by hand as the root of the tree, without a class, a parent or any
        // creation messages.
        auto d = std::make_unique<Wnd>();
        d->hwnd = kDesktopHandle;
        d->style = WS_VISIBLE | WS_CLIPCHILDREN;
        d->rect = Box{0, 0, Metric(SM_CXSCREEN), Metric(SM_CYSCREEN)};
        d->client = Box{0, 0, d->rect.right, d->rect.bottom};
        d->text = "";
        s->desktop = d->hwnd;
        gAlive[d->hwnd] = 1;
        // The raw pointer stays valid after the move below, since moving a unique_ptr does not
        // move the Wnd it owns.
        gWindowsByHandle[d->hwnd] = d.get();
        s->windows[d->hwnd] = std::move(d);
        return s;
    }();
    return *state;
}

Wnd* Desktop() {
    return gWindowsByHandle[WindowManagerState().desktop];
}

// Also true for the desktop and for host-window proxies, since they set the same flag.
bool Alive(HWND hwnd) {
    return hwnd && gAlive[hwnd].load();
}

// Owned windows count as top-level too: the owner is kept apart from the parent, which is the
// desktop for them.
bool IsTopLevel(const Wnd* w) {
    return w && w->parent == WindowManagerState().desktop;
}

// Climbs the parents until one sits directly under the desktop. Gives null for null, or when the
// chain ends before that.
Wnd* TopLevelOf(Wnd* w) {
    while (w && !IsTopLevel(w))
        w = Find(w->parent);
    return w;
}

// The search starts at hwnd itself, so a window counts as its own descendant; IsChild rules that
// case out.
bool IsDescendant(HWND ancestor, HWND hwnd) {
    for (Wnd* w = Find(hwnd); w; w = Find(w->parent))
        if (w->hwnd == ancestor) return true;
    return false;
}

// Every window from this one up to its top-level window must have WS_VISIBLE. A chain that breaks
// off earlier counts as not visible.
bool Visible(const Wnd* w) {
    while (w) {
        if (!(w->style & WS_VISIBLE)) return false;
        if (IsTopLevel(w)) return true;
        w = Find(w->parent);
    }
    return false;
}

// The front of the parent's child list is the top of the z-order. Only the list changes here;
// nothing is repainted or sent.
void SetZOrder(Wnd* w, HWND insertAfter) {
    Wnd* p = FindAny(w->parent);
    if (!p) return;
    auto& c = p->children;
    // Removed before the search, so the position found below is right for the shortened list. With
    // A, B, C, placing A after C first leaves B, C and then gives B, C, A.
    c.erase(std::remove(c.begin(), c.end(), w->hwnd), c.end());
    if (insertAfter == HWND_BOTTOM) {
        c.push_back(w->hwnd);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST ||
               insertAfter == HWND_NOTOPMOST) {
        c.insert(c.begin(), w->hwnd);
    } else {
        auto it = std::find(c.begin(), c.end(), insertAfter);
        // An insertAfter that is not a sibling, or is the window itself, puts the window on top.
        c.insert(it == c.end() ? c.begin() : it + 1, w->hwnd);
    }
}

bool FindProxy(HWND hwnd, uint32_t* hostId) {
    for (const Proxy& p : Proxies())
        if (p.hwnd == hwnd) {
            *hostId = p.hostId;
            return true;
        }
    return false;
}

void ResetWindows() {
    State& s = WindowManagerState();
    // Copied because DestroyWindow edits the desktop's list. A window already gone with its owner
    // just makes the call return FALSE.
    std::vector<HWND> tops = Desktop()->children;
    for (HWND h : tops)
        DestroyWindow(h);
    // Only after the windows are destroyed: each Wnd holds a raw pointer to its class.
    s.classes.clear();
    // The flags are cleared while the list still names the handles; otherwise those numbers would
    // stay taken for good.
    for (const Proxy& p : Proxies())
        gAlive[p.hwnd] = 0;
    Proxies().clear();
    // The handle and atom counters are not reset, so numbers from before the reset do not come
    // straight back.
    s.active = s.focus = s.capture = 0;
    s.cursor = 0;
    s.cursorCount = 0;
    s.cursorX = s.cursorY = 0;
    s.keys = KeyState{};
    s.doubleClickMs = 500;
    s.lastClickWnd = 0;
    s.altAlone = false;
    s.defaultPlace = 0;
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

// ---- classes ------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
    // The name must be a real string and not yet registered; FindClass makes that test
    // case-insensitive.
    if (uintptr_t(wc->lpszClassName) <= 0xFFFF || FindClass(wc->lpszClassName)) return 0;
    State& s = WindowManagerState();
    auto c = std::make_unique<WndClass>();
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = std::max(0, wc->cbClsExtra);
    c->wndExtra = std::max(0, wc->cbWndExtra);
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    if (wc->lpszMenuName && uintptr_t(wc->lpszMenuName) > 0xFFFF) c->menuName = wc->lpszMenuName;
    // Rounds the byte count up to whole slots: 0 bytes give none, 4 give one, 5 give two. Each
    // slot holds a full LONG_PTR.
    c->extra.assign(size_t(c->clsExtra + 3) / 4, 0);
    c->atom = s.nextAtom++;
    // Read out before the move below leaves c empty.
    ATOM atom = c->atom;
    s.classes.push_back(std::move(c));
    return atom;
}

BOOL UnregisterClass(LPCSTR className, HINSTANCE) {
    WndClass* c = FindClass(className);
    // Live windows point at their WndClass, so it may only be deleted once the last of them has
    // been freed.
    if (!c || c->windows > 0) return FALSE;
    auto& v = WindowManagerState().classes;
    v.erase(std::remove_if(v.begin(), v.end(), [c](const auto& p) { return p.get() == c; }),
            v.end());
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* out) {
    // Lets a program ask about a built-in class before it has created any window.
    EnsureControlClasses();
    WndClass* c = FindClass(className);
    if (!c || !out) return FALSE;
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // The strings are lent from the WndClass, so both pointers end with the class.
    out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buf, int size) {
    Wnd* w = Find(hwnd);
    if (!w || !w->cls || !buf || size <= 0) return 0;
    // Leaves room for the terminator, which the result does not count: "Button" with size 5 gives
    // "Butt" and returns 4.
    int n = std::min(int(w->cls->name.size()), size - 1);
    memcpy(buf, w->cls->name.data(), size_t(n));
    buf[n] = 0;
    return n;
}

LONG_PTR GetClassLong(HWND hwnd, int index) {
    Wnd* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WndClass* c = w->cls;
    switch (index) {
    case GCL_WNDPROC:
        return LONG_PTR(c->proc);
    case GCW_HBRBACKGROUND:
        return c->background;
    case GCW_HCURSOR:
        return c->cursor;
    case GCW_HICON:
        return c->icon;
    case GCW_HMODULE:
        return c->instance;
    case GCW_CBWNDEXTRA:
        return c->wndExtra;
    case GCW_CBCLSEXTRA:
        return c->clsExtra;
    case GCW_STYLE:
        return c->style;
    case GCW_ATOM:
        return c->atom;
    }
    // Offsets are in bytes but address whole slots: index 4 is slot 1. Offsets that are not a
    // multiple of 4, or lie past the end, give 0.
    if (index >= 0 && index % 4 == 0 && size_t(index / 4) < c->extra.size())
        return c->extra[size_t(index / 4)];
    return 0;
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
    Wnd* w = Find(hwnd);
    if (!w || !w->cls) return 0;
    WndClass* c = w->cls;
    LONG_PTR old = GetClassLong(hwnd, index);
    switch (index) {
    case GCL_WNDPROC:
        // Affects only windows created later; existing ones carry their own copy of the procedure
        // from creation.
        c->proc = WNDPROC(value);
        return old;
    case GCW_HBRBACKGROUND:
        c->background = HBRUSH(value);
        return old;
    case GCW_HCURSOR:
        c->cursor = HCURSOR(value);
        return old;
    case GCW_HICON:
        c->icon = HICON(value);
        // Host windows of the class show the new icon.
        for (HWND t : Desktop()->children)
            if (Wnd* o = Find(t); o && o->cls == c) PushIcon(o);
        return old;
    case GCW_STYLE:
        c->style = UINT(value);
        return old;
    }
    if (index >= 0 && index % 4 == 0 && size_t(index / 4) < c->extra.size()) {
        c->extra[size_t(index / 4)] = value;
        return old;
    }
    // Indexes that can be read but not set here, such as GCW_ATOM and GCW_CBWNDEXTRA, also end up
    // here with nothing changed.
    return 0;
}

WORD GetClassWord(HWND hwnd, int index) {
    return WORD(GetClassLong(hwnd, index));
}

// ---- creation and destruction
// ----------------------------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                    int cx, int cy, HWND parent, HMENU hMenu, HINSTANCE hInstance, void* param) {
    // Must come before the lookup, or a built-in class name might not be found.
    EnsureControlClasses();
    WndClass* cls = FindClass(className);
    if (!cls) return 0;
    State& s = WindowManagerState();
    // A child of the desktop is a top-level window; a child without a parent cannot be.
    if ((style & WS_CHILD) && parent == s.desktop) style &= ~WS_CHILD;
    if (parent == s.desktop) parent = 0;
    bool isChild = (style & WS_CHILD) != 0;
    HWND owner = 0;
    if (isChild) {
        if (!Find(parent)) return 0;
    } else {
        if (parent && !Find(parent)) return 0;
        // For a window that is not a child, the parent argument names an owner, raised to its
        // top-level window: given a button inside a dialog, the dialog becomes the owner.
        if (Wnd* o = TopLevelOf(Find(parent))) owner = o->hwnd;
        parent = s.desktop;
    }
    DefaultPlace(&x, &y, &cx, &cy, isChild);

    auto owned = std::make_unique<Wnd>();
    Wnd* w = owned.get();
    w->hwnd = AllocateHandle();
    w->cls = cls;
    w->proc = cls->proc;
    // Shown, minimised and maximised come from ShowWindow after creation.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->instance = hInstance;
    if (isChild)
        w->id = WORD(hMenu);
    else
        w->menu = hMenu;
    w->text = title ? title : "";
    w->parent = parent;
    w->owner = owner;
    w->extra.assign(size_t(cls->wndExtra + 3) / 4, 0);
    // A negative width or height becomes 0, so right and bottom never lie before left and top.
    w->rect = Box{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
    w->normal = w->rect;
    LayoutClient(w);
    HWND hwnd = w->hwnd;
    // The window is entered in all tables before any message is sent, because its procedure may
    // already use the handle during WM_NCCREATE.
    cls->windows++;
    gAlive[hwnd] = 1;
    gWindowsByHandle[hwnd] = owned.get();
    s.windows[hwnd] = std::move(owned);
    // The parent can be the desktop here. New top-level windows go to the front of its list, which
    // is the top of the z-order.
    Wnd* p = FindAny(parent);
    if (isChild)
        p->children.push_back(hwnd); // creation order is the order of GW_HWNDNEXT
    else
        p->children.insert(p->children.begin(), hwnd);
    if (!isChild) UpdateSurface(w);

    // Handlers see the position after defaults were filled in, and the style with WS_VISIBLE,
    // WS_MINIMIZE and WS_MAXIMIZE still in it. The struct is on the stack, so its pointer is good
    // only during the two messages.
    CREATESTRUCT cs{param, hInstance, hMenu,  isChild ? parent : owner, cy, cx, y, x, style,
                    title, className, exStyle};
    // A refusal here skips WM_DESTROY: Free sends only WM_NCDESTROY. A -1 from WM_CREATE goes
    // through the whole of DestroyWindow instead.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, LPARAM(&cs))) {
        Free(hwnd);
        return 0;
    }
    // Each message can destroy the window, so from here on it is looked up again after every send.
    if (!Find(hwnd)) return 0;
    if (SendMessage(hwnd, WM_CREATE, 0, LPARAM(&cs)) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    w = Find(hwnd);
    if (!w) return 0;
    w->created = true;
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->client.Width(), w->client.Height()));
    if ((w = Find(hwnd))) {
        // Reports the client area's corner, not the frame's: a window at left 100 whose client
        // area starts 4 in sends 104.
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    }
    if ((w = Find(hwnd)) && isChild && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, MAKELPARAM(hwnd, w->id));
    if (!Find(hwnd)) return 0;
    // Tests the caller's style, since these bits were stripped from w->style above. Minimised wins
    // if both it and maximised are set.
    if (style & WS_VISIBLE) {
        int show = (style & WS_MINIMIZE)   ? SW_SHOWMINIMIZED
                   : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                           : SW_SHOW;
        ShowWindow(hwnd, show);
    }
    // Showing the window runs handlers too, so a window destroyed meanwhile is reported as 0.
    return Find(hwnd) ? hwnd : 0;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int cx, int cy,
                  HWND parent, HMENU hMenu, HINSTANCE hInstance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, cx, cy, parent, hMenu, hInstance,
                          param);
}

BOOL DestroyWindow(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return FALSE;
    // A handler that calls DestroyWindow again during destruction gets TRUE at once instead of
    // starting a second round. SendDestroy sets the same flag on children.
    if (w->destroying) return TRUE;
    w->destroying = true;
    // Owned windows go first, completely.
    if (IsTopLevel(w)) {
        // Copied because each nested DestroyWindow changes the desktop's list, and may remove
        // windows that come later in the copy.
        std::vector<HWND> tops = Desktop()->children;
        for (HWND t : tops)
            if (Wnd* o = Find(t); o && o->owner == hwnd) DestroyWindow(t);
    }
    // Hidden while the window is still whole, before WM_DESTROY. The zero position and size are
    // ignored because of the NOMOVE and NOSIZE flags.
    if ((w = Find(hwnd)) && (w->style & WS_VISIBLE))
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if ((w = Find(hwnd))) WindowGoingAway(w);
    if ((w = Find(hwnd)) && w->IsChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, MAKELPARAM(hwnd, w->id));
    SendDestroy(hwnd);
    // The bar goes with its window, unless the program took it off first.
    if ((w = Find(hwnd)) && !w->IsChild() && w->menu) {
        HMENU menu = w->menu;
        // Cleared first, so the window never refers to a menu that has been destroyed.
        w->menu = 0;
        DestroyMenu(menu);
    }
    Free(hwnd);
    return TRUE;
}

// Handles that stand for host windows count as windows, though they have no Wnd behind them.
BOOL IsWindow(HWND hwnd) {
    uint32_t host;
    return Find(hwnd) != nullptr || FindProxy(hwnd, &host);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    return parent != hwnd && IsDescendant(parent, hwnd);
}

// ---- longs and words ----------------------------------------------------------------------------

LONG_PTR GetWindowLong(HWND hwnd, int index) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC:
        return LONG_PTR(w->proc);
    case GWL_HINSTANCE:
        return w->instance;
    case GWL_HWNDPARENT:
        // For a top-level window this is the owner, or 0, not the desktop.
        return w->IsChild() ? w->parent : w->owner;
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return LONG_PTR(w->style);
    case GWL_EXSTYLE:
        return LONG_PTR(w->exStyle);
    }
    if (index >= 0 && index % 4 == 0 && size_t(index / 4) < w->extra.size())
        return w->extra[size_t(index / 4)];
    return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    LONG_PTR old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored, yet the current one is still returned.
        if (value) w->proc = WNDPROC(value);
        return old;
    case GWL_HINSTANCE:
        w->instance = HINSTANCE(value);
        return old;
    case GWL_ID:
        w->id = WORD(value);
        return old;
    case GWL_HWNDPARENT:
        // Changes the owner only; a child keeps its parent.
        if (!w->IsChild()) w->owner = HWND(value);
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        const DWORD kFrameBits = WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL;
        DWORD before = w->style;
        if (index == GWL_STYLE)
            w->style = DWORD(value);
        else
            w->exStyle = DWORD(value);
        // Layout is redone only when a frame or scroll bar bit flips; changing WS_VISIBLE alone
        // does not trigger it. An extended style change leaves w->style untouched, so it needs its
        // own test.
        if (((before ^ w->style) & kFrameBits) || index == GWL_EXSTYLE) {
            LayoutClient(w);
            if (IsTopLevel(w)) UpdateSurface(w);
            InvalidateNonClient(w);
        }
        return old;
    }
    }
    if (index >= 0 && index % 4 == 0 && size_t(index / 4) < w->extra.size()) {
        w->extra[size_t(index / 4)] = value;
        return old;
    }
    return 0;
}

WORD GetWindowWord(HWND hwnd, int index) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    // Negative indexes name fields rather than extra bytes, and the result is cut to 16 bits.
    if (index < 0) return WORD(GetWindowLong(hwnd, index));
    size_t slot = size_t(index / 4);
    if (index % 2 || slot >= w->extra.size()) return 0;
    // Takes one half of the slot's low 32 bits: index 6 is slot 1 shifted by 16. Offsets of 2 are
    // allowed here, unlike in GetWindowLong.
    return WORD(uintptr_t(w->extra[slot]) >> ((index % 4) * 8));
}

WORD SetWindowWord(HWND hwnd, int index, WORD value) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    if (index < 0) return WORD(SetWindowLong(hwnd, index, value));
    size_t slot = size_t(index / 4);
    if (index % 2 || slot >= w->extra.size()) return 0;
    WORD old = GetWindowWord(hwnd, index);
    int shift = (index % 4) * 8;
    uintptr_t v = uintptr_t(w->extra[slot]);
    // Replaces only the addressed 16 bits. Writing 0xABCD at index 2 of a slot holding 0x11112222
    // gives 0xABCD2222 and returns 0x1111.
    v = (v & ~(uintptr_t(0xFFFF) << shift)) | (uintptr_t(value) << shift);
    w->extra[slot] = LONG_PTR(v);
    return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// ---- text -------------------------------------------------------------------------------------

int GetWindowText(HWND hwnd, LPSTR buf, int size) {
    if (!buf || size <= 0) return 0;
    // The caller gets an empty string even when the window does not exist.
    buf[0] = 0;
    if (!Find(hwnd)) return 0;
    // Asked by message rather than read from w->text, so a window procedure can supply its own
    // text.
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), LPARAM(buf)));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd)) return FALSE;
    return BOOL(SendMessage(hwnd, WM_SETTEXT, 0, LPARAM(text ? text : "")));
}

int GetWindowTextLength(HWND hwnd) {
    if (!Find(hwnd)) return 0;
    return int(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetDlgItem(HWND parent, int id) {
    Wnd* p = Find(parent);
    if (!p) return 0;
    // Looks at direct children only, in list order, so the first of several equal ids wins. Both
    // sides are 16 bits wide: an id of -1 is matched as 0xFFFF.
    for (HWND c : p->children)
        if (Wnd* w = Find(c); w && w->id == WORD(id)) return c;
    return 0;
}

int GetDlgCtrlID(HWND hwnd) {
    Wnd* w = Find(hwnd);
    // Only children have an id from creation; for other windows the same argument was the menu.
    return w && w->IsChild() ? w->id : 0;
}

// ---- the tree
// -------------------------------------------------------------------------------------

HWND GetWindow(HWND hwnd, UINT cmd) {
    Wnd* w = FindAny(hwnd);
    if (!w) return 0;
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    Wnd* p = FindAny(w->parent);
    if (!p || p->children.empty()) return 0;
    const auto& c = p->children;
    // Siblings run from top to bottom, so GW_HWNDNEXT goes one lower and GW_HWNDPREV one higher;
    // either end gives 0.
    auto it = std::find(c.begin(), c.end(), hwnd);
    switch (cmd) {
    case GW_HWNDFIRST:
        return c.front();
    case GW_HWNDLAST:
        return c.back();
    case GW_HWNDNEXT:
        return (it == c.end() || it + 1 == c.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV:
        return (it == c.end() || it == c.begin()) ? 0 : *(it - 1);
    }
    return 0;
}

HWND GetNextWindow(HWND hwnd, UINT cmd) {
    if (cmd != GW_HWNDNEXT && cmd != GW_HWNDPREV) return 0;
    return GetWindow(hwnd, cmd);
}

HWND GetTopWindow(HWND parent) {
    Wnd* p = parent ? FindAny(parent) : Desktop();
    return p && !p->children.empty() ? p->children.front() : 0;
}

HWND GetParent(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (!w) return 0;
    return w->IsChild() ? w->parent : w->owner;
}

HWND FindWindow(LPCSTR className, LPCSTR title) {
    // Goes from the top of the z-order down and returns the first match. A null class or title
    // matches any window.
    for (HWND t : Desktop()->children) {
        Wnd* w = Find(t);
        if (!w || w->destroying) continue;
        if (className && strcasecmp(w->cls->name.c_str(), className) != 0) continue;
        if (title && strcasecmp(w->text.c_str(), title) != 0) continue;
        return t;
    }
    uint32_t hostId = 0;
    // Host windows are tried only after the program's own and only by class; the title plays no
    // part.
    if (!className || !platform::CurrentDisplay().FindHostWindowByClass(className, &hostId))
        return 0;
    // Asking again for the same host window gives the same handle.
    for (const Proxy& p : Proxies())
        if (p.hostId == hostId) return p.hwnd;
    HWND h = AllocateHandle();
    // Marks the number as taken so that AllocateHandle does not give it to a real window. It stays
    // taken until ResetWindows.
    gAlive[h] = 1;
    Proxies().push_back(Proxy{h, hostId});
    return h;
}
