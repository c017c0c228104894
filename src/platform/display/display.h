// The display interface: what a backend (sdl, headless) does for the window manager. The core owns
// the pixels (8-bit hardware indices per top-level window); a backend only shows rectangles of them
// through the hardware palette and feeds host input into platform/user/hostinput.h.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace platform {

// The pixels of one top-level window: client area plus whatever non-client parts the platform
// draws itself (a backend that decorates windows draws caption and frame of captioned windows).
// The display's hardware palette. `version` changes (never to 0) on every change, so that a
// backend can tell when its colour map is stale; no two colour tables share a version.
struct HardwarePalette {
    uint8_t rgb[256][3];
    uint32_t version;
};
HardwarePalette& GetHardwarePalette();
// The 20 static colours, at 0 … 9 and 246 … 255 of the hardware palette.
extern const uint8_t kStaticColors[20][3];
// Call after changing entries: the version moves on and every shown window is presented again.
void HardwarePaletteChanged();
// A version no colour table had before.
uint32_t NextPaletteVersion();

struct Surface {
    int width = 0;
    int height = 0;
    int pitch = 0;
    std::vector<uint8_t> pixels; // hardware palette indices, top row first
    // On the true-colour display each window may show through a colour table of its own, so that
    // 8-bit windows with different colours show side by side; null: the hardware palette.
    std::shared_ptr<HardwarePalette> colors;
};
// The colours `surface`'s indices show in.
inline const HardwarePalette& SurfacePalette(const Surface& surface) {
    return surface.colors ? *surface.colors : GetHardwarePalette();
}

enum DisplayCaps : uint32_t {
    DISPLAY_HOST_WINDOWS = 1, // real host windows exist
    DISPLAY_HOST_DECOR = 2,   // the host draws caption and frame of captioned windows
    DISPLAY_REAL_INPUT = 4,   // input comes from a person at the machine
};

struct HostWindowDesc {
    HWND hwnd = 0;
    int x = 0, y = 0;          // desktop position of the surface's top-left corner
    int width = 0, height = 0; // surface size
    const char* title = "";
    bool caption = false; // captioned (host-decorated where the host decorates)
    bool sizable = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
};

class Display {
  public:
    virtual ~Display() = default;
    virtual const char* Name() const = 0;
    virtual uint32_t Caps() const = 0;
    // The desktop session the windows appear in ("x11:0"), empty without one: a copy of a
    // program runs once per user and session.
    virtual std::string Session() const { return std::string(); }

    // A top-level window became visible, moved or resized, was hidden or destroyed.
    virtual void ShowWindow(const HostWindowDesc& desc) = 0;
    virtual void HideWindow(HWND hwnd) = 0;
    virtual void SetTitle(HWND, const char*) {}
    // 32-bit RGBA pixels, top row first; an empty image means none.
    virtual void SetIcon(HWND, int /*w*/, int /*h*/, const uint32_t* /*rgba*/) {}
    virtual void Minimize(HWND) {}
    virtual void Restore(HWND) {}
    virtual void Activate(HWND) {}
    // Show `dirty` (surface coordinates) of the window's surface.
    virtual void Present(HWND hwnd, const Surface& surface, const RECT& dirty) = 0;
    // The hardware palette changed: show every shown window again through the new colours.
    virtual void PaletteChanged() {}
    // Returns once the host shows every present made so far: presents need not wait for it.
    virtual void AwaitPresents() {}

    // The host screen and its work area (the screen without panels) in platform pixels; false for
    // a display that keeps the platform's own fixed desktop.
    virtual bool HostScreen(RECT* /*screen*/, RECT* /*work*/) const { return false; }

    // Feed waiting host input into the window manager; never blocks.
    virtual void PollInput() = 0;
    // Block until host input arrives, Wake is called or `timeoutMs` passed (UINT32_MAX: no limit).
    virtual void WaitInput(uint32_t timeoutMs) = 0;
    // Any thread: end a WaitInput early (a timer posted a message).
    virtual void Wake() = 0;
    // Host windows of other programs (X11 WM_CLASS class names): find one, and activate it.
    virtual bool FindHostWindowByClass(const char* /*className*/, uint32_t* /*hostId*/) {
        return false;
    }
    virtual void ActivateHostWindow(uint32_t /*hostId*/) {}
    // The host's clipboard, as UTF-8 text. A backend without one keeps the text itself, so that
    // copy and paste still work within the program.
    virtual void SetClipboardText(const std::string& utf8) { clipboard_ = utf8; }
    virtual std::string GetClipboardText() { return clipboard_; }

  private:
    std::string clipboard_;
};

// The display in use; the headless one unless SetDisplay chose another.
Display& CurrentDisplay();
void SetDisplay(Display* display); // takes ownership; null returns to headless
// Makes the backend named by ZOMRA_DISPLAY (or the default of the environment). Null, after a
// message on stderr that names the host display, when the display asked for cannot be opened.
Display* CreateDisplayFromEnvironment();

} // namespace platform
