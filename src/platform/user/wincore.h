// What the drawing services need of the window manager and the other way round: where a window's
// pixels are and which parts of them a drawing context may touch, and the paint context.
#pragma once

#include <string>
#include <vector>

#include "platform/display/display.h"

namespace platform {

struct WindowDrawTarget {
    Surface* surface = nullptr; // the top-level window's surface
    HWND top = 0;
    int originX = 0, originY = 0; // surface position of the context's (0, 0)
    std::vector<RECT> visible;    // surface rectangles it may draw into (window tree clipping)
};

// Window manager side. `client`: the client area (else the whole window). False for a window that
// has no pixels now (hidden, minimised, destroyed).
bool GetWindowDrawTarget(HWND hwnd, bool client, WindowDrawTarget* out);
// Pixels of a top-level surface changed: present them (the display may batch until the next wait).
void SurfaceChanged(HWND top, const RECT& surfaceRect);
// Class style bits of a window's class (CS_OWNDC, CS_PARENTDC ...).
UINT WindowClassStyle(HWND hwnd);

// What a list box or combo box (of a built-in class or a copy of one) holds, for automation;
// false for other windows.
bool ListControlItems(HWND hwnd, std::vector<std::string>* items, int* selection);

// For modal windows made outside the window manager (the file dialog): the classes they build
// on (the built-in controls and the message box's buttons), and whether anyone can still give
// input (a person at a real display, or a session script).
void EnsureDialogClasses();
bool InputCanArrive();

// Drawing side: a context for a window clipped to `clip` (client coordinates) — BeginPaint's.
HDC GdiCreatePaintDC(HWND hwnd, const RECT& clip);
void GdiReleasePaintDC(HWND hwnd, HDC hdc);
// A window is being destroyed: drop its own context (CS_OWNDC) and anything else kept for it.
void GdiWindowDestroyed(HWND hwnd);

} // namespace platform
