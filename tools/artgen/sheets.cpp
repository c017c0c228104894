// The two sprite sheets: 372 holds the emblem's frames, the portraits and the stone tiles; 373
// the plaque that fills with gems, the key, and the grey piece that wipes them away.
#include "art.h"
#include "layout.h"
#include "palette.h"

#include <cmath>

namespace artgen {

namespace {

// The plaque of the hidden sequence after `gems` of its four gems are set; with all four its
// keyhole opens.
void paintPlaque(Canvas& cv, int ox, int gems) {
    static const Rgb kGems[] = {rgb(230, 40, 40), rgb(60, 110, 250), rgb(50, 200, 90),
                                rgb(250, 210, 60)};
    static const float kGemAt[][2] = {{9, 9}, {61, 9}, {9, 25}, {61, 25}};
    for (int y = 1; y < 33; ++y)
        for (int x = 1; x < 69; ++x) {
            float u = x + 0.5f, v = y + 0.5f;
            float edge = std::fmin(std::fmin(u - 1, 69 - u), std::fmin(v - 1, 33 - v));
            Rgb c;
            if (edge < 2) {
                // Gold rim, lit from the top left.
                bool litSide = (u - 1 < 2 && u - 1 <= 69 - u) || (v - 1 < 2 && v - 1 <= 33 - v);
                c = litSide ? rgb(250, 220, 120) : rgb(150, 96, 20);
            } else {
                float t = (v - 3) / 28;
                c = mix(rgb(96, 104, 122), rgb(52, 58, 72), t);
                // Engraved lines between the gems.
                if (std::fabs(v - 17) < 0.6f && u > 16 && u < 54) c = c * 0.6f;
                if (std::fabs(v - 16) < 0.6f && u > 16 && u < 54) c = c * 1.3f;
            }
            for (int g = 0; g < 4; ++g) {
                float dx = u - kGemAt[g][0], dy = v - kGemAt[g][1];
                float r = std::sqrt(dx * dx + dy * dy);
                if (r < 5) c = rgb(40, 32, 16); // the socket
                if (r < 4) {
                    if (g < gems) {
                        float lit = std::fmax(0, 1 - std::sqrt((dx + 1.5f) * (dx + 1.5f) +
                                                               (dy + 1.5f) * (dy + 1.5f)) /
                                                         3);
                        c = kGems[g] * (0.55f + 0.3f * (1 - r / 4)) +
                            rgb(255, 255, 255) * (0.8f * lit * lit);
                    } else {
                        c = rgb(30, 26, 20);
                    }
                }
            }
            // The keyhole, in a gold escutcheon, only once every gem is set.
            float kx = u - 35, ky = v - 21;
            bool shield = std::fabs(kx) < 6 && ky > -7 && ky < 8 - std::fabs(kx) * 0.3f;
            if (shield) c = gems == 4 ? rgb(226, 180, 70) * (1.1f - (ky + 7) / 30) : c * 0.8f;
            if (gems == 4 && (kx * kx + (ky + 0.5f) * (ky + 0.5f) < 6.5f ||
                              (std::fabs(kx) < 1.3f + (ky - 1) * 0.12f && ky > 0 && ky < 6.5f)))
                c = rgb(8, 6, 4);
            cv.at(ox + x, y) = c;
            cv.alpha(ox + x, y) = 1;
        }
}

// A gold key standing on its bow; its last two rows stay empty, below the wiping piece.
void paintKey(Canvas& cv, int ox) {
    for (int y = 0; y < kKeyFreeRowsFrom; ++y)
        for (int x = 0; x < 20; ++x) {
            float u = x + 0.5f, v = y + 0.5f;
            float dx = u - 10, dy = v - 8.5f;
            float r = std::sqrt(dx * dx + dy * dy);
            bool bow = r < 7 && r > 3;
            bool shaft = u > 8.5f && u < 11.5f && v > 14 && v < 31;
            bool bit =
                u >= 11.5f && u < 16.5f && ((v > 22 && v < 24.5f) || (v > 26.5f && v < 30.5f));
            bool collar = u > 7 && u < 13 && v > 15 && v < 17;
            if (!(bow || shaft || bit || collar)) continue;
            float lit;
            if (bow)
                lit = 0.6f - 0.5f * (dx + dy) / (r + 1e-3f) * (r > 5 ? 1 : -1) * 0.5f;
            else
                lit = u < 10 ? 0.95f : 0.6f;
            Rgb c = rgb(250, 206, 80) * clampf(lit + 0.15f, 0.35f, 1.15f);
            if (r > 6.2f && bow) c = rgb(90, 54, 8);
            cv.at(ox + x, y) = c;
            cv.alpha(ox + x, y) = 1;
        }
}

} // namespace

Picture picture372(std::string& error) {
    Picture sheet = makePicture(1556, 356, kSeeThru);
    applyPalette(sheet, sharedPalette(false));
    std::vector<Picture> frames = emblemFrames(error);
    if (!error.empty()) return {};
    const SpriteRun* runs = kSpriteRuns;
    for (int i = 0; i < runs[0].count; ++i) {
        SheetRect r = spriteRect(runs[0], i);
        blit(sheet, frames[std::size_t(i)], r.left, r.top);
    }
    for (int i = 0; i < runs[1].count; ++i) {
        SheetRect r = spriteRect(runs[1], i);
        blit(sheet, portrait(i), r.left, r.top);
    }
    for (int i = 0; i < runs[2].count; ++i) {
        SheetRect r = spriteRect(runs[2], i);
        blit(sheet, stoneTile(i), r.left, r.top);
    }
    return sheet;
}

Picture picture373() {
    Canvas cv(370, 34);
    for (int i = 0; i < 4; ++i)
        paintPlaque(cv, 70 * i, i + 1);
    paintKey(cv, 280);
    Palette pal = sharedPalette(true);
    Picture sheet = quantize(cv, pal, paintEntries(), 8, kSeeThru);
    for (int y = 0; y < 34; ++y)
        for (int x = 300; x < 370; ++x)
            sheet.at(x, y) = kColumnGrey;
    return sheet;
}

} // namespace artgen
