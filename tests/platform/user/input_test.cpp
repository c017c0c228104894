// Input: double clicks, system keys, capture, disabled and modal windows, key state.
#include "wmtest.h"

namespace {

// Feeds host mouse and key events into the window manager and checks which messages the test
// windows get and what the key state calls report. The fixture adds nothing to WindowTest. A
// typical test makes a window, pumps so that the messages of its creation are done with, clears
// the record, gives the host events and pumps again. Only then does it compare the recorded
// messages, since input waits in a queue until it is pumped.
class InputTest : public WindowTest {};

// One pair of clicks: gapMs passes between the first release and the second press, and dx moves
// the second click to the right, so dx = 3 presses at x = 43 after x = 40.
struct DblCase {
    const char* name;
    bool dblClass;
    uint32_t gapMs;
    int dx;
    bool expectDbl;
};

TEST_F(InputTest, SecondPressIsADoubleClickOnlyForDoubleClickClassesWithinTimeAndPlace) {
    const DblCase kCases[] = {
        {"quick, same place", true, 100, 0, true},
        {"quick, within two pixels", true, 100, 2, true},
        {"quick, too far", true, 100, 3, false},
        {"too slow", true, 600, 0, false},
        {"class without double clicks", false, 100, 0, false},
    };
    for (const DblCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, 0,
                      c.dblClass ? kDblClass : kClass);
        Pump();
        Clear();
        platform::HostMouseButton(w, 40, 40, platform::HOST_LEFT, true);
        platform::HostMouseButton(w, 40, 40, platform::HOST_LEFT, false);
        // Nothing here advances the clock between a press and its release, so the gap is also the
        // time from press to press.
        platform::ClockAdvance(c.gapMs);
        platform::HostMouseButton(w, 40 + c.dx, 40, platform::HOST_LEFT, true);
        platform::HostMouseButton(w, 40 + c.dx, 40, platform::HOST_LEFT, false);
        Pump();
        // The double click replaces the second WM_LBUTTONDOWN rather than following it, so both
        // lists hold four messages and the last release arrives either way.
        std::vector<UINT> expect =
            c.expectDbl
                ? std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}
                : std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP};
        EXPECT_EQ(Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), expect);
    }
}

// A double click uses up the press before it. Three presses 50 ms apart at one point give down,
// double click, down; if the second press could start a new pair, the third would be a double
// click too.
TEST_F(InputTest, ThirdPressAfterADoubleClickIsAPlainPress) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, 0, kDblClass);
    Pump();
    Clear();
    for (int i = 0; i < 3; ++i) {
        platform::HostMouseButton(w, 40, 40, platform::HOST_LEFT, true);
        platform::HostMouseButton(w, 40, 40, platform::HOST_LEFT, false);
        platform::ClockAdvance(50);
    }
    Pump();
    EXPECT_EQ(Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, AltF4ClosesTheWindowThroughTheSystemCommand) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    platform::HostKey(VK_MENU, true);
    platform::HostKey(VK_F4, true);
    Pump();
    // The two WM_SYSKEYDOWN are Alt itself and then F4. WM_KEYDOWN is in the filter so that a key
    // arriving as a plain one would fail the comparison.
    EXPECT_EQ(
        Messages(w, {WM_KEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
        (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
    EXPECT_EQ(Of(w, WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
    EXPECT_FALSE(IsWindow(w));
}

// The keys are given in order as pairs of virtual key and whether it goes down. expectKeyMenu asks
// for exactly one SC_KEYMENU command, otherwise none.
struct SysKeyCase {
    const char* name;
    std::vector<std::pair<UINT, bool>> keys;
    bool expectKeyMenu;
    std::vector<UINT> expect; // the key messages, in order
};

TEST_F(InputTest, SystemKeysAreSystemMessagesAndOpenTheMenuWhenAlone) {
    // In the letter case the count of one also shows that letting go of Alt after another key does
    // not ask for the menu a second time.
    const SysKeyCase kCases[] = {
        {"F10", {{VK_F10, true}, {VK_F10, false}}, true, {WM_SYSKEYDOWN, WM_SYSKEYUP}},
        {"Alt alone", {{VK_MENU, true}, {VK_MENU, false}}, true, {WM_SYSKEYDOWN, WM_SYSKEYUP}},
        {"Alt with a letter",
         {{VK_MENU, true}, {'Q', true}, {'Q', false}, {VK_MENU, false}},
         true, // the letter is a menu mnemonic: SC_KEYMENU with the character
         {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP, WM_SYSKEYUP}},
        {"plain key", {{'Q', true}, {'Q', false}}, false, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}},
    };
    for (const SysKeyCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Fresh();
        HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
        Pump();
        Clear();
        for (auto [vk, down] : c.keys)
            platform::HostKey(vk, down);
        Pump();
        EXPECT_EQ(
            Messages(w, {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR}),
            c.expect);
        std::vector<Received> menu;
        // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked
        // off before comparing.
        for (const Received& r : Of(w, WM_SYSCOMMAND))
            if ((r.wParam & 0xFFF0) == SC_KEYMENU) menu.push_back(r);
        EXPECT_EQ(menu.size(), c.expectKeyMenu ? 1u : 0u);
    }
}

TEST_F(InputTest, CaptureSendsTheReleaseToTheCapturingWindow) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 300, 200);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 100, 10, 50, 50, top);
    Pump();
    for (bool capture : {false, true}) {
        SCOPED_TRACE(capture ? "captured" : "not captured");
        Clear();
        platform::HostMouseButton(top, 20, 20, platform::HOST_LEFT, true);
        Pump();
        ASSERT_EQ(Of(a, WM_LBUTTONDOWN).size(), 1u);
        if (capture) SetCapture(a);
        // The release at (120, 20) lies over b, which spans x 100 to 150. Window b sees it at x =
        // 120 - 100 = 20, while a, when it has the capture, sees 120 - 10 = 110, beyond its width
        // of 50.
        platform::HostMouseButton(top, 120, 20, platform::HOST_LEFT, false);
        Pump();
        // Capture must last until the release has been pumped, or the release would go to the
        // window under the pointer.
        ReleaseCapture();
        HWND got = capture ? a : b;
        std::vector<Received> up = Of(got, WM_LBUTTONUP);
        ASSERT_EQ(up.size(), 1u);
        EXPECT_EQ(Of(capture ? b : a, WM_LBUTTONUP).size(), 0u);
        // Client coordinates of the receiving window: outside it for the captured release.
        EXPECT_EQ(int16_t(LOWORD(up[0].lParam)), capture ? 110 : 20);
        EXPECT_EQ(int16_t(HIWORD(up[0].lParam)), 10);
    }
}

TEST_F(InputTest, DisabledWindowsTakeNoInput) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, top);
    Pump();
    Clear();
    EnableWindow(child, FALSE);
    platform::HostMouseButton(top, 20, 20, platform::HOST_LEFT, true);
    platform::HostMouseButton(top, 20, 20, platform::HOST_LEFT, false);
    Pump();
    // The disabled child passes the click to its parent, in the parent's coordinates.
    EXPECT_TRUE(Of(child, WM_LBUTTONDOWN).empty());
    ASSERT_EQ(Of(top, WM_LBUTTONDOWN).size(), 1u);
    // The child starts at x = 10, so a click left in the child's coordinates would read 10 here.
    EXPECT_EQ(LOWORD(Of(top, WM_LBUTTONDOWN)[0].lParam), 20);

    // A disabled top-level window (behind a modal one) gets neither mouse nor keys.
    EnableWindow(top, FALSE);
    Clear();
    // This point is outside the child, so it tests the disabled top-level window itself.
    platform::HostMouseButton(top, 200, 100, platform::HOST_LEFT, true);
    platform::HostKey('A', true);
    Pump();
    EXPECT_TRUE(Messages(0, {WM_LBUTTONDOWN, WM_KEYDOWN, WM_SYSKEYDOWN}).empty());
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTakenAndAsyncStateTheKeysNow) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    platform::HostKey(VK_SHIFT, true);
    // The top bit of the result means the key is down, which makes the value negative. The
    // asynchronous state changes as soon as the host reports the key, before any pump.
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0); // its message is still queued
    Pump();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    platform::HostKey(VK_SHIFT, false);
    Pump();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // The low bit flips on a press and not on a release, so it is still set after the key is up.
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 1, 1); // toggled by the one press
    platform::HostMouseButton(w, 5, 5, platform::HOST_LEFT, true);
    EXPECT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
}

TEST_F(InputTest, KeysOfAMinimisedActiveWindowArriveAsSystemKeys) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    ShowWindow(w, SW_SHOWMINIMIZED);
    // Minimising takes the focus but leaves the window active. With no focus window, a key goes to
    // the active window as a system key, even without Alt.
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), 0);
    Clear();
    platform::HostKey('A', true);
    Pump();
    EXPECT_EQ(Messages(w, {WM_KEYDOWN, WM_SYSKEYDOWN}), (std::vector<UINT>{WM_SYSKEYDOWN}));
}

} // namespace
