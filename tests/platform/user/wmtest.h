// A small fixture for window-manager tests: a fresh manager on the headless display with the
// virtual clock, a class whose procedure records what it receives, and a pump.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/hostinput.h"
#include "platform/user/wmhost.h"
#include "platform/user/user.h"

struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

class WindowTest : public ::testing::Test {
  protected:
    static constexpr const char* kClass = "TestWindow";
    static constexpr const char* kDblClass = "TestDblWindow";

    void SetUp() override;
    void TearDown() override;
    // Back to a manager with only the two test classes (for each row of a table).
    void Fresh();

    // A window of the recording class (or `cls`), shown unless `style` says otherwise.
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = 0, const char* cls = kClass,
              WORD id = 0);
    // Dispatches everything waiting (without waiting); returns how many messages it took.
    int Pump();
    // The recorded messages of `hwnd` (0: every window) that are among `only`.
    std::vector<UINT> Messages(HWND hwnd, std::initializer_list<UINT> only) const;
    std::vector<Received> Of(HWND hwnd, UINT msg) const;
    void Clear() { log_.clear(); }

    static WindowTest* current_;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    std::vector<Received> log_;
};
