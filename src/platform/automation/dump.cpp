// Writing window dumps: what the window manager and the program starter know, in JSON.
#include "platform/automation/dump.h"

#include <cstdio>

#include "platform/kernel/exec.h"
#include "platform/user/user.h"
#include "platform/user/wincore.h"

namespace platform {

namespace {

// The platform's characters are Windows-1252; the codes 0x80–0x9F differ from Latin-1.
const uint16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one code point as one to three UTF-8 bytes. Its caller passes 16-bit values at most, so
// there is no four-byte form. For example, 0x20AC comes out as E2 82 AC and 0xE9 as C3 A9.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// With `platformText` set, bytes from 0x80 up are converted to UTF-8. Without it they pass through
// unchanged, because converting a string that is already UTF-8 would encode it twice.
void AppendString(std::string& out, const std::string& s, bool platformText) {
    out += '"';
    for (char ch : s) {
        // Plain char may be signed. Without the cast, a byte such as 0x93 could be negative, pass
        // the `c < 0x20` test and be written as a control character.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char buf[8];
            snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else if (c >= 0x80 && platformText) {
            // The table covers the 32 codes from 0x80: 0x93 is entry 19, which is 0x201C. From
            // 0xA0 up, the byte is already its own Unicode code point.
            AppendUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : c);
        } else {
            out += ch;
        }
    }
    out += '"';
}

void Indent(std::string& out, int depth) {
    out.append(size_t(depth) * 2, ' ');
}

const char* Flag(bool b) {
    return b ? "true" : "false";
}

// Writes the items as a JSON array, calling itself for each pop-up's items. The "rect" and "items"
// keys are left out where they do not apply, so a reader of the dump must not expect them on every
// item.
void AppendMenu(std::string& out, const std::vector<DumpMenuItem>& items) {
    out += '[';
    for (size_t i = 0; i < items.size(); i++) {
        const DumpMenuItem& it = items[i];
        if (i) out += ", ";
        out += "{\"text\": ";
        AppendString(out, it.text, true);
        out += ", \"id\": " + std::to_string(it.id) + ", \"flags\": " + std::to_string(it.flags);
        out += std::string(", \"separator\": ") + Flag(it.flags & MF_SEPARATOR) +
               ", \"checked\": " + Flag(it.flags & MF_CHECKED) +
               ", \"enabled\": " + Flag(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.hasRect) {
            // The fixed part takes 18 characters and four numbers of up to 11 each take 44, so
            // with the terminator 63 bytes are enough.
            char r[64];
            snprintf(r, sizeof r, ", \"rect\": [%d, %d, %d, %d]", it.rect.left, it.rect.top,
                     it.rect.right, it.rect.bottom);
            out += r;
        }
        // The flag decides here, not the vector, so a pop-up with no collected items still shows
        // an empty "items" array.
        if (it.flags & MF_POPUP) {
            out += ", \"items\": ";
            AppendMenu(out, it.items);
        }
        out += '}';
    }
    out += ']';
}

// Writes the window on its own line, two spaces per level, with its children one level deeper. It
// ends without a comma or newline; the caller adds these, as only the caller knows whether another
// window follows.
void AppendWindow(std::string& out, const DumpWindow& w, int depth) {
    Indent(out, depth);
    out += "{\"hwnd\": " + std::to_string(w.hwnd) + ", \"class\": ";
    AppendString(out, w.className, true);
    out += ", \"title\": ";
    AppendString(out, w.title, true);
    out += ", \"text\": ";
    AppendString(out, w.text, true);
    out += std::string(", \"visible\": ") + Flag(w.visible) + ", \"enabled\": " + Flag(w.enabled) +
           ", \"minimized\": " + Flag(w.minimized) + ", \"active\": " + Flag(w.active) +
           ", \"focus\": " + Flag(w.focus);
    char geometry[96];
    snprintf(geometry, sizeof geometry, ", \"rect\": [%d, %d, %d, %d], \"client\": [%d, %d]",
             w.rect.left, w.rect.top, w.rect.right, w.rect.bottom, w.clientW, w.clientH);
    out += geometry;
    // -1 means that the window has no check state, and the key is then left out rather than
    // written as false.
    if (w.checked >= 0) out += std::string(", \"checked\": ") + Flag(w.checked != 0);
    if (w.isList) {
        out += ", \"items\": [";
        for (size_t i = 0; i < w.items.size(); i++) {
            if (i) out += ", ";
            AppendString(out, w.items[i], true);
        }
        out += "], \"selection\": " + std::to_string(w.selection);
    }
    if (w.hasMenu) {
        out += ", \"menu\": ";
        AppendMenu(out, w.menu);
    }
    out += ", \"children\": [";
    if (!w.children.empty()) {
        out += '\n';
        for (size_t i = 0; i < w.children.size(); i++) {
            AppendWindow(out, w.children[i], depth + 1);
            out += i + 1 < w.children.size() ? ",\n" : "\n";
        }
        Indent(out, depth);
    }
    out += "]}";
}

// The text is taken by the length returned, not by looking for a terminator, and a result of zero
// or less gives an empty string. The buffer limits it to 1023 characters.
std::string WindowText(HWND hwnd) {
    char buf[1024];
    int n = GetWindowText(hwnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? size_t(n) : 0);
}

// Pop-ups nest without bound in principle; a dump lists them to a depth a person can read.
std::vector<DumpMenuItem> CollectMenu(HWND hwnd, HMENU menu, int depth) {
    // The bar or outermost pop-up is depth 0, so 16 levels are listed; a menu below that comes
    // back as an empty list.
    std::vector<DumpMenuItem> items;
    int n = GetMenuItemCount(menu);
    for (int i = 0; i < n && depth < 16; i++) {
        DumpMenuItem it;
        it.flags = GetMenuState(menu, UINT(i), MF_BYPOSITION) & 0xFF7F;
        HMENU sub = GetSubMenu(menu, i);
        // For an item that opens a pop-up, GetMenuState puts the pop-up's item count in the high
        // byte. Left there, the count would be read as flags: eight items give 0x0800, which is
        // MF_SEPARATOR. So only the low byte is kept, and MF_POPUP is set for AppendMenu to test.
        if (sub) it.flags = (it.flags & 0xFF) | MF_POPUP;
        char text[1024];
        int len = GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        it.text.assign(text, len > 0 ? size_t(len) : 0);
        if (!sub && !(it.flags & MF_SEPARATOR)) it.id = GetMenuItemID(menu, i);
        it.hasRect = GetMenuItemRect(hwnd, menu, UINT(i), &it.rect) != 0;
        if (sub) it.items = CollectMenu(hwnd, sub, depth + 1);
        items.push_back(std::move(it));
    }
    return items;
}

// Copies everything a dump shows of the window into plain values, then does the same for its
// children, so that DumpJson needs no window calls. It sends messages as well as reading state, so
// window procedures run while it works.
DumpWindow Collect(HWND hwnd) {
    DumpWindow w;
    w.hwnd = hwnd;
    char cls[256];
    int n = GetClassName(hwnd, cls, sizeof cls);
    w.className.assign(cls, n > 0 ? size_t(n) : 0);
    w.text = WindowText(hwnd);
    // A child's title is its parent's business; only top-level windows show one.
    if (!(GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) w.title = w.text;
    // A message box's window text is its caption; what it says is the text of its body child.
    if (w.className == MESSAGEBOX_CLASS) {
        // The title has already been copied, so clearing the text does not lose the caption. A box
        // without a body child keeps an empty text.
        w.text.clear();
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char childClass[64];
            int m = GetClassName(c, childClass, sizeof childClass);
            if (std::string(childClass, m > 0 ? size_t(m) : 0) == MESSAGEBOX_TEXT_CLASS) {
                w.text = WindowText(c);
                break;
            }
        }
    }
    w.visible = IsWindowVisible(hwnd);
    w.enabled = IsWindowEnabled(hwnd);
    w.minimized = IsIconic(hwnd);
    w.active = GetActiveWindow() == hwnd;
    w.focus = GetFocus() == hwnd;
    GetWindowRect(hwnd, &w.rect);
    RECT client = {};
    GetClientRect(hwnd, &client);
    w.clientW = client.right - client.left;
    w.clientH = client.bottom - client.top;
    // The answer is the check state plus one: 1 becomes 0 and 2 becomes 1. A window that answers 0
    // is thus not mistaken for an unchecked box; it keeps -1.
    if (LRESULT state = SendMessage(hwnd, WM_QUERYCHECKSTATE, 0, 0); state == 1 || state == 2)
        w.checked = int(state) - 1;
    w.isList = ListControlItems(hwnd, &w.items, &w.selection);
    // A pop-up menu's window shows its menu as its content and not as a bar, so it is asked by
    // message.
    HMENU menu =
        w.className == MENU_CLASS ? HMENU(SendMessage(hwnd, MN_GETHMENU, 0, 0)) : GetMenu(hwnd);
    if (menu) {
        w.hasMenu = true;
        w.menu = CollectMenu(hwnd, menu, 0);
    }
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        w.children.push_back(Collect(c));
    return w;
}

} // namespace

// Builds the text in one pass from the collected values. With no windows and no starts, both
// arrays stay as [] on their lines; otherwise each window and each start begins a line of its own.
std::string DumpJson(uint32_t ticks, const std::vector<DumpWindow>& windows,
                     const std::vector<DumpStart>& started) {
    std::string out = "{\"time\": " + std::to_string(ticks) + ",\n \"windows\": [";
    if (!windows.empty()) {
        out += '\n';
        for (size_t i = 0; i < windows.size(); i++) {
            AppendWindow(out, windows[i], 1);
            out += i + 1 < windows.size() ? ",\n" : "\n";
        }
        out += ' ';
    }
    out += "],\n \"started\": [";
    for (size_t i = 0; i < started.size(); i++) {
        const DumpStart& s = started[i];
        // The separator goes before each entry, so the first gets only a line break and no comma
        // is left after the last.
        out += i ? ",\n  " : "\n  ";
        out += "{\"program\": ";
        AppendString(out, s.program, false);
        out += ", \"argv\": [";
        for (size_t a = 0; a < s.argv.size(); a++) {
            if (a) out += ", ";
            AppendString(out, s.argv[a], false);
        }
        out += "], \"cwd\": ";
        AppendString(out, s.cwd, false);
        out += ", \"result\": " + std::to_string(s.result) + "}";
    }
    if (!started.empty()) out += "\n ";
    out += "]}\n";
    return out;
}

// Walks the top-level windows from the top of the Z order down. Collect adds the children, so they
// do not appear again at this level.
std::vector<DumpWindow> CollectWindows() {
    std::vector<DumpWindow> windows;
    for (HWND h = GetTopWindow(0); h; h = GetWindow(h, GW_HWNDNEXT))
        windows.push_back(Collect(h));
    return windows;
}

std::vector<DumpStart> CollectStarts() {
    std::vector<DumpStart> starts;
    for (const StartedProgram& p : StartedPrograms())
        starts.push_back({p.program, p.argv, p.cwd, int(p.result)});
    return starts;
}

} // namespace platform
