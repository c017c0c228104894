// Windows: creation and destruction order, subclassing, extra bytes, activation and focus order,
// show states, the non-client layout and the clipping of drawing targets.
#include "wmtest.h"

#include <algorithm>
#include <cstring>

#include "platform/user/wincore.h"
#include "platform/user/wmhost.h"

namespace {

class WindowsTest : public WindowTest {};

TEST_F(WindowsTest, CreationSendsItsMessagesInOrder) {
    HWND top = Make(WS_OVERLAPPEDWINDOW, 10, 10, 200, 150);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, top, kClass, 33);
    const std::initializer_list<UINT> kCreation = {WM_NCCREATE, WM_CREATE,     WM_SIZE,
                                                   WM_MOVE,     WM_SHOWWINDOW, WM_PARENTNOTIFY};
    // The window was made hidden and so gets no WM_SHOWWINDOW; its WM_PARENTNOTIFY comes from the
    // creation of the child. The visible child gets WM_SHOWWINDOW, although it cannot be seen yet.
    EXPECT_EQ(Messages(top, kCreation),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY}));
    EXPECT_EQ(Messages(child, kCreation),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(Of(top, WM_PARENTNOTIFY)[0].wParam, WM_CREATE);
    EXPECT_EQ(GetDlgCtrlID(child), 33);
    EXPECT_EQ(GetDlgItem(top, 33), child);
    EXPECT_FALSE(IsWindowVisible(child)); // its parent is still hidden
}

TEST_F(WindowsTest, DestructionTakesOwnedWindowsFirstThenTheTreeInOrder) {
    HWND top = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND c1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, top);
    HWND g = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, c1);
    HWND c2 = Make(WS_CHILD | WS_VISIBLE, 30, 0, 20, 20, top);
    HWND owned = Make(WS_POPUP | WS_VISIBLE, 50, 50, 40, 40, top);
    ASSERT_EQ(GetWindow(owned, GW_OWNER), top);
    Clear();
    ASSERT_TRUE(DestroyWindow(top));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : log_)
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.push_back({r.hwnd, r.msg});
    // The owned popup is finished completely first. In the tree WM_DESTROY goes from parent to
    // child, so a parent hears of it while its children still exist; WM_NCDESTROY comes back from
    // the children up, with top last.
    std::vector<std::pair<HWND, UINT>> expect = {
        {owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {top, WM_DESTROY}, {c1, WM_DESTROY},
        {g, WM_DESTROY},     {c2, WM_DESTROY},      {g, WM_NCDESTROY}, {c1, WM_NCDESTROY},
        {c2, WM_NCDESTROY},  {top, WM_NCDESTROY},
    };
    EXPECT_EQ(order, expect);
    for (HWND h : {top, c1, g, c2, owned})
        EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(GetActiveWindow(), 0);
    EXPECT_EQ(GetFocus(), 0);
}

WNDPROC gBase = nullptr;
int gSubCalls = 0;
// Answers one message itself and hands the others to the procedure it replaced, which has to be in
// gBase by then.
LRESULT Sub(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ++gSubCalls;
    if (msg == WM_USER + 5) return 55;
    return CallWindowProc(gBase, hwnd, msg, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingPutsAProcedureInFrontOfTheClasssOne) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    gSubCalls = 0;
    // SetWindowLong returns the procedure that was there before, which is both the one to forward
    // to and the one to put back.
    gBase = WNDPROC(SetWindowLong(w, GWL_WNDPROC, LONG_PTR(Sub)));
    EXPECT_EQ(gBase, WNDPROC(Proc));
    EXPECT_EQ(GetWindowLong(w, GWL_WNDPROC), LONG_PTR(Sub));
    Clear();
    EXPECT_EQ(SendMessage(w, WM_USER + 5, 0, 0), 55);
    // The fixture's procedure did not log the message, so Sub kept it from getting through.
    EXPECT_TRUE(Of(w, WM_USER + 5).empty());
    SendMessage(w, WM_USER + 6, 0, 0);
    EXPECT_EQ(Of(w, WM_USER + 6).size(), 1u);
    // One call for each of the two messages sent; after the old procedure is back the count stays
    // at 2.
    EXPECT_EQ(gSubCalls, 2);
    SetWindowLong(w, GWL_WNDPROC, LONG_PTR(gBase));
    SendMessage(w, WM_USER + 5, 0, 0);
    EXPECT_EQ(gSubCalls, 2);
}

TEST_F(WindowsTest, ExtraBytesHoldAPointerPerFourByteOffset) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10); // 20 extra bytes: offsets 0 to 16
    int objects[5];
    // All five are written before any is read back. If pointers wider than four bytes were stored
    // side by side at these offsets, each write would spoil its neighbour.
    for (int i = 0; i < 5; ++i)
        SetWindowLong(w, i * 4, LONG_PTR(&objects[i]));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetWindowLong(w, i * 4), LONG_PTR(&objects[i]));
    // The 20 extra bytes end at offset 19, so the write is refused and the read gives 0.
    EXPECT_EQ(SetWindowLong(w, 20, 1), 0); // past the end
    EXPECT_EQ(GetWindowLong(w, 20), 0);
    SetWindowLong(w, 8, 0x12345678);
    // Words address the halves of the value: offset 8 is the low half, 0x5678, and 10 the high
    // half, 0x1234. Replacing the high half with 0xABCD leaves 0xABCD5678.
    EXPECT_EQ(GetWindowWord(w, 8), 0x5678);
    EXPECT_EQ(GetWindowWord(w, 10), 0x1234);
    SetWindowWord(w, 10, 0xABCD);
    EXPECT_EQ(GetWindowLong(w, 8), 0xABCD5678);
    EXPECT_EQ(GetWindowLong(w, 0), LONG_PTR(&objects[0])); // neighbours untouched
}

TEST_F(WindowsTest, ActivationAndFocusMessagesComeInOrder) {
    HWND w1 = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    HWND w2 = Make(WS_OVERLAPPEDWINDOW, 50, 50, 200, 150);
    ASSERT_EQ(GetActiveWindow(), w1);
    ASSERT_EQ(GetFocus(), w1);
    Clear();
    SetActiveWindow(w2);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Received& r : log_)
        if (r.msg == WM_NCACTIVATE || r.msg == WM_ACTIVATE || r.msg == WM_SETFOCUS ||
            r.msg == WM_KILLFOCUS || r.msg == WM_ACTIVATEAPP)
            order.push_back({r.hwnd, r.msg});
    // Activation passes over completely, old window first, before the focus follows in the same
    // order.
    std::vector<std::pair<HWND, UINT>> expect = {
        {w1, WM_NCACTIVATE}, {w1, WM_ACTIVATE},  {w2, WM_NCACTIVATE},
        {w2, WM_ACTIVATE},   {w1, WM_KILLFOCUS}, {w2, WM_SETFOCUS},
    };
    EXPECT_EQ(order, expect);
    EXPECT_EQ(Of(w1, WM_ACTIVATE)[0].wParam, WA_INACTIVE);
    // The low word of lParam names the other window of the pair, here the one gaining activation.
    EXPECT_EQ(LOWORD(Of(w1, WM_ACTIVATE)[0].lParam), w2);
    EXPECT_EQ(Of(w2, WM_ACTIVATE)[0].wParam, WA_ACTIVE);
    EXPECT_EQ(GetTopWindow(0), w2);

    // Destroying the active window passes activation on; the last one leaves the program.
    Clear();
    DestroyWindow(w2);
    EXPECT_EQ(GetActiveWindow(), w1);
    DestroyWindow(w1);
    EXPECT_EQ(GetActiveWindow(), 0);
    // A window of 0 selects messages of every window. One WM_ACTIVATEAPP in total means that going
    // from w2 to w1 sent none, and losing the last window sent one.
    EXPECT_EQ(Messages(0, {WM_ACTIVATEAPP}).size(), 1u);
}

TEST_F(WindowsTest, MinimiseAndRestoreSizeMessagesAndRepaint) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    RECT client;
    GetClientRect(w, &client);
    Clear();
    // There is no other window to activate, so the active window becomes 0.
    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    ASSERT_EQ(Of(w, WM_SIZE).size(), 1u);
    EXPECT_EQ(Of(w, WM_SIZE)[0].wParam, SIZE_MINIMIZED);
    EXPECT_EQ(GetActiveWindow(), 0); // SW_MINIMIZE passes activation on
    Pump();
    EXPECT_TRUE(Of(w, WM_PAINT).empty()); // a minimised window shows nothing
    Clear();
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsIconic(w));
    ASSERT_EQ(Of(w, WM_SIZE).size(), 1u);
    EXPECT_EQ(Of(w, WM_SIZE)[0].wParam, SIZE_RESTORED);
    // The size sent on restoring is the client area measured before minimising, not that of the
    // icon.
    EXPECT_EQ(LOWORD(Of(w, WM_SIZE)[0].lParam), client.right);
    EXPECT_EQ(HIWORD(Of(w, WM_SIZE)[0].lParam), client.bottom);
    EXPECT_EQ(GetActiveWindow(), w);
    Pump();
    EXPECT_EQ(Of(w, WM_PAINT).size(), 1u);
}

TEST_F(WindowsTest, HostIconifyArrivesAsTheSystemCommand) {
    HWND w = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150);
    Pump();
    Clear();
    // The host's notice goes into the queue as a command, so the window changes state in message
    // order.
    platform::HostMinimizeChanged(w, true);
    EXPECT_FALSE(IsIconic(w)); // only once the command is dispatched
    Pump();
    EXPECT_TRUE(IsIconic(w));
    platform::HostMinimizeChanged(w, false);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    std::vector<WPARAM> cmds;
    for (const Received& r : Of(w, WM_SYSCOMMAND))
        cmds.push_back(r.wParam);
    EXPECT_EQ(cmds, (std::vector<WPARAM>{SC_MINIMIZE, SC_RESTORE}));
}

struct LayoutCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    int extraW, extraH; // outer minus client
};

TEST_F(WindowsTest, FrameCaptionAndScrollBarsMakeTheOuterSize) {
    // A thin border takes 1 on each side and the thicker frames 4; a caption adds 17 to the
    // height, a scroll bar 15 across its direction. A caption with thin border thus costs 2 by 19,
    // a sizing frame with caption 8 by 25, and a border with both bars 17 by 17.
    const LayoutCase kCases[] = {
        {"caption with thin border", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 2, 19},
        {"thin border", WS_POPUP | WS_BORDER, 0, 2, 2},
        {"dialog frame", WS_POPUP | WS_DLGFRAME, 0, 8, 8},
        {"sizing frame with caption", WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 8, 25},
        {"modal frame with caption", WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, 8, 25},
        {"no frame", WS_POPUP, 0, 0, 0},
        {"border and vertical bar", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, 17, 2},
        {"border and both bars", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, 17, 17},
    };
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The outer size is the wanted client size plus the expected frame, so the client area
        // comes out at 537 by 454 only if the layout takes off exactly that frame.
        HWND w = CreateWindowEx(c.exStyle, kClass, "", c.style, 0, 0, 537 + c.extraW,
                                454 + c.extraH, 0, 0, 0, nullptr);
        ASSERT_NE(w, 0);
        RECT r;
        GetClientRect(w, &r);
        EXPECT_EQ(r.right, 537);
        EXPECT_EQ(r.bottom, 454);
        // AdjustWindowRect gives the same frame, scroll bars aside.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            RECT a{0, 0, 537, 454};
            AdjustWindowRectEx(&a, c.style, FALSE, c.exStyle);
            EXPECT_EQ(a.right - a.left, 537 + c.extraW);
            EXPECT_EQ(a.bottom - a.top, 454 + c.extraH);
        }
        DestroyWindow(w);
    }
}

TEST_F(WindowsTest, CaptionedSurfaceIsTheClientAreaAndBorderedOneTheWholeWindow) {
    // 539 by 473 less the 2 by 19 of caption and thin border is the 537 by 454 checked below.
    HWND cap = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 539, 473);
    HWND plain = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 100, 102, 52);
    const platform::Surface* s1 = platform::WindowSurface(cap);
    const platform::Surface* s2 = platform::WindowSurface(plain);
    ASSERT_TRUE(s1 && s2);
    EXPECT_EQ(s1->width, 537);
    EXPECT_EQ(s1->height, 454);
    EXPECT_EQ(s2->width, 102);
    EXPECT_EQ(s2->height, 52);
    platform::WindowDrawTarget t;
    ASSERT_TRUE(platform::GetWindowDrawTarget(plain, true, &t));
    EXPECT_EQ(t.originX, 1); // inside the border we draw ourselves
    ASSERT_TRUE(platform::GetWindowDrawTarget(cap, true, &t));
    EXPECT_EQ(t.originX, 0); // the host draws frame and caption
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, cap);
    // A child has no surface of its own.
    EXPECT_EQ(platform::WindowSurface(child), nullptr);
}

// Area of a set of rectangles that must not overlap one another.
long Area(const std::vector<RECT>& rs) {
    long a = 0;
    for (const RECT& r : rs)
        a += long(r.right - r.left) * (r.bottom - r.top);
    return a;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT x;
    // Rectangles that merely touch do not count as overlapping, because their intersection is
    // empty.
    return IntersectRect(&x, &a, &b);
}

TEST_F(WindowsTest, DrawTargetsAreClippedByTheWindowTree) {
    // The client area is 200 by 100 once the 2 by 19 of the frame is taken off.
    HWND top = Make(WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 202, 119);
    HWND a = Make(WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, 10, 10, 50, 40, top);
    HWND b = Make(WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE, 40, 20, 50, 40, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 30, 30, 100, 100, b); // runs past b's edges
    platform::WindowDrawTarget t;

    ASSERT_TRUE(platform::GetWindowDrawTarget(top, true, &t));
    // The places of a and b in the client area of top. They share 40 to 60 across and 20 to 50
    // down, which is the 20 × 30 used below.
    RECT ra{10, 10, 60, 50}, rb{40, 20, 90, 60};
    for (const RECT& v : t.visible) {
        EXPECT_FALSE(Overlap(v, ra));
        EXPECT_FALSE(Overlap(v, rb));
        // The pieces have to be disjoint, or Area would count the shared parts twice and prove
        // nothing.
        for (const RECT& w : t.visible) {
            if (&v == &w) continue;
            EXPECT_FALSE(Overlap(v, w));
        }
    }
    // 200 × 100 client minus the union of the two children (2000 + 2000 − 20 × 30 overlap).
    EXPECT_EQ(Area(t.visible), 200L * 100 - (2000 + 2000 - 600));

    // Children stack in the order they were made: `a` is above `b`, which it clips.
    ASSERT_TRUE(platform::GetWindowDrawTarget(b, true, &t));
    EXPECT_EQ(t.originX, 40);
    EXPECT_EQ(t.originY, 20);
    // The grandchild takes nothing away from b, which was made without WS_CLIPCHILDREN.
    EXPECT_EQ(Area(t.visible), 2000 - 600);

    // A grandchild is clipped by its parent's client area.
    ASSERT_TRUE(platform::GetWindowDrawTarget(inner, true, &t));
    for (const RECT& v : t.visible)
        EXPECT_FALSE(Overlap(v, ra));
    // It starts at (70, 50) in top and b ends at (90, 60), so 20 by 10 remains of its 100 by 100.
    EXPECT_EQ(Area(t.visible), 20L * 10);

    // Hiding b leaves its child without a drawing target, though the child's own visible style is
    // unchanged. The area of a stays 2000, as b lay beneath it.
    ShowWindow(b, SW_HIDE);
    EXPECT_FALSE(platform::GetWindowDrawTarget(inner, true, &t));
    ASSERT_TRUE(platform::GetWindowDrawTarget(a, true, &t));
    EXPECT_EQ(Area(t.visible), 2000);
}

struct HitCase {
    int x, y; // window coordinates
    int expect;
};

TEST_F(WindowsTest, DefaultHitTestNamesThePartsOfTheFrame) {
    // 200 × 120 with a sizing frame of 4, a caption band of 17 under it, boxes of 18.
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    HWND w = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                      WS_MAXIMIZEBOX | WS_VSCROLL,
                  50, 40, 200, 120, top);
    // The frame ends 4 before the right edge, at 196. The maximise box fills 178 to 196 and the
    // minimise box 160 to 178, so 190 and 170 fall inside them. Below the caption, which ends at
    // 21, x = 190 lies on the scroll bar.
    const HitCase kCases[] = {
        {100, 60, HTCLIENT},    {100, 10, HTCAPTION},      {6, 10, HTSYSMENU},
        {190, 10, HTMAXBUTTON}, {170, 10, HTMINBUTTON},    {1, 60, HTLEFT},
        {198, 60, HTRIGHT},     {100, 1, HTTOP},           {100, 118, HTBOTTOM},
        {1, 1, HTTOPLEFT},      {198, 118, HTBOTTOMRIGHT}, {190, 60, HTVSCROLL},
        {-1, 60, HTNOWHERE},
    };
    for (const HitCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        RECT r;
        GetWindowRect(w, &r);
        // WM_NCHITTEST takes screen coordinates, so the window's corner is added. With the left
        // edge at 50, the case x = -1 becomes 49 and is still a positive coordinate just outside.
        LPARAM at = MAKELPARAM(r.left + c.x, r.top + c.y);
        EXPECT_EQ(int16_t(SendMessage(w, WM_NCHITTEST, 0, at)), c.expect);
    }
}

TEST_F(WindowsTest, FindWindowFindsTopLevelWindowsByClassAndTitle) {
    HWND w = CreateWindow(kClass, "Tavrel Launcher", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 0,
                          nullptr);
    EXPECT_EQ(FindWindow(kClass, nullptr), w);
    // Case does not matter in the title or, below, in the class name, and null accepts any. When
    // both are given both must match.
    EXPECT_EQ(FindWindow(nullptr, "tavrel launcher"), w);
    EXPECT_EQ(FindWindow("testwindow", "Tavrel Launcher"), w);
    EXPECT_EQ(FindWindow(kClass, "Other"), 0);
    EXPECT_EQ(FindWindow("Inst95", nullptr), 0); // the headless display knows no host windows
}

TEST_F(WindowsTest, MovedChildRepaintsWhereItWasAndWhereItIs) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top);
    Pump();
    MoveWindow(c, 100, 50, 20, 20, TRUE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(top, &u, FALSE));
    // Tests that the old place, (10,10) to (30,30), is covered and not that it is the exact
    // rectangle, since the parent's update area may be larger.
    EXPECT_TRUE(u.left <= 10 && u.top <= 10 && u.right >= 30 && u.bottom >= 30);
    ASSERT_TRUE(GetUpdateRect(c, &u, FALSE));
    EXPECT_EQ(u.right, 20);
    Clear();
    Pump();
    // The parent paints first, then the child over it.
    std::vector<HWND> painted;
    // Of with window 0 gathers the paints of both windows in the order received. If the parent
    // came second, it would draw over the child.
    for (const Received& r : Of(0, WM_PAINT))
        painted.push_back(r.hwnd);
    EXPECT_EQ(painted, (std::vector<HWND>{top, c}));
}

} // namespace
