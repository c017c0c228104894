// An 8-bit DIB drawn straight into a window's pixels, for producers that make their pixels row by
// row (video frames) and would otherwise fill a DIB only to have it copied and translated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace platform {

// A visible piece of the DIB: its columns x .. x + w - 1 and rows y .. y + h - 1 (counted from the
// top), whose pixel (x, y) is at `dst`, rows `pitch` bytes apart.
struct DibRowsPart {
    int x, y, w, h;
    uint8_t* dst;
    size_t pitch;
};

// Stands for SetDIBitsToDevice(hdc, x, y, width, height, 0, 0, 0, height, bits, info, usage) of a
// whole top-down 8-bit DIB: Begin does to the context's palette and the display's colours what
// that call does and answers where its pixels go, each DIB index through `translation`; the
// caller writes them and End reports them as changed.
class DibRows {
  public:
    // False when the DIB is of another kind or the context has no pixels now: the plain call
    // does the drawing then.
    bool Begin(HDC hdc, int x, int y, const BITMAPINFO* info, UINT usage);
    void End();

    uint8_t translation[256];
    std::vector<DibRowsPart> parts;

  private:
    HWND top_ = 0;
    RECT dirty_{0, 0, 0, 0};
};

} // namespace platform
