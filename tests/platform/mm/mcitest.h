// A fixture for the media devices: the headless display on the virtual clock, a window that
// records the completion notices it receives, the test media in a scratch folder that is drive
// D:, the CD drive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/mm/mci.h"
#include "platform/user/user.h"

struct Notice {
    uint32_t at; // clock time of its arrival
    WPARAM code;
    MCIDEVICEID device;
};

class MciTest : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    // Dispatches messages while the virtual clock runs on to `ms` from now.
    void RunFor(uint32_t ms);
    MCIDEVICEID Open(const char* type, const std::string& element, MCIERROR* error = nullptr);
    MCIERROR Play(MCIDEVICEID id, DWORD flags, DWORD from = 0, DWORD to = 0);
    DWORD Status(MCIDEVICEID id, DWORD item, MCIERROR* error = nullptr, DWORD track = 0);
    MCIERROR SetFormat(MCIDEVICEID id, DWORD format);
    // The folder of drive D: (the disc), and a folder for other files.
    static std::string Disc();
    static std::string Files();
    // Leaves only `files` of the disc folder (an empty list: no disc) and writes `cue`, if given.
    static void Redo(const char* cue);

    HWND wnd_ = 0;
    std::vector<Notice> notices_;
    static MciTest* current_;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
