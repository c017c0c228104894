// What the sound and movie tests share: the test media on drives C: (files) and D: (the disc),
// the virtual clock restarted for each test, the log in a file, and a pump that lets time pass.
#pragma once

#include <gtest/gtest.h>

#include <string>

class MediaTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Dispatches messages while the virtual clock runs on to `ms` from now.
    void RunFor(uint32_t ms);
    // What the library logged since the test began.
    std::string Logged() const;
    static std::string Files();
    static std::string Disc();
    // Replaces the disc's cue sheet (null: no disc).
    static void SetCue(const char* cue);
};
