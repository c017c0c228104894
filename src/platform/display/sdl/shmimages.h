// Presenting windows straight through X11 shared-memory images, without waiting for the X server
// on every present. The X11 headers stay in the .cpp: their names clash with ours.
#pragma once

#include <SDL.h>
#include <cstdint>
#include <memory>

namespace platform {

// A rectangle of host pixels, right and bottom excluded.
struct HostRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
};

// Where a present writes: the free image of a window, and the part of it to write.
struct ShmTarget {
    uint8_t* pixels = nullptr;
    int pitch = 0;
    // The present's own rectangle, or all of a new image.
    HostRect part;
    // Where red, green and blue go in a 32-bit pixel; each is 8 bits wide.
    int redShift = 0, greenShift = 0, blueShift = 0;
};

// Two images per window on a connection of its own. A present writes into the image the server
// is not reading, puts it and goes on; it waits only when that image's previous put is not done
// yet, so that presents follow the server's pace without skipping any.
class ShmPresenter {
  public:
    // Null when SDL's windows are not X11 ones, or the X server offers no shared memory.
    static std::unique_ptr<ShmPresenter> Open();
    ~ShmPresenter();
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    // Readies a free `width` × `height` image of `window` for a present of `dirty`. False when
    // the window cannot have images (another visual, a server that cannot reach our memory): it
    // is then presented another way, and Forget is still due before it goes.
    bool Begin(SDL_Window* window, int width, int height, const HostRect& dirty, ShmTarget* target);
    // Sends the rectangle given to Begin to the server; nothing waits for it.
    void Put(SDL_Window* window);
    // Before the window is destroyed: every put to it is done, its images are freed.
    void Forget(SDL_Window* window);
    // Returns once the server has shown every put so far.
    void AwaitAll();

  private:
    struct State;
    explicit ShmPresenter(std::unique_ptr<State> state);
    std::unique_ptr<State> s_;
};

} // namespace platform
