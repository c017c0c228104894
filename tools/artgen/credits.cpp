// The credits background: a hall of dark ashlar in torchlight, a gold border, the team's heading,
// and a red banner with the emblem hanging between the two columns of names.
#include "art.h"
#include "layout.h"
#include "noise.h"
#include "palette.h"

#include <cmath>

namespace artgen {

namespace {

constexpr int kW = 512, kH = 384;
// The banner hangs in the gap between the two columns of text boxes.
constexpr float kBannerL = 226, kBannerR = 286, kBannerFoot = 338;

Rgb WallAt(float x, float y) {
    int course = int(y / 32);
    float bx = std::fmod(x + (course & 1) * 40, 80.f);
    float by = std::fmod(y, 32.f);
    float edge = std::fmin(std::fmin(bx, 80 - bx), std::fmin(by, 32 - by));
    uint32_t block = uint32_t(course * 131 + int((x + (course & 1) * 40) / 80));
    float tone = 0.82f + 0.3f * ValueNoise(float(block), 0.5f, 151);
    float grain = Fbm(x / 6, y / 6, 152, 4);
    Rgb c = Rgb8(70, 74, 96) * (tone * (0.7f + 0.5f * grain));
    if (edge < 1.2f)
        c = Rgb8(18, 18, 26);
    else if (edge < 2.5f && (bx < 2.5f || by < 2.5f))
        c = c * 1.25f; // lit upper-left arrises
    // Torchlight from above the middle, falling off towards the corners.
    float dx = (x - 256) / 300, dy = (y - 40) / 340;
    float light = Clamp(1.15f - std::sqrt(dx * dx + dy * dy) * 1.1f, 0.35f, 1.2f);
    return c * light + Rgb8(40, 18, 0) * (light * 0.4f);
}

} // namespace

Picture Picture151(std::string& error) {
    Lettering heading;
    heading.mask = RenderText("THE TAVREL TEAM", 22, 3, 2, error);
    if (heading.mask.w == 0) return {};
    heading.x = (kW - heading.mask.w) / 2.f;
    heading.y = 15 - heading.mask.h / 2.f;
    Canvas emblem = PaintEmblem(52, error);
    if (!error.empty()) return {};
    Canvas cv(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            float x = px + 0.5f, y = py + 0.5f;
            Rgb c = WallAt(x, y);
            // The banner with its gold edges and a swallow-tailed foot; it casts a soft shadow.
            float tail = kBannerFoot - std::fabs(x - (kBannerL + kBannerR) / 2) * 0.6f;
            bool banner =
                x >= kBannerL && x < kBannerR && y < kBannerFoot - 18 + (kBannerFoot - tail);
            bool shadow = x >= kBannerL + 5 && x < kBannerR + 5 &&
                          y < kBannerFoot - 12 + (kBannerFoot - tail);
            if (shadow && !banner) c = c * 0.55f;
            if (banner) {
                float fold = std::sin((x - kBannerL) / (kBannerR - kBannerL) * 6.283f * 1.5f);
                c = Rgb8(170, 24, 28) * (0.75f + 0.2f * fold) * (1 - y / 900);
                if (x < kBannerL + 3 || x >= kBannerR - 3)
                    c = Rgb8(220, 170, 60) * (0.8f + 0.2f * fold);
                int ex = int(x - (kBannerL + kBannerR) / 2 + 26), ey = int(y - 132);
                if (emblem.Inside(ex, ey) && emblem.Alpha(ex, ey) > 0.05f)
                    c = emblem.At(ex, ey) + c * (1 - emblem.Alpha(ex, ey));
            }
            // A gold border a little inside the edge.
            float e = std::fmin(std::fmin(x, kW - x), std::fmin(y, kH - y));
            if (e > 3 && e < 6)
                c = Mix(Rgb8(120, 80, 16), Rgb8(250, 214, 110), (e > 4 && e < 5) ? 1.f : 0.3f);
            Rgb g;
            float ga = heading.Gold(x, y, g);
            if (ga > 0) c = Mix(c, g, ga);
            cv.At(px, py) = c;
            cv.Alpha(px, py) = 1;
        }
    return Quantize(cv, SharedPalette(false), PaintEntries(), 10, 0);
}

} // namespace artgen
