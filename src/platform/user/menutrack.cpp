// Menu tracking: the nested loop that runs while a menu bar or a floating pop-up is open. It opens
// pop-ups as top-level windows over everything, follows the mouse and the keyboard (arrows,
// Return, Escape, mnemonics), tells the owner what happens (WM_INITMENU, WM_INITMENUPOPUP,
// WM_MENUSELECT) and posts the chosen command as WM_COMMAND once the menu has closed.
//
// Implemented: the bar from Alt, F10, Alt+mnemonic and a click; TrackPopupMenu with both buttons
//   (TPM_RIGHTBUTTON) and the three alignments; sub-menus to any depth; pop-ups kept on the
//   screen. Input is pumped through the same waits as every other loop, so a headless session
//   whose script runs out ends instead of hanging, and a program nobody can answer closes the
//   menu at once.
// Not yet: the delay before a sub-menu opens under the pointer (it opens at once), the system menu.
#include <algorithm>
#include <cctype>

#include "platform/gdi/gdi.h"
#include "platform/user/menuimpl.h"

namespace platform {
namespace wm {

namespace {

struct Level {
    HMENU menu = 0;
    int sel = -1;
    HWND wnd = 0; // the pop-up's window; 0 for the bar
    Box box;      // desktop: the bar's band, or the pop-up's window
    MenuLayout layout;
    int parentItem = -1; // the item of the level above that opened it
};

struct Tracker {
    HWND owner = 0;
    bool bar = false;
    bool rightButton = false;
    std::vector<Level> levels;
    bool done = false;
    bool chosen = false;
    UINT command = 0;
};

Tracker* gTrack = nullptr;

const MenuItem* ItemOf(const Level& l, int i) {
    Menu* m = FindMenu(l.menu);
    if (!m || i < 0 || size_t(i) >= m->items.size()) return nullptr;
    return &m->items[size_t(i)];
}

bool Selectable(const MenuItem* it) {
    return it && !(it->flags & MF_SEPARATOR);
}

bool Usable(const MenuItem* it) {
    return Selectable(it) && !(it->flags & (MF_GRAYED | MF_DISABLED));
}

void LayBar(Tracker& t, Level& l) {
    Wnd* w = Find(t.owner);
    Menu* m = FindMenu(l.menu);
    if (!w || !m) return;
    Box band = MenuBand(w);
    int x, y;
    WindowOrigin(w, &x, &y);
    l.box = band.Offset(x, y);
    l.layout = LayoutBar(*m, band.Width());
}

void Redraw(Tracker& t, const Level& l) {
    if (!l.wnd) {
        if (Find(t.owner)) PaintMenuBar(t.owner);
        return;
    }
    InvalidateRect(l.wnd, nullptr, FALSE);
    UpdateWindow(l.wnd);
}

void CloseFrom(Tracker& t, size_t from) {
    while (t.levels.size() > from) {
        HWND wnd = t.levels.back().wnd;
        t.levels.pop_back();
        if (wnd) DestroyWindow(wnd);
    }
}

void Select(Tracker& t, size_t li, int item, bool mouse) {
    if (t.levels.size() > li + 1 && t.levels[li + 1].parentItem != item) CloseFrom(t, li + 1);
    Level& l = t.levels[li];
    if (l.sel == item) return;
    l.sel = item;
    Redraw(t, l);
    const MenuItem* it = ItemOf(l, item);
    if (!it) return;
    WPARAM what = (it->flags & MF_POPUP) ? WPARAM(it->sub) : WPARAM(it->id);
    UINT flags = (it->flags & 0xFF) | MF_HILITE | (mouse ? MF_MOUSESELECT : 0);
    SendMessage(t.owner, WM_MENUSELECT, what, MAKELPARAM(flags, l.menu));
}

// The first item after `from` in direction `step` that can be selected, round the menu.
int Next(const Level& l, int from, int step) {
    Menu* m = FindMenu(l.menu);
    if (!m || m->items.empty()) return -1;
    int n = int(m->items.size());
    int at = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int k = 0; k < n; ++k) {
        at = ((at + step) % n + n) % n;
        if (Selectable(&m->items[size_t(at)])) return at;
    }
    return -1;
}

std::string Plain(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size() && text[i] != '\t'; ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// A pop-up window for `menu` with its top-left corner near (x, y), kept on the screen; `flip` is
// the left edge to fall back to when it would leave the screen on the right.
void ShowLevel(Tracker& t, HMENU menu, int x, int y, int flip, int parentItem,
               const std::string& title) {
    Menu* m = FindMenu(menu);
    if (!m) return;
    EnsureMenuClass();
    Level l;
    l.menu = menu;
    l.parentItem = parentItem;
    l.layout = LayoutPopup(*m);
    int W = Metric(SM_CXSCREEN), H = Metric(SM_CYSCREEN);
    int w = l.layout.width, h = l.layout.height;
    if (x + w > W) x = flip - w;
    x = std::max(0, std::min(x, W - w));
    y = std::max(0, std::min(y, H - h));
    l.wnd = CreateWindowEx(WS_EX_TOPMOST, MENU_CLASS, title.c_str(), WS_POPUP, x, y, w, h, t.owner,
                           0, 0, nullptr);
    if (!l.wnd) return;
    SetWindowLong(l.wnd, 0, LONG_PTR(menu));
    l.box = Box{x, y, x + w, y + h};
    t.levels.push_back(l);
    ShowWindow(l.wnd, SW_SHOWNOACTIVATE);
    UpdateWindow(l.wnd);
}

// Opens the pop-up under the selected item of level `li`; false when it opens none.
bool Open(Tracker& t, size_t li, bool selectFirst) {
    const Level& l = t.levels[li];
    const MenuItem* it = ItemOf(l, l.sel);
    if (!Usable(it) || !(it->flags & MF_POPUP) || !FindMenu(it->sub)) return false;
    if (t.levels.size() > li + 1 && t.levels[li + 1].parentItem == l.sel) {
        if (selectFirst && t.levels[li + 1].sel < 0)
            Select(t, li + 1, Next(t.levels[li + 1], -1, 1), false);
        return true;
    }
    CloseFrom(t, li + 1);
    HMENU sub = it->sub;
    int item = l.sel;
    std::string title = Plain(it->text);
    SendMessage(t.owner, WM_INITMENUPOPUP, WPARAM(sub), MAKELPARAM(item, 0));
    if (gTrack != &t || t.levels.size() <= li || !IsWindow(t.owner)) return false;
    const Level& at = t.levels[li];
    if (size_t(item) >= at.layout.items.size()) return false;
    Box b = at.layout.items[size_t(item)].Offset(at.box.left, at.box.top);
    if (!at.wnd)
        ShowLevel(t, sub, b.left, at.box.bottom, b.right, item, title);
    else
        ShowLevel(t, sub, b.right - 3, b.top - 3, b.left + 3, item, title);
    if (t.levels.size() == li + 2 && selectFirst)
        Select(t, li + 1, Next(t.levels[li + 1], -1, 1), false);
    return t.levels.size() == li + 2;
}

void Choose(Tracker& t, size_t li, int item) {
    const MenuItem* it = ItemOf(t.levels[li], item);
    if (!Usable(it)) return;
    if (it->flags & MF_POPUP) {
        Open(t, li, true);
        return;
    }
    t.done = t.chosen = true;
    t.command = it->id;
}

int Mnemonic(const Menu& m, int key) {
    int want = tolower(key & 0xFF);
    for (size_t i = 0; i < m.items.size(); ++i) {
        const std::string& s = m.items[i].text;
        if (m.items[i].flags & MF_SEPARATOR) continue;
        for (size_t k = 0; k + 1 < s.size(); ++k) {
            if (s[k] != '&') continue;
            if (s[k + 1] == '&') {
                ++k;
                continue;
            }
            if (tolower(static_cast<unsigned char>(s[k + 1])) == want) return int(i);
            break;
        }
    }
    return -1;
}

int ItemAt(const Level& l, int x, int y) {
    for (size_t i = 0; i < l.layout.items.size(); ++i)
        if (l.layout.items[i].Offset(l.box.left, l.box.top).Contains(x, y))
            return Selectable(ItemOf(l, int(i))) ? int(i) : -1;
    return -1;
}

// The deepest open level under the desktop point, or -1.
int LevelAt(const Tracker& t, int x, int y) {
    for (size_t i = t.levels.size(); i-- > 0;)
        if (t.levels[i].box.Contains(x, y)) return int(i);
    return -1;
}

void OnMouse(Tracker& t, UINT msg, WPARAM keys, POINT pt) {
    if (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK)
        msg = msg - WM_NCMOUSEMOVE + WM_MOUSEMOVE;
    bool down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                msg == WM_RBUTTONDBLCLK;
    bool up = msg == WM_LBUTTONUP || msg == WM_RBUTTONUP;
    bool right = msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP || msg == WM_RBUTTONDBLCLK;
    if (right && !t.rightButton) return;
    int li = LevelAt(t, pt.x, pt.y);
    if (li < 0) {
        // A press anywhere else closes the menu and is used up.
        if (down) t.done = true;
        return;
    }
    size_t at = size_t(li);
    int item = ItemAt(t.levels[at], pt.x, pt.y);
    bool isBar = !t.levels[at].wnd;
    if (msg == WM_MOUSEMOVE) {
        if (item < 0) return;
        // Over the bar the selection follows the pointer while one of its pop-ups is open.
        bool held = (keys & (MK_LBUTTON | MK_RBUTTON)) != 0;
        if (isBar && t.levels.size() == 1 && !held) return;
        Select(t, at, item, true);
        Open(t, at, false);
        return;
    }
    if (down) {
        if (item < 0) return;
        if (isBar && item == t.levels[at].sel && t.levels.size() > 1) {
            t.done = true; // a second press on the open title closes the menu
            return;
        }
        Select(t, at, item, true);
        Open(t, at, false);
        return;
    }
    if (up && item >= 0) {
        const MenuItem* it = ItemOf(t.levels[at], item);
        if (it && !(it->flags & MF_POPUP)) Choose(t, at, item);
    }
}

// The item beside the selected one in the next column to the left or right (step -1, 1) of a
// pop-up, on the same row or the last of a shorter column; -1 without such a column.
int Beside(const Level& l, int step) {
    if (!l.wnd || l.sel < 0 || size_t(l.sel) >= l.layout.items.size()) return -1;
    const Box& from = l.layout.items[size_t(l.sel)];
    int best = -1;
    for (size_t i = 0; i < l.layout.items.size(); ++i) {
        const Box& b = l.layout.items[i];
        bool next = step > 0 ? b.left == from.right : b.right == from.left;
        if (!next || !Selectable(ItemOf(l, int(i)))) continue;
        if (best < 0 || b.top <= from.top) best = int(i);
    }
    return best;
}

void MoveOnBar(Tracker& t, int step, bool open) {
    CloseFrom(t, 1);
    int to = Next(t.levels[0], t.levels[0].sel, step);
    if (to < 0) return;
    Select(t, 0, to, false);
    if (open) Open(t, 0, true);
}

void OnKey(Tracker& t, UINT vk) {
    size_t d = t.levels.size() - 1;
    Level& l = t.levels[d];
    bool atBar = t.bar && d == 0;
    switch (vk) {
    case VK_ESCAPE:
        if (d == 0)
            t.done = true;
        else
            CloseFrom(t, d);
        return;
    case VK_LEFT:
        if (int to = Beside(l, -1); to >= 0)
            Select(t, d, to, false);
        else if (atBar)
            MoveOnBar(t, -1, false);
        else if (t.bar && d == 1)
            MoveOnBar(t, -1, true);
        else if (d > 0)
            CloseFrom(t, d);
        return;
    case VK_RIGHT: {
        if (atBar) {
            MoveOnBar(t, 1, false);
            return;
        }
        // A sub-menu opens first, then the next column, then the next title of the bar.
        const MenuItem* it = ItemOf(l, l.sel);
        if (it && (it->flags & MF_POPUP) && Open(t, d, true)) return;
        if (int to = Beside(l, 1); to >= 0)
            Select(t, d, to, false);
        else if (t.bar)
            MoveOnBar(t, 1, true);
        return;
    }
    case VK_UP:
    case VK_DOWN:
        if (atBar)
            Open(t, 0, true);
        else
            Select(t, d, Next(l, l.sel, vk == VK_DOWN ? 1 : -1), false);
        return;
    case VK_RETURN:
        if (l.sel >= 0) Choose(t, d, l.sel);
        return;
    }
}

void OnChar(Tracker& t, int ch) {
    size_t d = t.levels.size() - 1;
    Menu* m = FindMenu(t.levels[d].menu);
    int i = m ? Mnemonic(*m, ch) : -1;
    if (i < 0) return;
    Select(t, d, i, false);
    Choose(t, d, i);
}

void Run(Tracker& t) {
    gTrack = &t;
    SetCapture(t.owner);
    bool quit = false;
    int quitCode = 0;
    while (!t.done && IsWindow(t.owner) && !t.levels.empty()) {
        MSG m;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            // Nobody can use the menu (a headless program without a session script): close it.
            if (!InputCanArrive()) break;
            WaitMessage();
            continue;
        }
        UINT msg = m.message;
        if (msg == WM_QUIT) {
            quit = true;
            quitCode = int(m.wParam);
            break;
        }
        if ((msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) ||
            (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK)) {
            OnMouse(t, msg, m.wParam, m.pt);
        } else if (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) {
            TranslateMessage(&m);
            OnKey(t, m.wParam);
        } else if (msg == WM_CHAR || msg == WM_SYSCHAR) {
            OnChar(t, int(m.wParam));
        } else if (msg == WM_KEYUP || msg == WM_SYSKEYUP) {
            // Alt pressed and let go alone, or F10, leaves the menu as it entered it.
            if ((m.wParam == VK_MENU && WindowManagerState().altAlone) || m.wParam == VK_F10) t.done = true;
        } else {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    CloseFrom(t, t.bar ? 1 : 0);
    gTrack = nullptr;
    WindowManagerState().altAlone = false;
    if (GetCapture() == t.owner) ReleaseCapture();
    if (IsWindow(t.owner)) {
        if (t.bar) PaintMenuBar(t.owner);
        SendMessage(t.owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
        if (t.chosen) PostMessage(t.owner, WM_COMMAND, WPARAM(t.command), 0);
    }
    if (quit) PostQuitMessage(quitCode);
}

LRESULT MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        int sel = -1;
        if (gTrack)
            for (const Level& l : gTrack->levels)
                if (l.wnd == hwnd) sel = l.sel;
        if (Menu* m = FindMenu(HMENU(GetWindowLong(hwnd, 0)))) PaintPopup(hwnd, dc, *m, sel);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case MN_GETHMENU:
        return GetWindowLong(hwnd, 0);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

void EnsureMenuClass() {
    WNDCLASS probe;
    if (GetClassInfo(0, MENU_CLASS, &probe)) return;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = MenuWndProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = MENU_CLASS;
    RegisterClass(&wc);
}

void TrackMenuBar(HWND hwnd, int key, bool mouse, POINT pt) {
    Wnd* w = Find(hwnd);
    Menu* m = w ? FindMenu(GetMenu(hwnd)) : nullptr;
    if (gTrack || !m || m->items.empty() || !Visible(w)) return;
    int first = key ? Mnemonic(*m, key) : -1;
    if (key && first < 0) return; // Alt with a letter no title has does nothing
    HMENU bar = m->handle;
    SendMessage(hwnd, WM_INITMENU, WPARAM(bar), 0);
    if (!IsWindow(hwnd) || GetMenu(hwnd) != bar) return;
    Tracker t;
    t.owner = hwnd;
    t.bar = true;
    Level l;
    l.menu = bar;
    LayBar(t, l);
    t.levels.push_back(l);
    gTrack = &t;
    if (mouse) {
        int item = ItemAt(t.levels[0], pt.x, pt.y);
        if (item < 0) {
            gTrack = nullptr;
            return;
        }
        Select(t, 0, item, true);
        Open(t, 0, false);
    } else if (key) {
        Select(t, 0, first, false);
        Choose(t, 0, first);
    } else {
        Select(t, 0, Next(t.levels[0], -1, 1), false);
    }
    Run(t);
}

int TrackedBarItem(HWND hwnd) {
    if (!gTrack || !gTrack->bar || gTrack->owner != hwnd || gTrack->levels.empty()) return -1;
    return gTrack->levels[0].sel;
}

bool OpenItemBox(HMENU menu, int pos, Box* out) {
    if (!gTrack) return false;
    for (const Level& l : gTrack->levels)
        if (l.wnd && l.menu == menu && pos >= 0 && size_t(pos) < l.layout.items.size()) {
            *out = l.layout.items[size_t(pos)].Offset(l.box.left, l.box.top);
            return true;
        }
    return false;
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    Menu* m = FindMenu(menu);
    if (gTrack || !m || !IsWindow(owner)) return FALSE;
    SendMessage(owner, WM_INITMENU, WPARAM(menu), 0);
    if (IsWindow(owner)) SendMessage(owner, WM_INITMENUPOPUP, WPARAM(menu), MAKELPARAM(0, 0));
    if (!IsWindow(owner) || !(m = FindMenu(menu))) return FALSE;
    Tracker t;
    t.owner = owner;
    t.rightButton = (flags & TPM_RIGHTBUTTON) != 0;
    int w = LayoutPopup(*m).width;
    if (flags & TPM_CENTERALIGN)
        x -= w / 2;
    else if (flags & TPM_RIGHTALIGN)
        x -= w;
    ShowLevel(t, menu, x, y, x, -1, "");
    if (t.levels.empty()) return FALSE;
    Run(t);
    return TRUE;
}
