// The maker's emblem: a fortress of three towers before a night-blue seal, standing on a red
// banner that bears the maker's name; and the mosaic in which it assembles over eleven frames.
#include "art.h"
#include "layout.h"
#include "noise.h"
#include "palette.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

// All shapes are laid out in units of the 140-pixel logo.
struct Tower {
    float left, right, top, crenelTop;
};

// The three towers fill the logo's first three click regions; the banner fills the fourth.
const Tower kTowers[] = {
    {15, 52, 19, 9},
    {63, 95, 39, 29},
    {98, 129, 71, 62},
};
constexpr float kTowerFoot = 104;
constexpr float kSealX = 70, kSealY = 62, kSealR = 61;
constexpr float kBannerTop = 105, kBannerBottom = 131;

struct Sample {
    Rgb c;
    float a = 0;
};

bool InArch(float u, float v, float cx, float top, float halfW, float bottom) {
    if (v > bottom || u < cx - halfW || u > cx + halfW) return false;
    if (v >= top + halfW) return true;
    float dx = u - cx, dy = v - (top + halfW);
    return dx * dx + dy * dy <= halfW * halfW;
}

Sample TowerAt(const Tower& t, float u, float v, bool detail) {
    Sample s;
    bool body = u >= t.left && u < t.right && v >= t.top && v < kTowerFoot;
    // Merlons: four to a tower, with a corbelled band below them.
    float span = t.right - t.left;
    float pitch = span / 3.7f;
    bool merlon = v >= t.crenelTop && v < t.top && u >= t.left && u < t.right &&
                  std::fmod(u - t.left, pitch) < pitch * 0.66f;
    bool corbel = v >= t.top - 2 && v < t.top + 2 && u >= t.left - 2 && u < t.right + 2;
    if (!body && !merlon && !corbel) return s;
    // The right quarter of a tower is its side in shadow; bricks in courses of six.
    float local = (u - t.left) / span;
    float light = local < 0.78f ? 1.0f - local * 0.25f : 0.55f;
    float course = std::fmod(v - t.crenelTop, 6.f);
    int row = int((v - t.crenelTop) / 6.f);
    float joint = std::fmod(u - t.left + (row & 1) * 5.f, 10.f);
    bool mortar = detail && body && (course < 0.9f || joint < 0.9f);
    Rgb stone = Rgb8(226, 196, 132);
    if (corbel) light *= 0.8f;
    float grain = ValueNoise(u * 0.7f, v * 0.7f, 77) * 0.18f;
    s.c = stone * (light * (mortar ? 0.72f : 1.0f) + grain - 0.09f);
    s.a = 1;
    // Rim light on the lit edge and a dark line along the shadow side.
    if (u < t.left + 1.2f) s.c = Mix(s.c, Rgb8(255, 244, 200), 0.5f);
    if (u >= t.right - 1.2f) s.c = s.c * 0.6f;
    return s;
}

// Windows and the gate are cut out of the towers and show the dark inside.
bool TowerOpening(float u, float v) {
    float cx0 = (kTowers[0].left + kTowers[0].right) / 2;
    float cx1 = (kTowers[1].left + kTowers[1].right) / 2;
    float cx2 = (kTowers[2].left + kTowers[2].right) / 2;
    return InArch(u, v, cx0, 34, 2.5f, 48) || InArch(u, v, cx0 - 9, 62, 2, 74) ||
           InArch(u, v, cx0 + 9, 62, 2, 74) || InArch(u, v, cx1, 50, 2.5f, 62) ||
           InArch(u, v, cx1, 78, 8, kTowerFoot) || InArch(u, v, cx2, 80, 3, 90);
}

// Below about 64 pixels bricks, stars and letters only blur into mud, so small emblems leave
// them out.
Sample EmblemAt(float u, float v, const Lettering& name, bool detail) {
    Sample s;
    // The seal behind the towers: a gold ring around a night sky with a few stars.
    float dx = u - kSealX, dy = v - kSealY;
    float r = std::sqrt(dx * dx + dy * dy);
    if (r <= kSealR) {
        if (r > kSealR - 5) {
            float t = (r - (kSealR - 5)) / 5;
            float lit = 0.75f + 0.35f * (-(dx + dy) / (r + 1e-3f)) * (1 - std::fabs(2 * t - 1));
            s.c = Rgb8(214, 160, 40) * lit;
            if (r > kSealR - 3.2f && r < kSealR - 1.8f) s.c = s.c * 0.55f;
        } else {
            float t = (v - (kSealY - kSealR)) / (2 * kSealR);
            s.c = Mix(Rgb8(34, 52, 128), Rgb8(8, 12, 48), t);
            float star = ValueNoise(u * 0.9f, v * 0.9f, 4242);
            if (detail && star > 0.93f) s.c = Mix(s.c, Rgb8(240, 240, 255), (star - 0.93f) * 14);
        }
        s.a = 1;
    }
    // A pennant on the tallest tower.
    float pole = (kTowers[0].left + kTowers[0].right) / 2;
    if (u >= pole - 0.7f && u < pole + 0.7f && v >= 1 && v < kTowers[0].crenelTop) {
        s.c = Rgb8(60, 40, 20);
        s.a = 1;
    }
    float fy = v - 1.5f, fx = u - pole;
    if (fx > 0.7f && fx < 16 && fy > 0 && fy < 6 - fx * 0.3f &&
        fy > 0.15f * std::sin(fx * 0.6f) * fx * 0.4f) {
        s.c = Rgb8(220, 30, 30) * (0.8f + 0.3f * std::sin(fx * 0.8f));
        s.a = 1;
    }
    for (const Tower& t : kTowers) {
        Sample ts = TowerAt(t, u, v, detail);
        if (ts.a > 0) s = ts;
    }
    if (s.a > 0 && u >= kTowers[0].left && v >= kTowers[0].crenelTop && v < kTowerFoot &&
        TowerOpening(u, v)) {
        bool inTower = false;
        for (const Tower& t : kTowers)
            inTower |= u >= t.left && u < t.right && v >= t.top;
        if (inTower) s.c = Rgb8(20, 12, 8) + Rgb8(40, 22, 6) * std::max(0.f, (v - 80) / 24);
    }
    // The banner: a band with two tails folded behind it, gold edges, the name in gold.
    float bandL = 14, bandR = 126;
    bool band = v >= kBannerTop && v < kBannerBottom && u >= bandL && u < bandR;
    auto tail = [&](float x0, float x1, bool left) {
        if (v < kBannerTop + 5 || v >= kBannerBottom + 5 || u < x0 || u >= x1) return false;
        float depth = left ? u - x0 : x1 - u; // distance from the swallow-tail end
        float mid = (kBannerTop + 5 + kBannerBottom + 5) / 2;
        return depth > 6 - std::fabs(v - mid) * 0.5f;
    };
    if (!band && (tail(3, bandL + 2, true) || tail(bandR - 2, 137, false))) {
        float t = (v - kBannerTop - 5) / 26;
        s.c = Rgb8(120, 14, 18) * (0.8f + 0.3f * (1 - t));
        s.a = 1;
    }
    if (band) {
        float t = (v - kBannerTop) / (kBannerBottom - kBannerTop);
        Rgb cloth = Mix(Rgb8(214, 40, 36), Rgb8(120, 10, 16), t);
        cloth = cloth * (0.9f + 0.15f * std::sin(u * 0.11f));
        if (t < 0.1f || t > 0.9f) cloth = Mix(Rgb8(250, 210, 90), Rgb8(150, 96, 16), t);
        if (u < bandL + 1.2f || u >= bandR - 1.2f) cloth = cloth * 0.6f;
        s.c = cloth;
        s.a = 1;
        Rgb g;
        float ga = detail ? name.Gold(u, v, g) : 0.f;
        if (ga > 0) s.c = Mix(s.c, g, ga);
    }
    return s;
}

} // namespace

Canvas PaintEmblem(int size, std::string& error) {
    Lettering name;
    name.mask = RenderText("KELM", 20, 3, 2, error);
    Canvas cv(size, size);
    if (name.mask.w == 0) return cv;
    name.x = 70 - name.mask.w / 2.f;
    name.y = (kBannerTop + kBannerBottom) / 2 - name.mask.h / 2.f;
    // Supersampled: a 140-pixel emblem takes 3 x 3 samples a pixel, smaller ones more.
    float unit = 140.f / size;
    int ss = size >= 140 ? 3 : 5;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum;
            float cover = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    Sample s = EmblemAt((x + (i + 0.5f) / ss) * unit, (y + (j + 0.5f) / ss) * unit,
                                        name, size >= 64);
                    sum = sum + s.c * s.a;
                    cover += s.a;
                }
            cv.At(x, y) = sum * (1.f / (ss * ss)); // premultiplied: the emblem lies on black
            cv.Alpha(x, y) = cover / (ss * ss);
        }
    return cv;
}

std::vector<Picture> EmblemFrames(std::string& error) {
    Canvas full = PaintEmblem(140, error);
    std::vector<Picture> frames;
    if (!error.empty()) return frames;
    // Shards: cells of seed points on a jittered grid. They fall into place from the foot of the
    // emblem upwards, in ten groups; a shard glows in the frame that brings it.
    Rng rng(0x4B454C4D);
    struct Shard {
        float x, y, key;
        int group = -1;
    };
    std::vector<Shard> shards;
    for (int gy = 0; gy < 14; ++gy)
        for (int gx = 0; gx < 14; ++gx) {
            float x = (gx + rng.Range(0.1f, 0.9f)) * 10, y = (gy + rng.Range(0.1f, 0.9f)) * 10;
            shards.push_back({x, y, (140 - y) + rng.Range(0, 45)});
        }
    std::vector<int> owner(140 * 140);
    std::vector<float> gap(140 * 140);
    std::vector<bool> used(shards.size(), false);
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 140; ++x) {
            float d1 = 1e9f, d2 = 1e9f;
            int o = 0;
            for (size_t i = 0; i < shards.size(); ++i) {
                float dx = x + 0.5f - shards[i].x, dy = y + 0.5f - shards[i].y;
                float d = dx * dx + dy * dy;
                if (d < d1) {
                    d2 = d1;
                    d1 = d;
                    o = int(i);
                } else if (d < d2) {
                    d2 = d;
                }
            }
            owner[y * 140 + x] = o;
            gap[y * 140 + x] = (std::sqrt(d2) - std::sqrt(d1)) * 0.5f;
            if (full.Alpha(x, y) >= 0.2f) used[std::size_t(o)] = true;
        }
    std::vector<int> order;
    for (size_t i = 0; i < shards.size(); ++i)
        if (used[i]) order.push_back(int(i));
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return shards[a].key < shards[b].key; });
    for (size_t r = 0; r < order.size(); ++r)
        shards[std::size_t(order[r])].group = int(r * 10 / order.size());

    Palette pal = SharedPalette(false);
    Allowed allowed = PaintEntries();
    for (int f = 0; f <= 10; ++f) {
        Canvas cv(140, 140);
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < 140; ++x) {
                float a = full.Alpha(x, y);
                if (a < 0.2f) continue;
                const Shard& sh = shards[std::size_t(owner[y * 140 + x])];
                Rgb c = full.At(x, y);
                if (f < 10) {
                    if (sh.group > f || gap[y * 140 + x] < 0.6f) continue;
                    if (sh.group == f) c = Mix(c, Rgb8(255, 250, 220), 0.3f);
                }
                cv.At(x, y) = c;
                cv.Alpha(x, y) = 1;
            }
        frames.push_back(Quantize(cv, pal, allowed, 12, kSeeThru));
    }
    return frames;
}

} // namespace artgen
