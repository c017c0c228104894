// Working surfaces of the art generator: a floating-point colour image with coverage, the 8-bit
// indexed picture it is reduced to, and the small maths the painters share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, float s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
    return a * (1 - t) + b * t;
}
inline Rgb Rgb8(int r, int g, int b) {
    return {float(r), float(g), float(b)};
}

float Clamp(float v, float lo, float hi);
float Smoothstep(float e0, float e1, float x);

// A painted layer: colour plus coverage (0 = nothing painted, 1 = opaque).
class Canvas {
  public:
    Canvas(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgb& At(int x, int y) { return px_[std::size_t(y) * w_ + x]; }
    const Rgb& At(int x, int y) const { return px_[std::size_t(y) * w_ + x]; }
    float& Alpha(int x, int y) { return a_[std::size_t(y) * w_ + x]; }
    float Alpha(int x, int y) const { return a_[std::size_t(y) * w_ + x]; }

  private:
    int w_, h_;
    std::vector<Rgb> px_;
    std::vector<float> a_;
};

// An 8-bit indexed picture with its 256-entry palette, as the launcher loads it.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    uint8_t pal[256][3] = {};
    uint8_t& At(int x, int y) { return px[std::size_t(y) * w + x]; }
    uint8_t At(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

Picture MakePicture(int w, int h, uint8_t fillIndex);

// Copies src into dst at (dx, dy), clipped.
void Blit(Picture& dst, const Picture& src, int dx, int dy);

} // namespace artgen
