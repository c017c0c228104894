// Test windows through Xlib.
#include "xwindows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    XSync(dpy, False);
}

ForeignWindow::~ForeignWindow() {
    if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

bool ForeignWindow::Viewable() const {
    if (!dpy_) return false;
    XWindowAttributes attrs;
    return XGetWindowAttributes(static_cast<Display*>(dpy_), window_, &attrs) &&
           attrs.map_state == IsViewable;
}
