// The "SCROLLBAR" control: arrows with auto-repeat, page areas, a draggable thumb and the wheel,
// reported to the parent as WM_HSCROLL or WM_VSCROLL; the program moves the thumb.
//
// Implemented: SBS_HORZ, SBS_VERT, SBM_SETPOS, SBM_GETPOS, SBM_SETRANGE, SBM_GETRANGE, the keys
//   of a focused bar (arrows, Page Up and Down, Home, End), disabled bars.
// Not here: SBS_SIZEBOX and the aligned sizes of the SBS_...ALIGN styles.
#include <algorithm>

#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

// One per window, allocated at WM_NCCREATE, kept as a pointer at window offset 0 and freed at
// WM_NCDESTROY.
struct ScrollBar {
    ScrollPart part;
};

// Returns only once the parent has handled the message. The parent may move the thumb or destroy
// the bar meanwhile, so a caller must check IsWindow before using its state again. Without a
// parent nothing is sent.
void Send(HWND hwnd, const ScrollPart& part, int code, int pos) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, part.vertical ? WM_VSCROLL : WM_HSCROLL, WPARAM(code),
                    MAKELPARAM(pos, hwnd));
}

} // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ScrollBar* sb = ControlState<ScrollBar>(hwnd);
    // Messages outside the life of the state take the default path; the cases below dereference
    // `sb` unchecked.
    if (!sb && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    auto send = [&](int code, int pos) { Send(hwnd, sb->part, code, pos); };
    switch (msg) {
    case WM_NCCREATE:
        sb = new ScrollBar;
        sb->part.vertical = (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0;
        SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(sb));
        return TRUE;
    case WM_NCDESTROY:
        // Cleared before the delete, so a later message finds no state instead of freed memory.
        SetWindowLong(hwnd, 0, 0);
        delete sb;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        GetClientRect(hwnd, &sb->part.box);
        sb->part.enabled = IsWindowEnabled(hwnd) != 0;
        sb->part.Paint(hdc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case SBM_SETPOS: {
        int old = sb->part.pos;
        // The position is a signed 16-bit value: 0xFFFF means -1. Ordering the bounds lets a
        // reversed range work, as std::clamp needs low <= high: with range 100 to 0, a request for
        // 120 gives 100.
        sb->part.pos = std::clamp(int(int16_t(wParam)), std::min(sb->part.min, sb->part.max),
                                  std::max(sb->part.min, sb->part.max));
        if (lParam && sb->part.pos != old) {
            InvalidateRect(hwnd, nullptr, FALSE);
            // Paints at once, so the thumb moves even while the parent is still busy in its scroll
            // handler.
            UpdateWindow(hwnd);
        }
        return old;
    }
    case SBM_GETPOS:
        return sb->part.pos;
    case SBM_SETRANGE:
        sb->part.min = int16_t(wParam);
        sb->part.max = int16_t(lParam);
        sb->part.pos = std::clamp(sb->part.pos, std::min(sb->part.min, sb->part.max),
                                  std::max(sb->part.min, sb->part.max));
        return 0;
    case SBM_GETRANGE:
        return MAKELONG(sb->part.min, sb->part.max);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Hit testing needs the current size and enabled state, which may have changed since the
        // last paint.
        GetClientRect(hwnd, &sb->part.box);
        sb->part.enabled = IsWindowEnabled(hwnd) != 0;
        if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
        sb->part.Down(hwnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), send);
        return 0;
    case WM_MOUSEMOVE:
        sb->part.Move(hwnd, int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)), send);
        return 0;
    case WM_LBUTTONUP:
        sb->part.Up(hwnd, send);
        return 0;
    case WM_TIMER:
        if (wParam == kScrollTimer) sb->part.Timer(hwnd, send);
        return 0;
    case WM_MOUSEWHEEL: {
        // Whole notches only: 240 gives 2 and so 6 line messages, -120 gives 3 downward, 60 gives
        // none. Ten notches, or 30 messages, is the cap.
        int notches = int16_t(wParam) / WHEEL_DELTA;
        for (int i = 0; i < std::min(std::abs(notches), 10) * 3 && IsWindow(hwnd); i++)
            send(notches > 0 ? SB_LINEUP : SB_LINEDOWN, sb->part.pos);
        if (notches && IsWindow(hwnd)) send(SB_ENDSCROLL, sb->part.pos);
        return 0;
    }
    case WM_KEYDOWN: {
        // -1 marks a key that doesn't scroll, because SB_LINEUP is 0.
        int code = -1;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        }
        if (code >= 0) {
            send(code, sb->part.pos);
            // The position is read afresh, since the parent may have changed it during the first
            // message.
            if (IsWindow(hwnd)) send(SB_ENDSCROLL, sb->part.pos);
        }
        return 0;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
} // namespace platform
