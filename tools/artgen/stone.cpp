// Seamless stone tiles: irregular stones on a torus (cells of the nearest seed point), mortar
// where two cells meet, each stone domed and lit from the top left.
#include "art.h"
#include "layout.h"
#include "noise.h"
#include "palette.h"

#include <cmath>
#include <vector>

namespace artgen {

namespace {

constexpr int kTile = 32;

struct StoneStyle {
    uint64_t seed;
    int stones;
    Rgb base;     // mean colour of a stone in full light
    float spread; // how much stones differ from each other
    Rgb mortar;
};

const StoneStyle kStyles[] = {
    {0x51A7E, 8, Rgb8(120, 128, 146), 0.22f, Rgb8(22, 24, 32)}, // slate for the portrait panels
    {0xF1A65, 5, Rgb8(164, 154, 138), 0.16f, Rgb8(40, 34, 28)}, // paving of the launcher panel
};

} // namespace

Picture StoneTile(int which) {
    const StoneStyle& st = kStyles[which];
    Rng rng(st.seed);
    struct Seed {
        float x, y;
        Rgb tint;
    };
    std::vector<Seed> seeds;
    // Seeds on a jittered grid keep the stones of similar size.
    int grid = int(std::ceil(std::sqrt(float(st.stones))));
    for (int i = 0; i < st.stones; ++i) {
        float gx = (i % grid + rng.Range(0.15f, 0.85f)) * kTile / grid;
        float gy = (i / grid + rng.Range(0.15f, 0.85f)) * kTile / ((st.stones + grid - 1) / grid);
        float lum = 1 + rng.Range(-st.spread, st.spread);
        float warm = rng.Range(-0.05f, 0.05f);
        seeds.push_back(
            {gx,
             gy,
             {st.base.r * lum * (1 + warm), st.base.g * lum, st.base.b * lum * (1 - warm)}});
    }
    std::vector<float> height(kTile * kTile);
    std::vector<int> owner(kTile * kTile);
    std::vector<float> edge(kTile * kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            float d1 = 1e9f, d2 = 1e9f;
            int o = 0;
            for (size_t i = 0; i < seeds.size(); ++i)
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox) {
                        float dx = x + 0.5f - (seeds[i].x + ox * kTile);
                        float dy = y + 0.5f - (seeds[i].y + oy * kTile);
                        float d = std::sqrt(dx * dx + dy * dy);
                        if (d < d1) {
                            d2 = d1;
                            d1 = d;
                            o = int(i);
                        } else if (d < d2) {
                            d2 = d;
                        }
                    }
            float e = (d2 - d1) * 0.5f;
            // Mortar lines wobble a little so the stones look hewn rather than cut.
            e += (ValueNoise(x * 0.5f, y * 0.5f, uint32_t(st.seed), kTile / 2) - 0.5f) * 1.2f;
            int k = y * kTile + x;
            owner[k] = o;
            edge[k] = e;
            height[k] = Smoothstep(0.6f, 4.5f, e) +
                        0.35f * Fbm(x / 8.f, y / 8.f, uint32_t(st.seed) + 7, 3, kTile / 8);
        }
    Canvas cv(kTile, kTile);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            auto h = [&](int xx, int yy) {
                return height[((yy + kTile) % kTile) * kTile + (xx + kTile) % kTile];
            };
            float gx = (h(x + 1, y) - h(x - 1, y)) * 1.6f, gy = (h(x, y + 1) - h(x, y - 1)) * 1.6f;
            float nz = 1 / std::sqrt(gx * gx + gy * gy + 1);
            float lambert = (-gx * -0.55f + -gy * -0.6f + 0.58f) * nz;
            int k = y * kTile + x;
            float grain = Fbm(x / 2.f, y / 2.f, uint32_t(st.seed) + 13, 2, kTile / 2) - 0.5f;
            Rgb c;
            if (edge[k] < 0.9f) {
                c = st.mortar * (1 + grain * 0.6f);
            } else {
                c = seeds[std::size_t(owner[k])].tint *
                    Clamp(0.35f + 0.8f * lambert + grain * 0.25f, 0.2f, 1.3f);
            }
            cv.At(x, y) = c;
            cv.Alpha(x, y) = 1;
        }
    return Quantize(cv, SharedPalette(false), PaintEntries(), 10, 0);
}

} // namespace artgen
