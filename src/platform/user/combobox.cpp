// The "COMBOBOX" control: a field showing the selection (or an edit field) with a button that
// opens a list over the other windows of its window; the list closes on a choice, on a click
// outside it, on Return or Escape and when the focus leaves.
//
// Implemented: CBS_DROPDOWNLIST, CBS_DROPDOWN (an edit field), CBS_SORT; the CB_ messages of
//   user.h; CBN_SELCHANGE, CBN_SETFOCUS, CBN_KILLFOCUS, CBN_EDITCHANGE, CBN_DROPDOWN,
//   CBN_CLOSEUP, CBN_ERRSPACE; F4 and Alt+Down open the list, arrows step through it.
// The list is a child of the combo box's top-level window, laid over its siblings, and opens
// upwards when there is no room below; it never leaves that window.
// Not here: CBS_SIMPLE's always-open list, owner drawing.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// A combo box window paints the field and button itself and leaves the items to a separate list
// box, to which most CB_ messages are passed on as their LB_ counterparts. Open places and shows
// the list and gives it the mouse capture; the list reports back through WM_COMMAND, and Close
// hides it. User choices end in Choose, which updates the field and tells the parent. Per-window
// state is created at WM_NCCREATE and deleted at WM_NCDESTROY. Many calls send messages to the
// parent, which may destroy the control, so code that goes on afterwards checks IsWindow first.
constexpr WORD kListId = 1000;
constexpr WORD kEditId = 1001;

// State of one control; window long 0 holds the pointer to it.
struct Combo {
    DWORD style = 0;
    HWND list = 0;
    HWND edit = 0;
    bool dropped = false;
    // Upper limit for the height of the open list; Open makes the list shorter when it has few
    // items.
    int dropHeight = 100;
    // Height of the closed control, worked out from the font at WM_CREATE.
    int faceH = 22;
    int before = -1; // the selection when the list opened
    HFONT font = 0;
};

Combo* Of(HWND hwnd) {
    return ControlState<Combo>(hwnd);
}

// The low two bits are a type number, not separate flags: CBS_DROPDOWNLIST is 3 and contains the
// bit of CBS_DROPDOWN, which is 2, so the whole field is compared.
bool HasEdit(const Combo& c) {
    return (c.style & 3) == CBS_DROPDOWN;
}

int ButtonWidth() {
    return GetSystemMetrics(SM_CXVSCROLL);
}

// Index of the selected item, or -1 when nothing is selected or the list does not exist.
int Selection(const Combo& c) {
    return c.list ? int(SendMessage(c.list, LB_GETCURSEL, 0, 0)) : -1;
}

// The buffer has one byte more than the text because LB_GETTEXT writes a terminator; the resize
// cuts it off again. An invalid index gives an empty string.
std::string ItemText(const Combo& c, int i) {
    int len = int(SendMessage(c.list, LB_GETTEXTLEN, WPARAM(i), 0));
    if (len < 0) return std::string();
    std::string s(size_t(len) + 1, '\0');
    SendMessage(c.list, LB_GETTEXT, WPARAM(i), LPARAM(&s[0]));
    s.resize(size_t(len));
    return s;
}

// The edit field shows the selection's text.
void SyncEdit(const Combo& c) {
    if (!c.edit) return;
    int sel = Selection(c);
    std::string t = sel >= 0 ? ItemText(c, sel) : std::string();
    SetWindowText(c.edit, t.c_str());
    // Start 0 and end -1 select the whole text, so typing replaces it.
    SendMessage(c.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
}

// The flag is cleared before anything else, so a nested call made while the capture or the window
// changes returns at once. The notification comes last because the parent may destroy the control
// while handling it, and c with it.
void Close(HWND hwnd, Combo& c, bool notify = true) {
    if (!c.dropped) return;
    c.dropped = false;
    if (GetCapture() == c.list) ReleaseCapture();
    ShowWindow(c.list, SW_HIDE);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (notify) NotifyParent(hwnd, CBN_CLOSEUP);
}

void Open(HWND hwnd, Combo& c) {
    if (c.dropped || !c.list || !IsWindowEnabled(hwnd)) return;
    NotifyParent(hwnd, CBN_DROPDOWN);
    // The parent often fills the list during CBN_DROPDOWN, but it may also destroy the control,
    // and then c is gone. Everything measured below therefore comes after this check.
    if (!IsWindow(hwnd)) return;
    HWND top = GetParent(c.list);
    RECT self, room;
    GetWindowRect(hwnd, &self);
    GetClientRect(top, &room);
    // The lower and upper edge of the field, converted to the client coordinates of the list's
    // parent, where the list is positioned.
    POINT below{0, int16_t(c.faceH)}, above{0, 0};
    MapWindowPoints(hwnd, top, &below, 1);
    MapWindowPoints(hwnd, top, &above, 1);
    // As many whole items as fit the asked-for height, at least one.
    const int itemH = std::max(1, int(SendMessage(c.list, LB_GETITEMHEIGHT, 0, 0)));
    const int count = std::max(1, int(SendMessage(c.list, LB_GETCOUNT, 0, 0)));
    // With 16-pixel items, three entries and a limit of 100 this gives min(100, 52) = 52. The next
    // line keeps room for one item when the limit is smaller than that.
    int h = std::min(c.dropHeight, count * itemH + 4);
    h = std::max(h, itemH + 4);
    int y = below.y;
    // Opens upwards only if the list fits there completely. With a window bottom of 200, a field
    // from 158 to 180 and a height of 52, 232 is too low, so y becomes 158 - 52 = 106.
    if (y + h > room.bottom && above.y - h >= 0) y = above.y - h;
    // Neither side has enough room: the list stays below and is cut to what is left, but never
    // under one item.
    if (y + h > room.bottom && above.y < h) h = std::max(itemH + 4, int(room.bottom) - y);
    SetWindowPos(c.list, HWND_TOP, below.x, y, self.right - self.left, h, SWP_SHOWWINDOW);
    // Remembered so that Escape or a cancel can restore it, and so that Choose can tell whether an
    // accepted item is a change.
    c.before = Selection(c);
    int sel = c.before;
    if (sel >= 0) SendMessage(c.list, LB_SETCURSEL, WPARAM(sel), 0);
    c.dropped = true;
    // With the capture the list receives mouse messages from outside its own area too, which lets
    // it notice a click elsewhere.
    SetCapture(c.list);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(c.list);
}

// Commits a user's choice. The old selection is read before the list is changed, and CBN_SELCHANGE
// goes out only if the index differs. An index out of range, such as -1 with nothing picked, is
// ignored.
void Choose(HWND hwnd, Combo& c, int i) {
    int was = Selection(c);
    if (i < 0 || i >= int(SendMessage(c.list, LB_GETCOUNT, 0, 0))) return;
    SendMessage(c.list, LB_SETCURSEL, WPARAM(i), 0);
    SyncEdit(c);
    InvalidateRect(hwnd, nullptr, FALSE);
    if (i != was) NotifyParent(hwnd, CBN_SELCHANGE);
}

void Paint(HWND hwnd, Combo& c) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    RECT inside = r;
    DrawSunkenEdge(hdc, &inside);
    const bool enabled = IsWindowEnabled(hwnd) != 0;
    // A control with an edit field shows no highlight or focus frame of its own, as the focus then
    // sits in that field.
    const bool focused = GetFocus() == hwnd && !c.edit;
    RECT button = inside;
    // Keeps the button inside the edge when the control is narrower than a button.
    button.left = int16_t(std::max<int>(inside.left, inside.right - ButtonWidth()));
    RECT field = inside;
    field.right = button.left;
    // The parent may supply the background; without a brush from it the system colour for the
    // enabled or disabled state is used.
    HBRUSH brush = ParentBrush(hwnd, hdc, CTLCOLOR_EDIT);
    if (brush)
        FillRect(hdc, &field, brush);
    else
        FillBox(hdc, field.left, field.top, field.right, field.bottom,
                GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (!c.edit) {
        RECT text = field;
        InflateRect(&text, -1, -1);
        COLORREF ink = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (focused && !c.dropped) {
            FillBox(hdc, text.left, text.top, text.right, text.bottom,
                    GetSysColor(COLOR_HIGHLIGHT));
            ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        int sel = Selection(c);
        if (sel >= 0) {
            std::string s = ItemText(c, sel);
            HGDIOBJ old = SelectObject(hdc, ControlFont(c.font));
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, ink);
            RECT t = text;
            t.left = int16_t(t.left + 2);
            DrawText(hdc, s.c_str(), int(s.size()), &t, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (old) SelectObject(hdc, old);
        }
        if (focused && !c.dropped) DrawFocusFrame(hdc, text);
    }
    DrawRaisedBox(hdc, button, c.dropped);
    RECT arrow = button;
    // The arrow shifts by one pixel to go with the pressed look of the button.
    if (c.dropped) OffsetRect(&arrow, 1, 1);
    DrawArrow(hdc, arrow, ARROW_DOWN, enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW));
    EndPaint(hwnd, &ps);
}

// The edit field of a drop-down combo box hands the keys of the combo box to it.
LRESULT FieldProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(hwnd);
    // The arrow keys and F4 are left out for WM_CHAR because there wParam is a character: VK_UP,
    // VK_DOWN and VK_F4 have the same values as '&', '(' and 's', which must reach the edit field.
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR || msg == WM_SYSKEYDOWN) &&
        (wParam == VK_TAB || wParam == VK_RETURN || wParam == VK_ESCAPE ||
         (msg != WM_CHAR && (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4))))
        return SendMessage(combo, msg, wParam, lParam);
    return EditProc(hwnd, msg, wParam, lParam);
}

// The list's answer is returned unchanged, which works because LB_ERR and CB_ERR are both -1.
int Forward(const Combo& c, UINT lbMsg, WPARAM wParam, LPARAM lParam) {
    return c.list ? int(SendMessage(c.list, lbMsg, wParam, lParam)) : CB_ERR;
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Combo* c = Of(hwnd);
    // Before WM_NCCREATE and after WM_NCDESTROY there is no state, so such messages get default
    // handling.
    if (!c && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE: {
        c = new Combo;
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        c->style = style;
        SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(c));
        // The border and scroll bar bits are taken off the window, as Paint draws the edge itself
        // and scrolling belongs to the list. The copy in c->style keeps the original bits.
        SetWindowLong(hwnd, GWL_STYLE, LONG_PTR(style & ~(WS_BORDER | WS_VSCROLL | WS_HSCROLL)));
        return TRUE;
    }
    case WM_CREATE: {
        const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        HWND top = hwnd;
        // Climbs to the first window that is not a child. As a child of that one, the list can
        // reach beyond the combo box and its direct parent.
        while (GetWindowLong(top, GWL_STYLE) & WS_CHILD)
            top = GetParent(top);
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, ControlFont(c->font));
        c->faceH = FontLineHeight(dc) + 8;
        if (old) SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        // The height asked for is the open list's; the field is as tall as its text.
        c->dropHeight = std::max(cs ? cs->cy - c->faceH : 0, 3 * (c->faceH - 8) + 4);
        DWORD lbStyle =
            WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOTIFY | (c->style & CBS_SORT ? LBS_SORT : 0);
        c->list = CreateWindow("LISTBOX", "", lbStyle, 0, 0, cs ? cs->cx : 100, c->dropHeight, top,
                               HMENU(kListId), 0, nullptr);
        // Returning -1 from WM_CREATE makes the creation of the control fail.
        if (!c->list) return -1;
        // The list's parent is the top-level window, so it has to be told which window gets its
        // notifications.
        SendMessage(c->list, kListSetOwner, WPARAM(hwnd), 0);
        // Shrinks the control from the requested height, by now stored in dropHeight, to that of
        // the field.
        SetWindowPos(hwnd, 0, 0, 0, cs ? cs->cx : 100, c->faceH, SWP_NOMOVE | SWP_NOZORDER);
        if (HasEdit(*c)) {
            RECT r;
            GetClientRect(hwnd, &r);
            c->edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                   std::max(1, r.right - 6 - ButtonWidth()), c->faceH - 6, hwnd,
                                   HMENU(kEditId), 0, nullptr);
            if (c->edit)
                SetWindowLong(c->edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&FieldProc));
        }
        return 0;
    }
    case WM_DESTROY:
        // The list is no child of this control and would outlive it. It may also be gone already
        // if the top-level window is being destroyed, hence the IsWindow test.
        if (c->list && IsWindow(c->list)) DestroyWindow(c->list);
        c->list = 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        // Cleared before the delete, so that a message arriving later finds no state instead of a
        // dangling pointer.
        SetWindowLong(hwnd, 0, 0);
        delete c;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd, *c);
        return 0;
    case WM_ENABLE:
        if (!wParam) Close(hwnd, *c);
        if (c->edit) EnableWindow(c->edit, BOOL(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        c->font = HFONT(wParam);
        if (c->list) SendMessage(c->list, WM_SETFONT, wParam, lParam);
        if (c->edit) SendMessage(c->edit, WM_SETFONT, wParam, lParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return LRESULT(c->font);
    case WM_SETFOCUS:
        if (c->edit) SetFocus(c->edit);
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The focus going to the combo box's own field keeps the list as it is.
        if (HWND(wParam) && HWND(wParam) == c->edit) return 0;
        Close(hwnd, *c);
        // Close notifies the parent, which may have destroyed the control; c must not be used
        // after that.
        if (!IsWindow(hwnd)) return 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_GETTEXT:
        if (c->edit) return SendMessage(c->edit, msg, wParam, lParam);
        if (char* buf = reinterpret_cast<char*>(lParam); buf && wParam) {
            int sel = Selection(*c);
            std::string s = sel >= 0 ? ItemText(*c, sel) : std::string();
            // wParam counts the terminator: a buffer of 4 receives "Hel" and a NUL, and 3 is
            // returned.
            size_t n = std::min(s.size(), size_t(wParam) - 1);
            memcpy(buf, s.data(), n);
            buf[n] = '\0';
            return LRESULT(n);
        }
        return 0;
    case WM_GETTEXTLENGTH:
        if (c->edit) return SendMessage(c->edit, msg, wParam, lParam);
        return Selection(*c) >= 0 ? LRESULT(ItemText(*c, Selection(*c)).size()) : 0;
    case WM_SETTEXT:
        if (c->edit) return SendMessage(c->edit, msg, wParam, lParam);
        return CB_ERR;

    case CB_ADDSTRING:
        return Forward(*c, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return Forward(*c, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        int r = Forward(*c, LB_DELETESTRING, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case CB_RESETCONTENT:
        Forward(*c, LB_RESETCONTENT, 0, 0);
        SyncEdit(*c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return Forward(*c, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return Forward(*c, LB_GETCURSEL, 0, 0);
    case CB_SETCURSEL: {
        // A selection set by the program bypasses Choose, so the parent gets no CBN_SELCHANGE for
        // it.
        int r = Forward(*c, LB_SETCURSEL, wParam, 0);
        SyncEdit(*c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case CB_GETLBTEXT:
        return Forward(*c, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return Forward(*c, LB_GETTEXTLEN, wParam, lParam);
    case CB_FINDSTRING:
        return Forward(*c, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return Forward(*c, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        int r = Forward(*c, LB_SELECTSTRING, wParam, lParam);
        SyncEdit(*c);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case CB_GETITEMDATA:
        return Forward(*c, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return Forward(*c, LB_SETITEMDATA, wParam, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            Open(hwnd, *c);
        else
            Close(hwnd, *c);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return c->dropped;
    case CB_LIMITTEXT:
        if (c->edit) SendMessage(c->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return c->edit ? SendMessage(c->edit, EM_GETSEL, 0, 0) : CB_ERR;
    case CB_SETEDITSEL:
        return c->edit ? SendMessage(c->edit, EM_SETSEL, 0, lParam) : CB_ERR;

    case WM_COMMAND: {
        // NotifyParent packs the sender's handle into the low word of lParam and the code into the
        // high word.
        const WORD code = HIWORD(lParam);
        if (HWND(LOWORD(lParam)) == c->list) {
            if (code == kPopupAccept || code == kPopupCancel) {
                // Read before the list is set back, because Choose compares with the list's
                // current selection. If 2 was chosen and the pointer is on 5, picked is 5, the
                // list returns to 2, and Choose sees a change from 2 to 5 and reports it.
                int picked = Selection(*c);
                // The list showed the pointer's item; a cancel goes back to what was chosen.
                SendMessage(c->list, LB_SETCURSEL, WPARAM(c->before), 0);
                Close(hwnd, *c);
                if (IsWindow(hwnd) && code == kPopupAccept) Choose(hwnd, *c, picked);
            } else if (code == WORD(LBN_ERRSPACE)) {
                NotifyParent(hwnd, WORD(CBN_ERRSPACE));
            }
        } else if (HWND(LOWORD(lParam)) == c->edit && code == EN_CHANGE) {
            NotifyParent(hwnd, CBN_EDITCHANGE);
        }
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        // Moving the focus runs other handlers that may destroy the control, so the state is
        // fetched anew.
        if (!IsWindow(hwnd) || !(c = Of(hwnd))) return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        const int x = int16_t(LOWORD(lParam));
        // Without an edit field a click anywhere opens or closes the list; with one, just the
        // button at the right does. The 2 is the width of the sunken edge.
        if (!c->edit || x >= r.right - 2 - ButtonWidth()) {
            if (c->dropped)
                Close(hwnd, *c);
            else
                Open(hwnd, *c);
        }
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (c->dropped) return SendMessage(c->list, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (c->dropped)
                Close(hwnd, *c);
            else
                Open(hwnd, *c);
            return 0;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN: {
        const int n = Forward(*c, LB_GETCOUNT, 0, 0);
        int sel = Selection(*c);
        switch (wParam) {
        case VK_F4:
            if (c->dropped)
                Close(hwnd, *c);
            else
                Open(hwnd, *c);
            return 0;
        case VK_RETURN:
        case VK_ESCAPE:
            if (c->dropped) {
                // Escape puts the old selection back before the list closes.
                if (wParam == VK_ESCAPE) SendMessage(c->list, LB_SETCURSEL, WPARAM(c->before), 0);
                int picked = Selection(*c);
                Close(hwnd, *c);
                if (IsWindow(hwnd) && wParam == VK_RETURN) {
                    // Same order as for a click in the list: go back to the old selection first,
                    // so that Choose notices the difference.
                    SendMessage(c->list, LB_SETCURSEL, WPARAM(c->before), 0);
                    Choose(hwnd, *c, picked);
                }
            }
            return 0;
        case VK_UP:
        case VK_LEFT:
        case VK_DOWN:
        case VK_RIGHT:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT: {
            if (n <= 0) return 0;
            int to = sel;
            // With nothing selected, Up goes to the first item; Down gets there as well, since -1
            // + 1 is 0.
            if (wParam == VK_UP || wParam == VK_LEFT) to = sel < 0 ? 0 : sel - 1;
            if (wParam == VK_DOWN || wParam == VK_RIGHT) to = sel + 1;
            if (wParam == VK_HOME) to = 0;
            if (wParam == VK_END) to = n - 1;
            if (wParam == VK_PRIOR) to = sel - 8;
            if (wParam == VK_NEXT) to = sel + 8;
            // Keeps every step within the list: with 5 items, Page Down from 3 aims at 11 and
            // lands on 4.
            to = std::clamp(to, 0, n - 1);
            if (c->dropped) {
                // The open list moves its highlight; the choice is made when it closes.
                SendMessage(c->list, LB_SETCURSEL, WPARAM(to), 0);
                UpdateWindow(c->list);
            } else {
                // A closed list commits at once, so each key that moves the selection notifies the
                // parent.
                Choose(hwnd, *c, to);
            }
            return 0;
        }
        }
        return 0;
    }
    case WM_CHAR: {
        const unsigned char ch = static_cast<unsigned char>(wParam);
        if (ch < ' ' || c->edit) return 0;
        const char key[2] = {char(ch), 0};
        // The search begins after the current selection, so pressing the same letter again steps
        // through the items that start with it.
        int i = Forward(*c, LB_FINDSTRING, WPARAM(Selection(*c)), LPARAM(key));
        if (i < 0) return 0;
        if (c->dropped)
            SendMessage(c->list, LB_SETCURSEL, WPARAM(i), 0);
        else
            Choose(hwnd, *c, i);
        return 0;
    }
    case WM_GETDLGCODE:
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
} // namespace platform
