// Shared fixtures of the sprite tests: those of the graphics tests (ports on the headless display,
// views of their pixels), a capture of the library log, and temporary files.
#pragma once

#include <string>
#include <vector>

#include "../port/graftest.h"
#include "global/basetype.h"

// The log's lines while the object lives.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string Text() const;
    bool Has(const std::string& words) const { return Text().find(words) != std::string::npos; }

  private:
    std::string path_;
};

// A fresh folder under the test's temporary directory; `Path(name)` names a file in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  private:
    std::string dir_;
};

std::vector<UChar> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<UChar>& bytes);
