// Lettering through FreeType. Hinting is left to the font's own instructions and glyphs are
// rendered with anti-aliasing; the caller reduces them to the palette.
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace artgen {

// Turns one line of text into a coverage mask by walking the glyphs twice with the same pen
// arithmetic, first to find the width and then to draw, and finally cropping to the ink. A failure
// to start FreeType or to open the font sets `error` and returns an empty mask, while a glyph that
// fails to load is passed over without an error. Both FreeType handles are released before the
// crop, which needs the mask alone.
Mask RenderText(const std::string& text, int pixelSize, int tracking, int pad, std::string& error) {
    Mask m;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        error = "cannot start FreeType";
        return m;
    }
    if (FT_New_Face(lib, kTitleFont, 0, &face) != 0) {
        error = std::string("cannot open font ") + kTitleFont;
        FT_Done_FreeType(lib);
        return m;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    // FreeType gives these metrics in 1/64 pixel, hence the shift by 6. The descender is negative
    // below the baseline and is negated to become a height.
    int ascent = int(face->size->metrics.ascender >> 6);
    int descent = int(-face->size->metrics.descender >> 6);
    // First pass measures, second draws, so the mask is allocated once.
    int penMax = 0;
    for (int pass = 0; pass < 2; ++pass) {
        int pen = pad;
        int lineH = ascent + descent;
        if (pass == 1) {
            m.w = penMax + pad;
            m.h = lineH + 2 * pad;
            m.a.assign(std::size_t(m.w) * m.h, 0.f);
        }
        FT_UInt prev = 0;
        for (unsigned char ch : text) {
            FT_UInt gi = FT_Get_Char_Index(face, ch);
            if (prev != 0 && gi != 0 && FT_HAS_KERNING(face)) {
                FT_Vector k;
                FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
                pen += int(k.x >> 6);
            }
            if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
            FT_GlyphSlot g = face->glyph;
            if (pass == 1) {
                const FT_Bitmap& bm = g->bitmap;
                for (unsigned r = 0; r < bm.rows; ++r)
                    for (unsigned c = 0; c < bm.width; ++c) {
                        int x = pen + g->bitmap_left + int(c);
                        int y = pad + ascent - g->bitmap_top + int(r);
                        if (x < 0 || y < 0 || x >= m.w || y >= m.h) continue;
                        float v = bm.buffer[r * bm.pitch + c] / 255.f;
                        float& d = m.a[std::size_t(y) * m.w + x];
                        // Where neighbouring glyphs overlap, the stronger coverage wins; a sum
                        // could exceed 1.
                        d = std::max(d, v);
                    }
            }
            pen += int(g->advance.x >> 6) + tracking;
            // The tracking added after the last letter is taken off again, so it does not widen
            // the mask.
            penMax = std::max(penMax, pen - tracking);
            prev = gi;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    // Crop the empty rows and columns the line metrics leave around the ink.
    int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    // Text without ink, such as spaces, comes back as the uncropped blank mask.
    if (x1 < 0) return m;
    Mask c;
    // With `pad` 2 and ink in columns 5 to 14, the width is 10 + 4 = 14 and column 5 moves to
    // column 2.
    c.w = x1 - x0 + 1 + 2 * pad;
    c.h = y1 - y0 + 1 + 2 * pad;
    c.a.assign(std::size_t(c.w) * c.h, 0.f);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            c.a[std::size_t(y - y0 + pad) * c.w + (x - x0 + pad)] = m.At(x, y);
    return c;
}

} // namespace artgen
