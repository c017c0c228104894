// Shared-memory images of SDL's X11 windows, put to the server on a connection of our own: its
// completion events are ours alone (SDL's event loop would swallow them on its connection), and
// what it sends never waits behind SDL's requests.
#include "platform/display/sdl/shmimages.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <algorithm>
#include <map>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <vector>

#include "platform/display/sdl/hostwindows.h"

namespace platform {

namespace {

// A put whose completion does not come within this time is checked with a round trip: the server
// sends none for a put that failed (a window destroyed meanwhile).
const int kPatienceMs = 250;

// A change of at most this many pixels, and at most a quarter of the window, is sent in the put
// request itself: the server's round trip for a completion costs more than the copy then.
const long kSmallPixels = 64 * 1024;

// The shift of an 8-bit channel mask, -1 for another mask.
int ChannelShift(unsigned long mask) {
    for (int shift = 0; shift <= 24; shift += 8)
        if (mask == 0xFFul << shift) return shift;
    return -1;
}

struct Image {
    XShmSegmentInfo shm = {};
    XImage* image = nullptr;
    bool busy = false; // put, and its completion not yet seen
    bool fresh = true; // never put: the window shows none of it yet
};

struct Win {
    Window xid = 0;
    GC gc = nullptr;
    Visual* visual = nullptr;
    int depth = 0;
    bool broken = false; // presented another way
    int width = 0, height = 0;
    Image images[2];
    int next = 0; // the image the next present writes
    HostRect put; // what Begin readied in images[1 - next], or in `copy`
    // Client memory of the images' layout for small changes, which Xlib copies into the request.
    XImage* copy = nullptr;
    std::vector<char> copyPixels;
    bool copying = false; // the present Begin readied goes through `copy`
};

} // namespace

struct ShmPresenter::State {
    ::Display* dpy = nullptr;
    int completion = 0; // event type of ShmCompletion
    int errors = 0;     // X errors on our connection so far
    std::map<SDL_Window*, Win> windows;

    ~State() {
        for (auto& [window, w] : windows)
            Release(w);
        CountX11Errors(nullptr, nullptr);
        if (dpy) XCloseDisplay(dpy);
    }

    void Handle(const XEvent& ev) {
        if (ev.type != completion) return;
        const auto& done = reinterpret_cast<const XShmCompletionEvent&>(ev);
        for (auto& [window, w] : windows)
            for (Image& im : w.images)
                if (im.image && im.shm.shmseg == done.shmseg) im.busy = false;
    }

    // Reads what has arrived without waiting.
    void Drain() {
        while (XPending(dpy) > 0) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            Handle(ev);
        }
    }

    // Every request done; a put that is still busy then has failed and sends nothing more.
    void Settle() {
        XSync(dpy, False);
        Drain();
        for (auto& [window, w] : windows)
            for (Image& im : w.images)
                im.busy = false;
    }

    void AwaitFree(Image& im) {
        Drain();
        while (im.busy) {
            pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
            if (poll(&p, 1, kPatienceMs) <= 0) {
                Settle();
                return;
            }
            Drain();
        }
    }

    void Free(Image& im) {
        if (!im.image) return;
        XShmDetach(dpy, &im.shm);
        shmdt(im.shm.shmaddr);
        im.image->data = nullptr;
        XDestroyImage(im.image);
        im = Image();
    }

    void FreeCopy(Win& w) {
        if (w.copy) {
            w.copy->data = nullptr;
            XDestroyImage(w.copy);
        }
        w.copy = nullptr;
        w.copyPixels = std::vector<char>();
    }

    // The client-side image, made the first time a small change comes.
    bool MakeCopy(Win& w) {
        if (w.copy) return true;
        const XImage* like = w.images[0].image;
        w.copyPixels.assign(size_t(like->bytes_per_line) * w.height, 0);
        w.copy = XCreateImage(dpy, w.visual, unsigned(w.depth), ZPixmap, 0, w.copyPixels.data(),
                              unsigned(like->width), unsigned(w.height), 32, like->bytes_per_line);
        if (w.copy && w.copy->bits_per_pixel == 32 && w.copy->byte_order == LSBFirst) return true;
        FreeCopy(w);
        return false;
    }

    void Release(Win& w) {
        FreeCopy(w);
        for (Image& im : w.images)
            Free(im);
        if (w.gc) XFreeGC(dpy, w.gc);
        w.gc = nullptr;
        XSync(dpy, False);
    }

    bool Make(Image& im, const Win& w, int width, int height) {
        // Rows a whole number of 64-byte lines long, for the conversion's aligned stores; the
        // puts show only the window's own width.
        im.image = XShmCreateImage(dpy, w.visual, unsigned(w.depth), ZPixmap, nullptr, &im.shm,
                                   unsigned((width + 15) & ~15), unsigned(height));
        if (!im.image) return false;
        if (im.image->bits_per_pixel != 32 || im.image->byte_order != LSBFirst) {
            XDestroyImage(im.image);
            im.image = nullptr;
            return false;
        }
        size_t bytes = size_t(im.image->bytes_per_line) * height;
        im.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        void* at = im.shm.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(im.shm.shmid, nullptr, 0);
        if (at == reinterpret_cast<void*>(-1)) {
            if (im.shm.shmid >= 0) shmctl(im.shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(im.image);
            im.image = nullptr;
            return false;
        }
        im.shm.shmaddr = im.image->data = static_cast<char*>(at);
        im.shm.readOnly = False;
        // A server on another machine, or one that may not read our memory, refuses the attach.
        int before = errors;
        XShmAttach(dpy, &im.shm);
        XSync(dpy, False);
        // Gone from the system once both sides let go of it, even when the program is killed.
        shmctl(im.shm.shmid, IPC_RMID, nullptr);
        if (errors != before) {
            shmdt(at);
            im.image->data = nullptr;
            XDestroyImage(im.image);
            im = Image();
            return false;
        }
        return true;
    }

    bool Setup(SDL_Window* window, Win& w) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        // The window must exist on the server before our connection names it.
        XSync(info.info.x11.display, False);
        w.xid = info.info.x11.window;
        XWindowAttributes attrs;
        int before = errors;
        if (!XGetWindowAttributes(dpy, w.xid, &attrs) || errors != before) return false;
        Visual* v = attrs.visual;
        // SDL picks a DirectColor visual where there is one, its colour map a straight ramp.
        if ((v->c_class != TrueColor && v->c_class != DirectColor) ||
            ChannelShift(v->red_mask) < 0 || ChannelShift(v->green_mask) < 0 ||
            ChannelShift(v->blue_mask) < 0)
            return false;
        w.visual = v;
        w.depth = attrs.depth;
        XGCValues values = {};
        values.graphics_exposures = False;
        w.gc = XCreateGC(dpy, w.xid, GCGraphicsExposures, &values);
        return w.gc != nullptr;
    }

    bool Resize(Win& w, int width, int height) {
        // The server is done with an image before it detaches it: requests keep their order.
        FreeCopy(w);
        for (Image& im : w.images)
            Free(im);
        w.width = w.height = 0;
        for (Image& im : w.images)
            if (!Make(im, w, width, height)) return false;
        w.width = width;
        w.height = height;
        return true;
    }
};

std::unique_ptr<ShmPresenter> ShmPresenter::Open() {
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) return nullptr;
    auto s = std::make_unique<State>();
    s->dpy = XOpenDisplay(nullptr);
    if (!s->dpy) return nullptr;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryExtension(s->dpy) || !XShmQueryVersion(s->dpy, &major, &minor, &pixmaps))
        return nullptr;
    s->completion = XShmGetEventBase(s->dpy) + ShmCompletion;
    CountX11Errors(s->dpy, &s->errors);
    return std::unique_ptr<ShmPresenter>(new ShmPresenter(std::move(s)));
}

ShmPresenter::ShmPresenter(std::unique_ptr<State> state) : s_(std::move(state)) {}
ShmPresenter::~ShmPresenter() = default;

bool ShmPresenter::Begin(SDL_Window* window, int width, int height, const HostRect& dirty,
                         ShmTarget* target) {
    auto [it, fresh] = s_->windows.try_emplace(window);
    Win& w = it->second;
    if (fresh && !s_->Setup(window, w)) w.broken = true;
    if (w.broken) return false;
    if ((w.width != width || w.height != height) && !s_->Resize(w, width, height)) {
        s_->Release(w);
        w.broken = true;
        return false;
    }
    HostRect part = {std::max(dirty.left, 0), std::max(dirty.top, 0), std::min(dirty.right, width),
                     std::min(dirty.bottom, height)};
    target->redShift = ChannelShift(w.visual->red_mask);
    target->greenShift = ChannelShift(w.visual->green_mask);
    target->blueShift = ChannelShift(w.visual->blue_mask);
    Image& im = w.images[w.next];
    const long area = long(part.right - part.left) * (part.bottom - part.top);
    w.copying =
        !im.fresh && area <= kSmallPixels && area * 4 <= long(width) * height && s_->MakeCopy(w);
    if (w.copying) {
        w.put = part;
        target->part = part;
        target->pixels = reinterpret_cast<uint8_t*>(w.copy->data);
        target->pitch = w.copy->bytes_per_line;
        return true;
    }
    s_->AwaitFree(im);
    // Every put is written just before, so what an image held before matters only for a new one,
    // whose first put shows all of it.
    w.put = im.fresh ? HostRect{0, 0, width, height} : part;
    im.fresh = false;
    target->part = w.put;
    w.next = 1 - w.next;
    target->pixels = reinterpret_cast<uint8_t*>(im.image->data);
    target->pitch = im.image->bytes_per_line;
    return true;
}

void ShmPresenter::Put(SDL_Window* window) {
    auto it = s_->windows.find(window);
    if (it == s_->windows.end() || it->second.broken) return;
    Win& w = it->second;
    const HostRect& r = w.put;
    if (r.Empty()) return;
    if (w.copying) {
        XPutImage(s_->dpy, w.xid, w.gc, w.copy, r.left, r.top, r.left, r.top,
                  unsigned(r.right - r.left), unsigned(r.bottom - r.top));
        XFlush(s_->dpy);
        return;
    }
    Image& im = w.images[1 - w.next];
    XShmPutImage(s_->dpy, w.xid, w.gc, im.image, r.left, r.top, r.left, r.top,
                 unsigned(r.right - r.left), unsigned(r.bottom - r.top), True);
    im.busy = true;
    XFlush(s_->dpy);
}

void ShmPresenter::Forget(SDL_Window* window) {
    auto it = s_->windows.find(window);
    if (it == s_->windows.end()) return;
    s_->Release(it->second);
    s_->windows.erase(it);
}

void ShmPresenter::AwaitAll() {
    s_->Settle();
}

} // namespace platform
