// What the X server shows in an SDL window, read back from the server: what a user sees, not what
// a window surface holds. Apart from its users, as Xlib's names clash with the library's.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <vector>

// Pixels as 0xRRGGBB, top row first; empty when the window cannot be read.
std::vector<uint32_t> ShownInWindow(SDL_Window* window, int width, int height);

// Draws one pixel of colour 0xRRGGBB into the window straight through the X server.
bool MarkWindow(SDL_Window* window, int x, int y, uint32_t rgb);
