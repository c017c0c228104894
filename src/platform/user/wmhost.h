// What the window manager offers the rest of the stand-in beyond the platform's calls and raw
// input: the displays (window surfaces), the session player (the idle hook, window timers), the
// timer module (a look into the queue) and tests (a reset).
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace platform {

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
// thread (the timer module asks before it posts a notice again).
bool MessageQueued(HWND hwnd, UINT msg, WPARAM wParam);

// Tests: destroy every window, unregister every class, empty the queue, forget input state.
void ResetWindowManager();

} // namespace platform
