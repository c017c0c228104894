// A small program for session tests: one captioned window whose client area shows the colour of
// the last key or click, a child whose text counts timer ticks, E starting a program, M showing
// a message box and S telling whether Shift is held.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "platform/entry/entry.h"
#include "platform/kernel/kernel.h"
#include "platform/user/user.h"
#include "platform/user/wincore.h"

namespace {

uint8_t gColor = 0;
int gTicks = 0;
HWND gCounter = 0;

void Fill(HWND hwnd) {
    platform::WindowDrawTarget t;
    RECT client;
    if (!platform::GetWindowDrawTarget(hwnd, true, &t) || !GetClientRect(hwnd, &client)) return;
    for (const RECT& r : t.visible)
        for (int y = r.top; y < r.bottom; y++)
            memset(&t.surface->pixels[size_t(y) * t.surface->pitch + r.left], gColor,
                   size_t(r.right - r.left));
    RECT all = {int16_t(t.originX), int16_t(t.originY), int16_t(t.originX + client.right),
                int16_t(t.originY + client.bottom)};
    platform::SurfaceChanged(t.top, all);
}

LRESULT ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT:
        Fill(hwnd);
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_KEYDOWN:
        if (wParam == 'E') WinExec("true probe-argument", SW_SHOWNORMAL);
        if (wParam == 'M') MessageBox(hwnd, "Probe says hello", "Probe box", MB_OK);
        gColor = uint8_t(wParam == 'B' ? 252 : wParam == 'R' ? 249 : 7);
        // S: green while Shift is held as the program sees it, queued and present state alike.
        if (wParam == 'S')
            gColor = (GetKeyState(VK_SHIFT) & 0x8000) && (GetAsyncKeyState(VK_SHIFT) & 0x8000)
                         ? 250
                         : 249;
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        // Left half green, right half yellow: the click's coordinates show.
        gColor = uint8_t(LOWORD(lParam) < 32 ? 250 : 251);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_TIMER: {
        char text[16];
        snprintf(text, sizeof text, "%d", ++gTicks);
        SetWindowText(gCounter, text);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

int WINMAIN(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    if (previous) return 9;
    // Files of the script must not depend on where the program stands.
    if (chdir("/") != 0) return 8;
    WNDCLASS wc = {};
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = instance;
    wc.lpszClassName = "Probe";
    RegisterClass(&wc);
    WNDCLASS child = wc;
    child.lpfnWndProc = DefWindowProc;
    child.lpszClassName = "ProbeCounter";
    RegisterClass(&child);
    RECT r = {0, 0, 64, 48};
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    AdjustWindowRect(&r, style, FALSE);
    HWND hwnd = CreateWindow("Probe", "Probe", style, 40, 30, r.right - r.left, r.bottom - r.top, 0,
                             0, instance, nullptr);
    gCounter = CreateWindow("ProbeCounter", "0", WS_CHILD | WS_VISIBLE, 0, 0, 8, 8, hwnd, 0,
                            instance, nullptr);
    SetTimer(hwnd, 1, 100, nullptr);
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return int(msg.wParam);
}
