// What the window tests share: a message pump, and input made the way a person makes it, at
// client coordinates of a shown top-level window.
#pragma once

#include "ms/mswin.h"
#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wmhost.h"

namespace wintest {

// Everything queued is dispatched, as the library's task loop does it.
inline void Pump() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

inline bool MouseQueued(HWND hWnd) {
    MSG msg;
    return PeekMessage(&msg, hWnd, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE) != 0;
}

// A client point of a top-level window in its surface, which may include the frame.
inline POINT SurfacePoint(HWND top, int x, int y) {
    POINT at{int16_t(x), int16_t(y)};
    const platform::Surface* s = platform::WindowSurface(top);
    RECT client;
    GetClientRect(top, &client);
    if (s && s->width != client.right) {
        RECT outer;
        GetWindowRect(top, &outer);
        POINT origin{0, 0};
        ClientToScreen(top, &origin);
        at.x = int16_t(at.x + origin.x - outer.left);
        at.y = int16_t(at.y + origin.y - outer.top);
    }
    return at;
}

inline void Button(HWND top, int x, int y, bool down,
                   platform::HostButton button = platform::HOST_LEFT) {
    POINT at = SurfacePoint(top, x, y);
    platform::HostMouseButton(top, at.x, at.y, button, down);
}

inline void Click(HWND top, int x, int y, platform::HostButton button = platform::HOST_LEFT) {
    Button(top, x, y, true, button);
    Button(top, x, y, false, button);
}

inline void Key(UINT vk) {
    platform::HostKey(vk, true);
    platform::HostKey(vk, false);
}

} // namespace wintest
