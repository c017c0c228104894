// The "LISTBOX" control: a list of strings with one selection, sorted or in the order given, a
// vertical scroll bar, keyboard selection with type-ahead by first letter, double clicks, the
// wheel, and the pop-up mode in which a combo box shows it.
//
// Implemented: LBS_NOTIFY, LBS_SORT, WS_VSCROLL, WS_BORDER (a sunken edge); the LB_ messages of
//   user.h; LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS, LBN_ERRSPACE; WM_CTLCOLOR.
// Not here: several selections, owner drawing, tab stops in items, LB_DIR.
#include <algorithm>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

struct Item {
    std::string text;
    DWORD data = 0;
};

// The state of one list box, made in WM_NCCREATE and deleted in WM_NCDESTROY. `sel` is -1 or a
// valid index. `caret` keeps the keyboard's place when nothing is selected and is 0 in an empty
// list. `top` is the first item shown, and SyncBar keeps it in range.
struct ListBox {
    std::vector<Item> items;
    int sel = -1;
    int top = 0;
    int caret = 0;
    // The style as the window was created, including the border and scroll bar bits that
    // WM_NCCREATE takes off the window itself.
    DWORD style = 0;
    bool border = false, vbar = false;
    HFONT font = 0;
    int itemH = 16;
    ScrollPart bar;
    bool tracking = false;
    // A combo box's list: notifications go to the combo box, and while shown it holds the mouse.
    HWND owner = 0;
};

// Null before WM_NCCREATE has stored the state and after WM_NCDESTROY has cleared it, which
// ListBoxProc checks first.
ListBox* Of(HWND hwnd) {
    return ControlState<ListBox>(hwnd);
}

int Count(const ListBox& lb) {
    return int(lb.items.size());
}

// The inside of the edge, the scroll bar's box and the items' area.
void Layout(HWND hwnd, ListBox& lb, RECT* area) {
    RECT r;
    GetClientRect(hwnd, &r);
    if (lb.border) InflateRect(&r, -2, -2);
    *area = r;
    if (lb.vbar) {
        int w = GetSystemMetrics(SM_CXVSCROLL);
        // In a window narrower than the bar, the item area shrinks to zero width rather than a
        // negative one.
        area->right = int16_t(std::max<int>(r.left, r.right - w));
        lb.bar.box = RECT{area->right, r.top, r.right, r.bottom};
    } else {
        lb.bar.box = RECT{};
    }
}

// Counts whole rows only, and at least one: 100 pixels with 16-pixel items give 6. Through Layout
// it also refreshes the bar's box.
int Rows(HWND hwnd, ListBox& lb) {
    RECT area;
    Layout(hwnd, lb, &area);
    return std::max(1, (area.bottom - area.top) / std::max(lb.itemH, 1));
}

// The highest `top` is the one that still fills the window: 20 items with 6 rows give 14. Callers
// may set `top` out of range and leave the clamping to this.
void SyncBar(HWND hwnd, ListBox& lb) {
    const int rows = Rows(hwnd, lb);
    lb.bar.min = 0;
    lb.bar.max = std::max(0, Count(lb) - rows);
    lb.top = std::clamp(lb.top, 0, lb.bar.max);
    lb.bar.pos = lb.top;
    lb.bar.enabled = IsWindowEnabled(hwnd) != 0;
}

// To be called after a change to the items, the size or `top`. No erasing is asked for, because
// Paint fills the item area itself.
void Changed(HWND hwnd, ListBox& lb) {
    SyncBar(hwnd, lb);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Takes the row height from the font and restores the old one before the DC is released. It does
// not repaint; the caller decides that.
void Measure(HWND hwnd, ListBox& lb) {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlFont(lb.font));
    lb.itemH = FontLineHeight(dc);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

void Notify(HWND hwnd, const ListBox& lb, WORD code) {
    // A combo box's list reports even without LBS_NOTIFY, since its owner depends on it.
    if ((lb.style & LBS_NOTIFY) || lb.owner) NotifyParent(hwnd, code, lb.owner);
}

void EnsureVisible(HWND hwnd, ListBox& lb, int i) {
    if (i < 0) return;
    const int rows = Rows(hwnd, lb);
    // Scrolls no further than needed. With 6 rows and `top` at 0, item 8 moves `top` to 3, so
    // items 3 to 8 show.
    if (i < lb.top) lb.top = i;
    if (i >= lb.top + rows) lb.top = i - rows + 1;
    Changed(hwnd, lb);
}

// A new selection; the owner hears of it only when it changed and `notify` asks for it.
void Select(HWND hwnd, ListBox& lb, int i, bool notify) {
    if (i < -1 || i >= Count(lb)) return;
    // Clearing the selection leaves the caret, so the keyboard goes on from the old place.
    if (i >= 0) lb.caret = i;
    EnsureVisible(hwnd, lb, i);
    // Tested after EnsureVisible, so selecting the current item again still scrolls it into view.
    if (i == lb.sel) return;
    lb.sel = i;
    InvalidateRect(hwnd, nullptr, FALSE);
    // The last step, with `sel` already set: the owner's handler can ask for the new selection,
    // and it may destroy the window and `lb` with it.
    if (notify) Notify(hwnd, lb, LBN_SELCHANGE);
}

int Insert(HWND hwnd, ListBox& lb, int at, const char* text) {
    if (Count(lb) >= LB_MAXITEMS) {
        Notify(hwnd, lb, WORD(LBN_ERRSPACE));
        return LB_ERRSPACE;
    }
    std::string s = text ? text : "";
    // A negative place means the end.
    if (at < 0 || at > Count(lb)) at = Count(lb);
    lb.items.insert(lb.items.begin() + at, Item{std::move(s), 0});
    // The selection stays on the same item: with item 3 selected, an insertion at 1 makes it 4.
    if (lb.sel >= at) lb.sel++;
    // The first item put into an empty list must leave the caret at 0, hence the test of the
    // count.
    if (lb.caret >= at && Count(lb) > 1) lb.caret++;
    Changed(hwnd, lb);
    return at;
}

// Ignores case and returns the place after equal strings, so these keep the order in which they
// were added. The binary search needs the items to be in this order already.
int SortedPlace(const ListBox& lb, const char* text) {
    auto it = std::upper_bound(lb.items.begin(), lb.items.end(), std::string(text ? text : ""),
                               [](const std::string& s, const Item& item) {
                                   return strcasecmp(s.c_str(), item.text.c_str()) < 0;
                               });
    return int(it - lb.items.begin());
}

// The first item from `start` + 1 on, wrapping, whose text begins with (or is) `text`.
int Find(const ListBox& lb, int start, const char* text, bool exact) {
    const int n = Count(lb);
    if (!text || n == 0) return LB_ERR;
    const size_t len = strlen(text);
    for (int k = 1; k <= n; k++) {
        // With 5 items and `start` 3 the order is 4, 0, 1, 2, 3, so `start` itself comes last. A
        // negative `start` begins at item 0.
        int i = ((start < 0 ? -1 : start) + k) % n;
        const std::string& s = lb.items[size_t(i)].text;
        if (exact ? strcasecmp(s.c_str(), text) == 0 : strncasecmp(s.c_str(), text, len) == 0)
            return i;
    }
    return LB_ERR;
}

int ItemAt(HWND hwnd, ListBox& lb, int y, bool clampToList) {
    RECT area;
    Layout(hwnd, lb, &area);
    int i = lb.top + (y - area.top) / std::max(lb.itemH, 1);
    // Division rounds towards zero, so a point just above the area would count as the top row. It
    // gives the item before instead, which lets a drag above the list scroll it up a row at a
    // time.
    if (y < area.top) i = lb.top - 1;
    // Needs at least one item, because the upper bound would otherwise fall below the lower; the
    // drag code checks the count first.
    if (clampToList) return std::clamp(i, 0, Count(lb) - 1);
    return i >= 0 && i < Count(lb) && y < area.bottom ? i : -1;
}

void Scroll(HWND hwnd, ListBox& lb, int code, int pos) {
    const int rows = Rows(hwnd, lb);
    int top = lb.top;
    switch (code) {
    case SB_LINEUP:
        top--;
        break;
    case SB_LINEDOWN:
        top++;
        break;
    case SB_PAGEUP:
        top -= rows;
        break;
    case SB_PAGEDOWN:
        top += rows;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        top = pos;
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        // Past the end on purpose, like the other steps that may overshoot; SyncBar brings it back
        // to the last full page.
        top = Count(lb);
        break;
    default:
        return;
    }
    lb.top = top;
    Changed(hwnd, lb);
    // Paints at once, so the items keep up with the thumb while it is dragged.
    UpdateWindow(hwnd);
}

void Paint(HWND hwnd, ListBox& lb) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT client, area;
    GetClientRect(hwnd, &client);
    // Clamps `top` before it is used, in case the font or size changed without a call of Changed.
    SyncBar(hwnd, lb);
    Layout(hwnd, lb, &area);
    HBRUSH brush = ParentBrush(hwnd, hdc, CTLCOLOR_LISTBOX);
    RECT inside = client;
    if (lb.border) DrawSunkenEdge(hdc, &inside);
    // Without a brush from the parent, the area is filled with the system's window colour.
    if (brush)
        FillRect(hdc, &area, brush);
    else
        FillBox(hdc, area.left, area.top, area.right, area.bottom, GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(hdc, ControlFont(lb.font));
    SetBkMode(hdc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    const bool focused = GetFocus() == hwnd || (lb.owner && IsWindowVisible(hwnd));
    for (int i = lb.top; i < Count(lb); i++) {
        int y = area.top + (i - lb.top) * lb.itemH;
        // The last row may be cut off by the lower edge; it is drawn, though Rows does not count
        // it.
        if (y >= area.bottom) break;
        RECT row{area.left, int16_t(y), area.right,
                 int16_t(std::min<int>(y + lb.itemH, area.bottom))};
        COLORREF ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
        if (i == lb.sel) {
            FillBox(hdc, row.left, row.top, row.right, row.bottom, GetSysColor(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(hdc, ink);
        RECT text = row;
        text.left = int16_t(text.left + 2);
        const std::string& s = lb.items[size_t(i)].text;
        DrawText(hdc, s.c_str(), int(s.size()), &text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
        // The frame marks the selection or, without one, the caret, which is where the next arrow
        // key starts.
        if (focused && GetFocus() == hwnd && i == (lb.sel >= 0 ? lb.sel : lb.caret))
            DrawFocusFrame(hdc, row);
    }
    // An empty list shows its focus as a frame where the first item would be.
    if (focused && GetFocus() == hwnd && Count(lb) == 0) {
        RECT row{area.left, area.top, area.right,
                 int16_t(std::min<int>(area.top + lb.itemH, area.bottom))};
        DrawFocusFrame(hdc, row);
    }
    if (oldFont) SelectObject(hdc, oldFont);
    if (lb.vbar) lb.bar.Paint(hdc);
    EndPaint(hwnd, &ps);
}

// Signed, because a window with the capture also gets points above or left of itself.
int16_t Y(LPARAM l) {
    return int16_t(HIWORD(l));
}
int16_t X(LPARAM l) {
    return int16_t(LOWORD(l));
}

// A combo box's list closes; `accept` makes the item under the pointer the selection.
void ClosePopup(HWND hwnd, ListBox& lb, bool accept) {
    // Tracking and capture end before the owner is told, since its handler may hide or destroy the
    // list.
    lb.tracking = false;
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(lb.owner, WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)),
                MAKELPARAM(hwnd, accept ? kPopupAccept : kPopupCancel));
}

// While shown, the list has the capture, so a press elsewhere arrives here too and closes it as a
// cancel.
LRESULT PopupMouse(HWND hwnd, ListBox& lb, UINT msg, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    const int x = X(lParam), y = Y(lParam);
    const bool inside = x >= 0 && y >= 0 && x < client.right && y < client.bottom;
    auto send = [&](int code, int pos) { Scroll(hwnd, lb, code, pos); };
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!inside) {
            ClosePopup(hwnd, lb, false);
            return 0;
        }
        if (lb.bar.Down(hwnd, x, y, send)) return 0;
        // Notes that the press was made in the list; the fall-through then selects the item under
        // it, as a move would.
        lb.tracking = true;
        [[fallthrough]];
    case WM_MOUSEMOVE:
        if (lb.bar.Tracking()) {
            lb.bar.Move(hwnd, x, y, send);
            return 0;
        }
        // The item under the pointer shows as the selection, pressed or not.
        if (inside && x < lb.bar.box.left + (lb.vbar ? 0 : 10000)) {
            // Without a bar its box is empty with left 0, so the 10000 above lets the full width
            // through. The selection changes silently; the owner hears of it when the list closes.
            int i = ItemAt(hwnd, lb, y, false);
            if (i >= 0) Select(hwnd, lb, i, false);
        }
        return 0;
    case WM_LBUTTONUP:
        if (lb.bar.Tracking()) {
            lb.bar.Up(hwnd, send);
            // The list takes the capture again after the bar's drag, or a later press outside
            // would not reach it.
            SetCapture(hwnd);
            return 0;
        }
        // A release accepts only if its press was made in the list as well and it ends on an item.
        if (lb.tracking && inside && ItemAt(hwnd, lb, y, false) >= 0) ClosePopup(hwnd, lb, true);
        lb.tracking = false;
        return 0;
    }
    return 0;
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListBox* lb = Of(hwnd);
    if (!lb && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: {
        lb = new ListBox;
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        // Kept before the bits are taken off below, because Notify and LB_ADDSTRING read LBS_
        // flags from this copy.
        lb->style = style;
        lb->border = (style & WS_BORDER) != 0;
        lb->vbar = (style & WS_VSCROLL) != 0;
        SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(lb));
        // The edge and the bar are drawn inside the window, in the look of the period.
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
        Measure(hwnd, *lb);
        return TRUE;
    }
    case WM_NCDESTROY:
        // The pointer is cleared before the delete, so a message that arrives later finds no state
        // and goes to DefWindowProc.
        SetWindowLong(hwnd, 0, 0);
        delete lb;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    // The size decides how many rows fit, and enabling decides the state of the bar, so both need
    // SyncBar.
    case WM_SIZE:
    case WM_ENABLE:
        Changed(hwnd, *lb);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *lb);
        return 0;
    case WM_SETFONT:
        lb->font = HFONT(wParam);
        Measure(hwnd, *lb);
        // lParam says whether to redraw now; otherwise the bar's range waits for the next paint.
        if (lParam) Changed(hwnd, *lb);
        return 0;
    case WM_GETFONT:
        return LRESULT(lb->font);
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, *lb, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, *lb, LBN_KILLFOCUS);
        return 0;

    case LB_ADDSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        int at = lb->style & LBS_SORT ? SortedPlace(*lb, text) : Count(*lb);
        return Insert(hwnd, *lb, at, text);
    }
    case LB_INSERTSTRING: {
        // Indexes come in the low 16 bits as signed numbers, so 0xFFFF is -1, which Insert takes
        // as the end. LBS_SORT is not applied here.
        int at = int16_t(wParam);
        if (at > Count(*lb)) return LB_ERR;
        return Insert(hwnd, *lb, at, reinterpret_cast<const char*>(lParam));
    }
    case LB_DELETESTRING: {
        int i = int16_t(wParam);
        if (i < 0 || i >= Count(*lb)) return LB_ERR;
        lb->items.erase(lb->items.begin() + i);
        // Deleting the selected item leaves nothing selected, and no notification is sent. A
        // selection further down moves up with its item.
        if (lb->sel == i)
            lb->sel = -1;
        else if (lb->sel > i)
            lb->sel--;
        // The caret follows its item and stays inside the shorter list: at 4 it becomes 3 when
        // item 2 goes, and in an emptied list it is 0.
        lb->caret =
            std::clamp(lb->caret > i ? lb->caret - 1 : lb->caret, 0, std::max(Count(*lb) - 1, 0));
        Changed(hwnd, *lb);
        return Count(*lb);
    }
    case LB_RESETCONTENT:
        lb->items.clear();
        lb->sel = -1;
        lb->top = lb->caret = 0;
        Changed(hwnd, *lb);
        return 0;
    case LB_SETCURSEL: {
        int i = int16_t(wParam);
        if (i < -1 || i >= Count(*lb)) return LB_ERR;
        Select(hwnd, *lb, i, false);
        // Clearing the selection with -1 succeeds but still returns LB_ERR.
        return i < 0 ? LB_ERR : i;
    }
    case LB_GETCURSEL:
        return lb->sel;
    case LB_GETTEXT: {
        int i = int16_t(wParam);
        char* buf = reinterpret_cast<char*>(lParam);
        if (i < 0 || i >= Count(*lb) || !buf) return LB_ERR;
        const std::string& s = lb->items[size_t(i)].text;
        // Copies the terminating zero too and knows nothing of the buffer's size: the caller must
        // provide the length from LB_GETTEXTLEN plus one.
        memcpy(buf, s.c_str(), s.size() + 1);
        return LRESULT(s.size());
    }
    case LB_GETTEXTLEN: {
        int i = int16_t(wParam);
        if (i < 0 || i >= Count(*lb)) return LB_ERR;
        return LRESULT(lb->items[size_t(i)].text.size());
    }
    case LB_GETCOUNT:
        return Count(*lb);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(*lb, int16_t(wParam), reinterpret_cast<const char*>(lParam),
                    msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        int i = Find(*lb, int16_t(wParam), reinterpret_cast<const char*>(lParam), false);
        if (i >= 0) Select(hwnd, *lb, i, false);
        return i;
    }
    case LB_GETTOPINDEX:
        return lb->top;
    case LB_SETTOPINDEX: {
        int i = int16_t(wParam);
        // Index 0 is accepted in an empty list. SyncBar limits the rest: with 20 items and 6 rows,
        // asking for 18 gives 14.
        if (i < 0 || i >= std::max(Count(*lb), 1)) return LB_ERR;
        lb->top = i;
        Changed(hwnd, *lb);
        return 0;
    }
    case LB_GETITEMDATA:
    case LB_SETITEMDATA: {
        int i = int16_t(wParam);
        if (i < 0 || i >= Count(*lb)) return LB_ERR;
        if (msg == LB_GETITEMDATA) return LRESULT(lb->items[size_t(i)].data);
        lb->items[size_t(i)].data = DWORD(lParam);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return lb->itemH;
    // A nonzero owner sends notifications there and, while the list is visible, its mouse input to
    // PopupMouse.
    case kListSetOwner:
        lb->owner = HWND(wParam);
        return 0;

    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (lb->owner && IsWindowVisible(hwnd)) return PopupMouse(hwnd, *lb, msg, lParam);
        auto send = [&](int code, int pos) { Scroll(hwnd, *lb, code, pos); };
        const int x = X(lParam), y = Y(lParam);
        if (msg == WM_LBUTTONUP) {
            if (lb->bar.Tracking()) lb->bar.Up(hwnd, send);
            if (lb->tracking && GetCapture() == hwnd) ReleaseCapture();
            lb->tracking = false;
            return 0;
        }
        if (msg == WM_MOUSEMOVE) {
            if (lb->bar.Tracking()) {
                lb->bar.Move(hwnd, x, y, send);
            } else if (lb->tracking && Count(*lb) > 0) {
                // Clamping lets a drag beyond the edge go on selecting and scrolling, and each
                // change is reported.
                Select(hwnd, *lb, ItemAt(hwnd, *lb, y, true), true);
                UpdateWindow(hwnd);
            }
            return 0;
        }
        SetFocus(hwnd);
        // Taking the focus runs handlers in the program that may destroy this window; `lb` would
        // then be gone. The check after Select is there for the same reason.
        if (!IsWindow(hwnd)) return 0;
        if (lb->bar.Down(hwnd, x, y, send)) return 0;
        int i = ItemAt(hwnd, *lb, y, false);
        if (i >= 0) Select(hwnd, *lb, i, true);
        if (!IsWindow(hwnd)) return 0;
        // A double click reports and stops: no drag starts, and `lb` is not touched after the
        // notification.
        if (msg == WM_LBUTTONDBLCLK && i >= 0) {
            Notify(hwnd, *lb, LBN_DBLCLK);
            return 0;
        }
        lb->tracking = true;
        SetCapture(hwnd);
        return 0;
    }
    case WM_TIMER:
        if (wParam == kScrollTimer)
            lb->bar.Timer(hwnd, [&](int code, int pos) { Scroll(hwnd, *lb, code, pos); });
        return 0;
    case WM_VSCROLL:
        // The scroll code is the whole of wParam and the thumb position the low word of lParam.
        Scroll(hwnd, *lb, wParam, int16_t(LOWORD(lParam)));
        return 0;
    case WM_MOUSEWHEEL: {
        // Three items a notch, upwards for a positive delta: 240 is two notches and lowers `top`
        // by 6. Less than a full notch, such as 60, is dropped and not saved up.
        const int notches = int16_t(wParam) / WHEEL_DELTA;
        if (!notches) return 0;
        lb->top -= 3 * notches;
        Changed(hwnd, *lb);
        return 0;
    }
    case WM_KEYDOWN: {
        const int n = Count(*lb);
        // An empty list has nothing to move to, and the clamp below needs a last index of at least
        // 0.
        if (n == 0) return 0;
        const int cur = lb->sel >= 0 ? lb->sel : lb->caret;
        const int rows = Rows(hwnd, *lb);
        int to = -2;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            // With nothing selected, the first arrow key selects the caret's item instead of
            // stepping past it.
            to = lb->sel < 0 ? cur : cur - 1;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            to = lb->sel < 0 ? cur : cur + 1;
            break;
        case VK_PRIOR:
            // A page is one row short of the window, so one item stays in sight: with 6 rows, item
            // 10 goes to 5.
            to = cur - (rows - 1);
            break;
        case VK_NEXT:
            to = cur + (rows - 1);
            break;
        case VK_HOME:
            to = 0;
            break;
        case VK_END:
            to = n - 1;
            break;
        default:
            return 0;
        }
        Select(hwnd, *lb, std::clamp(to, 0, n - 1), true);
        return 0;
    }
    case WM_CHAR: {
        const unsigned char c = static_cast<unsigned char>(wParam);
        // Control characters such as Enter, Escape and Backspace are not type-ahead.
        if (c < ' ') return 0;
        const char key[2] = {char(c), 0};
        // The search starts after the selection, so the same letter typed again walks through the
        // items that begin with it. With nothing selected it starts one before the caret, so the
        // caret's own item is tried first.
        int i = Find(*lb, lb->sel >= 0 ? lb->sel : lb->caret - 1, key, false);
        if (i >= 0) Select(hwnd, *lb, i, true);
        return 0;
    }
    case WM_GETDLGCODE:
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
} // namespace platform
