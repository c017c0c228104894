// Shared fixtures of the sprite tests: ports on the headless display, views of their pixels in
// image order, a capture of the library log, and temporary files.
#pragma once

#include <string>
#include <vector>

#include "global/basetype.h"
#include "zomra/port.h"

// The visible pixels of a port, row 0 at the top, `width` bytes per row.
std::vector<UChar> ImageOf(GRPort& port);
// Where two images differ, readably (empty when they are equal).
std::string Difference(const std::vector<UChar>& want, const std::vector<UChar>& got, int width);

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

// Sets the requested row order of the ports a test creates, and restores it afterwards.
class RowOrder {
  public:
    explicit RowOrder(short pref);
    ~RowOrder();
    RowOrder(const RowOrder&) = delete;
    RowOrder& operator=(const RowOrder&) = delete;
};
