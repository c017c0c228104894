// Screenshots: a window's client area as the display shows it, written as an RGB PNG.
#pragma once

#include <string>

#include "platform/display/display.h"

namespace platform {

// The `w` × `h` block at (x, y) of `surface`, each index through `palette`. The block must lie
// inside the surface.
bool WriteSurfacePng(const Surface& surface, int x, int y, int w, int h,
                     const HardwarePalette& palette, const std::string& path, std::string* error);

// The client area of a top-level window through the current hardware palette.
bool WriteWindowShot(HWND hwnd, const std::string& path, std::string* error);

} // namespace platform
