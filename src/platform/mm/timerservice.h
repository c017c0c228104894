// What the program hands the timer module ("timerdll.dll"): the thread-safe post of the message
// queue, found by the module at load time through one exported name.
#pragma once

#include "platform/wintypes.h"

struct ZomraTimerServices {
    BOOL (*postMessage)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

extern "C" const ZomraTimerServices* ZomraGetTimerServices();
