// The window manager's own records: classes, windows and the state the whole manager shares, and
// the helpers its files use on each other. Nothing outside platform/user includes this.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.h"
#include "platform/user/user.h"

namespace platform {
namespace wm {

// A rectangle in plain ints: geometry is computed wide and narrowed to the 16-bit RECT only at
// the interface.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    Box Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};
Box Intersect(const Box& a, const Box& b); // empty boxes come back as {0, 0, 0, 0}
Box Union(const Box& a, const Box& b);     // an empty box adds nothing
Box FromRect(const RECT& r);
RECT ToRect(const Box& b);
// `a` minus `b` as up to four boxes appended to `out`.
void Subtract(const Box& a, const Box& b, std::vector<Box>* out);

struct WndClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    std::string menuName;
    ATOM atom = 0;
    std::vector<LONG_PTR> extra; // one slot per 4-byte offset
    int windows = 0;             // windows of the class that exist
};

struct ScrollState {
    int min = 0, max = 100, pos = 0;
};

struct Wnd {
    HWND hwnd = 0;
    WndClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HINSTANCE instance = 0;
    WORD id = 0; // a child's identifier
    HMENU menu = 0;
    HICON icon = 0; // WM_SETICON's; the class icon where 0
    std::string text;
    HWND parent = 0; // the desktop for top-level windows
    HWND owner = 0;
    std::vector<HWND> children; // z-order, topmost first
    std::vector<LONG_PTR> extra;

    Box rect;   // window rectangle in the parent's client coordinates
    Box client; // client rectangle in window coordinates (relative to rect's top-left)
    Box normal; // the restored rectangle while minimised or maximised

    // The update area (client coordinates) as one bounding box.
    Box update;
    bool hasUpdate = false;
    bool erase = false;
    bool ncDirty = false;
    bool inPaint = false;
    int paintCount = 0;    // BeginPaint calls, to tell whether a WM_PAINT was answered
    bool ncActive = false; // the caption we draw shows the active colours
    bool restoreMaximized = false;

    ScrollState hscroll, vscroll;
    bool created = false;    // WM_CREATE answered
    bool destroying = false; // DestroyWindow has begun

    // Top-level windows: the pixels and what the display knows.
    std::unique_ptr<Surface> surface;
    Box surfaceBox; // the surface's area in window coordinates
    Box dirty;      // surface coordinates changed since the last present
    bool hostShown = false;
    bool hostMinimized = false;
    // What a minimised window without an icon paints of itself, shown as the host window's icon.
    std::unique_ptr<Surface> iconSurface;
    bool iconDirty = false;
    // The program asked the host to minimise (the ShowWindow command); the window becomes
    // minimised when the host reports it, and stays as it is when the host ignores the request.
    int minimizeAsked = 0;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
};

struct Timer {
    HWND hwnd;
    UINT id;
    UINT elapse;
    TIMERPROC proc;
    uint32_t due;
};

struct KeyState {
    // Bit 0x80: down; bit 0x01: toggled.
    uint8_t sync[256] = {};
    uint8_t async[256] = {};
    uint8_t pressedSinceAsync[256] = {};
};

struct State {
    std::unordered_map<HWND, std::unique_ptr<Wnd>> windows;
    std::vector<std::unique_ptr<WndClass>> classes;
    HWND desktop = 0;
    HWND nextHandle = 0x0020;
    ATOM nextAtom = 0xC000;

    HWND active = 0;
    HWND focus = 0;
    HWND capture = 0;
    HCURSOR cursor = 0;
    int cursorCount = 0;
    int cursorX = 0, cursorY = 0; // desktop

    KeyState keys;
    UINT doubleClickMs = 500;
    // The last button press, for double clicks.
    HWND lastClickWnd = 0;
    UINT lastClickMsg = 0;
    uint32_t lastClickTime = 0;
    int lastClickX = 0, lastClickY = 0;
    bool altAlone = false; // Alt went down and nothing else since

    std::vector<Timer> timers;
    UINT nextTimerId = 0x7F00;

    int defaultPlace = 0; // CW_USEDEFAULT cascade
};

State& WindowManagerState();
// The program's windows by handle (the program's thread only): every message looks its window up
// several times, and one load is all a handle of 16 bits needs.
extern Wnd* gWindowsByHandle[65536];
constexpr HWND kDesktopHandle = 0x0010;
// Null for 0, the desktop and handles that name no window.
inline Wnd* Find(HWND hwnd) {
    return hwnd == kDesktopHandle ? nullptr : gWindowsByHandle[hwnd];
}
// Also the desktop.
inline Wnd* FindAny(HWND hwnd) {
    return gWindowsByHandle[hwnd];
}
Wnd* Desktop();
bool Alive(HWND hwnd); // any thread
// A handle FindWindow made for a host window of another program.
bool FindProxy(HWND hwnd, uint32_t* hostId);
void ResetWindows();
void ResetQueue();

// Window coordinates -> desktop.
void WindowOrigin(const Wnd* w, int* x, int* y);
void ClientOrigin(const Wnd* w, int* x, int* y);
Wnd* TopLevelOf(Wnd* w);
bool IsTopLevel(const Wnd* w);
bool IsDescendant(HWND ancestor, HWND hwnd); // true when equal, too
bool Visible(const Wnd* w);                  // itself and every ancestor
// Recomputes the client box from the style and rect (the non-client layout).
void LayoutClient(Wnd* w);
Box SurfaceBoxFor(const Wnd* w);
void UpdateSurface(Wnd* w); // size the surface and tell the display what changed
void HostShowState(Wnd* w); // tell the display whether the window shows
void PushIcon(Wnd* w);      // the window's (or its class's) icon to the display's host window
// A minimised top-level window on a display of host windows that has no icon paints one, as a
// client area of icon size, and the host window shows it as its icon.
bool PaintsItsIcon(const Wnd* w);
// Shows a changed painted icon on the host window.
void PushPaintedIcon(Wnd* w);
// Moves a top-level window to where the host put it (outer top-left corner).
void MoveFromHost(Wnd* w, int x, int y);
void SetZOrder(Wnd* w, HWND insertAfter);
// The default answer to WM_WINDOWPOSCHANGED: WM_MOVE and WM_SIZE as the change needs them.
void SendMoveSize(HWND hwnd, const WINDOWPOS* wp);

// Painting.
void Invalidate(Wnd* w, const Box* clientBox, bool erase, bool children);
void InvalidateNonClient(Wnd* w);
void InvalidateUncovered(Wnd* parent, const Box& parentClientBox);
void DropUpdate(Wnd* w);
void PresentAll();
// Someone can still give input: a person at a real display, or a session script.
bool InputCanArrive();
void PresentTop(Wnd* top);
bool FindPaintWindow(HWND filter, HWND* out);
// Fills a window's rectangle (client or window coordinates) with a hardware palette index,
// clipped by the window tree; used for the parts the window manager draws itself.
void FillWindowBox(HWND hwnd, bool client, const Box& box, uint8_t index);
void PaintNonClient(HWND hwnd);

// Focus and activation.
void ActivateWindow(HWND hwnd, int how, bool fromHost);
void WindowGoingAway(Wnd* w); // hidden or destroyed: move focus, activation and capture on
HWND NextActivatable(HWND except);

// Queue.
void PurgeWindowMessages(HWND hwnd);
void KillWindowTimers(HWND hwnd);
// Something that can make a message happened on the program's thread (a new update area).
void NoteArrival();
// Raw input queued by hostinput (translated when the program looks at the queue).
enum RawKind { RAW_MOUSE_MOVE, RAW_BUTTON, RAW_KEY, RAW_ACTIVATE, RAW_MINIMIZED, RAW_WHEEL };
struct RawInput {
    RawKind kind;
    HWND top = 0;
    int x = 0, y = 0; // desktop
    int button = 0;   // 0 left, 1 right, 2 middle
    int delta = 0;    // the wheel's turn
    bool down = false;
    UINT vk = 0;
    bool repeat = false;
    bool alt = false;
    WORD modifiers = 0; // MK_ bits at the time of the input
    uint32_t time = 0;
};
void QueueRaw(const RawInput& raw);
// A message the host's window manager sends (close box, iconify): queued in arrival order, outside
// the program's limit of posted messages.
bool PostHostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Turns one raw input into a message; false when it makes none.
bool TranslateRaw(const RawInput& raw, MSG* out);
// Key state as of the message just taken; only input messages, all below WM_USER, change it.
void NoteInputRetrieved(const MSG& msg);
inline void NoteRetrieved(const MSG& msg) {
    if (msg.message < WM_USER) NoteInputRetrieved(msg);
}

// Key state helpers.
bool KeyDown(int vk);      // as of the last message taken
bool AsyncKeyDown(int vk); // physically
WORD MouseKeyFlags(bool async);

// System metrics table lookups.
int Metric(int index);

// The stand-in look: hardware palette indices of the static colours.
enum : uint8_t {
    IDX_BLACK = 0,
    IDX_DARKBLUE = 4,
    IDX_LTGRAY = 7,
    IDX_MEDGRAY = 247,
    IDX_DKGRAY = 248,
    IDX_WHITE = 255,
};

// The message box's class, registered on first use.
void EnsureMessageBoxClasses();

} // namespace wm
} // namespace platform
