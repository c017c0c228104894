// The SDL display: one native window per shown top-level window, decorated by the host.
//
// Implements: windows (title, icon, position, size, minimise/restore both ways, close box,
//   activation), presenting through each window's colour table 1:1 or at ZOMRA_SCALE (lowered
//   to what leaves an 800 x 600 work area), only the changed rectangle, straight into X11
//   shared-memory images without waiting for the server where it offers them (through the SDL
//   window surface elsewhere), re-presenting on palette changes and exposure, mouse and
//   keyboard input, client-drag and client-size hit areas (WM_NCHITTEST), waiting with Wake
//   and the script's due times, other programs' windows on X11, the host screen's size and work
//   area as the platform's screen, moves made by the host, only desktop drivers (X11, Wayland)
//   unless another is asked for by name.
// Not yet: resizes made by the host are not reported to the window manager, mouse wheel, cursor
//   shapes, text input through an IME.
#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/sdl/convert.h"
#include "platform/display/sdl/hostwindows.h"
#include "platform/display/sdl/shmimages.h"
#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/user.h"
#include "platform/user/wmhost.h"

namespace platform {

namespace {

struct KeyMapping {
    SDL_Keycode key;
    UINT vk;
};

const KeyMapping kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_0, VK_NUMPAD0},
    {SDLK_KP_1, VK_NUMPAD1},
    {SDLK_KP_2, VK_NUMPAD2},
    {SDLK_KP_3, VK_NUMPAD3},
    {SDLK_KP_4, VK_NUMPAD4},
    {SDLK_KP_5, VK_NUMPAD5},
    {SDLK_KP_6, VK_NUMPAD6},
    {SDLK_KP_7, VK_NUMPAD7},
    {SDLK_KP_8, VK_NUMPAD8},
    {SDLK_KP_9, VK_NUMPAD9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

// 0 for a key the platform has no code for.
UINT VirtualKey(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return UINT('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return UINT('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return UINT(VK_F1 + (key - SDLK_F1));
    for (const KeyMapping& m : kKeys)
        if (m.key == key) return m.vk;
    return 0;
}

SDL_HitTestResult HitTestResult(LRESULT ht) {
    switch (ht) {
    case HTCAPTION:
        return SDL_HITTEST_DRAGGABLE;
    case HTLEFT:
        return SDL_HITTEST_RESIZE_LEFT;
    case HTRIGHT:
        return SDL_HITTEST_RESIZE_RIGHT;
    case HTTOP:
        return SDL_HITTEST_RESIZE_TOP;
    case HTTOPLEFT:
        return SDL_HITTEST_RESIZE_TOPLEFT;
    case HTTOPRIGHT:
        return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HTBOTTOM:
        return SDL_HITTEST_RESIZE_BOTTOM;
    case HTBOTTOMLEFT:
        return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HTBOTTOMRIGHT:
        return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default:
        return SDL_HITTEST_NORMAL;
    }
}

int ScaleFromEnvironment() {
    const char* text = getenv("ZOMRA_SCALE");
    if (!text || !*text) return 1;
    char* end = nullptr;
    long scale = strtol(text, &end, 10);
    if (*end || scale < 1 || scale > 8) {
        fprintf(stderr, "ZOMRA_SCALE: \"%s\" is not a zoom from 1 to 8; using 1\n", text);
        return 1;
    }
    return int(scale);
}

// The programs were made for a desktop of at least 800 × 600: a zoom that leaves less of the host's
// work area would put their windows off the screen.
int FittingScale(int wanted) {
    SDL_Rect work;
    if (wanted <= 1 || SDL_GetDisplayUsableBounds(0, &work) != 0) return wanted;
    int scale = wanted;
    while (scale > 1 && (work.w / scale < 800 || work.h / scale < 600))
        scale--;
    if (scale != wanted)
        fprintf(stderr, "ZOMRA_SCALE: a zoom of %d does not fit the %d x %d work area; using %d\n",
                wanted, work.w, work.h, scale);
    return scale;
}

struct HostWindow {
    SDL_Window* window = nullptr;
    HostWindowDesc desc;
    std::string title;
    bool minimized = false;
    // Per window: on the true-colour display each may show through its own colour table.
    IndexedConverter converter;
    IndexedConverter scratchConverter;
};

struct Icon {
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;
};

class SdlDisplay : public Display {
  public:
    SdlDisplay(int scale, uint32_t wakeEvent, std::string session,
               std::unique_ptr<ShmPresenter> presenter)
        : scale_(scale), wakeEvent_(wakeEvent), session_(std::move(session)),
          presenter_(std::move(presenter)) {}
    ~SdlDisplay() override {
        for (auto& [hwnd, w] : windows_)
            Destroy(w);
        presenter_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // SDL keeps hints and driver state until it is quit as a whole.
        if (SDL_WasInit(0) == 0) SDL_Quit();
    }

    const char* Name() const override { return "sdl"; }
    uint32_t Caps() const override {
        return DISPLAY_HOST_WINDOWS | DISPLAY_HOST_DECOR | DISPLAY_REAL_INPUT;
    }
    std::string Session() const override { return session_; }

    bool HostScreen(RECT* screen, RECT* work) const override {
        SDL_Rect all, usable;
        if (SDL_GetDisplayBounds(0, &all) != 0) return false;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = all;
        auto platformRect = [this](const SDL_Rect& r) {
            return RECT{int16_t(r.x / scale_), int16_t(r.y / scale_), int16_t((r.x + r.w) / scale_),
                        int16_t((r.y + r.h) / scale_)};
        };
        *screen = platformRect(all);
        *work = platformRect(usable);
        return true;
    }

    void ShowWindow(const HostWindowDesc& desc) override {
        HostWindow& w = windows_[desc.hwnd];
        if (desc.title) w.title = desc.title;
        if (!w.window) {
            Uint32 flags = SDL_WINDOW_HIDDEN;
            if (!desc.caption) flags |= SDL_WINDOW_BORDERLESS;
            if (desc.sizable) flags |= SDL_WINDOW_RESIZABLE;
            w.window = SDL_CreateWindow(w.title.c_str(), desc.x * scale_, desc.y * scale_,
                                        desc.width * scale_, desc.height * scale_, flags);
            if (!w.window) {
                fprintf(stderr, "sdl display: no window: %s\n", SDL_GetError());
                windows_.erase(desc.hwnd);
                return;
            }
            SDL_SetWindowHitTest(w.window, HitTest, this);
            ApplyIcon(desc.hwnd, w);
            w.desc = desc;
            SDL_ShowWindow(w.window);
            return;
        }
        if (desc.width != w.desc.width || desc.height != w.desc.height)
            SDL_SetWindowSize(w.window, desc.width * scale_, desc.height * scale_);
        if (desc.x != w.desc.x || desc.y != w.desc.y)
            SDL_SetWindowPosition(w.window, desc.x * scale_, desc.y * scale_);
        SDL_SetWindowTitle(w.window, w.title.c_str());
        w.desc = desc;
    }

    void HideWindow(HWND hwnd) override {
        auto it = windows_.find(hwnd);
        if (it == windows_.end()) return;
        Destroy(it->second);
        windows_.erase(it);
    }

    void SetTitle(HWND hwnd, const char* title) override {
        HostWindow* w = Find(hwnd);
        if (!w) return;
        w->title = title ? title : "";
        SDL_SetWindowTitle(w->window, w->title.c_str());
    }

    // Kept for windows not shown yet, and for the next time a hidden window shows.
    void SetIcon(HWND hwnd, int width, int height, const uint32_t* rgba) override {
        Icon& icon = icons_[hwnd];
        icon.width = width;
        icon.height = height;
        icon.rgba.assign(rgba, rgba + size_t(width) * height);
        if (HostWindow* w = Find(hwnd)) ApplyIcon(hwnd, *w);
    }

    // A minimise is only a request: the window counts as minimised once the host reports it,
    // because tiling window managers (or none at all) ignore it. A restore is carried out by
    // the window manager at once, and the host's own event about it is not echoed back.
    void Minimize(HWND hwnd) override {
        if (HostWindow* w = Find(hwnd)) SDL_MinimizeWindow(w->window);
    }
    void Restore(HWND hwnd) override {
        if (HostWindow* w = Find(hwnd)) {
            w->minimized = false;
            SDL_RestoreWindow(w->window);
        }
    }
    void Activate(HWND hwnd) override {
        if (HostWindow* w = Find(hwnd)) SDL_RaiseWindow(w->window);
    }

    void Present(HWND hwnd, const Surface& surface, const RECT& dirty) override {
        HostWindow* w = Find(hwnd);
        if (!w || w->minimized) return;
        if (presenter_ && PresentShared(*w, surface, dirty)) return;
        SDL_Surface* target = SDL_GetWindowSurface(w->window);
        if (!target) return;
        int left = std::max<int>(dirty.left, 0), top = std::max<int>(dirty.top, 0);
        int right = std::min({int(dirty.right), surface.width, target->w / scale_});
        int bottom = std::min({int(dirty.bottom), surface.height, target->h / scale_});
        if (left >= right || top >= bottom) return;
        SDL_PixelFormat* fmt = target->format;
        w->converter.Update(
            SurfacePalette(surface), fmt->format,
            [fmt](uint8_t r, uint8_t g, uint8_t b) { return SDL_MapRGB(fmt, r, g, b); });
        const uint8_t* src = surface.pixels.data() + size_t(top) * surface.pitch + left;
        int w8 = right - left, h8 = bottom - top;
        if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
        if (fmt->BytesPerPixel == 4) {
            uint8_t* dst = static_cast<uint8_t*>(target->pixels) +
                           size_t(top) * scale_ * target->pitch + size_t(left) * scale_ * 4;
            w->converter.Convert(src, surface.pitch, dst, target->pitch, w8, h8, scale_);
        } else {
            ConvertThroughScratch(*w, SurfacePalette(surface), src, surface.pitch, target, left,
                                  top, w8, h8);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        SDL_Rect r = {left * scale_, top * scale_, w8 * scale_, h8 * scale_};
        SDL_UpdateWindowSurfaceRects(w->window, &r, 1);
    }

    void PaletteChanged() override {
        for (auto& [hwnd, w] : windows_) {
            const Surface* s = WindowSurface(hwnd);
            if (!s) continue;
            RECT all = {0, 0, int16_t(s->width), int16_t(s->height)};
            Present(hwnd, *s, all);
        }
    }

    void AwaitPresents() override {
        if (presenter_) presenter_->AwaitAll();
    }

    void SetClipboardText(const std::string& utf8) override { SDL_SetClipboardText(utf8.c_str()); }
    std::string GetClipboardText() override {
        if (!SDL_HasClipboardText()) return std::string();
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }

    void PollInput() override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            Handle(ev);
    }

    void WaitInput(uint32_t timeoutMs) override {
        SDL_Event ev;
        if (SDL_PollEvent(&ev)) {
            Handle(ev);
            PollInput();
            return;
        }
        const uint64_t kNever = UINT64_MAX;
        uint32_t now = ClockNowMs();
        uint64_t until = timeoutMs == UINT32_MAX ? kNever : uint64_t(now) + timeoutMs;
        uint32_t due = ClockNextDue();
        if (due != UINT32_MAX) until = std::min<uint64_t>(until, std::max(due, now));
        if (until != kNever && ClockIsVirtual()) {
            // Virtual time only moves while nothing is waiting, so it jumps instead of sleeping.
            ClockWaitUntil(uint32_t(std::min<uint64_t>(until, UINT32_MAX - 1)));
        } else {
            int got =
                until == kNever
                    ? SDL_WaitEvent(&ev)
                    : SDL_WaitEventTimeout(&ev, int(std::min<uint64_t>(until - now, INT_MAX)));
            if (got) Handle(ev);
        }
        ClockFireDue();
        PollInput();
    }

    void Wake() override {
        SDL_Event ev = {};
        ev.type = wakeEvent_;
        SDL_PushEvent(&ev);
    }

    bool FindHostWindowByClass(const char* className, uint32_t* hostId) override {
        return FindX11WindowByClass(className, hostId);
    }
    void ActivateHostWindow(uint32_t hostId) override { ActivateX11Window(hostId); }

  private:
    HostWindow* Find(HWND hwnd) {
        auto it = windows_.find(hwnd);
        return it == windows_.end() ? nullptr : &it->second;
    }

    HWND FromWindowId(Uint32 id) const {
        for (const auto& [hwnd, w] : windows_)
            if (SDL_GetWindowID(w.window) == id) return hwnd;
        return 0;
    }

    void Destroy(HostWindow& w) {
        if (!w.window) return;
        if (presenter_) presenter_->Forget(w.window);
        SDL_DestroyWindow(w.window);
    }

    // Straight into the window's free shared image; false when the window has none.
    bool PresentShared(HostWindow& w, const Surface& surface, const RECT& dirty) {
        int s = scale_;
        HostRect part = {std::max<int>(dirty.left, 0) * s, std::max<int>(dirty.top, 0) * s,
                         std::min<int>(dirty.right, surface.width) * s,
                         std::min<int>(dirty.bottom, surface.height) * s};
        if (part.Empty()) return true;
        ShmTarget t;
        if (!presenter_->Begin(w.window, surface.width * s, surface.height * s, part, &t))
            return false;
        Uint32 layout = SDL_MasksToPixelFormatEnum(32, 0xFFu << t.redShift, 0xFFu << t.greenShift,
                                                   0xFFu << t.blueShift, 0);
        w.converter.Update(SurfacePalette(surface), layout, [&t](uint8_t r, uint8_t g, uint8_t b) {
            return uint32_t(r) << t.redShift | uint32_t(g) << t.greenShift |
                   uint32_t(b) << t.blueShift;
        });
        // Rectangles of whole zoomed pixels, so the division is exact.
        const HostRect& r = t.part;
        const uint8_t* src = surface.pixels.data() + size_t(r.top / s) * surface.pitch + r.left / s;
        uint8_t* dst = t.pixels + size_t(r.top) * t.pitch + size_t(r.left) * 4;
        w.converter.Convert(src, surface.pitch, dst, t.pitch, (r.right - r.left) / s,
                            (r.bottom - r.top) / s, s);
        presenter_->Put(w.window);
        return true;
    }

    void ApplyIcon(HWND hwnd, HostWindow& w) {
        auto it = icons_.find(hwnd);
        if (it == icons_.end() || it->second.rgba.empty()) return;
        Icon& icon = it->second;
        SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(
            icon.rgba.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!image) return;
        SDL_SetWindowIcon(w.window, image);
        SDL_FreeSurface(image);
    }

    // Window surfaces that are not 32 bits wide are rare; they get a 32-bit row first.
    void ConvertThroughScratch(HostWindow& hw, const HardwarePalette& colors, const uint8_t* src,
                               int srcPitch, SDL_Surface* target, int left, int top, int w, int h) {
        SDL_PixelFormat* fmt = target->format;
        hw.scratchConverter.Update(
            colors, SDL_PIXELFORMAT_ARGB8888, [](uint8_t r, uint8_t g, uint8_t b) {
                return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
            });
        int rowBytes = w * scale_ * 4;
        scratch_.resize(size_t(rowBytes) * scale_);
        for (int y = 0; y < h; y++) {
            hw.scratchConverter.Convert(src + size_t(y) * srcPitch, srcPitch, scratch_.data(),
                                        rowBytes, w, 1, scale_);
            uint8_t* dst = static_cast<uint8_t*>(target->pixels) +
                           size_t(top + y) * scale_ * target->pitch +
                           size_t(left) * scale_ * fmt->BytesPerPixel;
            SDL_ConvertPixels(w * scale_, scale_, SDL_PIXELFORMAT_ARGB8888, scratch_.data(),
                              rowBytes, fmt->format, dst, target->pitch);
        }
    }

    static SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* area, void* data) {
        SdlDisplay* self = static_cast<SdlDisplay*>(data);
        HWND hwnd = self->FromWindowId(SDL_GetWindowID(window));
        HostWindow* w = self->Find(hwnd);
        if (!w) return SDL_HITTEST_NORMAL;
        int x = w->desc.x + area->x / self->scale_, y = w->desc.y + area->y / self->scale_;
        return HitTestResult(SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)));
    }

    void Handle(const SDL_Event& ev) {
        switch (ev.type) {
        case SDL_MOUSEMOTION:
            if (HWND hwnd = FromWindowId(ev.motion.windowID))
                HostMouseMove(hwnd, ev.motion.x / scale_, ev.motion.y / scale_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            HWND hwnd = FromWindowId(ev.button.windowID);
            HostButton button = ev.button.button == SDL_BUTTON_RIGHT    ? HOST_RIGHT
                                : ev.button.button == SDL_BUTTON_MIDDLE ? HOST_MIDDLE
                                                                        : HOST_LEFT;
            if (hwnd && ev.button.button <= SDL_BUTTON_RIGHT)
                HostMouseButton(hwnd, ev.button.x / scale_, ev.button.y / scale_, button,
                                ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (HWND hwnd = FromWindowId(ev.wheel.windowID)) {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                int dy = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
                if (dy) HostMouseWheel(hwnd, x / scale_, y / scale_, dy * WHEEL_DELTA);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (UINT vk = VirtualKey(ev.key.keysym.sym)) HostKey(vk, ev.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(ev.window);
            break;
        default:
            break;
        }
    }

    void HandleWindowEvent(const SDL_WindowEvent& ev) {
        HWND hwnd = FromWindowId(ev.windowID);
        HostWindow* w = Find(hwnd);
        if (!w) return;
        switch (ev.event) {
        case SDL_WINDOWEVENT_CLOSE:
            HostCloseRequest(hwnd);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!w->minimized) {
                w->minimized = true;
                HostMinimizeChanged(hwnd, true);
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (w->minimized) {
                w->minimized = false;
                HostMinimizeChanged(hwnd, false);
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            HostActivated(hwnd);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Known first, so that the window manager's answer does not move the host window.
            if (w->minimized) break;
            w->desc.x = ev.data1 / scale_;
            w->desc.y = ev.data2 / scale_;
            HostMoved(hwnd, w->desc.x, w->desc.y);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            HostExposed(hwnd);
            break;
        default:
            break;
        }
    }

    int scale_;
    uint32_t wakeEvent_;
    std::string session_;
    std::map<HWND, HostWindow> windows_; // shown windows
    std::map<HWND, Icon> icons_;
    std::vector<uint8_t> scratch_;
    // Null: every window presents through its SDL window surface.
    std::unique_ptr<ShmPresenter> presenter_;
};

// The session of a desktop driver: X11's display without its screen number, or Wayland's socket.
// Another driver counts only when it was asked for by name (SDL_VIDEODRIVER); SDL would otherwise
// fall back to drawing off-screen where no desktop answers, and nobody would see the windows.
bool DesktopSession(const char* driver, std::string* session) {
    std::string name = driver ? driver : "";
    if (name == "x11" || name == "wayland") {
        const char* value = getenv(name == "x11" ? "DISPLAY" : "WAYLAND_DISPLAY");
        std::string where = value ? value : "";
        size_t colon = where.rfind(':');
        if (name == "x11" && colon != std::string::npos) {
            size_t dot = where.find('.', colon);
            if (dot != std::string::npos) where.resize(dot);
        }
        *session = name + where;
        return true;
    }
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked && strcasecmp(asked, name.c_str()) == 0) {
        *session = name;
        return true;
    }
    fprintf(stderr, "sdl display: no desktop answers (SDL offers only its %s driver)\n",
            name.c_str());
    return false;
}

Display* CreateSdl() {
    // Ctrl+C must still end the program: SDL would turn it into a quit event nobody asks for.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The first click on an inactive window is a click, as on the platform.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Window surfaces in plain memory: the accelerated framebuffer loads a GL driver with its
    // threads and tens of megabytes for what is a copy of 8-bit pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "sdl display: %s\n", SDL_GetError());
        return nullptr;
    }
    std::string session;
    if (!DesktopSession(SDL_GetCurrentVideoDriver(), &session)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (session.compare(0, 3, "x11") == 0) GuardX11Connection();
    Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == Uint32(-1)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StopTextInput();
    // A driver asked for by name (a test's) keeps the zoom it was given: its screen is made up.
    bool desktop = session.compare(0, 3, "x11") == 0 || session.compare(0, 7, "wayland") == 0;
    int scale = ScaleFromEnvironment();
    return new SdlDisplay(desktop ? FittingScale(scale) : scale, wakeEvent, session,
                          ShmPresenter::Open());
}

} // namespace

const DisplayBootstrap kSdlBootstrap = {"sdl", false, CreateSdl};

} // namespace platform
