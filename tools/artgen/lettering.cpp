// Raised gold letters, shared by the emblem, the title and the credits background.
#include "art.h"

#include <cmath>

namespace artgen {

float Lettering::Sample(float u, float v) const {
    float mx = (u - x) / scale - 0.5f, my = (v - y) / scale - 0.5f;
    int ix = int(std::floor(mx)), iy = int(std::floor(my));
    float tx = mx - ix, ty = my - iy;
    float a = mask.At(ix, iy), b = mask.At(ix + 1, iy);
    float c = mask.At(ix, iy + 1), d = mask.At(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float Lettering::Gold(float u, float v, Rgb& out) const {
    float s = scale;
    float core = Sample(u, v);
    // The rim: the letters grown by about one mask pixel.
    float rim = 0;
    for (int k = 0; k < 8; ++k) {
        float ang = k * 0.785398f;
        rim = std::fmax(rim, Sample(u + std::cos(ang) * 1.6f * s, v + std::sin(ang) * 1.6f * s));
    }
    if (rim <= 0.01f) return 0;
    float lit = Sample(u - 1.2f * s, v - 1.2f * s) - Sample(u + 1.2f * s, v + 1.2f * s);
    float height = (v - y) / (mask.h * scale); // 0 at the top of the line, 1 at its foot
    Rgb top = Rgb8(255, 238, 150), foot = Rgb8(176, 112, 18);
    Rgb body = Mix(top, foot, Clamp(height, 0, 1));
    body = body * Clamp(0.85f + 0.55f * lit, 0.45f, 1.25f);
    Rgb rimColour = Rgb8(46, 24, 6);
    out = Mix(rimColour, body, Clamp(core * 1.4f - 0.2f, 0, 1));
    return Clamp(rim * 1.3f, 0, 1);
}

} // namespace artgen
