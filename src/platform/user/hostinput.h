// The one entry of raw input into the window manager. A display backend and a session script use
// the same calls, so real and scripted input take the same path. Coordinates are surface
// coordinates of the top-level window.
#pragma once

#include "platform/display/display.h"

namespace platform {

enum HostButton { HOST_LEFT = 0, HOST_RIGHT = 1, HOST_MIDDLE = 2 };

void HostMouseMove(HWND top, int x, int y);
void HostMouseButton(HWND top, int x, int y, HostButton button, bool down);
// A virtual-key code (VK_...) went down or up; it goes to the window with the focus.
void HostKey(UINT vk, bool down);
// The host's close box, iconify and restore, activation.
void HostCloseRequest(HWND top);
void HostMinimizeChanged(HWND top, bool minimized);
void HostActivated(HWND top);
// The host lost the window's pixels: present it again (no paint message is made).
void HostExposed(HWND top);

// The program waits for input with an empty queue (GetMessage, WaitMessage, modal loops). The hook
// may queue input (a session script does) and answers true when it did; the wait then looks at the
// queue again. One hook at a time; null removes it.
void SetIdleHook(bool (*hook)(void* ctx), void* ctx);

// The surface of a top-level window (null for other windows).
const Surface* WindowSurface(HWND top);

// When the next window timer falls due on the clock (ClockNowMs), UINT32_MAX for none: a clock due
// source consults it, so that a virtual-clock wait stops where a timer becomes due.
uint32_t NextWindowTimerDue();

// Whether a posted message `msg` with `wParam` for `hwnd` still waits in the queue; safe from any
// thread (a timer thread asks before it posts a notice again).
bool MessageQueued(HWND hwnd, UINT msg, WPARAM wParam);

// Show what the program drew since the last wait (a tick wait calls this before it blocks).
void PresentWindowChanges();

// Tests: destroy every window, unregister every class, empty the queue, forget input state.
void ResetWindowManager();

} // namespace platform
