// Reading an SDL window's pixels back from the X server.
#include "xshown.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Reads an SDL window's pixels from the X server, or draws one point into it, over the X11
// connection that SDL itself uses. Both functions ask SDL for the native window first and give up,
// with an empty vector or false, when it is not an X11 one.
std::vector<uint32_t> ShownInWindow(SDL_Window* window, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    // Presents went over SDL's connection too: once it is synced, the server has shown them.
    Display* dpy = info.info.x11.display;
    XSync(dpy, False);
    XImage* image = XGetImage(dpy, info.info.x11.window, 0, 0, unsigned(width), unsigned(height),
                              AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<uint32_t> out;
    // The pixel values can be taken as 0xRRGGBB only with these masks; with others the result
    // stays empty.
    if (image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF) {
        out.resize(size_t(width) * height);
        for (int y = 0; y < height; y++)
            for (int x = 0; x < width; x++)
                out[size_t(y) * width + x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return out;
}

bool MarkWindow(SDL_Window* window, int x, int y, uint32_t rgb) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* dpy = info.info.x11.display;
    GC gc = XCreateGC(dpy, info.info.x11.window, 0, nullptr);
    if (!gc) return false;
    XSetForeground(dpy, gc, rgb);
    XDrawPoint(dpy, info.info.x11.window, gc, x, y);
    XFreeGC(dpy, gc);
    // Xlib may still be buffering the request; the sync sends it and waits until the server has
    // handled it.
    XSync(dpy, False);
    return true;
}
