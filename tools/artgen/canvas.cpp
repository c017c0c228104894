// Working surfaces of the art generator.
#include "canvas.h"

#include <algorithm>

namespace artgen {

float Clamp(float v, float lo, float hi) {
    return std::min(hi, std::max(lo, v));
}

// The edges must differ, since their gap is the divisor; a quarter of the way gives 0.0625 * 2.5 =
// 0.156.
float Smoothstep(float e0, float e1, float x) {
    float t = Clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(std::size_t(w) * h), a_(std::size_t(w) * h, 0.f) {}

// The palette stays all zero until the caller fills it.
Picture MakePicture(int w, int h, uint8_t fillIndex) {
    Picture p;
    p.w = w;
    p.h = h;
    p.px.assign(std::size_t(w) * h, fillIndex);
    return p;
}

void Blit(Picture& dst, const Picture& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) {
            int tx = dx + x, ty = dy + y;
            // Only indices are copied, so both pictures need the same palette; no index is skipped
            // as transparent.
            if (tx >= 0 && ty >= 0 && tx < dst.w && ty < dst.h) dst.At(tx, ty) = src.At(x, y);
        }
}

} // namespace artgen
