// The window-manager test fixture.
#include "platform/user/wmhost.h"
#include "wmtest.h"

#include <algorithm>

// Gives each test a freshly reset window manager and a record of what its windows receive. SetUp
// goes through Fresh, which points the static current_ at the running fixture; Proc has no object
// of its own, so it appends to that fixture's log_, which Messages and Of then filter in arrival
// order.
WindowTest* WindowTest::current_ = nullptr;

LRESULT WindowTest::Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (current_) current_->log_.push_back(Received{hwnd, msg, wParam, lParam});
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void WindowTest::SetUp() {
    Fresh();
}

void WindowTest::Fresh() {
    // Resetting before the log is cleared drops whatever the old windows record while they go
    // away.
    platform::ResetWindowManager();
    log_.clear();
    platform::ClockReset(true);
    platform::SetIdleHook(nullptr, nullptr);
    current_ = this;
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.cbWndExtra = 20;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDblClass;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void WindowTest::TearDown() {
    platform::SetIdleHook(nullptr, nullptr);
    // current_ is cleared after the reset, so a message arriving during it still finds the
    // fixture.
    platform::ResetWindowManager();
    current_ = nullptr;
}

HWND WindowTest::Make(DWORD style, int x, int y, int w, int h, HWND parent, const char* cls,
                      WORD id) {
    HWND hwnd = CreateWindow(cls, "test", style, x, y, w, h, parent, HMENU(id), 0, nullptr);
    EXPECT_NE(hwnd, 0);
    return hwnd;
}

int WindowTest::Pump() {
    int n = 0;
    MSG m;
    // Messages posted by a handler are taken and counted too, as the loop runs until the queue is
    // empty.
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
        ++n;
    }
    return n;
}

std::vector<UINT> WindowTest::Messages(HWND hwnd, std::initializer_list<UINT> only) const {
    std::vector<UINT> out;
    for (const Received& r : log_)
        if ((!hwnd || r.hwnd == hwnd) && std::find(only.begin(), only.end(), r.msg) != only.end())
            out.push_back(r.msg);
    return out;
}

std::vector<Received> WindowTest::Of(HWND hwnd, UINT msg) const {
    std::vector<Received> out;
    for (const Received& r : log_)
        if ((!hwnd || r.hwnd == hwnd) && r.msg == msg) out.push_back(r);
    return out;
}
