// Screens and machine windows on the headless display: styles and outer sizes, sizing, centring,
// the registry, closing, hit-testing, button polling and the modifier test.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>

#include "ms/msmem.h"
#include "ms/mswin.h"
#include "platform/kernel/clock.h"
#include "platform/gdi/gdi.h"
#include "platform/user/wmhost.h"
#include "wintest.h"
#include "zomra/color.h"
#include "zomra/eventwin.h"
#include "zomra/screen.h"

namespace {

using wintest::Pump;

// Each test opens Screen objects, acts on them and checks the outcome from two sides: the Screen's
// own methods, and platform calls on the window handle kept in its MSScreen record. The fixture
// owns the colour table that each Init receives, while the screens are locals of the test bodies
// and so are gone before TearDown drops the table. The window registry, the message queue, the
// clock and the shown cursor are shared by the whole process. Tests therefore compare against a
// count or time taken at their start, and pump pending messages before they make input of their
// own.
class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::ClockReset(true);
        ct = std::make_unique<CTable>();
    }
    void TearDown() override {
        // Whatever a test left queued is dispatched here, so the next test does not meet old
        // input.
        wintest::Pump();
        ct.reset();
    }

    // A shown top-level screen.
    std::unique_ptr<Screen> Open(WinStyle style, int x, int y, int w, int h) {
        // The position is that of the outer corner, while w and h ask for a client size. Init
        // leaves the window hidden, so a test that needs it on the display calls Show itself.
        auto s = std::make_unique<Screen>();
        s->Init("test", style, Int(x), Int(y), Int(w), Int(h), *ct);
        return s;
    }

    static RECT Outer(Screen& s) {
        RECT r;
        // These are screen coordinates including frame and caption, with right and bottom
        // exclusive, so plain differences give the outer size.
        GetWindowRect(s.MSScreen()->hWnd, &r);
        return r;
    }

    std::unique_ptr<CTable> ct;
};

// Expected sizes are built from the platform's metrics instead of fixed numbers, so they follow
// whatever frame and caption sizes it reports.
int M(int index) {
    return GetSystemMetrics(index);
}

TEST_F(ScreenTest, StylesGiveTheirFrameCaptionAndOuterSize) {
    // THIN adds one border width on each side, THICK one sizing-frame width on each side, and NONE
    // adds nothing.
    enum Frame { NONE, THIN, THICK };
    struct Case {
        const char* name;
        WinStyle style;
        Frame frame;
        bool caption;
        DWORD platformBits; // must all be present
        DWORD absentBits;   // must all be absent
    };
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together. Listing it as present asks for both bits,
    // and listing it as absent forbids either one. That is why a plain frame has to show WS_BORDER
    // while WS_DLGFRAME stays clear.
    const Case cases[] = {
        {"null", SWS_NULL, NONE, false, 0, WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME},
        {"frame", SWS_FRAME, THIN, false, WS_BORDER, WS_DLGFRAME | WS_THICKFRAME},
        {"border alone is a dialog frame", SWS_BORDER, THICK, false, WS_DLGFRAME, WS_BORDER},
        {"dialog", SWS_DIALOG, THIN, true, WS_CAPTION, WS_THICKFRAME},
        {"sizeable", SWS_SIZEABLE | SWS_CAPTION, THICK, true, WS_THICKFRAME | WS_CAPTION, 0},
        {"close box adds the caption", SWS_CLOSEBOX, NONE, true, WS_SYSMENU | WS_CAPTION, 0},
        {"launcher", SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, THIN, true,
         WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_MAXIMIZEBOX | WS_THICKFRAME},
        {"full", SWS_FULL, THICK, true,
         WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME, 0},
        {"default", SWS_DEFAULT, THIN, true, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_MAXIMIZEBOX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int w = 300, h = 200;
        auto s = Open(c.style, 20, 30, w, h);
        int fx = c.frame == THIN ? 2 * M(SM_CXBORDER) : c.frame == THICK ? 2 * M(SM_CXFRAME) : 0;
        int fy = c.frame == THIN ? 2 * M(SM_CYBORDER) : c.frame == THICK ? 2 * M(SM_CYFRAME) : 0;
        int caption = c.caption ? M(SM_CYCAPTION) : 0;
        RECT r = Outer(*s);
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.top, 30);
        EXPECT_EQ(r.right - r.left, w + fx);
        // The outer height is one pixel less than its parts add up to, even without frame or
        // caption: SWS_NULL with 300 by 200 gives a window of 300 by 199.
        EXPECT_EQ(r.bottom - r.top, h + caption + fy - 1);

        DWORD ws = DWORD(GetWindowLong(s->MSScreen()->hWnd, GWL_STYLE));
        EXPECT_EQ(ws & c.platformBits, c.platformBits);
        EXPECT_EQ(ws & c.absentBits, 0u);
        // Style() gives back exactly what the caller passed. The caption is looked up in the
        // record's style instead, where it must be set even for a case such as SWS_CLOSEBOX that
        // does not name SWS_CAPTION.
        EXPECT_EQ(s->Style(), c.style);
        EXPECT_EQ((s->MSScreen()->style & SWS_CAPTION) != 0, c.caption);
        EXPECT_FALSE(s->IsVisible());
    }
}

TEST_F(ScreenTest, ScrollBarsOverlapTheFrameByOnePixel) {
    auto s = Open(SWS_FRAME | SWS_VSCROLL | SWS_HSCROLL, 0, 0, 100, 80);
    RECT r = Outer(*s);
    EXPECT_EQ(r.right - r.left, 100 + 2 * M(SM_CXBORDER) + M(SM_CXVSCROLL) - 1);
    // Two separate pixels are taken off: one because the scroll bar overlaps the frame, the other
    // because of the height rule that windows without scroll bars follow as well.
    EXPECT_EQ(r.bottom - r.top, 80 + 2 * M(SM_CYBORDER) + M(SM_CYHSCROLL) - 1 - 1);
    DWORD ws = DWORD(GetWindowLong(s->MSScreen()->hWnd, GWL_STYLE));
    EXPECT_TRUE(ws & WS_VSCROLL);
    EXPECT_TRUE(ws & WS_HSCROLL);
}

TEST_F(ScreenTest, MinusOneLeavesPositionAndSizeToThePlatform) {
    auto s = Open(SWS_DEFAULT, -1, -1, -1, -1);
    RECT r = Outer(*s);
    // The platform picks the numbers, so the test can only ask that the window is larger than its
    // own frame and caption. A -1 taken literally as a size would fail here.
    EXPECT_GT(r.right - r.left, 2 * M(SM_CXBORDER));
    EXPECT_GT(r.bottom - r.top, M(SM_CYCAPTION));
}

TEST_F(ScreenTest, TheLauncherWindowHasItsClientSize) {
    auto s = Open(SWS_CLOSEBOX | SWS_MINIMIZE | SWS_FRAME, 0, 0, 537, 454);
    EXPECT_EQ(s->Width(), 537);
    EXPECT_EQ(s->Height(), 454);
    EXPECT_EQ(s->NonClientWidth(), 2 * M(SM_CXBORDER));
    // The missing pixel of the outer height is counted in the non-client part, so the client keeps
    // the full 454 rows that were asked for.
    EXPECT_EQ(s->NonClientHeight(), M(SM_CYCAPTION) + 2 * M(SM_CYBORDER) - 1);
}

TEST_F(ScreenTest, SizeSetsTheClientAreaAndKeepsTheCorner) {
    struct Case {
        WinStyle style;
        int w, h;
    };
    const Case cases[] = {
        {SWS_DEFAULT, 123, 77},
        {SWS_FULL, 400, 250},
        {SWS_DIALOG | SWS_VSCROLL, 90, 300},
    };
    for (const Case& c : cases) {
        auto s = Open(c.style, 40, 50, 200, 100);
        // Size takes client measures and has to add whatever frame, caption and scroll bar the
        // style brings, so the 90 asked for in the scroll-bar case must come back as a Width of
        // 90.
        s->Size(Int(c.w), Int(c.h));
        EXPECT_EQ(s->Width(), c.w);
        EXPECT_EQ(s->Height(), c.h);
        RECT r = Outer(*s);
        EXPECT_EQ(r.left, 40);
        EXPECT_EQ(r.top, 50);
    }
}

TEST_F(ScreenTest, AttachedWindowSizesInItsParentsCoordinates) {
    auto parent = Open(SWS_DEFAULT, 100, 80, 400, 300);
    Screen child;
    child.Init("child", SWS_ATTACHED | SWS_FRAME, 30, 20, 100, 60, *ct, *parent);
    child.Size(150, 90);
    tagRECT r;
    // GetSizeParent reports the outer rectangle relative to the parent's client area, so the
    // corner is still the 30, 20 given to Init although the parent itself stands at 100, 80.
    child.GetSizeParent(r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(child.Width(), 150);
    EXPECT_EQ(child.Height(), 90);

    // The child's client origin lies inside its one-pixel border.
    Int px = 0, py = 0;
    child.MapToParent(0, 0, &px, &py);
    EXPECT_EQ(px, 30 + M(SM_CXBORDER));
    EXPECT_EQ(py, 20 + M(SM_CYBORDER));
    Int dx = 0, dy = 0, pdx = 0, pdy = 0;
    // The same child point is taken to the desktop by two routes, directly and through the parent
    // point found above. They agree only if MapToParent and the desktop mapping use the same
    // origins.
    MSSCREENTODESKTOP(child.MSScreen(), 5, 6, &dx, &dy);
    MSSCREENTODESKTOP(parent->MSScreen(), px, py, &pdx, &pdy);
    EXPECT_EQ(dx, pdx + 5);
    EXPECT_EQ(dy, pdy + 6);

    child.Move(-10, 40);
    child.GetSizeParent(r);
    EXPECT_EQ(r.left, -10);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(child.Width(), 150) << "moving keeps the size";
    // Fit sets the outer rectangle, unlike Size, which sets the client. From 5 to 105 is 100
    // pixels, and the client gets what the two borders leave.
    tagRECT place = {5, 6, 105, 76};
    child.Fit(place);
    child.GetSizeParent(r);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.bottom, 76);
    EXPECT_EQ(child.Width(), 100 - 2 * M(SM_CXBORDER));
}

TEST_F(ScreenTest, CentringFollowsTheParentKind) {
    const int sw = M(SM_CXSCREEN), sh = M(SM_CYSCREEN);
    {
        SCOPED_TRACE("no parent, with an offset");
        auto s = Open(SWS_NULL, 0, 0, 201, 101);
        s->Center(7, -3);
        RECT r = Outer(*s);
        EXPECT_EQ(r.left, ((sw - 201) >> 1) + 7);
        // The window was asked to be 101 high but is 100 outside, by the one-pixel height rule, so
        // 100 is what gets centred. The offset is added after halving.
        EXPECT_EQ(r.top, ((sh - 100) >> 1) - 3);
    }
    {
        SCOPED_TRACE("attached and larger than the parent: x may go negative, y may not");
        auto parent = Open(SWS_DEFAULT, 10, 10, 100, 80);
        Screen child;
        child.Init("child", SWS_ATTACHED, 0, 0, 301, 201, *ct, *parent);
        child.Center();
        tagRECT r;
        child.GetSizeParent(r);
        // The shift rounds down where a division would round towards zero: 100 - 301 is -201,
        // which gives -101 and not -100.
        EXPECT_EQ(r.left, (100 - 301) >> 1);
        EXPECT_LT(r.left, 0);
        EXPECT_EQ(r.top, 0);
    }
    {
        SCOPED_TRACE("owned: centred on the owner's outer rectangle");
        auto owner = Open(SWS_DEFAULT, 100, 60, 400, 300);
        RECT o = Outer(*owner);
        Screen owned;
        // A parent without SWS_ATTACHED makes an owned top-level window, so both rectangles below
        // are in screen coordinates and can be compared directly.
        owned.Init("owned", SWS_FRAME, 0, 0, 100, 50, *ct, *owner);
        owned.Center();
        RECT r = Outer(owned);
        int w = r.right - r.left, h = r.bottom - r.top;
        EXPECT_EQ(r.left, o.left + ((o.right - o.left - w) >> 1));
        EXPECT_EQ(r.top, o.top + ((o.bottom - o.top - h) >> 1));
    }
}

TEST_F(ScreenTest, RegistryKeepsTheOpenWindowsInOrder) {
    // The registry may already hold windows, so every index and count below is relative to this
    // value.
    Int before = nWins;
    auto a = Open(SWS_FRAME, 0, 0, 50, 50);
    auto b = Open(SWS_FRAME, 0, 0, 50, 50);
    auto c = Open(SWS_FRAME, 0, 0, 50, 50);
    ASSERT_EQ(nWins, before + 3);
    EXPECT_EQ(Wins[before], a->MSScreen()->hWnd);
    EXPECT_EQ(Wins[before + 2], c->MSScreen()->hWnd);
    HWND third = c->MSScreen()->hWnd;
    // Closing the middle window must close the gap: c moves from before + 2 to before + 1, and a
    // stays where it was.
    b.reset();
    ASSERT_EQ(nWins, before + 2);
    EXPECT_EQ(Wins[before], a->MSScreen()->hWnd);
    EXPECT_EQ(Wins[before + 1], third);
    // The call must leave the count alone while a and c are still open.
    FREEOPENWINDOWS();
    EXPECT_EQ(nWins, before + 2);
}

TEST_F(ScreenTest, InitAgainReplacesTheWindow) {
    Int before = nWins;
    auto s = Open(SWS_FRAME, 0, 0, 50, 50);
    HWND first = s->MSScreen()->hWnd;
    // A second Init on a live Screen must end the old window and take it out of the registry, so
    // the count rises by one in total and not by two.
    s->Init("again", SWS_DEFAULT, 5, 5, 60, 40, *ct);
    EXPECT_FALSE(IsWindow(first));
    EXPECT_TRUE(IsWindow(s->MSScreen()->hWnd));
    EXPECT_EQ(nWins, before + 1);
    EXPECT_EQ(s->Style(), SWS_DEFAULT);
    EXPECT_EQ(s->Width(), 60);
}

// A record for a window the registry never saw.
MSScreenPort* StrayRecord() {
    // The record keeps its own memory handle in hScreen, since the caller gets only the pointer.
    // It is marked destroyed because there is no window behind it to destroy. Each caller passes
    // it straight to MSCLOSEWINDOW, which disposes of it.
    Handle h = MSALLOCATEHANDLE(sizeof(MSScreenPort));
    MSScreenPort* p = static_cast<MSScreenPort*>(MSHLOCK(h));
    p->hScreen = h;
    p->destroyed = 1;
    return p;
}

TEST_F(ScreenTest, RemovingAnUnknownWindowStillCountsDownButNeverBelowZero) {
    auto a = Open(SWS_FRAME, 0, 0, 50, 50);
    // The count is taken with a already open, so a sits at before - 1. After the stray close that
    // index lies just past the counted range, yet the entry must still be readable there.
    Int before = nWins;
    MSCLOSEWINDOW(StrayRecord());
    EXPECT_EQ(nWins, before - 1);
    EXPECT_EQ(Wins[before - 1], a->MSScreen()->hWnd) << "entries stay where they are";

    Int saved = nWins;
    nWins = 0;
    MSCLOSEWINDOW(StrayRecord());
    EXPECT_EQ(nWins, 0);
    // The count is global, so the forced zero is undone before a closes and later tests run.
    nWins = saved;
}

TEST_F(ScreenTest, ClosingAWindowThePlatformDestroyedOnlyFreesTheRecord) {
    auto first = Open(SWS_DEFAULT, 0, 0, 60, 60);
    HWND old = first->MSScreen()->hWnd;
    // The window is destroyed directly through the platform, not through its Screen. The Screen
    // still holds the record, and the destroyed mark is how a later close learns that the handle
    // is no longer its own.
    DestroyWindow(old);
    EXPECT_EQ(first->MSScreen()->destroyed, 1);
    // A new window may take the freed handle; closing the old record must leave it alone.
    auto second = Open(SWS_DEFAULT, 0, 0, 60, 60);
    HWND alive = second->MSScreen()->hWnd;
    first.reset();
    EXPECT_TRUE(IsWindow(alive));
}

TEST_F(ScreenTest, NullRecordOperationsAreHarmless) {
    // Without an Init there is no record behind the Screen. Actions must then do nothing and
    // queries must answer 0, and the destructor also runs in this state at the end of the test.
    Screen s;
    s.Show();
    s.Move(1, 2);
    s.Size(3, 4);
    s.Center();
    s.SetBackground(5);
    EXPECT_EQ(s.Width(), 0);
    EXPECT_EQ(s.IsVisible(), 0);
    EXPECT_EQ(s.IsMinimized(), 0);
    EXPECT_EQ(MSCLOSEWINDOW(nullptr), nullptr);
}

TEST_F(ScreenTest, HitTestingTurnsClientBandsIntoFrameAndCaption) {
    struct Case {
        const char* name;
        WinStyle style;
        // Zero selects a default: a sizing band of the library's own width, or a drag area
        // covering the whole client.
        Int sizeWidth, dragHeight;
        int x, y; // client point; a negative value counts from the right or bottom edge
        LRESULT expected;
    };
    // The corner zone reaches further along an edge than the band is deep. With the default width,
    // a point 2 pixels from the top counts as a corner at x = 18 but as plain top edge at x = 25.
    const Case cases[] = {
        {"top-left corner", SWS_CLIENTSIZE, 0, 0, 2, 2, HTTOPLEFT},
        {"top edge past the corner zone", SWS_CLIENTSIZE, 0, 0, 25, 2, HTTOP},
        {"top edge inside the corner zone", SWS_CLIENTSIZE, 0, 0, 18, 2, HTTOPLEFT},
        {"left edge inside the corner zone", SWS_CLIENTSIZE, 0, 0, 2, 18, HTTOPLEFT},
        {"left edge", SWS_CLIENTSIZE, 0, 0, 2, 60, HTLEFT},
        {"right edge", SWS_CLIENTSIZE, 0, 0, -2, 60, HTRIGHT},
        {"bottom-right corner", SWS_CLIENTSIZE, 0, 0, -2, -2, HTBOTTOMRIGHT},
        {"bottom edge near the right", SWS_CLIENTSIZE, 0, 0, -15, -2, HTBOTTOMRIGHT},
        {"inside", SWS_CLIENTSIZE, 0, 0, 100, 60, HTCLIENT},
        {"wider band", SWS_CLIENTSIZE, 10, 0, 8, 60, HTLEFT},
        {"outside the wider band", SWS_CLIENTSIZE, 10, 0, 12, 60, HTCLIENT},
        {"drag anywhere", SWS_CLIENTDRAG, 0, 0, 100, 100, HTCAPTION},
        {"drag band", SWS_CLIENTDRAG, 0, 30, 100, 10, HTCAPTION},
        {"below the drag band", SWS_CLIENTDRAG, 0, 30, 100, 40, HTCLIENT},
        {"size wins over drag", SWS_CLIENTDRAG | SWS_CLIENTSIZE, 0, 0, 2, 60, HTLEFT},
        {"drag inside a sizeable client", SWS_CLIENTDRAG | SWS_CLIENTSIZE, 0, 0, 100, 60,
         HTCAPTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pop-up has no frame of its own, so the client bands are the whole story.
        auto s = Open(c.style | SWS_POPUP, 50, 40, 200, 121);
        s->SetClientSizeWidth(c.sizeWidth);
        s->SetClientDragHeight(c.dragHeight);
        s->Show();
        HWND hWnd = s->MSScreen()->hWnd;
        RECT client;
        GetClientRect(hWnd, &client);
        // In a client 200 wide, -2 becomes x = 198, two pixels in from the exclusive right edge.
        POINT pt{int16_t(c.x < 0 ? client.right + c.x : c.x),
                 int16_t(c.y < 0 ? client.bottom + c.y : c.y)};
        // WM_NCHITTEST carries screen coordinates, so the client point has to be converted before
        // it is packed.
        ClientToScreen(hWnd, &pt);
        EXPECT_EQ(SendMessage(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)), c.expected);
    }
}

TEST_F(ScreenTest, TopMostChildStaysAboveItsVisibleSiblings) {
    auto parent = Open(SWS_DEFAULT, 0, 0, 300, 200);
    parent->Show();
    HWND p = parent->MSScreen()->hWnd;
    Screen a, b, owned;
    a.Init("a", SWS_ATTACHED | SWS_FRAME, 10, 10, 50, 50, *ct, *parent);
    b.Init("b", SWS_ATTACHED | SWS_FRAME, 20, 20, 50, 50, *ct, *parent);
    // This one names the same parent but is not attached, so it is no child of it. It serves
    // further down as a candidate that must be refused.
    owned.Init("owned", SWS_FRAME, 20, 20, 50, 50, *ct, *parent);
    a.Show();
    b.Show();
    // GW_CHILD returns the child at the top of the stacking order, which is what each of these
    // checks reads.
    EXPECT_EQ(GetWindow(p, GW_CHILD), b.MSScreen()->hWnd) << "showing brings to the top";

    parent->SetTopMostChild(a);
    b.Show();
    EXPECT_EQ(GetWindow(p, GW_CHILD), a.MSScreen()->hWnd) << "b goes just below a";
    a.Hide();
    b.Show();
    EXPECT_EQ(GetWindow(p, GW_CHILD), b.MSScreen()->hWnd) << "a hidden top-most child yields";

    // Neither a window of another parent nor one that is not attached can be the top-most child.
    auto other = Open(SWS_DEFAULT, 0, 0, 100, 100);
    parent->SetTopMostChild(owned);
    // The refused call must leave the earlier choice in place, and that is still a, although a is
    // hidden.
    EXPECT_EQ(parent->MSScreen()->hTopMostChild, a.MSScreen()->hWnd);
    other->SetTopMostChild(b);
    EXPECT_EQ(other->MSScreen()->hTopMostChild, 0);
    MSSETTOPMOSTCHILD(parent->MSScreen(), nullptr);
    EXPECT_EQ(parent->MSScreen()->hTopMostChild, 0);
}

TEST_F(ScreenTest, AttachedChildrenTrackTheActiveOne) {
    auto parent = Open(SWS_DEFAULT, 0, 0, 300, 200);
    MSScreenPort* pp = parent->MSScreen();
    auto a = std::make_unique<Screen>(), b = std::make_unique<Screen>();
    a->Init("a", SWS_ATTACHED | SWS_CAPTION, 10, 10, 80, 50, *ct, *parent);
    b->Init("b", SWS_ATTACHED | SWS_CAPTION, 40, 40, 80, 50, *ct, *parent);
    HWND ha = a->MSScreen()->hWnd, hb = b->MSScreen()->hWnd;
    // SendMessage returns only after the window has handled the message, so the parent's record
    // can be read without pumping.
    SendMessage(ha, WM_CHILDACTIVATE, 0, 0);
    EXPECT_EQ(pp->hActiveChild, ha);
    SendMessage(hb, WM_CHILDACTIVATE, 0, 0);
    EXPECT_EQ(pp->hActiveChild, hb);
    a.reset();
    EXPECT_EQ(pp->hActiveChild, hb) << "only the active child's end clears it";
    b.reset();
    EXPECT_EQ(pp->hActiveChild, 0);
}

TEST_F(ScreenTest, CursorNumbersAndHandles) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    // Two things are told apart here: the record's hCursor, which is the window's chosen cursor,
    // and GetCursor, which is the one now shown. Setting the first need not change the second.
    MSScreenPort* p = s->MSScreen();
    const HCURSOR arrow = LoadCursor(0, IDC_ARROW), wait = LoadCursor(0, IDC_WAIT);
    EXPECT_EQ(p->hCursor, arrow);
    s->SetCursor(MS_SYSCURSOR_WAIT);
    EXPECT_EQ(p->hCursor, wait);
    s->SetCursor(Int(-3));
    EXPECT_EQ(p->hCursor, wait) << "other negative numbers change nothing";
    CursorClass none = {0, 7};
    s->SetCursor(none, 1);
    EXPECT_EQ(p->hCursor, wait) << "a null handle changes nothing";

    // This unqualified call is the platform's own. It puts a known cursor on show, so that a later
    // change can be noticed.
    SetCursor(arrow);
    s->SetCursor(MS_SYSCURSOR_DEFAULT, 0);
    EXPECT_EQ(p->hCursor, arrow);
    CursorClass hourglass = {wait, -2};
    s->SetCursor(hourglass, 0);
    EXPECT_EQ(GetCursor(), arrow) << "not shown without the flag";
    POINT pt{50, 50};
    ClientToScreen(p->hWnd, &pt);
    // Hit-testing a point in the client area is what brings up the stored cursor, so moving the
    // mouse is not needed.
    SendMessage(p->hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(GetCursor(), wait) << "shown over the client area";
    SetCursor(arrow);
    s->SetCursor(hourglass);
    EXPECT_EQ(GetCursor(), wait) << "the handle form without a flag shows it now";
}

TEST_F(ScreenTest, ButtonPollingFindsTheChosenRelease) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    // Messages caused by showing the window are cleared first, so the queue checks below see only
    // the clicks made here.
    Pump();
    HWND hWnd = s->MSScreen()->hWnd;

    wintest::Click(hWnd, 20, 20, platform::HOST_RIGHT);
    // The second argument says whether messages looked at are removed, the third whether to wait
    // for a release that has not come yet.
    EXPECT_EQ(s->LButtonPressed(1, 1, 0), 0) << "a right release is not a left one";
    EXPECT_FALSE(wintest::MouseQueued(hWnd)) << "looked-at mouse messages are removed";

    wintest::Click(hWnd, 20, 20);
    EXPECT_EQ(s->LButtonPressed(1, 0, 1), 1) << "without removing, one look and no wait";
    EXPECT_TRUE(wintest::MouseQueued(hWnd));
    EXPECT_EQ(s->LButtonPressed(0, 1, 0), 1);
    EXPECT_FALSE(wintest::MouseQueued(hWnd));
    EXPECT_EQ(s->RButtonPressed(1, 1, 0), 0) << "nothing queued, nothing found";
}

struct ReleaseLater {
    HWND hWnd;
    int calls;
};

bool ReleaseWhenIdle(void* ctx) {
    auto* r = static_cast<ReleaseLater*>(ctx);
    // Only the first call supplies the release. The post-increment lets it through with 0, and
    // later calls report that nothing more was added.
    if (r->calls++ > 0) return false;
    wintest::Button(r->hWnd, 30, 30, false);
    return true;
}

TEST_F(ScreenTest, WaitingForAReleaseWaitsForInput) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    Pump();
    HWND hWnd = s->MSScreen()->hWnd;
    wintest::Button(hWnd, 30, 30, true);
    // The release only comes when the poll waits for input, as a person lets go of the button.
    ReleaseLater later{hWnd, 0};
    platform::SetIdleHook(ReleaseWhenIdle, &later);
    EXPECT_EQ(s->LButtonPressed(1, 1, 1), 1);
    // The hook holds a pointer to a local, so it must be taken out before this function returns.
    platform::SetIdleHook(nullptr, nullptr);
    EXPECT_EQ(later.calls, 1);
}

// Input that arrives at a set time while the program waits, as a session script gives it.
struct TimedRelease {
    HWND hWnd;
    uint32_t due;
    static uint32_t NextDue(void* ctx) { return static_cast<TimedRelease*>(ctx)->due; }
    static void Fire(void* ctx, uint32_t) {
        auto* t = static_cast<TimedRelease*>(ctx);
        // Moving the due time to the far end keeps the source from firing a second time.
        t->due = UINT32_MAX;
        wintest::Button(t->hWnd, 30, 30, false);
    }
};

TEST_F(ScreenTest, WaitingForAReleaseBehindOtherMessagesWaitsToo) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    Pump();
    HWND hWnd = s->MSScreen()->hWnd;
    wintest::Button(hWnd, 30, 30, true);
    // A message the poll must leave alone keeps the queue from ever being empty.
    PostMessage(hWnd, WM_USER + 7, 0, 0);
    TimedRelease release{hWnd, platform::ClockNowMs() + 50};
    const platform::ClockDueSource source = {TimedRelease::NextDue, TimedRelease::Fire, &release};
    platform::ClockAddDueSource(&source);
    EXPECT_EQ(s->LButtonPressed(1, 1, 1), 1);
    // The source and the release it points to are locals, so they must be unregistered before they
    // go out of scope.
    platform::ClockRemoveDueSource(&source);
    EXPECT_GE(platform::ClockNowMs(), 50u);
    MSG msg;
    // The poll must have passed over this message without taking it. Removing it here also clears
    // the queue.
    EXPECT_TRUE(PeekMessage(&msg, hWnd, WM_USER + 7, WM_USER + 7, PM_REMOVE));
}

TEST_F(ScreenTest, WaitingWithoutRemovingWaitsAndLeavesTheReleaseQueued) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    Pump();
    HWND hWnd = s->MSScreen()->hWnd;
    wintest::Button(hWnd, 30, 30, true);
    const uint32_t start = platform::ClockNowMs();
    TimedRelease release{hWnd, start + 50};
    const platform::ClockDueSource source = {TimedRelease::NextDue, TimedRelease::Fire, &release};
    platform::ClockAddDueSource(&source);
    // With removal off, the press stays queued as well, so the poll has to keep waiting although a
    // mouse message is there at every look.
    EXPECT_EQ(s->LButtonPressed(1, 0, 1), 1);
    platform::ClockRemoveDueSource(&source);
    EXPECT_GE(platform::ClockNowMs(), start + 50);
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, hWnd, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE));
}

TEST_F(ScreenTest, ModifierTest) {
    auto s = Open(SWS_DEFAULT, 10, 10, 200, 100);
    s->Show();
    // Key input goes to the window with the focus.
    s->Focus();
    Pump();

    platform::HostKey(VK_SHIFT, true);
    Pump();
    EXPECT_EQ(s->ShiftKeyPressed(), 1);
    EXPECT_EQ(s->CtrlKeyPressed(), 0);
    platform::HostKey(VK_CONTROL, true);
    Pump();
    EXPECT_EQ(s->CtrlKeyPressed(), 1);
    platform::HostKey(VK_CONTROL, false);
    platform::HostKey(VK_SHIFT, false);
    Pump();
    EXPECT_EQ(s->ShiftKeyPressed(), 0);
    EXPECT_EQ(s->CtrlKeyPressed(), 0);
    EXPECT_EQ(MSKEYPRESSED(KEY_A), 0);

    wintest::Key('B');
    // The key was not pumped beforehand. The modifier test itself has to work through the queue,
    // which is then found empty.
    EXPECT_EQ(s->AltKeyPressed(), 0) << "plain keys are dispatched, not counted";
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));

    platform::HostKey(VK_MENU, true);
    wintest::Key('X');
    platform::HostKey(VK_MENU, false);
    // Alt is already up again when this is asked, so the 1 can only come from the queued key
    // messages and not from the current key state.
    EXPECT_EQ(s->AltKeyPressed(), 1);
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) << "the whole queue is emptied";
}

} // namespace
