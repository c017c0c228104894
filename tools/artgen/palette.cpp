// The shared palette: fourteen ramps of sixteen shades around a few fixed colours, laid out so
// that every picture of the launcher can be drawn with the same table.
#include "palette.h"

#include "layout.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace artgen {

namespace {

struct Ramp {
    Rgb dark, mid, light;
};

// One ramp per material; the order is the order of the entries.
const Ramp kRamps[] = {
    {rgb(28, 24, 20), rgb(122, 110, 94), rgb(232, 222, 202)},  // warm stone
    {rgb(16, 20, 30), rgb(92, 100, 118), rgb(204, 212, 224)},  // slate
    {rgb(14, 22, 70), rgb(66, 104, 178), rgb(196, 218, 242)},  // sky
    {rgb(92, 28, 22), rgb(224, 120, 52), rgb(255, 230, 156)},  // sunset
    {rgb(8, 26, 10), rgb(62, 112, 40), rgb(186, 214, 112)},    // grass
    {rgb(30, 16, 8), rgb(122, 76, 38), rgb(226, 186, 126)},    // earth
    {rgb(76, 42, 28), rgb(198, 144, 112), rgb(255, 226, 200)}, // skin
    {rgb(40, 22, 0), rgb(186, 134, 22), rgb(255, 246, 172)},   // gold
    {rgb(42, 4, 6), rgb(164, 22, 26), rgb(255, 146, 124)},     // red cloth
    {rgb(6, 8, 42), rgb(40, 62, 172), rgb(164, 192, 255)},     // blue cloth
    {rgb(24, 8, 32), rgb(112, 52, 132), rgb(222, 172, 236)},   // purple
    {rgb(4, 24, 20), rgb(30, 110, 90), rgb(152, 222, 192)},    // green cloth
    {rgb(40, 36, 62), rgb(122, 112, 142), rgb(222, 204, 214)}, // haze
};

bool fixedEntry(int i) {
    return i == kHole || i == kSeeThru || i == kTextFill || i == kColumnGrey || i == kNameBlue;
}

void setEntry(Palette& p, int i, Rgb c) {
    p.c[i][0] = uint8_t(std::lround(clampf(c.r, 0, 255)));
    p.c[i][1] = uint8_t(std::lround(clampf(c.g, 0, 255)));
    p.c[i][2] = uint8_t(std::lround(clampf(c.b, 0, 255)));
}

Rgb rampShade(const Ramp& r, float t) {
    return t < 0.5f ? mix(r.dark, r.mid, t * 2) : mix(r.mid, r.light, t * 2 - 1);
}

// Nearest allowed entry to a colour.
uint8_t nearest(const Palette& pal, const Allowed& allowed, Rgb c) {
    int best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < 256; ++i) {
        if (!allowed.ok[i]) continue;
        float dr = c.r - pal.c[i][0], dg = c.g - pal.c[i][1], db = c.b - pal.c[i][2];
        // Weighted towards green as the eye is; the mean red term keeps dark reds apart.
        float rm = (c.r + pal.c[i][0]) * 0.5f;
        float d = (2 + rm / 256) * dr * dr + 4 * dg * dg + (2 + (255 - rm) / 256) * db * db;
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return uint8_t(best);
}

} // namespace

Palette sharedPalette(bool forSheet373) {
    Palette p;
    std::memset(p.c, 0, sizeof p.c);
    // The free entries in order: a neutral grey ramp of 17 from black to white, then the ramps.
    int slots[256];
    int n = 0;
    for (int i = 0; i < kLoadedColours; ++i)
        if (!fixedEntry(i)) slots[n++] = i;
    static_assert(17 + 16 * std::size(kRamps) == kLoadedColours - 5, "ramps fill the free entries");
    int k = 0;
    for (int s = 0; s < 17; ++s, ++k) {
        float v = 255.f * s / 16;
        setEntry(p, slots[k], {v, v, v});
    }
    for (const Ramp& r : kRamps)
        for (int s = 0; s < 16; ++s, ++k)
            setEntry(p, slots[k], rampShade(r, s / 15.f));
    setEntry(p, kHole, rgb(255, 0, 255));
    setEntry(p, kSeeThru, rgb(200, 9, 14));
    setEntry(p, kTextFill, rgb(162, 159, 151));
    setEntry(p, kColumnGrey, forSheet373 ? rgb(192, 192, 192) : rgb(0, 0, 0));
    setEntry(p, kNameBlue, rgb(0, 0, 235));
    // Entries 230..249 never reach the window; they repeat the grey ramp so that a viewer of the
    // GIF still sees sensible colours. 250..255 stay black.
    for (int i = kLoadedColours; i < 250; ++i) {
        float v = 255.f * (i - kLoadedColours) / 19;
        setEntry(p, i, {v, v, v});
    }
    return p;
}

void applyPalette(Picture& pic, const Palette& pal) {
    std::memcpy(pic.pal, pal.c, sizeof pal.c);
}

Allowed paintEntries() {
    Allowed a;
    for (int i = 0; i < 256; ++i)
        a.ok[i] = i < kLoadedColours && i != kHole && i != kSeeThru && i != kColumnGrey;
    return a;
}

Picture quantize(const Canvas& cv, const Palette& pal, const Allowed& allowed, float dither,
                 uint8_t background) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Picture out = makePicture(cv.width(), cv.height(), background);
    for (int y = 0; y < cv.height(); ++y)
        for (int x = 0; x < cv.width(); ++x) {
            if (cv.alpha(x, y) < 0.5f) continue;
            float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.f - 0.5f;
            Rgb c = cv.at(x, y);
            float s = dither * d;
            out.at(x, y) = nearest(pal, allowed, {c.r + s, c.g + s, c.b + s});
        }
    applyPalette(out, pal);
    return out;
}

} // namespace artgen
