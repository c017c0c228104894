// The two sprite sheets: 372 holds the emblem's frames, the portraits and the stone tiles; 373
// the plaque that fills with gems, the key, and the grey piece that wipes them away.
#include "art.h"
#include "layout.h"
#include "palette.h"

#include <cmath>
#include <iterator>

namespace artgen {

namespace {

// The plaque of the hidden sequence after `gems` of its four gems are set; with all four its
// keyhole opens.
void PaintPlaque(Canvas& cv, int ox, int gems) {
    struct Gem {
        Rgb colour;
        float x, y; // centre
    };
    static const Gem kGems[] = {{Rgb8(230, 40, 40), 9, 9},
                                {Rgb8(60, 110, 250), 61, 9},
                                {Rgb8(50, 200, 90), 9, 25},
                                {Rgb8(250, 210, 60), 61, 25}};
    for (int y = 1; y < 33; ++y)
        for (int x = 1; x < 69; ++x) {
            float u = x + 0.5f, v = y + 0.5f;
            float edge = std::fmin(std::fmin(u - 1, 69 - u), std::fmin(v - 1, 33 - v));
            Rgb c;
            if (edge < 2) {
                // Gold rim, lit from the top left.
                bool litSide = (u - 1 < 2 && u - 1 <= 69 - u) || (v - 1 < 2 && v - 1 <= 33 - v);
                c = litSide ? Rgb8(250, 220, 120) : Rgb8(150, 96, 20);
            } else {
                float t = (v - 3) / 28;
                c = Mix(Rgb8(96, 104, 122), Rgb8(52, 58, 72), t);
                // Engraved lines between the gems.
                if (std::fabs(v - 17) < 0.6f && u > 16 && u < 54) c = c * 0.6f;
                if (std::fabs(v - 16) < 0.6f && u > 16 && u < 54) c = c * 1.3f;
            }
            for (int g = 0; g < int(std::size(kGems)); ++g) {
                float dx = u - kGems[g].x, dy = v - kGems[g].y;
                float r = std::sqrt(dx * dx + dy * dy);
                if (r < 5) c = Rgb8(40, 32, 16); // the socket
                if (r < 4) {
                    if (g < gems) {
                        float lit = std::fmax(0, 1 - std::sqrt((dx + 1.5f) * (dx + 1.5f) +
                                                               (dy + 1.5f) * (dy + 1.5f)) /
                                                         3);
                        c = kGems[g].colour * (0.55f + 0.3f * (1 - r / 4)) +
                            Rgb8(255, 255, 255) * (0.8f * lit * lit);
                    } else {
                        c = Rgb8(30, 26, 20);
                    }
                }
            }
            // The keyhole, in a gold escutcheon, only once every gem is set.
            float kx = u - 35, ky = v - 21;
            bool shield = std::fabs(kx) < 6 && ky > -7 && ky < 8 - std::fabs(kx) * 0.3f;
            if (shield) c = gems == 4 ? Rgb8(226, 180, 70) * (1.1f - (ky + 7) / 30) : c * 0.8f;
            if (gems == 4 && (kx * kx + (ky + 0.5f) * (ky + 0.5f) < 6.5f ||
                              (std::fabs(kx) < 1.3f + (ky - 1) * 0.12f && ky > 0 && ky < 6.5f)))
                c = Rgb8(8, 6, 4);
            cv.At(ox + x, y) = c;
            cv.Alpha(ox + x, y) = 1;
        }
}

// A gold key standing on its bow; its last two rows stay empty, below the wiping piece.
void PaintKey(Canvas& cv, int ox) {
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
            Rgb c = Rgb8(250, 206, 80) * Clamp(lit + 0.15f, 0.35f, 1.15f);
            if (r > 6.2f && bow) c = Rgb8(90, 54, 8);
            cv.At(ox + x, y) = c;
            cv.Alpha(ox + x, y) = 1;
        }
}

} // namespace

Picture Picture372(std::string& error) {
    Picture sheet = MakePicture(1556, 356, kSeeThru);
    ApplyPalette(sheet, SharedPalette(false));
    std::vector<Picture> frames = EmblemFrames(error);
    if (!error.empty()) return {};
    const SpriteRun* runs = kSpriteRuns;
    for (int i = 0; i < runs[0].count; ++i) {
        SheetRect r = SpriteRect(runs[0], i);
        Blit(sheet, frames[std::size_t(i)], r.left, r.top);
    }
    for (int i = 0; i < runs[1].count; ++i) {
        SheetRect r = SpriteRect(runs[1], i);
        Blit(sheet, Portrait(i), r.left, r.top);
    }
    for (int i = 0; i < runs[2].count; ++i) {
        SheetRect r = SpriteRect(runs[2], i);
        Blit(sheet, StoneTile(i), r.left, r.top);
    }
    return sheet;
}

Picture Picture373() {
    // Painted where the launcher cuts the pieces: the plaques, the key and the wiping column.
    const SpriteRun& plaques = kSpriteRuns[3];
    const SheetRect key = kSpriteRuns[4].first, wipe = kSpriteRuns[5].first;
    Canvas cv(wipe.right, wipe.bottom);
    for (int i = 0; i < plaques.count; ++i)
        PaintPlaque(cv, SpriteRect(plaques, i).left, i + 1);
    PaintKey(cv, key.left);
    Palette pal = SharedPalette(true);
    Picture sheet = Quantize(cv, pal, PaintEntries(), 8, kSeeThru);
    for (int y = wipe.top; y < wipe.bottom; ++y)
        for (int x = wipe.left; x < wipe.right; ++x)
            sheet.At(x, y) = kColumnGrey;
    return sheet;
}

} // namespace artgen
