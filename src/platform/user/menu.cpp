// Menu handles and their items: creating, changing and querying menus by position or by command
// number, attaching a bar to a window, and loading menu templates from resources.
//
// Implemented: text items with check marks, grayed and disabled states, separators, column
//   breaks and pop-ups to any depth; every call of user.h's menu section with the platform's
//   results; menu templates (RT_MENU).
// Not yet: bitmap and owner-drawn items (they are kept as text items), check-mark bitmaps.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"
#include "platform/user/menuimpl.h"

namespace platform {
namespace wm {

namespace {

struct MenuTable {
    std::unordered_map<HMENU, std::unique_ptr<Menu>> menus;
    HMENU next = 0x8000;
};

MenuTable& T() {
    static MenuTable* t = new MenuTable;
    return *t;
}

// Menu handles come from their own range, so that a stale window or drawing handle never names a
// menu by accident.
HMENU NewMenu(bool popup) {
    MenuTable& t = T();
    if (t.menus.size() >= 0x7FFF) return 0;
    do {
        t.next = HMENU(t.next >= 0xFFFF ? 0x8000 : t.next + 1);
    } while (t.menus.count(t.next));
    auto m = std::make_unique<Menu>();
    m->handle = t.next;
    m->popup = popup;
    t.menus[t.next] = std::move(m);
    return t.next;
}

const UINT kStoredFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_POPUP |
                          MF_MENUBARBREAK | MF_MENUBREAK | MF_OWNERDRAW | MF_SEPARATOR | MF_HELP;

// Whether `inner` is `outer` or lies somewhere under it.
bool Under(HMENU inner, HMENU outer) {
    std::vector<HMENU> pending{outer};
    std::vector<HMENU> seen;
    while (!pending.empty()) {
        HMENU h = pending.back();
        pending.pop_back();
        if (h == inner) return true;
        if (std::find(seen.begin(), seen.end(), h) != seen.end()) continue;
        seen.push_back(h);
        if (Menu* m = FindMenu(h))
            for (const MenuItem& it : m->items)
                if (it.flags & MF_POPUP) pending.push_back(it.sub);
    }
    return false;
}

bool MakeItem(HMENU into, UINT flags, UINT id, LPCSTR text, MenuItem* out) {
    MenuItem it;
    it.flags = flags & kStoredFlags;
    if (it.flags & MF_SEPARATOR) {
        // A separator is only a line: no text, no number, no state.
        it.flags = MF_SEPARATOR;
    } else if (it.flags & MF_POPUP) {
        // A pop-up may not hold the menu it goes into: menus form a tree.
        if (!FindMenu(HMENU(id)) || Under(into, HMENU(id))) return false;
        it.sub = HMENU(id);
        it.text = text ? text : "";
    } else {
        it.id = id;
        it.text = text ? text : "";
    }
    *out = std::move(it);
    return true;
}

// The item `pos` names in `m` (by position) or anywhere under `m` (by command), and its menu.
struct Found {
    Menu* menu = nullptr;
    size_t index = 0;
    MenuItem* item() const { return &menu->items[index]; }
};

// Depth first, in the order the items stand, without recursing.
bool FindByCommand(Menu* top, UINT id, Found* out) {
    std::vector<std::pair<Menu*, size_t>> frames{{top, 0}};
    while (!frames.empty()) {
        auto& [m, next] = frames.back();
        if (!m || next >= m->items.size()) {
            frames.pop_back();
            continue;
        }
        size_t i = next++;
        MenuItem& it = m->items[i];
        if (it.flags & MF_POPUP) {
            frames.push_back({FindMenu(it.sub), 0});
        } else if (!(it.flags & MF_SEPARATOR) && it.id == id) {
            *out = Found{m, i};
            return true;
        }
    }
    return false;
}

bool Locate(HMENU h, UINT pos, UINT flags, Found* out) {
    Menu* m = FindMenu(h);
    if (!m) return false;
    if (flags & MF_BYPOSITION) {
        if (pos >= m->items.size()) return false;
        *out = Found{m, pos};
        return true;
    }
    return FindByCommand(m, pos, out);
}

void Destroy(HMENU h) {
    MenuTable& t = T();
    std::vector<HMENU> pending{h};
    while (!pending.empty()) {
        auto it = t.menus.find(pending.back());
        pending.pop_back();
        if (it == t.menus.end()) continue;
        for (const MenuItem& item : it->second->items)
            if (item.flags & MF_POPUP) pending.push_back(item.sub);
        t.menus.erase(it);
    }
}

// ---- templates ----------------------------------------------------------------------------

struct TemplateReader {
    const uint8_t* data;
    size_t size;
    size_t at;
    bool Word(UINT* out) {
        if (size - at < 2) return false;
        *out = UINT(data[at] | (data[at + 1] << 8));
        at += 2;
        return true;
    }
    bool Text(std::string* out) {
        const void* end = memchr(data + at, 0, size - at);
        if (!end) return false;
        size_t n = size_t(static_cast<const uint8_t*>(end) - (data + at));
        out->assign(reinterpret_cast<const char*>(data + at), n);
        at += n + 1;
        return true;
    }
};

// One level of items into `menu`, up to the item marked MF_END.
bool ReadLevel(TemplateReader& r, HMENU menu, int depth) {
    if (depth > 64) return false;
    for (;;) {
        UINT flags, id = 0;
        std::string text;
        if (!r.Word(&flags)) return false;
        bool popup = flags & MF_POPUP;
        if (!popup && !r.Word(&id)) return false;
        if (!r.Text(&text)) return false;
        UINT keep = flags & ~UINT(MF_END);
        if (popup) {
            HMENU sub = CreatePopupMenu();
            if (!sub || !ReadLevel(r, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            AppendMenu(menu, keep, sub, text.c_str());
        } else {
            // A template's separator is an empty text with the number 0.
            if (text.empty() && id == 0 && !(keep & MF_SEPARATOR)) keep |= MF_SEPARATOR;
            AppendMenu(menu, keep, id, text.c_str());
        }
        if (flags & MF_END) return true;
    }
}

} // namespace

Menu* FindMenu(HMENU h) {
    if (!h) return nullptr;
    auto it = T().menus.find(h);
    return it == T().menus.end() ? nullptr : it->second.get();
}

void ResetMenus() {
    T().menus.clear();
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) return FALSE;
    Destroy(menu);
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    Menu* m = FindMenu(menu);
    MenuItem it;
    if (!m || !MakeItem(menu, flags, id, text, &it)) return FALSE;
    m->items.push_back(std::move(it));
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    Menu* m = FindMenu(menu);
    if (!m) return FALSE;
    // Past the end (-1 included) appends.
    Found f{m, std::min<size_t>(position, m->items.size())};
    MenuItem it;
    if (!(flags & MF_BYPOSITION) && !FindByCommand(m, position, &f)) return FALSE;
    if (!MakeItem(f.menu->handle, flags, id, text, &it)) return FALSE;
    f.menu->items.insert(f.menu->items.begin() + long(f.index), std::move(it));
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    Found f;
    MenuItem it;
    if (!Locate(menu, position, flags, &f) || !MakeItem(f.menu->handle, flags, id, text, &it))
        return FALSE;
    HMENU old = (f.item()->flags & MF_POPUP) ? f.item()->sub : 0;
    *f.item() = std::move(it);
    // A pop-up that the item no longer opens would be lost.
    if (old && old != f.item()->sub) DestroyMenu(old);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    Found f;
    if (!Locate(menu, position, flags, &f)) return FALSE;
    HMENU sub = (f.item()->flags & MF_POPUP) ? f.item()->sub : 0;
    f.menu->items.erase(f.menu->items.begin() + long(f.index));
    if (sub) DestroyMenu(sub);
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    Found f;
    if (!Locate(menu, position, flags, &f)) return FALSE;
    f.menu->items.erase(f.menu->items.begin() + long(f.index));
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    Found f;
    if (!Locate(menu, id, flags, &f)) return DWORD(-1);
    MenuItem* it = f.item();
    DWORD old = it->flags & MF_CHECKED;
    if (!(it->flags & MF_SEPARATOR))
        it->flags = (it->flags & ~UINT(MF_CHECKED)) | (flags & MF_CHECKED);
    return old;
}

DWORD EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    Found f;
    if (!Locate(menu, id, flags, &f)) return DWORD(-1);
    MenuItem* it = f.item();
    const UINT kState = MF_GRAYED | MF_DISABLED;
    DWORD old = it->flags & kState;
    if (!(it->flags & MF_SEPARATOR)) it->flags = (it->flags & ~kState) | (flags & kState);
    return old;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = FindMenu(menu);
    return m ? int(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int pos) {
    Menu* m = FindMenu(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return UINT(-1);
    const MenuItem& it = m->items[size_t(pos)];
    return (it.flags & MF_POPUP) ? UINT(-1) : it.id;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    Menu* m = FindMenu(menu);
    if (!m || pos < 0 || size_t(pos) >= m->items.size()) return 0;
    const MenuItem& it = m->items[size_t(pos)];
    return (it.flags & MF_POPUP) && FindMenu(it.sub) ? it.sub : 0;
}

int GetMenuString(HMENU menu, UINT id, LPSTR buf, int size, UINT flags) {
    Found f;
    if (!Locate(menu, id, flags, &f)) {
        if (buf && size > 0) buf[0] = 0;
        return 0;
    }
    const std::string& text = f.item()->text;
    if (!buf || size <= 0) return int(text.size());
    int n = std::min(int(text.size()), size - 1);
    memcpy(buf, text.data(), size_t(n));
    buf[n] = 0;
    return n;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    Found f;
    if (!Locate(menu, id, flags, &f)) return UINT(-1);
    const MenuItem& it = *f.item();
    if (it.flags & MF_POPUP) {
        int count = std::max(GetMenuItemCount(it.sub), 0);
        return UINT(((count & 0xFF) << 8) | (it.flags & 0xFF));
    }
    return it.flags;
}

HMENU GetMenu(HWND hwnd) {
    Wnd* w = Find(hwnd);
    return w && !w->IsChild() ? w->menu : 0;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    Wnd* w = Find(hwnd);
    if (!w || w->IsChild() || (menu && !FindMenu(menu))) return FALSE;
    if (w->menu == menu) return TRUE;
    w->menu = menu;
    // A window on its way out only lets go of its bar.
    if (w->destroying) return TRUE;
    // The outer size stays; the client area shrinks or grows by the bar, and hears of it.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void DrawMenuBar(HWND hwnd) {
    Wnd* w = Find(hwnd);
    if (w && w->menu && !w->IsChild() && Visible(w)) PaintMenuBar(hwnd);
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT pos, RECT* out) {
    if (!out) return FALSE;
    Box b;
    if (OpenItemBox(menu, int(pos), &b)) {
        *out = ToRect(b);
        return TRUE;
    }
    Wnd* w = Find(hwnd);
    Menu* m = FindMenu(menu);
    if (!w || !m || w->menu != menu) return FALSE;
    Box band = MenuBand(w);
    MenuLayout l = LayoutBar(*m, band.Width());
    if (pos >= l.items.size()) return FALSE;
    int x, y;
    WindowOrigin(w, &x, &y);
    *out = ToRect(l.items[pos].Offset(x + band.left, y + band.top));
    return TRUE;
}

HMENU LoadMenu(HINSTANCE instance, LPCSTR name) {
    HRSRC r = FindResource(instance, name, RT_MENU);
    if (!r) return 0;
    DWORD size = SizeofResource(instance, r);
    HGLOBAL g = LoadResource(instance, r);
    const uint8_t* data = g ? static_cast<const uint8_t*>(LockResource(g)) : nullptr;
    HMENU bar = 0;
    if (data) {
        TemplateReader rd{data, size, 0};
        UINT version, offset;
        if (rd.Word(&version) && rd.Word(&offset) && version == 0 && offset <= size - rd.at) {
            rd.at += offset;
            bar = CreateMenu();
            if (bar && !ReadLevel(rd, bar, 0)) {
                DestroyMenu(bar);
                bar = 0;
            }
        }
        GlobalUnlock(g);
    }
    if (g) FreeResource(g);
    return bar;
}
