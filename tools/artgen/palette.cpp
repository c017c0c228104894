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
    {Rgb8(28, 24, 20), Rgb8(122, 110, 94), Rgb8(232, 222, 202)},  // warm stone
    {Rgb8(16, 20, 30), Rgb8(92, 100, 118), Rgb8(204, 212, 224)},  // slate
    {Rgb8(14, 22, 70), Rgb8(66, 104, 178), Rgb8(196, 218, 242)},  // sky
    {Rgb8(92, 28, 22), Rgb8(224, 120, 52), Rgb8(255, 230, 156)},  // sunset
    {Rgb8(8, 26, 10), Rgb8(62, 112, 40), Rgb8(186, 214, 112)},    // grass
    {Rgb8(30, 16, 8), Rgb8(122, 76, 38), Rgb8(226, 186, 126)},    // earth
    {Rgb8(76, 42, 28), Rgb8(198, 144, 112), Rgb8(255, 226, 200)}, // skin
    {Rgb8(40, 22, 0), Rgb8(186, 134, 22), Rgb8(255, 246, 172)},   // gold
    {Rgb8(42, 4, 6), Rgb8(164, 22, 26), Rgb8(255, 146, 124)},     // red cloth
    {Rgb8(6, 8, 42), Rgb8(40, 62, 172), Rgb8(164, 192, 255)},     // blue cloth
    {Rgb8(24, 8, 32), Rgb8(112, 52, 132), Rgb8(222, 172, 236)},   // purple
    {Rgb8(4, 24, 20), Rgb8(30, 110, 90), Rgb8(152, 222, 192)},    // green cloth
    {Rgb8(40, 36, 62), Rgb8(122, 112, 142), Rgb8(222, 204, 214)}, // haze
};

bool FixedEntry(int i) {
    return i == kHole || i == kSeeThru || i == kTextFill || i == kColumnGrey || i == kNameBlue;
}

void SetEntry(Palette& p, int i, Rgb c) {
    p.c[i][0] = uint8_t(std::lround(Clamp(c.r, 0, 255)));
    p.c[i][1] = uint8_t(std::lround(Clamp(c.g, 0, 255)));
    p.c[i][2] = uint8_t(std::lround(Clamp(c.b, 0, 255)));
}

Rgb RampShade(const Ramp& r, float t) {
    return t < 0.5f ? Mix(r.dark, r.mid, t * 2) : Mix(r.mid, r.light, t * 2 - 1);
}

// Nearest allowed entry to a colour.
uint8_t Nearest(const Palette& pal, const Allowed& allowed, Rgb c) {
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

Palette SharedPalette(bool forSheet373) {
    Palette p;
    std::memset(p.c, 0, sizeof p.c);
    // The free entries in order: a neutral grey ramp of 17 from black to white, then the ramps.
    int slots[256];
    int n = 0;
    for (int i = 0; i < kLoadedColours; ++i)
        if (!FixedEntry(i)) slots[n++] = i;
    static_assert(17 + 16 * std::size(kRamps) == kLoadedColours - 5, "ramps fill the free entries");
    int k = 0;
    for (int s = 0; s < 17; ++s, ++k) {
        float v = 255.f * s / 16;
        SetEntry(p, slots[k], {v, v, v});
    }
    for (const Ramp& r : kRamps)
        for (int s = 0; s < 16; ++s, ++k)
            SetEntry(p, slots[k], RampShade(r, s / 15.f));
    SetEntry(p, kHole, Rgb8(255, 0, 255));
    SetEntry(p, kSeeThru, Rgb8(200, 9, 14));
    SetEntry(p, kTextFill, Rgb8(162, 159, 151));
    SetEntry(p, kColumnGrey, forSheet373 ? Rgb8(192, 192, 192) : Rgb8(0, 0, 0));
    SetEntry(p, kNameBlue, Rgb8(0, 0, 235));
    // Entries 230..249 never reach the window; they repeat the grey ramp so that a viewer of the
    // GIF still sees sensible colours. 250..255 stay black.
    for (int i = kLoadedColours; i < 250; ++i) {
        float v = 255.f * (i - kLoadedColours) / 19;
        SetEntry(p, i, {v, v, v});
    }
    return p;
}

void ApplyPalette(Picture& pic, const Palette& pal) {
    std::memcpy(pic.pal, pal.c, sizeof pal.c);
}

Allowed PaintEntries() {
    Allowed a;
    for (int i = 0; i < 256; ++i)
        a.ok[i] = i < kLoadedColours && i != kHole && i != kSeeThru && i != kColumnGrey;
    return a;
}

Picture Quantize(const Canvas& cv, const Palette& pal, const Allowed& allowed, float dither,
                 uint8_t background) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    Picture out = MakePicture(cv.Width(), cv.Height(), background);
    for (int y = 0; y < cv.Height(); ++y)
        for (int x = 0; x < cv.Width(); ++x) {
            if (cv.Alpha(x, y) < 0.5f) continue;
            float d = (kBayer[y & 3][x & 3] + 0.5f) / 16.f - 0.5f;
            Rgb c = cv.At(x, y);
            float s = dither * d;
            out.At(x, y) = Nearest(pal, allowed, {c.r + s, c.g + s, c.b + s});
        }
    ApplyPalette(out, pal);
    return out;
}

} // namespace artgen
