// The one entry of raw input into the window manager. A display backend and a session script use
// the same calls, so real and scripted input take the same path. Coordinates are surface
// coordinates of the top-level window.
#pragma once

#include "platform/display/display.h"

namespace platform {

enum HostButton { HOST_LEFT = 0, HOST_RIGHT = 1, HOST_MIDDLE = 2 };

void HostMouseMove(HWND top, int x, int y);
void HostMouseButton(HWND top, int x, int y, HostButton button, bool down);
// The wheel turned by `delta` (WHEEL_DELTA a notch, positive away from the user) with the
// pointer at (x, y).
void HostMouseWheel(HWND top, int x, int y, int delta);
// A virtual-key code (VK_...) went down or up; it goes to the window with the focus.
void HostKey(UINT vk, bool down);
// The host's close box, iconify and restore, activation.
void HostCloseRequest(HWND top);
void HostMinimizeChanged(HWND top, bool minimized);
void HostActivated(HWND top);
// The host (its window manager, a person dragging) moved the window: its surface's top-left corner
// is now at desktop (x, y). The window follows without moving the host window again.
void HostMoved(HWND top, int x, int y);
// The host lost the window's pixels: present it again (no paint message is made).
void HostExposed(HWND top);

} // namespace platform
