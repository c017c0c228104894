// Host input through the SDL display into the window manager: keys become virtual-key codes, mouse
// positions come back from the zoom to client coordinates, and the host's close box and iconify
// arrive as the platform's messages.
#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

#include "platform/display/backend.h"
#include "platform/user/user.h"

namespace platform {
namespace {

// One test pushes made-up SDL events through the whole input path and checks which messages reach
// a window procedure. Each event goes into SDL's queue, PollInput takes it from there, and a
// PeekMessage loop dispatches what results to Record, which appends to `gSeen`. The cases share
// one window and run in order, so a press, an iconify or a close leaves its state to the cases
// after it.
struct Seen {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<Seen> gSeen;

// DefWindowProc would destroy the window on WM_CLOSE, and the iconify and restore cases that
// follow still need it.
LRESULT Record(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    gSeen.push_back({msg, wParam, lParam});
    if (msg == WM_CLOSE) return 0; // the test decides when the window goes
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// The window ID stays 0, unlike in Button and WindowEvent, so a key event names no window; the
// test gives its window the focus beforehand.
SDL_Event Key(SDL_Keycode key) {
    SDL_Event ev = {};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    return ev;
}

SDL_Event Button(Uint32 window, Uint8 button, bool down, int x, int y) {
    SDL_Event ev = {};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.windowID = window;
    ev.button.button = button;
    ev.button.x = x;
    ev.button.y = y;
    return ev;
}

SDL_Event WindowEvent(Uint32 window, Uint8 what) {
    SDL_Event ev = {};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = window;
    ev.window.event = what;
    return ev;
}

TEST(SdlInput, HostEventsBecomeThePlatformsMessages) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("ZOMRA_SCALE", "2", 1);
    SetDisplay(FindDisplayBootstrap("sdl")->create());
    WNDCLASS wc = {};
    wc.lpfnWndProc = Record;
    wc.lpszClassName = "SdlInputTest";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd = CreateWindow("SdlInputTest", "input", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 10,
                             10, 200, 150, 0, 0, 0, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetFocus(hwnd);
    Uint32 id = 0;
    // The test has only the HWND, while SDL events need SDL's own window ID, so the window is
    // looked up by its title among the first 63 IDs.
    for (Uint32 i = 1; i < 64 && !id; i++)
        if (SDL_Window* w = SDL_GetWindowFromID(i))
            if (strcmp(SDL_GetWindowTitle(w), "input") == 0) id = i;
    ASSERT_NE(id, 0u) << "no host window for a shown window";

    struct Case {
        const char* what;
        SDL_Event event;
        UINT msg;
        WPARAM wParam;
        LPARAM lParam; // -1: any
    };
    // Positions are host pixels at a zoom of 2, rounded down: (41, 21) becomes (20, 10). The order
    // matters for wParam too: the left button is released, giving 0, before the right one is
    // pressed, so that press carries MK_RBUTTON alone.
    const Case cases[] = {
        {"a letter", Key(SDLK_q), WM_KEYDOWN, 'Q', -1},
        {"a digit", Key(SDLK_7), WM_KEYDOWN, '7', -1},
        {"a function key", Key(SDLK_F9), WM_KEYDOWN, VK_F9, -1},
        {"the keypad's Enter", Key(SDLK_KP_ENTER), WM_KEYDOWN, VK_RETURN, -1},
        {"Page Down", Key(SDLK_PAGEDOWN), WM_KEYDOWN, VK_NEXT, -1},
        {"a press at the zoom", Button(id, SDL_BUTTON_LEFT, true, 41, 21), WM_LBUTTONDOWN,
         MK_LBUTTON, MAKELPARAM(20, 10)},
        {"its release", Button(id, SDL_BUTTON_LEFT, false, 41, 21), WM_LBUTTONUP, 0,
         MAKELPARAM(20, 10)},
        {"the right button", Button(id, SDL_BUTTON_RIGHT, true, 8, 6), WM_RBUTTONDOWN, MK_RBUTTON,
         MAKELPARAM(4, 3)},
        {"the host's close box", WindowEvent(id, SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, -1},
        {"the host's iconify", WindowEvent(id, SDL_WINDOWEVENT_MINIMIZED), WM_SIZE, SIZE_MINIMIZED,
         -1},
        {"the host's restore", WindowEvent(id, SDL_WINDOWEVENT_RESTORED), WM_SIZE, SIZE_RESTORED,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gSeen.clear();
        // SDL_PushEvent takes a pointer to a non-const event, hence the copy.
        SDL_Event ev = c.event;
        SDL_PushEvent(&ev);
        CurrentDisplay().PollInput();
        MSG msg;
        // Runs until the queue is empty, so that no message of this case is counted for the next
        // one.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        bool found = false;
        // One match is enough, since an event may bring further messages, such as the WM_CHAR that
        // TranslateMessage makes from a letter.
        for (const Seen& s : gSeen)
            found |=
                s.msg == c.msg && s.wParam == c.wParam && (c.lParam == -1 || s.lParam == c.lParam);
        EXPECT_TRUE(found) << "message " << c.msg << " with " << c.wParam << " not seen";
    }
    DestroyWindow(hwnd);
    SetDisplay(nullptr);
}

} // namespace
} // namespace platform
