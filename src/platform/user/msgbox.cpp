// The message box: a modal top-level window with the body text and its buttons as child windows,
// answering Return, Escape, Tab and clicks, and pumping input through the same waits as every
// other loop until it is answered.
//
// Implemented: MB_OK ... MB_RETRYCANCEL, default buttons, MB_TASKMODAL / MB_SYSTEMMODAL
//   (disabling the task's other top-level windows), owner disabling, a grey 3-D face with the body
//   and button texts in the system font, sized to the text, an icon mark for the MB_ICON styles.
//   The icons are the drawing services' stock icons.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/wm.h"

namespace platform {
namespace wm {

namespace {

constexpr int kMargin = 12;
constexpr int kMaxTextWidth = 400;
constexpr int kCharWidth = 7;
constexpr int kLineHeight = 16;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 6;
constexpr int kIcon = 32;
constexpr WORD kTextId = 0xFFFF;

struct Button {
    int id;
    const char* text;
};

struct BoxState {
    UINT style = 0;
    std::vector<HWND> buttons;
    int escapeAnswer = 0; // 0: Escape does nothing
    size_t defaultButton = 0;
    int answer = 0;
};

BoxState* StateOf(HWND box) {
    return reinterpret_cast<BoxState*>(GetWindowLong(box, 0));
}

void Answer(HWND box, int id) {
    if (BoxState* st = StateOf(box); st && !st->answer) st->answer = id;
}

void MoveButtonFocus(HWND box, int step) {
    BoxState* st = StateOf(box);
    if (!st || st->buttons.empty()) return;
    int n = int(st->buttons.size());
    auto it = std::find(st->buttons.begin(), st->buttons.end(), GetFocus());
    int at = it == st->buttons.end() ? 0 : int(it - st->buttons.begin());
    SetFocus(st->buttons[size_t(((at + step) % n + n) % n)]);
}

// Text in the system font, black on the face already drawn.
void DrawTextIn(HDC hdc, const char* text, RECT r, UINT format) {
    if (!hdc) return;
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    DrawText(hdc, text, -1, &r, format);
    if (old) SelectObject(hdc, old);
}

std::string TextOf(HWND hwnd) {
    char buf[1024] = "";
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

// The size the body text takes in the system font, wrapped at kMaxTextWidth.
void MeasureText(const std::string& body, int* w, int* h) {
    HDC dc = GetDC(0);
    RECT r{0, 0, kMaxTextWidth, 0};
    int height = 0;
    if (dc) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        height = DrawText(dc, body.c_str(), -1, &r,
                          DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        if (old) SelectObject(dc, old);
        ReleaseDC(0, dc);
    }
    if (height > 0) {
        *w = std::max(r.right - r.left, 1);
        *h = std::max(r.bottom - r.top, 1);
        return;
    }
    // Without fonts: the system font's average cell.
    int lines = 1, longest = 0, run = 0;
    for (char c : body) {
        if (c == '\n') {
            ++lines;
            run = 0;
        } else {
            longest = std::max(longest, ++run);
        }
    }
    *w = std::max(longest * kCharWidth, 1);
    *h = lines * kLineHeight;
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

// The raised (or pressed) face of a push button of the period.
void DrawButtonFace(HWND hwnd, bool pressed, bool focused) {
    RECT r;
    GetClientRect(hwnd, &r);
    int W = r.right, H = r.bottom;
    FillWindowBox(hwnd, true, Box{0, 0, W, H}, IDX_BLACK);
    int in = focused ? 2 : 1;
    Box face{in, in, W - in, H - in};
    FillWindowBox(hwnd, true, face, IDX_LTGRAY);
    uint8_t light = pressed ? IDX_DKGRAY : IDX_WHITE;
    uint8_t dark = pressed ? IDX_LTGRAY : IDX_DKGRAY;
    FillWindowBox(hwnd, true, Box{face.left, face.top, face.right - 1, face.top + 1}, light);
    FillWindowBox(hwnd, true, Box{face.left, face.top, face.left + 1, face.bottom - 1}, light);
    FillWindowBox(hwnd, true, Box{face.left, face.bottom - 1, face.right, face.bottom}, dark);
    FillWindowBox(hwnd, true, Box{face.right - 1, face.top, face.right, face.bottom}, dark);
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        bool pressed = GetWindowLong(hwnd, 0) != 0;
        DrawButtonFace(hwnd, pressed, GetFocus() == hwnd);
        RECT r;
        GetClientRect(hwnd, &r);
        if (pressed) OffsetRect(&r, 1, 1);
        DrawTextIn(hdc, TextOf(hwnd).c_str(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SetCapture(hwnd);
        SetWindowLong(hwnd, 0, 1);
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() == hwnd) {
            RECT r;
            GetClientRect(hwnd, &r);
            POINT p{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))};
            LONG_PTR inside = PtInRect(&r, p) ? 1 : 0;
            if (GetWindowLong(hwnd, 0) != inside) {
                SetWindowLong(hwnd, 0, inside);
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            bool inside = GetWindowLong(hwnd, 0) != 0;
            ReleaseCapture();
            SetWindowLong(hwnd, 0, 0);
            Redraw(hwnd);
            if (inside)
                SendMessage(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)),
                            MAKELPARAM(hwnd, 0));
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            SendMessage(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)),
                        MAKELPARAM(hwnd, 0));
            return 0;
        }
        return SendMessage(GetParent(hwnd), msg, wParam, lParam);
    case WM_KEYUP:
    case WM_CHAR:
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT TextProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillWindowBox(hwnd, true, FromRect(r), IDX_LTGRAY);
        DrawTextIn(hdc, TextOf(hwnd).c_str(), r, DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BoxState* st = StateOf(hwnd);
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillWindowBox(hwnd, true, FromRect(r), IDX_LTGRAY);
        if (st && (st->style & MB_ICONMASK)) {
            UINT kind = st->style & MB_ICONMASK;
            LPCSTR name = kind == MB_ICONHAND          ? IDI_HAND
                          : kind == MB_ICONEXCLAMATION ? IDI_EXCLAMATION
                          : kind == MB_ICONQUESTION    ? IDI_QUESTION
                                                       : IDI_ASTERISK;
            HICON icon = LoadIcon(0, name);
            if (!icon || !DrawIcon(hdc, kMargin, kMargin, icon)) {
                // Without the stock image: a mark in the colour of its kind.
                uint8_t colour = kind == MB_ICONHAND          ? 249  // red
                                 : kind == MB_ICONEXCLAMATION ? 251  // yellow
                                                              : 252; // blue
                Box mark{kMargin, kMargin, kMargin + kIcon, kMargin + kIcon};
                FillWindowBox(hwnd, true, mark, IDX_BLACK);
                FillWindowBox(hwnd, true,
                              Box{mark.left + 2, mark.top + 2, mark.right - 2, mark.bottom - 2},
                              colour);
            }
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_COMMAND:
        Answer(hwnd, int(wParam));
        return 0;
    case WM_KEYDOWN:
        if (!st) return 0;
        if (wParam == VK_RETURN) {
            HWND f = GetFocus();
            bool onButton =
                std::find(st->buttons.begin(), st->buttons.end(), f) != st->buttons.end();
            if (onButton || !st->buttons.empty())
                Answer(hwnd, GetDlgCtrlID(onButton ? f : st->buttons[st->defaultButton]));
        } else if (wParam == VK_ESCAPE) {
            if (st->escapeAnswer) Answer(hwnd, st->escapeAnswer);
        } else if (wParam == VK_TAB) {
            MoveButtonFocus(hwnd, KeyDown(VK_SHIFT) ? -1 : 1);
        } else if (wParam == VK_LEFT || wParam == VK_UP) {
            MoveButtonFocus(hwnd, -1);
        } else if (wParam == VK_RIGHT || wParam == VK_DOWN) {
            MoveButtonFocus(hwnd, 1);
        }
        return 0;
    case WM_CLOSE:
        // The close box answers as Escape does; a box without that answer cannot be closed.
        if (st && st->escapeAnswer) Answer(hwnd, st->escapeAnswer);
        return 0;
    case WM_SETFOCUS:
        if (st && !st->buttons.empty()) SetFocus(st->buttons[st->defaultButton]);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void Register(const char* name, WNDPROC proc, int extra, UINT style) {
    WNDCLASS probe;
    if (GetClassInfo(0, name, &probe)) return;
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

std::vector<Button> ButtonsFor(UINT style, int* escapeAnswer) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        *escapeAnswer = IDCANCEL;
        return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        *escapeAnswer = 0;
        return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL:
        *escapeAnswer = IDCANCEL;
        return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO:
        *escapeAnswer = 0;
        return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL:
        *escapeAnswer = IDCANCEL;
        return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default:
        *escapeAnswer = IDOK;
        return {{IDOK, "OK"}};
    }
}

} // namespace

void EnsureMessageBoxClasses() {
    Register(MESSAGEBOX_CLASS, BoxProc, 4, CS_SAVEBITS);
    Register(MESSAGEBOX_TEXT_CLASS, TextProc, 0, 0);
    Register(MESSAGEBOX_BUTTON_CLASS, ButtonProc, 4, 0);
}

} // namespace wm
} // namespace platform

using namespace platform::wm;

namespace {

// Where the box's parts go, in client pixels, and the box's outer rectangle on the desktop.
struct BoxLayout {
    int textX, textW, textH;
    int clientW, clientH, rowW;
    int x, y, outerW, outerH;
};

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

// The text beside its icon above one row of buttons, the box centred on its owner (or on the
// screen when it has none or is minimised).
BoxLayout LayOut(const std::string& body, UINT style, size_t nButtons, Wnd* owner) {
    BoxLayout l;
    MeasureText(body, &l.textW, &l.textH);
    // A text taller than the desktop is cut at its foot, as the box must fit on the screen.
    int room = Metric(SM_CYSCREEN) - Metric(SM_CYCAPTION) - 4 * kMargin - kButtonH - 8;
    l.textH = std::min(l.textH, room);
    bool icon = (style & MB_ICONMASK) != 0;
    l.textX = kMargin + (icon ? kIcon + kMargin : 0);
    l.rowW = int(nButtons) * kButtonW + int(nButtons - 1) * kButtonGap;
    l.clientW = std::max(l.textX + l.textW + kMargin, l.rowW + 2 * kMargin);
    int top = std::max(l.textH, icon ? kIcon : 0);
    l.clientH = kMargin + top + kMargin + kButtonH + kMargin;

    RECT r{0, 0, int16_t(l.clientW), int16_t(l.clientH)};
    AdjustWindowRectEx(&r, kBoxStyle, FALSE, WS_EX_DLGMODALFRAME);
    l.outerW = r.right - r.left;
    l.outerH = r.bottom - r.top;
    RECT area{0, 0, int16_t(Metric(SM_CXSCREEN)), int16_t(Metric(SM_CYSCREEN))};
    if (owner && !(owner->style & WS_MINIMIZE)) GetWindowRect(owner->hwnd, &area);
    l.x = area.left + (area.right - area.left - l.outerW) / 2;
    l.y = area.top + (area.bottom - area.top - l.outerH) / 2;
    return l;
}

// The windows the box keeps from input while it is up: every top-level window for a task- or
// system-modal box, else its owner. Given back with Enable.
std::vector<HWND> DisableFor(UINT style, Wnd* owner) {
    std::vector<HWND> disabled;
    if (style & (MB_TASKMODAL | MB_SYSTEMMODAL)) {
        std::vector<HWND> tops = Desktop()->children;
        for (HWND t : tops)
            if (Wnd* w = Find(t); w && !w->destroying && !(w->style & WS_DISABLED)) {
                EnableWindow(t, FALSE);
                disabled.push_back(t);
            }
    } else if (owner && !(owner->style & WS_DISABLED)) {
        EnableWindow(owner->hwnd, FALSE);
        disabled.push_back(owner->hwnd);
    }
    return disabled;
}

void Enable(std::vector<HWND>& windows) {
    for (HWND t : windows)
        EnableWindow(t, TRUE);
    windows.clear();
}

// Serves the queue until the box is answered or gone. A quit message ends the box with its way
// out, and is handed on in *quitCode for the loop that waits for it; a box nobody can answer (a
// headless program without a session script) says what it said and takes its default answer.
bool RunBox(HWND box, BoxState& st, const char* caption, const std::string& body, int* quitCode) {
    while (!st.answer && IsWindow(box)) {
        MSG m;
        if (!PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
            if (!InputCanArrive()) {
                fprintf(stderr, "%s\n%s\n", caption ? caption : "Error", body.c_str());
                fflush(stderr);
                if (!st.buttons.empty()) st.answer = GetDlgCtrlID(st.buttons[st.defaultButton]);
                return false;
            }
            WaitMessage();
            continue;
        }
        if (m.message == WM_QUIT) {
            *quitCode = int(m.wParam);
            st.answer = st.escapeAnswer;
            if (!st.answer && !st.buttons.empty())
                st.answer = GetDlgCtrlID(st.buttons[st.defaultButton]);
            return true;
        }
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return false;
}

} // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    EnsureMessageBoxClasses();
    State& s = WindowManagerState();
    Wnd* o = TopLevelOf(Find(owner));
    HWND ownerTop = o ? o->hwnd : 0;
    HWND returnTo = s.active;

    BoxState st;
    st.style = style;
    std::vector<Button> buttons = ButtonsFor(style, &st.escapeAnswer);
    std::string body = text ? text : "";
    const BoxLayout l = LayOut(body, style, buttons.size(), o);
    std::vector<HWND> disabled = DisableFor(style, o);

    HWND box = CreateWindowEx(WS_EX_DLGMODALFRAME, MESSAGEBOX_CLASS, caption ? caption : "Error",
                              kBoxStyle, l.x, l.y, l.outerW, l.outerH, ownerTop, 0, 0, nullptr);
    int answer = 0;
    if (box) {
        SetWindowLong(box, 0, LONG_PTR(&st));
        CreateWindow(MESSAGEBOX_TEXT_CLASS, body.c_str(), WS_CHILD | WS_VISIBLE, l.textX, kMargin,
                     l.textW, l.textH, box, HMENU(kTextId), 0, nullptr);
        int bx = (l.clientW - l.rowW) / 2, by = l.clientH - kMargin - kButtonH;
        for (const Button& b : buttons) {
            HWND h =
                CreateWindow(MESSAGEBOX_BUTTON_CLASS, b.text, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                             bx, by, kButtonW, kButtonH, box, HMENU(b.id), 0, nullptr);
            if (h) st.buttons.push_back(h);
            bx += kButtonW + kButtonGap;
        }
        size_t def = (style & MB_DEFMASK) >> 8;
        st.defaultButton = def < st.buttons.size() ? def : 0;
        ShowWindow(box, SW_SHOW);
        if (!st.buttons.empty()) SetFocus(st.buttons[st.defaultButton]);

        int quitCode = 0;
        bool quit = RunBox(box, st, caption, body, &quitCode);
        answer = st.answer;
        if (IsWindow(box)) {
            SetWindowLong(box, 0, 0);
            Enable(disabled);
            DestroyWindow(box);
        }
        if (quit) PostQuitMessage(quitCode);
    }
    Enable(disabled);
    if (IsWindow(returnTo) && GetActiveWindow() != returnTo) SetActiveWindow(returnTo);
    return answer;
}
