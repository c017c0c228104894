// The SDL display on SDL's dummy driver: what a window shows after presenting, at a zoom,
// before and after the hardware palette changes.
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#include "platform/display/backend.h"
#include "platform/user/wmhost.h"

namespace platform {
namespace {

// The test shows a small paletted surface in an SDL window at a zoom of 2 and reads the window's
// own pixels back. WindowTitled finds the host window, HostPixel reads one pixel of it, and
// Expected turns a palette index into the same pixel format for comparison. The hardware palette
// is shared by the whole process, so the test puts back the entry it changes.
SDL_Window* WindowTitled(const char* title) {
    for (Uint32 id = 1; id < 64; id++)
        if (SDL_Window* w = SDL_GetWindowFromID(id))
            if (strcmp(SDL_GetWindowTitle(w), title) == 0) return w;
    return nullptr;
}

// Takes host coordinates, already zoomed, and assumes a window surface of four bytes a pixel. The
// surface is fetched anew on each call because SDL may replace it when the window changes.
uint32_t HostPixel(SDL_Window* window, int x, int y) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    return *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
}

uint32_t Expected(SDL_Window* window, int index) {
    const HardwarePalette& pal = GetHardwarePalette();
    return SDL_MapRGB(SDL_GetWindowSurface(window)->format, pal.rgb[index][0], pal.rgb[index][1],
                      pal.rgb[index][2]);
}

TEST(SdlDisplay, PresentsThroughTheHardwarePaletteAtTheZoomAndFollowsItsChanges) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ZOMRA_SCALE", "2", 1);
    std::unique_ptr<Display> display(FindDisplayBootstrap("sdl")->create());
    ASSERT_TRUE(display);
    EXPECT_TRUE(display->Caps() & DISPLAY_HOST_DECOR);

    HostWindowDesc desc;
    // An arbitrary handle: Present and HideWindow name the window by the same 7.
    desc.hwnd = 7;
    desc.width = 5;
    desc.height = 3;
    desc.title = "zoomed";
    desc.caption = true;
    display->ShowWindow(desc);
    SDL_Window* window = WindowTitled("zoomed");
    ASSERT_TRUE(window);
    int w, h;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 6);

    Surface surface;
    surface.width = 5;
    surface.height = 3;
    // Wider than the 5 visible pixels, so using the width as the row step would show; 3 rows of 8
    // make the 24 bytes.
    surface.pitch = 8;
    surface.pixels.assign(24, 0);
    // Row 1 is index 249 throughout, column 4 is 9 in the other rows, and the rest is 0.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 5; x++)
            surface.pixels[y * 8 + x] = uint8_t(y == 1 ? 249 : x == 4 ? 9 : 0);
    display->Present(7, surface, RECT{0, 0, 5, 3});
    struct Probe {
        int x, y, index;
    };
    // Halving a host position gives the surface pixel: (8, 0) is pixel (4, 0), index 9, while (9,
    // 3) is pixel (4, 1), where row 1 wins with 249.
    const Probe probes[] = {{0, 0, 0}, {1, 1, 0}, {8, 0, 9}, {9, 1, 9}, {0, 2, 249}, {9, 3, 249}};
    for (const Probe& p : probes)
        EXPECT_EQ(HostPixel(window, p.x, p.y), Expected(window, p.index)) << p.x << "," << p.y;

    // Palette animation: the same indices show the new colour once presented again.
    HardwarePalette& pal = GetHardwarePalette();
    uint8_t saved[3] = {pal.rgb[249][0], pal.rgb[249][1], pal.rgb[249][2]};
    pal.rgb[249][0] = 12;
    pal.rgb[249][1] = 34;
    pal.rgb[249][2] = 56;
    pal.version++;
    // Presents surface row 1 alone, which is host rows 2 and 3. Host pixel (3, 2) lies in it and
    // takes the new colour; (8, 0) lies outside and keeps index 9.
    display->Present(7, surface, RECT{0, 1, 5, 2});
    EXPECT_EQ(HostPixel(window, 3, 2),
              SDL_MapRGB(SDL_GetWindowSurface(window)->format, 12, 34, 56));
    EXPECT_EQ(HostPixel(window, 8, 0), Expected(window, 9));
    memcpy(pal.rgb[249], saved, 3);
    pal.version++;

    // A dirty rectangle reaching past the surface is clipped, not followed.
    display->Present(7, surface, RECT{-4, -4, 100, 100});
    display->HideWindow(7);
    EXPECT_FALSE(WindowTitled("zoomed"));
}

} // namespace
} // namespace platform
