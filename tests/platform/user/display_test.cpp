// What the window manager tells the display: host windows shown, moved, retitled, minimised,
// restored, activated and hidden, changed pixels presented in batches, and host windows of other
// programs found by class; a whole frame copied to a window presents only what changed in it.
#include "wmtest.h"

#include <string>

#include "platform/extensions.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/wincore.h"
#include "platform/user/wmhost.h"

namespace {

struct Call {
    Call(std::string w, HWND h, int a_ = 0, int b_ = 0, int c_ = 0, int d_ = 0, std::string t = "")
        : what(std::move(w)), hwnd(h), a(a_), b(b_), c(c_), d(d_), text(std::move(t)) {}
    std::string what;
    HWND hwnd;
    int a, b, c, d;
    std::string text;
};

class RecordingDisplay : public platform::Display {
  public:
    RecordingDisplay(std::vector<Call>* calls, uint32_t caps) : calls_(calls), caps_(caps) {}
    const char* Name() const override { return "recording"; }
    uint32_t Caps() const override { return caps_; }
    void ShowWindow(const platform::HostWindowDesc& d) override {
        calls_->emplace_back("show", d.hwnd, d.x, d.y, d.width, d.height, d.title);
    }
    void HideWindow(HWND h) override { calls_->emplace_back("hide", h); }
    void SetTitle(HWND h, const char* t) override {
        calls_->emplace_back("title", h, 0, 0, 0, 0, t);
    }
    void SetIcon(HWND h, int w, int height, const uint32_t* rgba) override {
        calls_->emplace_back("icon", h, w, height, rgba && w > 0 ? int(rgba[w * height / 2]) : 0);
    }
    void Minimize(HWND h) override { calls_->emplace_back("minimize", h); }
    void Restore(HWND h) override { calls_->emplace_back("restore", h); }
    void Activate(HWND h) override { calls_->emplace_back("activate", h); }
    void Present(HWND h, const platform::Surface&, const RECT& r) override {
        calls_->emplace_back("present", h, r.left, r.top, r.right, r.bottom);
    }
    void PollInput() override {}
    void WaitInput(uint32_t timeoutMs) override {
        if (timeoutMs != UINT32_MAX) platform::ClockAdvance(timeoutMs);
    }
    void Wake() override {}
    bool FindHostWindowByClass(const char* cls, uint32_t* id) override {
        if (std::string(cls) != "Inst95") return false;
        *id = 77;
        return true;
    }
    void ActivateHostWindow(uint32_t id) override { calls_->emplace_back("host", 0, int(id)); }
    // A host screen of 1280 × 1024 with a panel of 30 along the top.
    bool HostScreen(RECT* screen, RECT* work) const override {
        if (!(caps_ & platform::DISPLAY_HOST_WINDOWS)) return false;
        *screen = RECT{0, 0, 1280, 1024};
        *work = RECT{0, 30, 1280, 1024};
        return true;
    }

  private:
    std::vector<Call>* calls_;
    uint32_t caps_;
};

class DisplayTest : public WindowTest {
  protected:
    void SetUp() override {
        platform::ResetWindowManager();
        platform::SetDisplay(new RecordingDisplay(&calls_, Caps()));
        WindowTest::SetUp();
    }
    void TearDown() override {
        WindowTest::TearDown();
        platform::SetDisplay(nullptr);
    }
    std::vector<std::string> Kinds(HWND h) const {
        std::vector<std::string> out;
        for (const Call& c : calls_)
            if (c.hwnd == h && c.what != "present" && c.what != "icon") out.push_back(c.what);
        return out;
    }
    virtual uint32_t Caps() const { return 0; }
    std::vector<Call> calls_;
};

// A display of real host windows, whose window manager decides whether a window minimises.
class HostWindowsTest : public DisplayTest {
  protected:
    uint32_t Caps() const override { return platform::DISPLAY_HOST_WINDOWS; }
};

TEST_F(DisplayTest, HostWindowFollowsTheTopLevelWindowsLife) {
    HWND w = CreateWindow(kClass, "Tavrel Launcher", WS_POPUP | WS_CAPTION | WS_SYSMENU, 130, 63,
                          539, 473, 0, 0, 0, nullptr);
    EXPECT_TRUE(Kinds(w).empty()); // hidden windows have no host window
    ShowWindow(w, SW_SHOW);
    ASSERT_FALSE(calls_.empty());
    const Call& shown = calls_.front();
    EXPECT_EQ(shown.what, "show");
    // The surface is the client area: the host draws border and caption around it.
    EXPECT_EQ(shown.a, 131);
    EXPECT_EQ(shown.b, 63 + 18);
    EXPECT_EQ(shown.c, 537);
    EXPECT_EQ(shown.d, 454);
    EXPECT_EQ(shown.text, "Tavrel Launcher");
    calls_.clear();
    MoveWindow(w, 10, 20, 539, 473, TRUE);
    SetWindowText(w, "Renamed");
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_RESTORE);
    ShowWindow(w, SW_HIDE);
    DestroyWindow(w);
    EXPECT_EQ(Kinds(w), (std::vector<std::string>{"show", "title", "minimize", "show", "restore",
                                                  "activate", "hide"}));
}

TEST_F(DisplayTest, TheHostWindowShowsTheWindowsOwnIconElseItsClasss) {
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 50);
    auto icons = [&] {
        std::vector<Call> out;
        for (const Call& c : calls_)
            if (c.hwnd == w && c.what == "icon") out.push_back(c);
        return out;
    };
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0].a, 0) << "the test class has no icon";
    calls_.clear();
    HICON mine = LoadIcon(0, IDI_APPLICATION);
    EXPECT_EQ(SendMessage(w, WM_SETICON, ICON_BIG, LPARAM(mine)), 0);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0].a, 32);
    EXPECT_EQ(icons()[0].b, 32);
    EXPECT_EQ(HICON(SendMessage(w, WM_GETICON, ICON_BIG, 0)), mine);
    calls_.clear();
    EXPECT_EQ(HICON(SendMessage(w, WM_SETICON, ICON_BIG, 0)), mine);
    ASSERT_EQ(icons().size(), 1u);
    EXPECT_EQ(icons()[0].a, 0);
}

TEST_F(DisplayTest, ChangedPixelsArePresentedAfterPaintingAndBeforeWaiting) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
    Pump();
    calls_.clear();
    RECT r1{1, 2, 3, 4}, r2{10, 10, 20, 30};
    platform::SurfaceChanged(w, r1);
    platform::SurfaceChanged(w, r2);
    EXPECT_TRUE(calls_.empty()); // batched
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE)); // nothing to do: show what changed
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].what, "present");
    EXPECT_EQ(calls_[0].a, 1);
    EXPECT_EQ(calls_[0].b, 2);
    EXPECT_EQ(calls_[0].c, 20);
    EXPECT_EQ(calls_[0].d, 30);
    calls_.clear();
    platform::PresentWindowChanges(); // nothing new
    EXPECT_TRUE(calls_.empty());
}

// A shown window of 100 × 50 and a bitmap of its size, white, copied to it and presented.
class FrameCopyTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 50);
        Pump();
        window_ = w;
        screen_ = GetDC(w);
        mem_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, 100, 50);
        old_ = SelectObject(mem_, bitmap_);
        Whiten();
    }
    void TearDown() override {
        SelectObject(mem_, old_);
        DeleteObject(bitmap_);
        DeleteDC(mem_);
        ReleaseDC(window_, screen_);
        DisplayTest::TearDown();
    }
    void Whiten() {
        const RECT all{0, 0, 100, 50};
        FillRect(mem_, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        BitBlt(screen_, 0, 0, 100, 50, mem_, 0, 0, SRCCOPY);
        platform::PresentWindowChanges();
    }
    // Copies the whole frame from row ySrc of the bitmap and expects one present of `want`, or
    // none when it is empty.
    void CopyAndExpect(int ySrc, const RECT& want) {
        calls_.clear();
        BitBlt(screen_, 0, 0, 100, 50, mem_, 0, ySrc, SRCCOPY);
        platform::PresentWindowChanges();
        if (want.right == 0) {
            EXPECT_TRUE(calls_.empty());
            return;
        }
        ASSERT_EQ(calls_.size(), 1u);
        EXPECT_EQ(calls_[0].a, want.left);
        EXPECT_EQ(calls_[0].b, want.top);
        EXPECT_EQ(calls_[0].c, want.right);
        EXPECT_EQ(calls_[0].d, want.bottom);
    }
    HWND window_ = 0;
    HDC screen_ = 0, mem_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
};

TEST_F(FrameCopyTest, AWholeFrameCopiedToAWindowPresentsOnlyThePixelsThatChanged) {
    struct Case {
        RECT changed; // drawn black into the white frame before it is copied whole
        RECT presented;
    };
    // Both ends of a row, since the changed columns are searched from either side.
    const Case cases[] = {
        {{30, 10, 40, 20}, {30, 10, 40, 20}},   {{0, 0, 1, 1}, {0, 0, 1, 1}},
        {{99, 49, 100, 50}, {99, 49, 100, 50}}, {{0, 5, 100, 6}, {0, 5, 100, 6}},
        {{0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changed.left << "," << c.changed.top);
        FillRect(mem_, &c.changed, HBRUSH(GetStockObject(BLACK_BRUSH)));
        CopyAndExpect(0, c.presented);
    }
}

// Rows the source lacks above or below keep the window's pixels and are not presented.
TEST_F(FrameCopyTest, AFrameCopiedFromPastItsBitmapPresentsOnlyTheRowsItHas) {
    struct Case {
        int ySrc;
        RECT black; // in the bitmap
        RECT presented;
    };
    const Case cases[] = {
        {-10, {20, 0, 30, 6}, {20, 10, 30, 16}},
        {10, {20, 45, 30, 48}, {20, 35, 30, 38}},
        {10, {20, 0, 30, 10}, {0, 0, 0, 0}}, // only rows above the copy changed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ySrc);
        Whiten();
        FillRect(mem_, &c.black, HBRUSH(GetStockObject(BLACK_BRUSH)));
        CopyAndExpect(c.ySrc, c.presented);
        if (c.presented.right == 0) continue;
        EXPECT_EQ(GetPixel(screen_, 25, c.presented.top), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(screen_, 25, c.presented.top - 1), RGB(255, 255, 255));
    }
}

TEST_F(DisplayTest, FindWindowAnswersForAHostWindowOfAnotherProgram) {
    HWND other = FindWindow("Inst95", nullptr);
    ASSERT_NE(other, 0);
    EXPECT_TRUE(IsWindow(other));
    EXPECT_EQ(FindWindow("Inst95", nullptr), other);
    EXPECT_EQ(FindWindow("NoSuchClass", nullptr), 0);
    calls_.clear();
    SetFocus(other);
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].what, "host");
    EXPECT_EQ(calls_[0].a, 77);
    EXPECT_EQ(GetFocus(), 0); // our own focus is not moved
}

TEST_F(DisplayTest, WithoutAHostScreenTheDesktopIsTheFixedOne) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // Windows go where the program puts them, even off the desktop.
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, -368, -20, 1556, 200);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, -368);
    EXPECT_EQ(r.top, -20);
}

TEST_F(HostWindowsTest, TheScreenIsTheHostsAndCaptionsStayWithinReach) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1024 - 30 - GetSystemMetrics(SM_CYCAPTION));
    struct Case {
        int x, y, width; // where the program puts it
        int left, top;   // where it is shown
    } cases[] = {
        {200, 100, 300, 200, 100},    // inside: unchanged
        {-368, 10, 1556, 0, 30},      // wider than the screen, centred: its left edge shows
        {1270, 1020, 300, 1232, 976}, // nearly off the right and bottom: a hold remains
        {-50, -50, 100, 0, 30},       // above the panel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        HWND w = Make(WS_POPUP | WS_CAPTION, c.x, c.y, c.width, 120);
        ShowWindow(w, SW_SHOWNORMAL);
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        MoveWindow(w, c.x, c.y, c.width, 120, TRUE); // the same rule for a shown window
        GetWindowRect(w, &r);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.top, c.top);
        DestroyWindow(w);
    }
    // Where the host (a person dragging) puts a window is the person's choice: the window takes
    // that place and tells the host nothing else.
    HWND w = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 120);
    Pump();
    calls_.clear();
    RECT before;
    GetWindowRect(w, &before);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    const int dx = origin.x - before.left, dy = origin.y - before.top;
    platform::HostMoved(w, -60 + dx, 700 + dy);
    RECT after;
    GetWindowRect(w, &after);
    EXPECT_EQ(after.left, -60);
    EXPECT_EQ(after.top, 700);
    for (const Call& c : calls_) {
        if (c.what != "show") continue;
        EXPECT_EQ(c.a, -60 + dx);
        EXPECT_EQ(c.b, 700 + dy);
    }
}

// A window that paints itself while minimised, in a colour the test chooses.
COLORREF gIconColour = RGB(255, 0, 0);
LRESULT PaintsWhenMinimised(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT && IsIconic(hwnd)) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        HBRUSH brush = CreateSolidBrush(gIconColour);
        FillRect(hdc, &ps.rcPaint, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(HostWindowsTest, WithoutAnIconTheHostShowsWhatTheMinimisedWindowPaints) {
    WNDCLASS wc{};
    wc.lpfnWndProc = PaintsWhenMinimised;
    wc.lpszClassName = "PaintsItsIcon";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("PaintsItsIcon", "game", WS_POPUP | WS_CAPTION | WS_MINIMIZEBOX, 10, 40,
                          200, 150, 0, 0, 0, nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    Pump();
    auto lastIcon = [&]() -> const Call* {
        const Call* found = nullptr;
        for (const Call& c : calls_)
            if (c.hwnd == w && c.what == "icon") found = &c;
        return found;
    };
    calls_.clear();
    ShowWindow(w, SW_MINIMIZE);
    platform::HostMinimizeChanged(w, true);
    Pump();
    platform::PresentWindowChanges();
    ASSERT_TRUE(IsIconic(w));
    const Call* icon = lastIcon();
    ASSERT_TRUE(icon) << "no icon reached the host";
    EXPECT_EQ(icon->a, 32);
    EXPECT_EQ(icon->b, 32);
    EXPECT_EQ(uint32_t(icon->c), 0xFF0000FFu) << "opaque red, bytes in memory order";
    // What the window shows while minimised changes: the host icon follows.
    calls_.clear();
    gIconColour = RGB(0, 0, 255);
    InvalidateRect(w, nullptr, FALSE);
    Pump();
    platform::PresentWindowChanges();
    ASSERT_TRUE((icon = lastIcon()));
    EXPECT_EQ(uint32_t(icon->c), 0xFFFF0000u);
    gIconColour = RGB(255, 0, 0);
    // A window with an icon of its own keeps that one.
    calls_.clear();
    ShowWindow(w, SW_RESTORE);
    SendMessage(w, WM_SETICON, ICON_BIG, LPARAM(LoadIcon(0, IDI_APPLICATION)));
    ShowWindow(w, SW_MINIMIZE);
    platform::HostMinimizeChanged(w, true);
    Pump();
    platform::PresentWindowChanges();
    ASSERT_TRUE((icon = lastIcon()));
    EXPECT_NE(uint32_t(icon->c), 0xFF0000FFu);
    DestroyWindow(w);
    UnregisterClass("PaintsItsIcon", 0);
}

TEST_F(HostWindowsTest, MinimiseWaitsForTheHostAndAnIgnoredRequestChangesNothing) {
    HWND w =
        Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 100, 100, 200, 150);
    Pump();
    calls_.clear();
    Clear();
    ShowWindow(w, SW_MINIMIZE);
    Pump();
    EXPECT_EQ(Kinds(w), std::vector<std::string>{"minimize"});
    // The host ignores it: the window keeps working, shows what it draws and takes clicks.
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(GetActiveWindow(), w);
    RECT changed{0, 0, 10, 10};
    platform::SurfaceChanged(w, changed);
    platform::PresentWindowChanges();
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().what, "present");
    platform::HostMouseButton(w, 20, 30, platform::HOST_LEFT, true);
    platform::HostMouseButton(w, 20, 30, platform::HOST_LEFT, false);
    Pump();
    EXPECT_EQ(Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));

    // The host carries it out later: the window minimises as the program asked, without a
    // system command the program did not give.
    Clear();
    platform::HostMinimizeChanged(w, true);
    Pump();
    EXPECT_TRUE(IsIconic(w));
    EXPECT_TRUE(Of(w, WM_SYSCOMMAND).empty());
    ASSERT_FALSE(Of(w, WM_SIZE).empty());
    EXPECT_EQ(Of(w, WM_SIZE).back().wParam, WPARAM(SIZE_MINIMIZED));
    calls_.clear();
    platform::SurfaceChanged(w, changed);
    platform::PresentWindowChanges();
    EXPECT_TRUE(calls_.empty()); // nothing is presented into an iconified window

    // A minimise the person makes on the host is a system command, as before.
    ShowWindow(w, SW_RESTORE);
    Pump();
    EXPECT_FALSE(IsIconic(w));
    Clear();
    platform::HostMinimizeChanged(w, true);
    Pump();
    EXPECT_TRUE(IsIconic(w));
    EXPECT_EQ(Of(w, WM_SYSCOMMAND).size(), 1u);
}

} // namespace
