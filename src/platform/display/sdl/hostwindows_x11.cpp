// Finding and activating other programs' windows on an X11 desktop through Xlib.
#include "platform/display/sdl/hostwindows.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xutil.h>
#include <cstdio>
#include <strings.h>
#include <unistd.h>

namespace platform {

namespace {

// Under a reparenting window manager the program's window sits below a frame, so the search goes a
// few levels down from the root.
const int kSearchDepth = 3;

bool HasClass(Display* dpy, Window w, const char* className) {
    XClassHint hint;
    if (!XGetClassHint(dpy, w, &hint)) return false;
    bool match = hint.res_class && strcasecmp(hint.res_class, className) == 0;
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return match;
}

bool Search(Display* dpy, Window parent, const char* className, int depth, Window* found) {
    Window root, parentOut;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, parent, &root, &parentOut, &children, &count)) return false;
    bool hit = false;
    for (unsigned int i = 0; i < count && !hit; i++) {
        if (HasClass(dpy, children[i], className)) {
            *found = children[i];
            hit = true;
        } else if (depth > 1) {
            hit = Search(dpy, children[i], className, depth - 1, found);
        }
    }
    if (children) XFree(children);
    return hit;
}

// A window that vanishes while we look at it must not end the program.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

struct Connection {
    Display* dpy = XOpenDisplay(nullptr);
    XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
    ~Connection() {
        if (dpy) XCloseDisplay(dpy);
        XSetErrorHandler(previous);
    }
};

[[noreturn]] int LostConnection(Display* dpy) {
    fprintf(stderr, "the connection to the X display %s was lost\n", dpy ? DisplayString(dpy) : "");
    fflush(nullptr);
    _exit(1);
}

XErrorHandler gEarlierHandler = nullptr;
Display* gCountedConnection = nullptr;
int* gCountedErrors = nullptr;

// Answering a selection request writes a property on the asker's window and sends it an event;
// both fail with BadWindow when the asker has gone meanwhile. Errors of the presenting connection
// are counted for it. Everything else goes on to the handler that was there before (SDL's, then
// Xlib's).
int SkipVanishedPeers(Display* dpy, XErrorEvent* e) {
    if (dpy == gCountedConnection) {
        ++*gCountedErrors;
        return 0;
    }
    if (e->error_code == BadWindow &&
        (e->request_code == X_SendEvent || e->request_code == X_ChangeProperty))
        return 0;
    return gEarlierHandler ? gEarlierHandler(dpy, e) : 0;
}

} // namespace

void GuardX11Connection() {
    XSetIOErrorHandler(LostConnection);
    XErrorHandler earlier = XSetErrorHandler(SkipVanishedPeers);
    if (earlier != SkipVanishedPeers) gEarlierHandler = earlier;
}

void CountX11Errors(void* connection, int* errors) {
    gCountedConnection = static_cast<Display*>(connection);
    gCountedErrors = errors;
}

bool FindX11WindowByClass(const char* className, uint32_t* hostId) {
    Connection c;
    if (!c.dpy) return false;
    Window found = 0;
    if (!Search(c.dpy, DefaultRootWindow(c.dpy), className, kSearchDepth, &found)) return false;
    *hostId = uint32_t(found);
    return true;
}

void ActivateX11Window(uint32_t hostId) {
    Connection c;
    if (!c.dpy) return;
    Window root = DefaultRootWindow(c.dpy);
    XEvent ev = {};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = hostId;
    ev.xclient.message_type = XInternAtom(c.dpy, "_NET_ACTIVE_WINDOW", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1; // a request from an application
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(c.dpy, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
    XMapRaised(c.dpy, hostId);
    XSync(c.dpy, False);
}

} // namespace platform
