// The "STATIC" control: a text left, centred or right, wrapped at words or on one line, with the
// parent's background or the dialog face, grey while disabled; WS_BORDER frames it.
//
// Implemented: SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP, SS_NOPREFIX, fonts.
// Not here: icons, frames and rectangles of the SS_ICON ... SS_WHITEFRAME styles.
#include <string>

#include "platform/user/ctlshare.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

struct Static {
    HFONT font = 0;
};

UINT Format(DWORD style) {
    switch (style & 0x0F) {
    case SS_CENTER:
        return DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT:
        return DT_RIGHT | DT_WORDBREAK;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return DT_LEFT | DT_SINGLELINE;
    default:
        return DT_LEFT | DT_WORDBREAK;
    }
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Static* st = ControlState<Static>(hwnd);
    if (!st && msg != WM_NCCREATE) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCCREATE:
        st = new Static;
        SetWindowLong(hwnd, 0, reinterpret_cast<LONG_PTR>(st));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        SetWindowLong(hwnd, 0, 0);
        delete st;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        if (HBRUSH brush = ParentBrush(hwnd, hdc, CTLCOLOR_STATIC))
            FillRect(hdc, &r, brush);
        else
            FillBox(hdc, r.left, r.top, r.right, r.bottom, GetSysColor(COLOR_BTNFACE));
        char text[1024] = "";
        GetWindowText(hwnd, text, int(sizeof text));
        HGDIOBJ old = SelectObject(hdc, ControlFont(st->font));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
        DrawText(hdc, text, -1, &r, Format(style) | (style & SS_NOPREFIX ? DT_NOPREFIX : 0));
        if (old) SelectObject(hdc, old);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFONT:
        st->font = HFONT(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return LRESULT(st->font);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
} // namespace platform
