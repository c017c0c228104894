// The team's portraits: head and shoulders of 54 x 99, painted from a handful of traits (skin,
// hair and its cut, beard, glasses, clothing) and lit from the upper left.
#include "art.h"
#include "layout.h"
#include "noise.h"
#include "palette.h"

#include <cmath>

namespace artgen {

namespace {

// The cut is read twice in Paint: the switch near its end draws the hair over the head, and Long
// also gets a layer behind the shoulders before that.
enum class Hair { Short, Long, Bald, Curly, Bun, Bob };
enum class Dress { Tunic, Collar, Armour, Robe, Turtleneck };

// The colours are unlit base tones; Paint multiplies them by its own shading, so a colour given
// already darkened would be darkened twice.
struct Look {
    Rgb skin, hair;
    Hair cut;
    Rgb cloth;
    Dress dress;
    bool beard, moustache, glasses;
    float headW; // half width of the head
};

// Portrait indexes this table directly and also adds the index to the noise seed, so moving an
// entry changes its strands and folds as well as its number.
const Look kLooks[] = {
    {Rgb8(204, 146, 108), Rgb8(70, 42, 22), Hair::Short, Rgb8(34, 52, 140), Dress::Robe, true, true,
     false, 13.0f},
    {Rgb8(242, 200, 170), Rgb8(236, 196, 92), Hair::Long, Rgb8(40, 120, 70), Dress::Tunic, false,
     false, false, 12.0f},
    {Rgb8(122, 78, 52), Rgb8(20, 16, 14), Hair::Curly, Rgb8(176, 30, 34), Dress::Collar, false,
     false, true, 13.0f},
    {Rgb8(238, 190, 158), Rgb8(196, 80, 30), Hair::Bun, Rgb8(112, 52, 132), Dress::Turtleneck,
     false, false, false, 12.0f},
    {Rgb8(226, 174, 140), Rgb8(190, 190, 186), Hair::Bald, Rgb8(150, 156, 166), Dress::Armour,
     false, true, false, 13.5f},
    {Rgb8(180, 120, 82), Rgb8(92, 54, 26), Hair::Long, Rgb8(30, 120, 100), Dress::Turtleneck, false,
     false, false, 12.0f},
    {Rgb8(240, 198, 164), Rgb8(232, 200, 110), Hair::Short, Rgb8(50, 70, 170), Dress::Collar, false,
     false, true, 12.5f},
    {Rgb8(214, 160, 120), Rgb8(26, 20, 18), Hair::Bun, Rgb8(190, 36, 36), Dress::Robe, false, false,
     false, 12.0f},
    {Rgb8(110, 70, 46), Rgb8(44, 30, 22), Hair::Bob, Rgb8(130, 86, 44), Dress::Tunic, false, false,
     false, 12.5f},
    {Rgb8(230, 184, 150), Rgb8(236, 236, 232), Hair::Long, Rgb8(100, 46, 126), Dress::Robe, true,
     true, false, 12.5f},
    {Rgb8(236, 182, 146), Rgb8(178, 62, 24), Hair::Curly, Rgb8(60, 110, 56), Dress::Armour, true,
     false, false, 13.5f},
};

// kCx is the middle of the 54 columns. kHeadH is a half height, so the skull spans rows 24 to 56.
constexpr float kCx = 27, kCy = 40, kHeadH = 16.f;
// Rows grow downwards, so the negative second component points up. The length is about 1, which
// keeps the brightest lit point near 1.
const float kLight[3] = {-0.42f, -0.5f, 0.76f};

// Treats the point as lying on a ball squeezed into the ellipse and takes the cosine to the light:
// 0.76 at the centre, more towards the upper left. Outside the ellipse the depth is held at 0, so
// callers may pass points slightly beyond it without a root of a negative number.
float LambertEllipsoid(float u, float v, float cx, float cy, float rx, float ry) {
    float nx = (u - cx) / rx, ny = (v - cy) / ry;
    float nz2 = 1 - nx * nx - ny * ny;
    float nz = nz2 > 0 ? std::sqrt(nz2) : 0;
    return std::fmax(0, nx * kLight[0] + ny * kLight[1] + nz * kLight[2]);
}

// Shoulders are squarer than an ellipse.
bool InShoulders(float u, float v) {
    // The centre, row 112, lies below the picture's 99 rows, so just the upper part shows. Its top
    // is at 112 - 46 = 66, the row from which the clothing details below are measured.
    float dx = std::fabs(u - kCx) / 30, dy = std::fabs(v - 112) / 46;
    return dx * dx * dx + dy * dy * dy <= 1 && v >= 66;
}

bool InEllipse(float u, float v, float cx, float cy, float rx, float ry) {
    float dx = (u - cx) / rx, dy = (v - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// What one sample point shows. hit stays false where nothing was painted, which is how Portrait
// tells the figure from the background.
struct Sample {
    Rgb c;
    bool hit = false;
    void Set(Rgb col) {
        c = col;
        hit = true;
    }
};

// Skin darkens towards red-brown rather than grey, as painters shade it.
Rgb ShadeSkin(Rgb skin, float f) {
    // A factor of 0.5 leaves 0.5 of the red, 0.42 of the green and 0.35 of the blue. Above 1 the
    // effect turns round and blue gains the most.
    return {skin.r * f, skin.g * std::pow(f, 1.25f), skin.b * std::pow(f, 1.5f)};
}

// The noise runs about five times faster across than down, which stretches its blobs into upright
// strands. With lam and strand both at 0.5 the hair colour is scaled by 0.825.
Rgb ShadeHair(const Look& lk, float u, float v, float lam, uint32_t seed) {
    float strand = ValueNoise(u * 1.3f, v * 0.25f, seed);
    return lk.hair * (0.45f + 0.75f * lam + 0.25f * (strand - 0.5f));
}

// Paints one point from back to front, each later Set replacing the earlier colour: hair behind,
// clothing, neck, ears, face, hair on top. Reordering the blocks changes what covers what.
Sample Paint(const Look& lk, float u, float v, uint32_t seed) {
    Sample s;
    float hw = lk.headW;
    // Long hair falls behind the shoulders.
    if (lk.cut == Hair::Long && InEllipse(u, v, kCx, kCy + 10, hw + 5, kHeadH + 22) && v > kCy - 6)
        s.Set(ShadeHair(lk, u, v, 0.35f + 0.3f * LambertEllipsoid(u, v, kCx, kCy + 4, hw + 5, 30),
                        seed));
    // Shoulders and clothing.
    if (InShoulders(u, v)) {
        // The lighting ellipse is higher and wider than the outline, so at the shoulders' top
        // edge, row 66, the surface still faces partly forwards instead of being seen edge on.
        float lam = LambertEllipsoid(u, v, kCx, 106, 32, 44);
        Rgb c = lk.cloth * (0.4f + 0.8f * lam);
        float fold = ValueNoise(u * 0.35f, v * 0.12f, seed + 3);
        c = c * (0.9f + 0.2f * fold);
        float dx = std::fabs(u - kCx);
        switch (lk.dress) {
        case Dress::Tunic:
            // A V-shaped neckline: skin reaches down to row 77 in the middle, to 71.5 five columns
            // out, and ends at 66 ten columns out.
            if (v < 66 + (10 - dx) * 1.1f && dx < 10) c = ShadeSkin(lk.skin, 0.55f + 0.5f * lam);
            break;
        case Dress::Collar:
            if (dx < 9 && v < 74 && v > 64 + dx * 0.6f)
                c = Rgb8(236, 236, 228) * (0.7f + 0.35f * lam);
            // Follows the collar so that it covers the collar's middle, and runs on down to the
            // picture's edge.
            if (dx < 2.2f && v >= 68) c = Rgb8(40, 40, 60) * (0.8f + 0.4f * lam); // tie
            break;
        case Dress::Armour: {
            // Starts again from the cloth colour, dropping the fold noise, since metal has no
            // folds.
            c = lk.cloth * (0.35f + 0.9f * lam);
            // Plates repeat every 9 rows from row 66: the first row of each is a dark seam, and
            // just past its middle come rivets 8 columns apart.
            float plate = std::fmod(v - 66, 9.f);
            if (plate < 1) c = c * 0.5f;
            if (plate > 4 && plate < 5.2f && std::fmod(u + 2, 8.f) < 1.3f) c = Rgb8(240, 236, 210);
            break;
        }
        case Dress::Robe:
            // Because dx is a distance from the centre, one test draws both trims. They spread
            // downwards, from 9 columns out at row 66 to 12 at row 86.
            if (std::fabs(dx - 9 - (v - 66) * 0.15f) < 1.4f)
                c = Rgb8(236, 190, 60) * (0.7f + 0.4f * lam);
            break;
        case Dress::Turtleneck:
            if (dx < 8 && v < 72) c = lk.cloth * (0.5f + 0.7f * lam) * 1.1f;
            // Darkens a thin line in every 2 rows to suggest ribbing, so it has to come after the
            // collar's own colour is set.
            if (dx < 8 && std::fmod(v, 2.f) < 0.7f && v < 72) c = c * 0.8f;
            break;
        }
        s.Set(c);
    }
    // Neck.
    if (std::fabs(u - kCx) < 6.f && v > kCy + 8 && v < 70 && !s.hit) {
        // t goes from about 0 at the left side to 1 at the right, away from the light. Rows above
        // 58 are darkened further as the chin's shadow.
        float t = (u - kCx + 5.5f) / 11;
        s.Set(ShadeSkin(lk.skin, (0.75f - 0.35f * t) * (v < kCy + 18 ? 0.7f : 1.f)));
        if (lk.dress == Dress::Turtleneck && v > 60) s.Set(lk.cloth * (0.7f - 0.2f * t));
    }
    // Ears, then the head.
    for (float side : {-1.f, 1.f})
        if (InEllipse(u, v, kCx + side * (hw + 0.3f), kCy + 2, 2.4f, 4))
            s.Set(ShadeSkin(lk.skin, side < 0 ? 0.8f : 0.55f));
    // The second, narrower ellipse reaches row 58, two rows below the first, and so fills out the
    // jaw.
    if (InEllipse(u, v, kCx, kCy, hw, kHeadH) ||
        (InEllipse(u, v, kCx, kCy + 4, hw - 1.5f, kHeadH - 2) && v > kCy)) {
        float lam = LambertEllipsoid(u, v, kCx, kCy, hw, kHeadH);
        Rgb c = ShadeSkin(lk.skin, 0.58f + 0.52f * lam);
        // Face coordinates: the features are placed for a head of half size 11.5 by 14.5 and
        // stretch with the real one. With headW 13, an eye at 4.6 lands 5.2 columns from the
        // centre.
        float fx = (u - kCx) * 11.5f / hw, fy = (v - kCy) * 14.5f / kHeadH;
        // Cheeks warm a little; the eye sockets and the side of the nose are shadowed.
        if (InEllipse(fx, fy, 0, 6, 3.2f, 2.2f)) c = c * 1.05f;
        for (float side : {-1.f, 1.f}) {
            float ex = side * 4.6f;
            // Socket, white and pupil are nested, so they must be drawn in this order or the
            // larger shape would hide the smaller.
            if (InEllipse(fx, fy, ex, 1, 3.2f, 2.2f)) c = c * 0.85f;
            if (InEllipse(fx, fy, ex, 1.2f, 1.8f, 1.0f)) c = Rgb8(240, 238, 232);
            // The shift of 0.3 is not mirrored by side, so both eyes look the same way.
            if (InEllipse(fx, fy, ex + 0.3f, 1.3f, 0.9f, 0.95f)) c = Rgb8(40, 28, 24);
            if (fy > -3.6f && fy < -2.3f && std::fabs(fx - ex) < 2.6f)
                c = lk.hair * 0.7f + Rgb8(10, 8, 6);
            if (fx * side > 7 && fy > 4 && fy < 11) c = c * 0.9f;
        }
        if (fx > 0.2f && fx < 1.6f && fy > 2 && fy < 6.5f) c = c * 0.75f; // nose
        if (fy > 6.2f && fy < 7.4f && std::fabs(fx) < 1.8f) c = c * 0.7f;
        if (std::fabs(fx) < 3.6f && fy > 9.4f && fy < 10.6f) c = Rgb8(120, 40, 36);
        // Mixing by half keeps the face's shading visible in the lower lip.
        if (std::fabs(fx) < 2.8f && fy >= 10.6f && fy < 11.6f) c = Mix(c, Rgb8(190, 90, 80), 0.5f);
        s.Set(c);
        if (lk.moustache && fy > 7.4f && fy < 9.6f && std::fabs(fx) < 4.6f)
            s.Set(ShadeHair(lk, u, v, 0.5f, seed) * 0.9f);
        // The excluded box leaves the mouth free. Elsewhere the beard replaces the moustache where
        // they overlap.
        if (lk.beard && fy > 8 && !(std::fabs(fx) < 3.4f && fy > 9.2f && fy < 11.2f))
            s.Set(ShadeHair(lk, u, v, 0.3f + 0.4f * lam, seed));
        if (lk.glasses) {
            for (float side : {-1.f, 1.f}) {
                // The factor 1.6 flattens the circle: a rim reaches 3.8 sideways but about 3.0 up
                // and down. Its inner edge is 0.8 from the middle, so the bridge, 1.2 to either
                // side, meets it.
                float r = std::sqrt((fx - side * 4.6f) * (fx - side * 4.6f) +
                                    (fy - 1.2f) * (fy - 1.2f) * 1.6f);
                if (r > 2.9f && r < 3.8f) s.Set(Rgb8(30, 26, 24));
            }
            if (std::fabs(fx) < 1.2f && fy > 0.4f && fy < 1.2f) s.Set(Rgb8(30, 26, 24));
        }
    }
    // The hair on the head, by cut.
    float fx = u - kCx, fy = v - kCy;
    // These fx and fy are plain pixel offsets, unlike the scaled pair used for the face. The
    // hairline drops from row 36 in the middle to row 39 twelve columns out.
    bool cap =
        InEllipse(u, v, kCx, kCy - 2, hw + 1.6f, kHeadH + 0.8f) && fy < -4 + std::fabs(fx) * 0.25f;
    bool hair = false;
    switch (lk.cut) {
    case Hair::Short:
        hair = cap || (InEllipse(u, v, kCx, kCy - 2, hw + 1.4f, kHeadH) &&
                       std::fabs(fx) > hw - 1.5f && fy < 1);
        break;
    case Hair::Long:
        hair = cap || (InEllipse(u, v, kCx, kCy, hw + 2.5f, kHeadH + 2) &&
                       std::fabs(fx) > hw - 2.2f && fy < 14);
        break;
    case Hair::Bald:
        hair = InEllipse(u, v, kCx, kCy - 1, hw + 1.2f, kHeadH) && std::fabs(fx) > hw - 1.4f &&
               fy > -5 && fy < 2;
        break;
    case Hair::Curly: {
        float ang = std::atan2(fy + 2, fx);
        // Nine whole waves fit round the head, so the outline closes without a step where atan2
        // jumps from pi to -pi. The bump ranges from 0.4 to 2.8.
        float bump = 1.6f + 1.2f * std::sin(ang * 9);
        hair = InEllipse(u, v, kCx, kCy - 3, hw + bump + 1.5f, kHeadH + bump) &&
               fy < -3.5f + std::fabs(fx) * 0.45f;
        break;
    }
    case Hair::Bun:
        hair = cap || InEllipse(u, v, kCx + 2, kCy - kHeadH - 2, 6, 4.5f);
        break;
    case Hair::Bob:
        hair = cap || (InEllipse(u, v, kCx, kCy + 1, hw + 3, kHeadH + 1) &&
                       std::fabs(fx) > hw - 2.5f && fy < 9);
        break;
    }
    // One lighting ellipse serves all cuts, so the cap and the side strips meet without a change
    // of brightness.
    if (hair)
        s.Set(ShadeHair(lk, u, v, LambertEllipsoid(u, v, kCx, kCy - 3, hw + 3, kHeadH + 3), seed));
    return s;
}

} // namespace

// who must be 0 to 10, an index into kLooks. Paint is sampled four times a pixel, and the averaged
// canvas is then reduced to the shared palette.
Picture Portrait(int who) {
    const Look& lk = kLooks[who];
    Canvas cv(54, 99);
    constexpr int ss = 2;
    for (int y = 0; y < 99; ++y)
        for (int x = 0; x < 54; ++x) {
            Rgb sum;
            int hits = 0;
            for (int j = 0; j < ss; ++j)
                for (int i = 0; i < ss; ++i) {
                    Sample s =
                        Paint(lk, x + (i + 0.5f) / ss, y + (j + 0.5f) / ss, 900u + uint32_t(who));
                    if (s.hit) {
                        sum = sum + s.c;
                        ++hits;
                    }
                }
            // Pixels with fewer than two of four hits stay background, which also guarantees that
            // the division below never sees zero hits.
            if (hits * 2 < ss * ss) continue;
            // Averaging over the hits alone keeps the background from darkening the outline.
            cv.At(x, y) = sum * (1.f / hits);
            cv.Alpha(x, y) = 1;
        }
    // PaintEntries excludes kHole, so no painted pixel can turn transparent. A dither of 8 moves a
    // colour by at most 3.75 either way.
    return Quantize(cv, SharedPalette(false), PaintEntries(), 8, kHole);
}

} // namespace artgen
