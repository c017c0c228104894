// The title picture: a fortress on its hill at sundown, hills fading into the haze, and the
// game's name in raised gold letters across the sky. Also the plain texture of picture 141.
#include "art.h"
#include "layout.h"
#include "noise.h"
#include "palette.h"

#include <cmath>

namespace artgen {

namespace {

constexpr int kW = 300, kH = 230;
constexpr float kSunX = 62, kSunY = 128;

float Ridge(float x, float base, float amp, float scale, uint32_t seed) {
    return base - amp * Fbm(x / scale, 0.37f, seed, 4);
}

Rgb SkyAt(float x, float y) {
    Rgb c;
    if (y < 70)
        c = Mix(Rgb8(22, 34, 100), Rgb8(84, 100, 176), y / 70);
    else if (y < 125)
        c = Mix(Rgb8(84, 100, 176), Rgb8(226, 150, 120), (y - 70) / 55);
    else
        c = Mix(Rgb8(226, 150, 120), Rgb8(254, 206, 132), Clamp((y - 125) / 25, 0, 1));
    float dx = x - kSunX, dy = (y - kSunY) * 1.4f;
    float d = std::sqrt(dx * dx + dy * dy);
    c = c + Rgb8(255, 190, 110) * (0.55f * std::exp(-d / 38));
    if (d < 11) c = Mix(c, Rgb8(255, 246, 200), Clamp(11 - d, 0, 1));
    // Long clouds lit from below by the low sun.
    float n = Fbm(x / 70, y / 14, 31, 5);
    float cloud =
        Smoothstep(0.5f, 0.66f, n) * Smoothstep(18, 40, y) * (1 - Smoothstep(110, 132, y));
    if (cloud > 0) {
        float below = Fbm(x / 70, (y + 3) / 14, 31, 5);
        float lit = Clamp((n - below) * 9 + 0.5f, 0, 1);
        Rgb cc = Mix(Rgb8(92, 70, 110), Rgb8(255, 176, 128), lit * Clamp(1 - d / 260, 0.3f, 1));
        c = Mix(c, cc, cloud);
    }
    return c;
}

// Cylinder shading for a round tower lit from the sun's side (left).
float Cylinder(float x, float cx, float r) {
    float nx = Clamp((x - cx) / r, -1, 1);
    return std::fmax(0, -nx * 0.75f + 0.55f * std::sqrt(1 - nx * nx));
}

struct RoundTower {
    float cx, r, top, bottom, roof;
};

const RoundTower kRoundTowers[] = {
    {134, 9, 150, 186, 20},
    {176, 7, 142, 170, 16},
    {222, 7, 140, 170, 16},
    {262, 9, 152, 186, 20},
};

bool PaintFortress(float x, float y, Rgb& c) {
    Rgb stone = Rgb8(206, 178, 140);
    Rgb warm = Rgb8(255, 180, 120);
    bool hit = false;
    // The keep: a tall block with a pitched roof and a banner.
    if (x >= 186 && x < 212 && y >= 134 && y < 172) {
        float lam = x < 190 ? 1.0f : 0.62f;
        c = Mix(stone, warm, 0.25f) * (0.35f + 0.6f * lam);
        if (std::fmod(y - 134, 5.f) < 0.8f) c = c * 0.85f;
        if ((std::fabs(x - 199) < 1.5f && y > 142 && y < 150) ||
            (std::fabs(x - 193) < 1 && y > 156 && y < 161) ||
            (std::fabs(x - 205) < 1 && y > 156 && y < 161))
            c = Rgb8(255, 214, 110);
        hit = true;
    }
    if (y >= 118 && y < 134 && std::fabs(x - 199) < (y - 118) * 0.9f + 0.5f) {
        c = (x < 199 ? Rgb8(186, 54, 40) : Rgb8(110, 26, 24)) * (0.9f + 0.1f * std::fmod(y, 3.f));
        hit = true;
    }
    if (x >= 199 && x < 200 && y >= 108 && y < 119) {
        c = Rgb8(50, 36, 24);
        hit = true;
    }
    if (x >= 200 && y >= 108 && y < 113 - (x - 200) * 0.15f && x < 210) {
        c = Rgb8(220, 32, 30) * (0.85f + 0.2f * std::sin(x));
        hit = true;
    }
    // The curtain wall with its walk and merlons.
    if (x >= 134 && x < 262 && y >= 164 && y < 186) {
        c = Mix(stone, warm, 0.2f) * 0.72f;
        if (std::fmod(y - 164, 5.f) < 0.8f || std::fmod(x + (int(y / 5) & 1) * 4, 8.f) < 0.7f)
            c = c * 0.85f;
        // The gate.
        float gx = x - 199;
        if (std::fabs(gx) < 7 && y > 172 + (gx * gx) / 12) c = Rgb8(28, 18, 12);
        hit = true;
    }
    if (x >= 134 && x < 262 && y >= 159 && y < 164 && std::fmod(x - 134, 6.f) < 3.5f) {
        c = Mix(stone, warm, 0.3f) * 0.8f;
        hit = true;
    }
    for (const RoundTower& t : kRoundTowers) {
        float dx = x - t.cx;
        if (std::fabs(dx) < t.r && y >= t.top && y < t.bottom) {
            float lam = Cylinder(x, t.cx, t.r);
            c = Mix(stone, warm, 0.35f) * (0.28f + 0.85f * lam);
            if (std::fmod(y - t.top, 5.f) < 0.8f) c = c * 0.85f;
            if (std::fabs(dx) < 1.2f && y > t.top + 8 && y < t.top + 13) c = Rgb8(255, 210, 110);
            hit = true;
        }
        // A conical roof.
        float h = t.top - y;
        if (h > 0 && h < t.roof && std::fabs(dx) < (t.r + 1.5f) * (1 - h / t.roof)) {
            float lam = Cylinder(x, t.cx, (t.r + 1.5f) * (1 - h / t.roof) + 0.01f);
            c = Rgb8(176, 46, 34) * (0.3f + 0.85f * lam);
            hit = true;
        }
    }
    return hit;
}

} // namespace

Picture Picture140(std::string& error) {
    Lettering title;
    title.mask = RenderText("TAVREL", 58, 4, 3, error);
    if (title.mask.w == 0) return {};
    title.x = (kW - title.mask.w) / 2.f;
    title.y = 12;
    Canvas cv(kW, kH);
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px) {
            float x = px + 0.5f, y = py + 0.5f;
            Rgb c = SkyAt(x, y);
            // Distant ranges, each nearer one darker and less veiled by haze.
            float far = Ridge(x, 146, 30, 70, 11);
            if (y > far) {
                float veil = 0.5f * (1 - Clamp((y - far) / 60, 0, 1));
                c = Mix(Rgb8(126, 114, 144), Rgb8(226, 196, 200), veil);
            }
            // The nearer range is wooded: a mottle of dark crowns, lit along its crest.
            float mid = Ridge(x, 162, 22, 46, 23);
            if (y > mid) {
                float depth = Clamp((y - mid) / 30, 0, 1);
                float trees = Fbm(x / 3.f, y / 2.5f, 29, 3);
                c = Mix(Rgb8(86, 80, 110), Rgb8(36, 68, 30), depth) * (0.7f + 0.5f * trees);
                if (y < mid + 1.5f) c = c * 1.25f;
            }
            // The fortress hill, lit from the left.
            float hill = 176 + std::pow(std::fabs(x - 198) / 92, 2.2f) * 40 +
                         (Fbm(x / 20, 3.1f, 41, 3) - 0.5f) * 6;
            if (y > hill) {
                float slope = (x - 198) / 92;
                Rgb g = Mix(Rgb8(120, 132, 56), Rgb8(48, 70, 32), Clamp(0.5f + slope * 0.6f, 0, 1));
                c = g * (0.85f + 0.3f * Fbm(x / 4, y / 3, 43, 3));
            }
            Rgb f;
            if (PaintFortress(x, y, f) && y < hill + 12) c = f;
            // The foreground slope with a road climbing to the gate.
            float front = 200 + (Fbm(x / 40, 7.7f, 53, 4) - 0.5f) * 18 +
                          std::pow(std::fabs(x - 70) / 120, 2) * 10;
            if (y > front) {
                float t = Clamp((y - front) / 30, 0, 1);
                Rgb g = Mix(Rgb8(86, 112, 42), Rgb8(30, 48, 20), t);
                float grass = Fbm(x / 2.5f, y / 1.2f, 61, 3);
                c = g * (0.75f + 0.5f * grass);
            }
            float roadX = 199 - std::pow(Clamp((y - 186) / 44, 0, 1), 1.3f) * 160;
            float roadHalf = 2 + (y - 186) * 0.28f;
            if (y > 186 && std::fabs(x - roadX) < roadHalf) {
                c = Rgb8(176, 146, 100) * (0.75f + 0.3f * Fbm(x / 3, y / 3, 67, 2));
                if (std::fabs(x - roadX) > roadHalf - 1.2f) c = c * 0.7f;
            }
            // Shadow of the letters on the sky, then the letters.
            float sh = title.Sample(x - 3, y - 3);
            c = c * (1 - 0.45f * sh);
            Rgb g;
            float ga = title.Gold(x, y, g);
            if (ga > 0) c = Mix(c, g, ga);
            cv.At(px, py) = c;
            cv.Alpha(px, py) = 1;
        }
    return Quantize(cv, SharedPalette(false), PaintEntries(), 10, 0);
}

Picture Picture141() {
    // Weathered parchment: two scales of noise over a warm ground, darker towards the edges.
    Canvas cv(58, 103);
    for (int y = 0; y < 103; ++y)
        for (int x = 0; x < 58; ++x) {
            float n = Fbm(x / 9.f, y / 9.f, 141, 4), fine = ValueNoise(x * 0.8f, y * 0.8f, 142);
            float ex = std::fmin(x, 57 - x) / 12.f, ey = std::fmin(y, 102 - y) / 12.f;
            float edge = Clamp(std::fmin(ex, ey), 0, 1);
            Rgb c = Rgb8(222, 184, 122) * (0.72f + 0.35f * n + 0.08f * fine);
            cv.At(x, y) = c * (0.7f + 0.3f * edge);
            cv.Alpha(x, y) = 1;
        }
    return Quantize(cv, SharedPalette(false), PaintEntries(), 10, 0);
}

} // namespace artgen
