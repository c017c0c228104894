// Small memory canvases for the drawing tests: an 8-bit or monochrome bitmap in its own context,
// read back as one byte per pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"

struct Canvas {
    HDC dc = 0;
    HBITMAP bmp = 0;
    HGDIOBJ old = 0;
    int w = 0, h = 0;
    bool mono = false;

    // An 8-bit device bitmap holding `pixels` (row by row), or filled with `fill`.
    Canvas(int width, int height, uint8_t fill = 0, const std::vector<uint8_t>& pixels = {})
        : w(width), h(height) {
        int stride = ((w + 1) / 2) * 2;
        std::vector<uint8_t> bits((size_t)stride * h, fill);
        for (size_t i = 0; i < pixels.size(); ++i)
            bits[(i / w) * stride + i % w] = pixels[i];
        bmp = CreateBitmap(w, h, 1, 8, bits.data());
        dc = CreateCompatibleDC(0);
        old = SelectObject(dc, bmp);
    }
    static Canvas Mono(int width, int height) {
        Canvas c(1, 1);
        SelectObject(c.dc, c.old);
        DeleteObject(c.bmp);
        c.w = width;
        c.h = height;
        c.mono = true;
        c.bmp = CreateBitmap(width, height, 1, 1, nullptr);
        c.old = SelectObject(c.dc, c.bmp);
        return c;
    }
    Canvas(Canvas&& o) noexcept { *this = std::move(o); }
    Canvas& operator=(Canvas&& o) noexcept {
        std::swap(dc, o.dc);
        std::swap(bmp, o.bmp);
        std::swap(old, o.old);
        std::swap(w, o.w);
        std::swap(h, o.h);
        std::swap(mono, o.mono);
        return *this;
    }
    ~Canvas() {
        if (!dc) return;
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }

    // One byte per pixel: indices, or 0/1 for a monochrome bitmap.
    std::vector<uint8_t> Pixels() const {
        int stride = mono ? ((w + 15) / 16) * 2 : ((w + 1) / 2) * 2;
        std::vector<uint8_t> raw((size_t)stride * h);
        GetBitmapBits(bmp, (LONG)raw.size(), raw.data());
        std::vector<uint8_t> out((size_t)w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out[(size_t)y * w + x] =
                    mono ? (raw[y * stride + (x >> 3)] >> (7 - (x & 7))) & 1 : raw[y * stride + x];
        return out;
    }
    uint8_t At(int x, int y) const { return Pixels()[(size_t)y * w + x]; }
};

class GdiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("ZOMRA_COLORS");
        platform::GdiReset();
    }
    void TearDown() override {
        unsetenv("ZOMRA_COLORS");
        platform::GdiReset();
    }
};
