// What the program hands the timer module ("timerdll.dll"): the thread-safe post of the message
// queue and a look into it, found by the module through one exported name.
#pragma once

#include "platform/wintypes.h"

struct ZomraTimerServices {
    BOOL (*postMessage)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Whether such a posted message still waits in the queue.
    bool (*messageQueued)(HWND hwnd, UINT msg, WPARAM wParam);
};

extern "C" const ZomraTimerServices* ZomraGetTimerServices();
