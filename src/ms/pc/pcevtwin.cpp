// The event window procedure: platform messages become calls of the window's event table, with
// the library's own key codes and the window's own scroll bars.
#include "ms/msevtwin.h"

#include "ms/pc/serve.h"
#include "ms/pc/winslots.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "zomra/eventwin.h"

namespace {

// Library key codes by virtual-key number; 0 for keys the library has no code for.
struct KeyTable {
    Int codes[256];
    // The table starts out all zero, and KEYTRANS relies on that to recognise keys without a code.
    KeyTable() : codes() {
        static const struct {
            int vk;
            Int code;
        } kNamed[] = {
            {VK_BACK, KEY_BACKSPACE}, {VK_TAB, KEY_TAB},      {VK_RETURN, KEY_ENTER},
            {VK_SHIFT, KEY_SHIFT},    {VK_CONTROL, KEY_CTRL}, {VK_MENU, KEY_ALT},
            {VK_PAUSE, KEY_PAUSE},    {VK_ESCAPE, KEY_ESC},   {VK_SPACE, KEY_SPACE},
            {VK_PRIOR, KEY_PGUP},     {VK_NEXT, KEY_PGDN},    {VK_END, KEY_END},
            {VK_HOME, KEY_HOME},      {VK_LEFT, KEY_LEFT},    {VK_UP, KEY_UP},
            {VK_RIGHT, KEY_RIGHT},    {VK_DOWN, KEY_DOWN},    {VK_INSERT, KEY_INS},
            {VK_DELETE, KEY_DEL},
        };
        for (const auto& k : kNamed)
            codes[k.vk] = k.code;
        // Digits and capital letters keep their virtual-key number, which is also their character
        // code.
        for (int vk = '0'; vk <= '9'; vk++)
            codes[vk] = Int(vk);
        for (int vk = 'A'; vk <= 'Z'; vk++)
            codes[vk] = Int(vk);
        // This and the next two loops map by distance from the first key, so the library's codes
        // must run in the same order as the platform's, without gaps.
        for (int i = 0; i <= 9; i++)
            codes[VK_NUMPAD0 + i] = Int(KEY_KP0 + i);
        for (int i = 0; i <= VK_DIVIDE - VK_MULTIPLY; i++)
            codes[VK_MULTIPLY + i] = Int(KEY_MUL + i);
        for (int i = 0; i < 12; i++)
            codes[VK_F1 + i] = Int(KEY_F1 + i);
    }
};
const KeyTable sKTArray;

// Null before MSEVENTWININIT and again after WM_DESTROY; the window procedure then leaves the
// object out.
EventWin* EventWinOf(HWND hWnd) {
    return reinterpret_cast<EventWin*>(GetWindowLong(hWnd, kEventWinSlot));
}

// A callback may close its window, or even delete its EventWin: the second callback of one
// message runs only while the window still has it in slot 1.
bool StillServing(HWND hWnd, EventWin* ew) {
    // Only compares the pointer and does not look into ew, which may already be deleted.
    return IsWindow(hWnd) && EventWinOf(hWnd) == ew;
}

// Besides a mouse point's x, this reads the thumb position out of a scroll message.
Int LoX(LPARAM lParam) {
    return Int(LOWORD(lParam));
}
Int HiY(LPARAM lParam) {
    return Int(HIWORD(lParam));
}

// Realises the window's palette as a foreground palette and repaints the window; 1 when entries
// of it moved.
LRESULT RealizeWindowPalette(HWND hWnd, MSScreenPort* p) {
    // A window without a palette of its own takes no part and answers 0.
    if (!p || !p->hCurPal) return 0;
    HDC hdc = GetDC(hWnd);
    SelectPalette(hdc, p->hCurPal, FALSE);
    UINT changed = RealizePalette(hdc);
    ReleaseDC(hWnd, hdc);
    InvalidateRect(hWnd, nullptr, TRUE);
    return changed > 0 ? 1 : 0;
}

} // namespace

namespace {

// One scroll message on the window's own bar; `value` is the window's stored position.
void Scroll(HWND hWnd, EventWin* ew, bool vertical, WPARAM code, LPARAM lParam, Int& value,
            Int pageSize) {
    // Line and page steps fall through to the common end; the thumb codes report and return on
    // their own.
    int bar = vertical ? SB_VERT : SB_HORZ;
    Int next = value;
    switch (code) {
    case SB_LINEUP:
        next = Int(value - 1);
        break;
    case SB_LINEDOWN:
        next = Int(value + 1);
        break;
    case SB_PAGEUP:
        next = Int(value - pageSize);
        break;
    case SB_PAGEDOWN:
        next = Int(value + pageSize);
        break;
    // The thumb was let go: its position comes with the message and becomes the stored value.
    case SB_THUMBPOSITION:
        value = LoX(lParam);
        SetScrollPos(hWnd, bar, value, TRUE);
        ServeEvent(ew, [&] { vertical ? ew->VScrolled(value) : ew->HScrolled(value); });
        return;
    // While the thumb is being dragged only the callback hears of it; the stored value and the bar
    // stay as they are until the release.
    case SB_THUMBTRACK:
        ServeEvent(ew, [&] { vertical ? ew->VDragging(LoX(lParam)) : ew->HDragging(LoX(lParam)); });
        return;
    default:
        return;
    }
    // A step may overshoot here. With a range of 0 to 100, value 95 and a page of 10, next is 105,
    // the bar stops at 100, and 100 is what gets stored and reported.
    SetScrollPos(hWnd, bar, next, TRUE);
    // The platform keeps the position inside the range: store what the bar says.
    value = Int(GetScrollPos(hWnd, bar));
    // The value lives in the window object, so it is stored before the callback and not touched
    // here afterwards: the callback may delete the object.
    ServeEvent(ew, [&] { vertical ? ew->VScrolled(value) : ew->HScrolled(value); });
}

} // namespace

// Turns each message into calls of the window object. A case that breaks still gets the platform's
// default handling through MSWINDOWPROC; one that returns has dealt with the message.
intptr_t MSEVENTWINPROC(uint16_t hWnd, uint16_t msg, uint16_t wParam, intptr_t lParam) {
    EventWin* ew = EventWinOf(hWnd);
    if (!ew) return MSWINDOWPROC(hWnd, msg, wParam, lParam);
    Int x = LoX(lParam), y = HiY(lParam);
    switch (msg) {
    case WM_DESTROY:
        // From here on StillServing fails for this window, and later messages bypass the object.
        SetWindowLong(hWnd, kEventWinSlot, 0);
        break;
    case WM_MOVE:
        ServeEvent(ew, [&] { ew->MovedEvent(x, y); });
        break;
    case WM_SIZE:
        // Becoming an icon also sends a size message, which is not passed on as a new size.
        if (!IsIconic(hWnd)) {
            ServeEvent(ew, [&] {
                // The qualified name calls Screen's own version rather than an override, and it
                // runs before the callback.
                ew->Screen::SysSize(x, y);
                ew->SizeEvent(Int(wParam));
            });
        }
        break;
    case WM_SETFOCUS:
        ServeEvent(ew, [&] { ew->FocusEvent(); });
        return 0;
    case WM_CLOSE:
        // A zero answer refuses the close: the default handling, which would destroy the window,
        // is not reached.
        if (ServeEvent(ew, [&] { return ew->CloseEvent(); }) == 0) return 0;
        break;
    case WM_GETMINMAXINFO: {
        MINMAXINFO* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        MSScreenPort* p = ew->MSScreen();
        // The object's limits are for the client area while the platform asks for the whole
        // window, so frame and caption are added: a minimum width of 200 with 8 pixels of frame
        // gives 208.
        int ncw = MSNONCLIENTWIDTH(p), nch = MSNONCLIENTHEIGHT(p);
        mmi->ptMinTrackSize = POINT{int16_t(ew->minX + ncw), int16_t(ew->minY + nch)};
        mmi->ptMaxTrackSize = POINT{int16_t(ew->maxX + ncw), int16_t(ew->maxY + nch)};
        return 0;
    }
    case WM_COMMNOTIFY:
        ServeEvent(ew, [&] { ew->CommEvent(Int(LOWORD(lParam))); });
        return 1;
    case WM_KEYDOWN:
        // A held key repeats this message, so several down and click pairs can come before a
        // single KeyUpEvent.
        ServeEvent(ew, [&] { ew->KeyDownEvent(KEYTRANS(Int(wParam))); });
        if (!StillServing(hWnd, ew)) return 0;
        ServeEvent(ew, [&] { ew->KeyClickEvent(KEYTRANS(Int(wParam))); });
        return 0;
    case WM_KEYUP:
        ServeEvent(ew, [&] { ew->KeyUpEvent(KEYTRANS(Int(wParam))); });
        return 0;
    case WM_CHAR:
        ServeEvent(ew, [&] { ew->AsciiEvent(UChar(wParam & 255)); });
        return 0;
    case WM_COMMAND:
        // Commands from controls are their dialog's business; a zero control is the menu.
        if (LOWORD(lParam) == 0) ServeEvent(ew, [&] { ew->DoMenus(Long(wParam)); });
        return 0;
    case WM_SYSCOMMAND:
        // The platform uses the low four bits of the command itself, so they are masked off before
        // comparing. The callback runs first; the break then lets the default handling carry the
        // command out.
        if ((wParam & 0xFFF0) == SC_MINIMIZE)
            ServeEvent(ew, [&] { ew->MinimizeEvent(); });
        else if ((wParam & 0xFFF0) == SC_RESTORE)
            ServeEvent(ew, [&] { ew->RestoreEvent(); });
        break;
    case WM_HSCROLL:
        Scroll(hWnd, ew, false, wParam, lParam, ew->nHScrollValue, ew->nHPageSize);
        return 0;
    case WM_VSCROLL:
        Scroll(hWnd, ew, true, wParam, lParam, ew->nVScrollValue, ew->nVPageSize);
        return 0;
    case WM_MOUSEMOVE:
        ServeEvent(ew, [&] { ew->MouseMoveEvent(x, y); });
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // When this moves the focus, FocusEvent is served before the mouse event.
        if (ew->Style() & SWS_ATTACHED) {
            SetFocus(hWnd);
            BringWindowToTop(hWnd);
        }
        if (msg == WM_LBUTTONDOWN) {
            ew->LB = 1;
            ServeEvent(ew, [&] { ew->LMouseDownEvent(x, y); });
        } else {
            ew->RB = 1;
            ServeEvent(ew, [&] { ew->RMouseDownEvent(x, y); });
        }
        return 0;
    case WM_LBUTTONUP:
        // A release counts as a click only if the press was seen by this window. The flag is
        // cleared before the callback, which may delete the object, and the click comes before the
        // up event.
        if (ew->LB == 1) {
            ew->LB = 0;
            ServeEvent(ew, [&] { ew->LMouseClickEvent(x, y); });
            if (!StillServing(hWnd, ew)) return 0;
        }
        ServeEvent(ew, [&] { ew->LMouseUpEvent(x, y); });
        return 0;
    case WM_RBUTTONUP:
        if (ew->RB == 1) {
            ew->RB = 0;
            ServeEvent(ew, [&] { ew->RMouseClickEvent(x, y); });
            if (!StillServing(hWnd, ew)) return 0;
        }
        ServeEvent(ew, [&] { ew->RMouseUpEvent(x, y); });
        return 0;
    // This message replaces the second press, so LB stays 0 and the second release is no click. A
    // double click gives down, click, up, double click, up.
    case WM_LBUTTONDBLCLK:
        ServeEvent(ew, [&] { ew->DblClickEvent(x, y); });
        return 0;
    case WM_PALETTECHANGED:
        // The window's own change comes back to it; answering that by realising again would start
        // an endless round.
        if (HWND(wParam) == hWnd) break;
        return RealizeWindowPalette(hWnd, ew->MSScreen());
    case WM_QUERYNEWPALETTE:
        return RealizeWindowPalette(hWnd, ew->MSScreen());
    default:
        break;
    }
    return MSWINDOWPROC(hWnd, msg, wParam, lParam);
}

// The object goes into the slot before the procedure is replaced, so the first message already
// finds it.
void MSEVENTWININIT(EventWin* pEW, MSScreenPort* p) {
    if (!p || !p->hWnd) return;
    SetWindowLong(p->hWnd, kEventWinSlot, reinterpret_cast<LONG_PTR>(pEW));
    SetWindowLong(p->hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&MSEVENTWINPROC));
}

Int KEYTRANS(Int keyIn) {
    // The mask keeps any input inside the table. A key without a code answers 0 even when Ctrl or
    // Shift is held.
    Int code = sKTArray.codes[keyIn & 255];
    if (code == 0) return 0;
    // A negative state means the key is down. Ctrl with A gives 'A' combined with KEY_CTRL.
    if (GetKeyState(VK_CONTROL) < 0) code |= KEY_CTRL;
    if (GetKeyState(VK_SHIFT) < 0) code |= KEY_SHIFT;
    return code;
}

// Also puts the thumb at the new minimum. The window object's stored scroll value is not changed
// here.
void MSSETSBRANGE(MSScreenPort* p, Int min, Int max, Int vertical) {
    if (!p) return;
    int bar = vertical ? SB_VERT : SB_HORZ;
    SetScrollRange(p->hWnd, bar, min, max, TRUE);
    SetScrollPos(p->hWnd, bar, min, TRUE);
}

// Without a port both ends read 0; either result pointer may be null.
void MSGETSBRANGE(MSScreenPort* p, Int* min, Int* max, Int vertical) {
    int lo = 0, hi = 0;
    if (p) GetScrollRange(p->hWnd, vertical ? SB_VERT : SB_HORZ, &lo, &hi);
    if (min) *min = Int(lo);
    if (max) *max = Int(hi);
}

void MSSETSBVALUE(MSScreenPort* p, Int value, Int vertical) {
    if (p) SetScrollPos(p->hWnd, vertical ? SB_VERT : SB_HORZ, value, TRUE);
}

Int MSGETSBVALUE(MSScreenPort* p, Int vertical) {
    return p ? Int(GetScrollPos(p->hWnd, vertical ? SB_VERT : SB_HORZ)) : Int(0);
}

void MSSETMENUEVTWIN(EventWin*) {}

void MSWAITFOREVENT() {
    // Sleeps until a message arrives but leaves it in the queue; the caller has to fetch and
    // dispatch it.
    WaitMessage();
}
