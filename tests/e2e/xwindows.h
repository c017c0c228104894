// X windows for the tests: closing one the way a window manager's close box does, and a window of
// another program. Apart from the tests, since the X11 headers define names (None, Bool) that
// clash with the test framework's.
#pragma once

#include <atomic>
#include <thread>

// Sends WM_DELETE_WINDOW to `window` on the X display `display`; false when it cannot connect.
bool SendDeleteWindow(const char* display, unsigned long window);

// A top-level window of WM_CLASS `className`, created unmapped, as another program's would be.
class ForeignWindow {
  public:
    ForeignWindow(const char* display, const char* className);
    ~ForeignWindow();
    bool Exists() const { return window_ != 0; }
    // Mapped (shown) by now, as activating it does.
    bool Viewable() const;

  private:
    void* dpy_ = nullptr;
    unsigned long window_ = 0;
};

// A window manager that maps what asks to be mapped and ignores requests to iconify, as tiling
// managers do. It runs until destroyed; Running() is false when another manager already ran.
class IgnoringWindowManager {
  public:
    explicit IgnoringWindowManager(const char* display);
    ~IgnoringWindowManager();
    bool Running() const { return dpy_ != nullptr; }

  private:
    void Run();
    void* dpy_ = nullptr;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Whether `window` is mapped and viewable (not iconified).
bool IsMapped(const char* display, unsigned long window);
