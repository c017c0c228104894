// Scripted headless sessions of a program for the tool tests: a private folder, the program run
// as a child under the virtual clock, and the PNG screenshots it leaves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "childprocess.h"

struct SessionOutcome {
    int status = -1; // exit status, or -1 when the program did not exit by itself
    std::string stderrText;
};

struct RgbImage {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<uint8_t> rgb; // three bytes a pixel, rows top to bottom

    const uint8_t* At(unsigned x, unsigned y) const { return &rgb[3 * (size_t(y) * width + x)]; }
};

class ToolSession {
  public:
    ToolSession();
    ~ToolSession();
    ToolSession(const ToolSession&) = delete;
    ToolSession& operator=(const ToolSession&) = delete;

    // A folder of its own, removed with the session.
    const std::string& Dir() const { return dir_; }

    // Runs `program` with `args` on the headless display under the virtual clock. A non-empty
    // `script` is written beside the session's files and played; `env` adds settings.
    SessionOutcome Run(const std::string& program, const std::vector<std::string>& args,
                       const std::string& script, const std::vector<std::string>& env = {});

  private:
    std::string dir_;
    int runs_ = 0;
};

// False when the file is no readable PNG.
bool ReadPng(const std::string& path, RgbImage& image);
