// Test windows through Xlib.
#include "xwindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

// Drives X windows from tests through Xlib: it posts a close request, owns a window on a separate
// connection, reads map states and acts as a minimal window manager. The free functions open and
// close a connection per call, while the two classes keep theirs until destruction and stay inert
// if it cannot be opened. The manager claims redirection on the root window first, and only then
// starts the thread that answers requests until the destructor stops and joins it.
bool SendDeleteWindow(const char* display, unsigned long window) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return false;
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = window;
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, window, False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    return true;
}

ForeignWindow::ForeignWindow(const char* display, const char* className) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return;
    dpy_ = dpy;
    window_ = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 10, 10, 120, 80, 0, 0, 0);
    XClassHint hint;
    char name[] = "installer";
    hint.res_name = name;
    hint.res_class = const_cast<char*>(className);
    XSetClassHint(dpy, window_, &hint);
    // Waits until the server has handled the creation and the class hint, so other connections can
    // already see both.
    XSync(dpy, False);
}

ForeignWindow::~ForeignWindow() {
    // Closing the connection also makes the server destroy the window.
    if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

bool ForeignWindow::Viewable() const {
    if (!dpy_) return false;
    XWindowAttributes attrs;
    return XGetWindowAttributes(static_cast<Display*>(dpy_), window_, &attrs) &&
           attrs.map_state == IsViewable;
}

// ---- a window manager that maps windows and ignores every request to iconify them ----------

namespace {

// Another manager already running shows as an error on the redirect.
bool gRedirectRefused = false;
// Returning lets the program go on, where Xlib's default handler would exit.
int NoteError(Display*, XErrorEvent* e) {
    if (e->error_code == BadAccess) gRedirectRefused = true;
    return 0;
}

} // namespace

IgnoringWindowManager::IgnoringWindowManager(const char* display) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return;
    XErrorHandler previous = XSetErrorHandler(NoteError);
    gRedirectRefused = false;
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureRedirectMask | SubstructureNotifyMask);
    // Errors arrive asynchronously; without this round trip the flag could be tested before a
    // BadAccess came in.
    XSync(dpy, False);
    if (gRedirectRefused) {
        XSetErrorHandler(previous);
        XCloseDisplay(dpy);
        return;
    }
    dpy_ = dpy;
    thread_ = std::thread([this] { Run(); });
}

IgnoringWindowManager::~IgnoringWindowManager() {
    if (!dpy_) return;
    stop_ = true;
    // The join comes before the close because Run() uses the connection until it returns.
    thread_.join();
    XCloseDisplay(static_cast<Display*>(dpy_));
}

void IgnoringWindowManager::Run() {
    Display* dpy = static_cast<Display*>(dpy_);
    while (!stop_) {
        // XPending does not block as XNextEvent would on an empty queue, so stop_ is checked again
        // after each 5 ms sleep.
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == MapRequest) {
                // Under redirection the server leaves the window unmapped until the manager maps
                // it.
                XMapWindow(dpy, ev.xmaprequest.window);
            } else if (ev.type == ConfigureRequest) {
                const XConfigureRequestEvent& r = ev.xconfigurerequest;
                XWindowChanges changes = {r.x,     r.y,     r.width, r.height, r.border_width,
                                          r.above, r.detail};
                // The mask limits the change to the fields the client asked for.
                XConfigureWindow(dpy, r.window, unsigned(r.value_mask), &changes);
            }
            // ClientMessage WM_CHANGE_STATE (iconify) and _NET_WM_STATE: ignored on purpose.
        }
        XFlush(dpy);
        usleep(5000);
    }
}

bool IsMapped(const char* display, unsigned long window) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return false;
    XWindowAttributes attrs;
    bool mapped = XGetWindowAttributes(dpy, window, &attrs) && attrs.map_state == IsViewable;
    XCloseDisplay(dpy);
    return mapped;
}
