// A small bitmap in its own memory context for the drawing fuzz targets, clipped to its inside:
// filled with one value before each drawing, then searched for pixels changed where nothing may
// be drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

class FuzzCanvas {
  public:
    static constexpr uint8_t kFill = 7;

    // The clip leaves a border of `margin` pixels.
    FuzzCanvas(int width, int height, int margin, bool mono)
        : w_(width), h_(height), margin_(margin), mono_(mono) {
        dc_ = CreateCompatibleDC(0);
        IntersectClipRect(dc_, margin_, margin_, w_ - margin_, h_ - margin_);
        Clear();
    }
    ~FuzzCanvas() {
        DeleteDC(dc_);
        DeleteObject(bmp_);
    }
    FuzzCanvas(const FuzzCanvas&) = delete;
    FuzzCanvas& operator=(const FuzzCanvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return w_; }
    int height() const { return h_; }

    // A new bitmap of the fill (white for a monochrome one).
    void Clear() {
        std::vector<uint8_t> bits((size_t)Stride() * h_, mono_ ? 0xFF : kFill);
        HBITMAP fresh = CreateBitmap(w_, h_, 1, mono_ ? 1 : 8, bits.data());
        SelectObject(dc_, fresh);
        if (bmp_) DeleteObject(bmp_);
        bmp_ = fresh;
    }

    // True when every pixel outside the clip or outside [left, right) × [top, bottom) still
    // holds the fill.
    bool UntouchedOutside(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
        left = left > margin_ ? left : margin_;
        top = top > margin_ ? top : margin_;
        right = right < w_ - margin_ ? right : w_ - margin_;
        bottom = bottom < h_ - margin_ ? bottom : h_ - margin_;
        const int stride = Stride();
        std::vector<uint8_t> bits((size_t)stride * h_);
        GetBitmapBits(bmp_, (LONG)bits.size(), bits.data());
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (x >= left && x < right && y >= top && y < bottom) continue;
                const bool kept = mono_ ? (bits[(size_t)y * stride + (x >> 3)] >> (7 - (x & 7))) & 1
                                        : bits[(size_t)y * stride + x] == kFill;
                if (!kept) return false;
            }
        return true;
    }

  private:
    int Stride() const { return mono_ ? ((w_ + 15) / 16) * 2 : ((w_ + 1) / 2) * 2; }

    int w_, h_, margin_;
    bool mono_;
    HBITMAP bmp_ = 0;
    HDC dc_ = 0;
};
