// Raised gold letters, shared by the emblem, the title and the credits background.
#include "art.h"

#include <cmath>

namespace artgen {

float Lettering::sample(float u, float v) const {
    float mx = (u - x) / scale - 0.5f, my = (v - y) / scale - 0.5f;
    int ix = int(std::floor(mx)), iy = int(std::floor(my));
    float tx = mx - ix, ty = my - iy;
    float a = mask.at(ix, iy), b = mask.at(ix + 1, iy);
    float c = mask.at(ix, iy + 1), d = mask.at(ix + 1, iy + 1);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float Lettering::gold(float u, float v, Rgb& out) const {
    float s = scale;
    float core = sample(u, v);
    // The rim: the letters grown by about one mask pixel.
    float rim = 0;
    for (int k = 0; k < 8; ++k) {
        float ang = k * 0.785398f;
        rim = std::fmax(rim, sample(u + std::cos(ang) * 1.6f * s, v + std::sin(ang) * 1.6f * s));
    }
    if (rim <= 0.01f) return 0;
    float lit = sample(u - 1.2f * s, v - 1.2f * s) - sample(u + 1.2f * s, v + 1.2f * s);
    float height = (v - y) / (mask.h * scale); // 0 at the top of the line, 1 at its foot
    Rgb top = rgb(255, 238, 150), foot = rgb(176, 112, 18);
    Rgb body = mix(top, foot, clampf(height, 0, 1));
    body = body * clampf(0.85f + 0.55f * lit, 0.45f, 1.25f);
    Rgb rimColour = rgb(46, 24, 6);
    out = mix(rimColour, body, clampf(core * 1.4f - 0.2f, 0, 1));
    return clampf(rim * 1.3f, 0, 1);
}

} // namespace artgen
