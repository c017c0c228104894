// The X clipboard through Xlib, for the tests.
#include "xclipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>

// Plays both sides of an X selection transfer, each over a connection of its own. The reading side
// asks the CLIPBOARD owner to convert the text to UTF-8 into a property of a small unmapped
// window, waits for the SelectionNotify event, then fetches the property. The offering side takes
// ownership in its constructor and answers requests from a thread until the destructor stops it.
// An empty result can mean no display, no owner, a refusal, a timeout or an empty text.
std::string ReadClipboard(const char* display, int timeoutMs) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return std::string();
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom prop = XInternAtom(dpy, "ZOMRA_TEST_PASTE", False);
    XConvertSelection(dpy, clipboard, utf8, prop, w, CurrentTime);
    XFlush(dpy);
    std::string out;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        // XNextEvent blocks when nothing is queued, so checking first keeps the deadline in force.
        if (!XPending(dpy)) {
            struct timespec ts = {0, 10 * 1000 * 1000};
            nanosleep(&ts, nullptr);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != SelectionNotify) continue;
        // None means that nobody owns the selection or the owner refused the conversion; the wait
        // then ends at once with an empty text.
        if (ev.xselection.property != None) {
            Atom type;
            int format;
            unsigned long n, left;
            unsigned char* data = nullptr;
            // The length counts 32-bit units, so 1 << 20 allows up to 4 MiB.
            if (XGetWindowProperty(dpy, w, prop, 0, 1 << 20, False, AnyPropertyType, &type, &format,
                                   &n, &left, &data) == Success &&
                data) {
                out.assign(reinterpret_cast<char*>(data), n);
                XFree(data);
            }
        }
        break;
    }
    XDestroyWindow(dpy, w);
    XCloseDisplay(dpy);
    return out;
}

bool AskForClipboardAndVanish(const char* display) {
    Display* dpy = XOpenDisplay(display);
    if (!dpy) return false;
    Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(dpy, XInternAtom(dpy, "CLIPBOARD", False),
                      XInternAtom(dpy, "UTF8_STRING", False),
                      XInternAtom(dpy, "ZOMRA_TEST_PASTE", False), w, CurrentTime);
    // The server handles one connection's requests in order, so the owner is asked before the
    // window goes, and its answer may then name a window that no longer exists.
    XDestroyWindow(dpy, w);
    XCloseDisplay(dpy);
    return true;
}

ClipboardOffer::ClipboardOffer(const char* display, const std::string& utf8) : text_(utf8) {
    Display* dpy = XOpenDisplay(display);
    // window_ stays 0 here, so Offered() is false, and no thread starts.
    if (!dpy) return;
    dpy_ = dpy;
    window_ = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy, XInternAtom(dpy, "CLIPBOARD", False), window_, CurrentTime);
    // Waits until the server has handled the ownership request, so a paste made right after
    // construction finds this owner.
    XSync(dpy, False);
    thread_ = std::thread([this] { Serve(); });
}

ClipboardOffer::~ClipboardOffer() {
    stop_ = true;
    // Serve uses the connection until it returns, so the join must come before the close.
    if (thread_.joinable()) thread_.join();
    if (dpy_) XCloseDisplay(static_cast<Display*>(dpy_));
}

void ClipboardOffer::Serve() {
    Display* dpy = static_cast<Display*>(dpy_);
    Atom targets = XInternAtom(dpy, "TARGETS", False);
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    while (!stop_) {
        if (!XPending(dpy)) {
            // An idle thread looks at stop_ about every 5 ms, which keeps the destructor's join
            // short.
            struct timespec ts = {0, 5 * 1000 * 1000};
            nanosleep(&ts, nullptr);
            continue;
        }
        XEvent ev;
        XNextEvent(dpy, &ev);
        if (ev.type != SelectionRequest) continue;
        const XSelectionRequestEvent& rq = ev.xselectionrequest;
        XEvent reply = {};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = rq.requestor;
        reply.xselection.selection = rq.selection;
        reply.xselection.target = rq.target;
        reply.xselection.time = rq.time;
        reply.xselection.property = rq.property;
        if (rq.target == targets) {
            Atom offered[] = {utf8, XA_STRING};
            XChangeProperty(dpy, rq.requestor, rq.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(offered), 2);
        } else if (rq.target == utf8 || rq.target == XA_STRING) {
            XChangeProperty(dpy, rq.requestor, rq.property, rq.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()),
                            int(text_.size()));
        } else {
            // Tells the requestor that this target is refused, so that it need not wait for a
            // timeout.
            reply.xselection.property = None;
        }
        // Sent after the property is written, because the requestor reads it on this event.
        XSendEvent(dpy, rq.requestor, False, NoEventMask, &reply);
        XFlush(dpy);
    }
}
