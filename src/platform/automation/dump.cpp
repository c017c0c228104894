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

void AppendString(std::string& out, const std::string& s, bool platformText) {
    out += '"';
    for (char ch : s) {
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
    if (w.checked >= 0) out += std::string(", \"checked\": ") + Flag(w.checked != 0);
    if (w.isList) {
        out += ", \"items\": [";
        for (size_t i = 0; i < w.items.size(); i++) {
            if (i) out += ", ";
            AppendString(out, w.items[i], true);
        }
        out += "], \"selection\": " + std::to_string(w.selection);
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

std::string WindowText(HWND hwnd) {
    char buf[1024];
    int n = GetWindowText(hwnd, buf, sizeof buf);
    return std::string(buf, n > 0 ? size_t(n) : 0);
}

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
    if (LRESULT state = SendMessage(hwnd, WM_QUERYCHECKSTATE, 0, 0); state == 1 || state == 2)
        w.checked = int(state) - 1;
    w.isList = ListControlItems(hwnd, &w.items, &w.selection);
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        w.children.push_back(Collect(c));
    return w;
}

} // namespace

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
