// How menus look: the layout of a menu bar and of a pop-up, and their drawing in the grey,
// bevelled style of the period (highlighted items in dark blue, grayed texts etched).
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/menuimpl.h"

namespace platform {
namespace wm {

namespace {

constexpr int kBarPad = 7;     // either side of a bar title
constexpr int kCheckRoom = 18; // left of a pop-up item's text: the check mark
constexpr int kArrowRoom = 18; // right of it: the sub-menu arrow
constexpr int kTabGap = 16;    // between a text and its accelerator after a tab
constexpr int kSeparatorH = 8;
constexpr int kFrame = 3;

int ItemHeight() {
    return Metric(SM_CYMENU);
}

std::string Before(const std::string& s, char c) {
    size_t at = s.find(c);
    return at == std::string::npos ? s : s.substr(0, at);
}

std::string After(const std::string& s, char c) {
    size_t at = s.find(c);
    return at == std::string::npos ? std::string() : s.substr(at + 1);
}

// The width of a text in the system font, '&' prefixes taken out.
int TextWidth(const std::string& text) {
    if (text.empty()) return 0;
    int width = -1;
    if (HDC dc = GetDC(0)) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        RECT r{0, 0, 0, 0};
        if (DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE) > 0)
            width = r.right - r.left;
        if (old) SelectObject(dc, old);
        ReleaseDC(0, dc);
    }
    // Without fonts: the system font's average cell.
    if (width < 0) width = 7 * int(text.size());
    return width;
}

void Text(HDC dc, const std::string& text, Box box, UINT format, COLORREF colour) {
    if (!dc || text.empty()) return;
    HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT r = ToRect(box);
    DrawText(dc, text.c_str(), -1, &r, format | DT_SINGLELINE | DT_VCENTER);
    if (old) SelectObject(dc, old);
}

// A grayed text is etched: white one pixel down and right, dark grey over it.
void StateText(HDC dc, const std::string& text, Box box, UINT format, UINT flags, bool selected) {
    if (flags & MF_GRAYED) {
        if (!selected) Text(dc, text, box.Offset(1, 1), format, RGB(255, 255, 255));
        Text(dc, text, box, format, RGB(128, 128, 128));
    } else {
        Text(dc, text, box, format, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
}

void Bevel(HWND hwnd, Box b, uint8_t light, uint8_t dark) {
    FillWindowBox(hwnd, true, Box{b.left, b.top, b.right - 1, b.top + 1}, light);
    FillWindowBox(hwnd, true, Box{b.left, b.top, b.left + 1, b.bottom - 1}, light);
    FillWindowBox(hwnd, true, Box{b.left, b.bottom - 1, b.right, b.bottom}, dark);
    FillWindowBox(hwnd, true, Box{b.right - 1, b.top, b.right, b.bottom}, dark);
}

// The check mark: a short stroke down to the right, then a long one up, three pixels thick.
void CheckMark(HWND hwnd, int x, int y, uint8_t colour) {
    static const int kRow[7] = {2, 3, 4, 3, 2, 1, 0};
    for (int c = 0; c < 7; ++c)
        FillWindowBox(hwnd, true, Box{x + c, y + kRow[c], x + c + 1, y + kRow[c] + 3}, colour);
}

// A small solid triangle pointing right.
void Arrow(HWND hwnd, int x, int y, uint8_t colour) {
    for (int c = 0; c < 4; ++c)
        FillWindowBox(hwnd, true, Box{x + c, y + c, x + c + 1, y + 7 - c}, colour);
}

} // namespace

MenuLayout LayoutBar(const Menu& m, int bandWidth) {
    MenuLayout l;
    int x = 0;
    for (const MenuItem& it : m.items) {
        int w =
            (it.flags & MF_SEPARATOR) ? kBarPad : TextWidth(Before(it.text, '\t')) + 2 * kBarPad;
        l.items.push_back(Box{x, 0, x + w, ItemHeight()});
        x += w;
    }
    l.width = std::max(x, bandWidth);
    l.height = ItemHeight();
    return l;
}

MenuLayout LayoutPopup(const Menu& m) {
    MenuLayout l;
    // Columns: each break starts one at the top; a column is as wide as its widest text.
    struct Column {
        size_t first, end;
        int text = 0, accel = 0, height = 0;
    };
    std::vector<Column> cols;
    for (size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& it = m.items[i];
        if (cols.empty() || (i > 0 && (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK))))
            cols.push_back(Column{i, i});
        Column& c = cols.back();
        c.end = i + 1;
        if (it.flags & MF_SEPARATOR) {
            c.height += kSeparatorH;
            continue;
        }
        c.height += ItemHeight();
        c.text = std::max(c.text, TextWidth(Before(it.text, '\t')));
        std::string accel = After(it.text, '\t');
        if (!accel.empty()) c.accel = std::max(c.accel, TextWidth(accel));
    }
    int x = kFrame, tallest = 0;
    l.items.resize(m.items.size());
    for (const Column& c : cols) {
        int w = kCheckRoom + std::max(c.text, 20) + (c.accel ? kTabGap + c.accel : 0) + kArrowRoom;
        int y = kFrame;
        for (size_t i = c.first; i < c.end; ++i) {
            int h = (m.items[i].flags & MF_SEPARATOR) ? kSeparatorH : ItemHeight();
            l.items[i] = Box{x, y, x + w, y + h};
            y += h;
        }
        tallest = std::max(tallest, c.height);
        x += w;
    }
    l.width = x + kFrame;
    l.height = std::max(tallest, ItemHeight()) + 2 * kFrame;
    if (m.items.empty()) l.width = 2 * kFrame + kCheckRoom + 20 + kArrowRoom;
    return l;
}

Box MenuBand(const Wnd* w) {
    if (!w || !w->menu || w->IsChild() || (w->style & WS_MINIMIZE)) return Box{};
    int bottom = w->client.top;
    return Box{w->client.left, bottom - (Metric(SM_CYMENU) + 1), w->client.right, bottom};
}

void PaintMenuBar(HWND hwnd) {
    Wnd* w = Find(hwnd);
    Box band = MenuBand(w);
    if (band.Empty()) return;
    // The bar's own face, with one light line under it against the client area.
    FillWindowBox(hwnd, false, band, IDX_LTGRAY);
    FillWindowBox(hwnd, false, Box{band.left, band.bottom - 1, band.right, band.bottom}, IDX_WHITE);
    Menu* m = FindMenu(w->menu);
    if (!m) return;
    MenuLayout l = LayoutBar(*m, band.Width());
    int selected = TrackedBarItem(hwnd);
    HDC dc = GetWindowDC(hwnd);
    for (size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.flags & MF_SEPARATOR) continue;
        Box b = Intersect(l.items[i].Offset(band.left, band.top), band);
        if (b.Empty()) continue;
        bool sel = int(i) == selected;
        if (sel) FillWindowBox(hwnd, false, b, IDX_DARKBLUE);
        StateText(dc, Before(it.text, '\t'), b, DT_CENTER, it.flags, sel);
    }
    if (dc) ReleaseDC(hwnd, dc);
}

// The pop-up's window: its bevelled frame and its items, `selected` highlighted.
void PaintPopup(HWND hwnd, HDC dc, const Menu& m, int selected) {
    RECT rc;
    GetClientRect(hwnd, &rc);
    Box all = FromRect(rc);
    FillWindowBox(hwnd, true, all, IDX_LTGRAY);
    Bevel(hwnd, all, IDX_LTGRAY, IDX_BLACK);
    Bevel(hwnd, Box{all.left + 1, all.top + 1, all.right - 1, all.bottom - 1}, IDX_WHITE,
          IDX_DKGRAY);
    MenuLayout l = LayoutPopup(m);
    for (size_t i = 0; i < m.items.size(); ++i) {
        const MenuItem& it = m.items[i];
        Box b = l.items[i];
        if ((it.flags & MF_MENUBARBREAK) && b.left > kFrame) {
            FillWindowBox(hwnd, true, Box{b.left - 2, kFrame, b.left - 1, all.bottom - kFrame},
                          IDX_DKGRAY);
            FillWindowBox(hwnd, true, Box{b.left - 1, kFrame, b.left, all.bottom - kFrame},
                          IDX_WHITE);
        }
        if (it.flags & MF_SEPARATOR) {
            int y = b.top + b.Height() / 2 - 1;
            FillWindowBox(hwnd, true, Box{b.left + 1, y, b.right - 1, y + 1}, IDX_DKGRAY);
            FillWindowBox(hwnd, true, Box{b.left + 1, y + 1, b.right - 1, y + 2}, IDX_WHITE);
            continue;
        }
        bool sel = int(i) == selected;
        if (sel) FillWindowBox(hwnd, true, b, IDX_DARKBLUE);
        uint8_t ink = (it.flags & MF_GRAYED) ? IDX_DKGRAY : sel ? IDX_WHITE : IDX_BLACK;
        int mid = b.top + b.Height() / 2;
        if (it.flags & MF_CHECKED) CheckMark(hwnd, b.left + 6, mid - 5, ink);
        if (it.flags & MF_POPUP) Arrow(hwnd, b.right - 12, mid - 3, ink);
        Box text{b.left + kCheckRoom, b.top, b.right - kArrowRoom, b.bottom};
        StateText(dc, Before(it.text, '\t'), text, DT_LEFT, it.flags, sel);
        StateText(dc, After(it.text, '\t'), text, DT_RIGHT, it.flags, sel);
    }
}

} // namespace wm
} // namespace platform
