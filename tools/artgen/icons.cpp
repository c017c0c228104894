// The window icon (the emblem at 32 and 16 pixels) and the check-box and radio-button glyphs.
#include "art.h"
#include "layout.h"
#include "palette.h"

#include <cmath>
#include <iterator>

namespace artgen {

namespace {

// At 16 pixels the painted emblem blurs, so the small icon is drawn by hand, pixel by pixel.
const char* const kSmallIcon[16] = {
    ".S.S.S..gGGg....", ".SSSSs.GbBBbGg..", ".SSSSsGbbBBbbbG.", ".SwSSsbS.S.SbbBG",
    ".SwSSsbSSSSsbbBG", ".SSSSsbSSwSsbbbG", ".SSSSsbSSwSsbbbG", ".SwSSsbSSSSsS.Sg",
    ".SwSSsbSSSSsSSSs", ".SSSSsbSkkSsSkSs", ".SSSSsbSkkSsSSSs", ".SSSSsbSkkSsSSSs",
    "rRRRRRRRRRRRRRRr", "RRYRYRRYRRYRYRRR", "rRRRRRRRRRRRRRRr", "................",
};

// Each letter of the chart picks its ink from the table. A dot matches none, so its canvas pixel
// is left unpainted and only its transparent flag is set.
IconImage SmallIcon(const Palette& pal) {
    const struct {
        char key;
        Rgb c;
    } inks[] = {{'S', Rgb8(236, 206, 140)}, {'s', Rgb8(150, 118, 66)}, {'w', Rgb8(30, 18, 10)},
                {'k', Rgb8(24, 14, 8)},     {'B', Rgb8(48, 72, 160)},  {'b', Rgb8(18, 28, 80)},
                {'G', Rgb8(240, 190, 60)},  {'g', Rgb8(150, 100, 20)}, {'R', Rgb8(212, 40, 36)},
                {'r', Rgb8(120, 14, 18)},   {'Y', Rgb8(255, 236, 140)}};
    Canvas cv(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (const auto& ink : inks)
                if (kSmallIcon[y][x] == ink.key) {
                    cv.At(x, y) = ink.c;
                    cv.Alpha(x, y) = 1;
                }
    IconImage im;
    im.pic = Quantize(cv, pal, PaintEntries(), 0, 0);
    // Flags are added row by row from the top, the y * w + x order in which EncodeIco reads them.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            im.transparent.push_back(kSmallIcon[y][x] == '.');
    return im;
}

} // namespace

// Returns the 32-pixel image first and the 16-pixel one second, or nothing if painting the emblem
// failed. GenerateAll keeps the first as the icon's picture.
std::vector<IconImage> Icon900(std::string& error) {
    constexpr int size = 32;
    Palette pal = SharedPalette(false);
    Canvas cv = PaintEmblem(size, error);
    if (!error.empty()) return {};
    IconImage big;
    // Everything starts transparent, and the loop below clears the flag for pixels the emblem
    // covers well enough.
    big.transparent.assign(std::size_t(size) * size, true);
    // The emblem was painted over black; undo that so its rim keeps its colour on any desktop.
    Canvas solid(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = cv.Alpha(x, y);
            // The icon mask has one bit a pixel, so partial cover must become all or nothing. The
            // cut also keeps the division below away from zero: its factor is at most about 2.2.
            if (a < 0.45f) continue;
            // Over black the stored colour is the paint times its alpha: 0.8 at alpha 0.5 was
            // stored as 0.4, and times 2 it is 0.8 again.
            solid.At(x, y) = cv.At(x, y) * (1 / a);
            solid.Alpha(x, y) = 1;
            big.transparent[std::size_t(y) * size + x] = false;
        }
    big.pic = Quantize(solid, pal, PaintEntries(), 0, 0);
    return {big, SmallIcon(pal)};
}

namespace {

// The 16 colours of the glyph bitmaps: the platform's standard ones.
const uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
// Indices into the table above; kKey is also the background that Glyph fills its picture with.
enum : uint8_t { kBlack = 0, kKey = 6, kLight = 7, kGrey = 8, kWhite = 15 };

// Projects the point onto the line and clamps `t`, so beyond an end the distance is to that end.
// For (6, 4) and the segment (0, 0) to (3, 0), t is 2, clamped to 1, and the result is 5. The two
// ends must differ, or the division has a zero divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = Clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0, 1);
    float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// Draws 301 to 303 as radio buttons and 304 to 306 as check boxes. Only indices below 16 are used,
// as EncodeBmp4 requires.
Picture Glyph(int id) {
    Picture p = MakePicture(32, 32, kKey);
    for (std::size_t i = 0; i < std::size(kVga); ++i)
        for (int k = 0; k < 3; ++k)
            p.pal[i][k] = kVga[i][k];
    // The visible glyph is rows 7..26; both shapes are centred on its row 10.
    constexpr float cx = 8.5f, cy = 17.5f;
    bool radio = id <= 303;
    for (int y = 7; y < 27; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distances are taken from pixel centres, so the middle (8.5, 17.5) is exactly the
            // centre of pixel (8, 17).
            float u = x + 0.5f, v = y + 0.5f;
            uint8_t c = kKey;
            if (radio) {
                float dx = u - cx, dy = v - cy, r = std::sqrt(dx * dx + dy * dy);
                // The diagonal through the centre splits the rings: dark above and to the left,
                // light below and to the right, which makes the button look sunken.
                bool upperLeft = dx + dy < 0;
                if (r < 6.5f) {
                    // 301 is flat, a white ring around a light disc. The other two have a shaded
                    // outer ring, a shaded inner ring, a grey face and a dot, black for 302 and
                    // light for 303. Pixel (8, 12) has r = 5 and lies on the upper side, so there
                    // it is black.
                    if (id == 301)
                        c = r >= 5 ? kWhite : kLight;
                    else if (r >= 5.5f)
                        c = upperLeft ? kGrey : kWhite;
                    else if (r >= 4.5f)
                        c = upperLeft ? kBlack : kLight;
                    else if (r < 2.3f)
                        c = id == 302 ? kBlack : kLight;
                    else
                        c = kGrey;
                }
            } else {
                int lx = x - 2, ly = y - 11; // a 13 x 13 square
                if (lx >= 0 && lx < 13 && ly >= 0 && ly < 13) {
                    bool edge0 = lx == 0 || ly == 0 || lx == 12 || ly == 12;
                    bool edge1 = lx == 1 || ly == 1 || lx == 11 || ly == 11;
                    // The far ends of the top and left edges are left out, so the corners (12, 0)
                    // and (0, 12) count as lower right and turn white.
                    bool upperLeft0 = (lx == 0 || ly == 0) && lx < 12 && ly < 12;
                    bool upperLeft1 = (lx == 1 || ly == 1) && lx < 11 && ly < 11;
                    if (id == 306)
                        c = edge0 ? kGrey : kLight;
                    else if (edge0)
                        c = upperLeft0 ? kGrey : kWhite;
                    else if (edge1)
                        c = upperLeft1 ? kBlack : kLight;
                    else
                        c = kGrey;
                }
                // The tick comes after the box because it overlaps it and ends outside it, at (17,
                // 9). Its reach of 1.9 goes up to 7.1, still inside the rows drawn.
                if (id == 304) {
                    // The tick: a short stroke down, a long one up and out past the corner.
                    float d = std::fmin(SegmentDistance(u, v, 5, 17, 8, 20),
                                        SegmentDistance(u, v, 8, 20, 17, 9));
                    // The wide black stroke goes first and the narrower light one covers its
                    // middle, leaving a dark outline 0.8 pixels wide.
                    if (d < 1.9f) c = kBlack;
                    if (d < 1.1f) c = kLight;
                }
            }
            p.At(x, y) = c;
        }
    return p;
}

} // namespace artgen
