// Fonts and text through FreeType and fontconfig: logical fonts resolved to installed faces,
// metrics in the platform's terms, crisp (not anti-aliased) glyphs in one colour, TextOut,
// ExtTextOut and DrawText, and font files registered by the program.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include "platform/gdi/draw.h"
#include "platform/extensions.h"
#include "platform/kernel/kernel.h"

namespace platform::gdi {

// `left` runs from the pen position to the bitmap's first column, and `top` from the baseline up
// to its first row. `bits` holds one byte per pixel, w * h in row order without padding. `loaded`
// means that loading was tried, not that it succeeded.
struct Glyph {
    bool loaded = false;
    int w = 0, h = 0, left = 0, top = 0, advance = 0;
    std::vector<uint8_t> bits; // 1 where the glyph is inked
};

// A logical font realised at one pixel size. It owns its FT_Face and frees it in the destructor,
// so a copy would free it twice; it is shared through shared_ptr instead.
struct FontFace {
    FT_Face face = nullptr;
    std::string family;
    int ascent = 0, descent = 0, intLeading = 0, extLeading = 0;
    int avgWidth = 0, maxWidth = 0;
    int weight = FW_NORMAL;
    bool italic = false, underline = false, strikeOut = false;
    bool synthBold = false, synthItalic = false;
    bool fixedPitch = false;
    BYTE family4 = FF_DONTCARE;
    // Offsets from the baseline in pixels: `ulPos` counts downwards and `strikePos` upwards.
    // `ulThick` serves both the underline and the strike-out line.
    int ulPos = 1, ulThick = 1, strikePos = 0;
    // Indexed by the text byte and filled by Get on first use, so a font costs only the glyphs it
    // draws or measures.
    Glyph glyphs[256];
    ~FontFace() {
        if (face) FT_Done_Face(face);
    }
    int Height() const { return ascent + descent; }
    const Glyph& Get(uint8_t c);
};

namespace {

// One face of a font file added by AddFontResource. A collection file gives several entries with
// the same `file`, told apart by `index`, and their `refs` go up and down together.
struct Registered {
    std::string file; // the platform path as passed
    std::string host;
    int index;
    std::string family;
    bool bold, italic;
    int refs;
};

struct Fonts {
    FT_Library ft = nullptr;
    // Remembers a failed start of FreeType so that it is not attempted again on each font request.
    bool ftFailed = false;
    bool fcReady = false;
    std::vector<Registered> added;
};

Fonts& FontTable() {
    // Never destroyed: objects of other modules release drawing objects at exit.
    static Fonts* f = new Fonts;
    return *f;
}

// FT_Init_FreeType returns non-zero on failure. The handle is null from then on, and callers have
// to check for it.
FT_Library Library() {
    Fonts& f = FontTable();
    if (!f.ft && !f.ftFailed && FT_Init_FreeType(&f.ft)) f.ftFailed = true;
    return f.ft;
}

bool FcReady() {
    Fonts& f = FontTable();
    // Unlike the FreeType start, a failed fontconfig start is tried again at the next request.
    if (!f.fcReady) f.fcReady = FcInit();
    return f.fcReady;
}

// Text of the platform is 8-bit Windows ANSI; bytes 0x80 … 0x9F differ from Latin-1.
uint32_t AnsiToUnicode(uint8_t c) {
    static const uint16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Byte 0x80 becomes 0x20AC, the euro sign, while 0xE9 stays 0xE9 because the rest of the range
    // agrees with Latin-1.
    return c >= 0x80 && c < 0xA0 ? k80[c - 0x80] : c;
}

bool FileExists(const std::string& p) {
    struct stat st;
    // Only regular files count, so a directory with a matching name is not taken for a font.
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct FaceChoice {
    std::string file;
    int index = 0;
    bool bold = false, italic = false; // what the file itself is
    bool forceBold = false;            // the face is drawn bold whatever the weight asks
    BYTE family = FF_DONTCARE;
};

// The platform's face names become installed faces.
const char* Substitute(const LOGFONT& lf, bool* forceBold, BYTE* family) {
    struct Alias {
        const char* name;
        const char* host;
        BYTE family;
        bool bold;
    };
    static const Alias aliases[] = {
        {"Times New Roman", "Liberation Serif", FF_ROMAN, false},
        {"Times", "Liberation Serif", FF_ROMAN, false},
        {"Tms Rmn", "Liberation Serif", FF_ROMAN, false},
        {"Arial", "Liberation Sans", FF_SWISS, false},
        {"Helvetica", "Liberation Sans", FF_SWISS, false},
        {"Helv", "Liberation Sans", FF_SWISS, false},
        {"MS Sans Serif", "Liberation Sans", FF_SWISS, false},
        {"Courier New", "Liberation Mono", FF_MODERN, false},
        {"Courier", "Liberation Mono", FF_MODERN, false},
        {"System", "DejaVu Sans", FF_SWISS, true},
    };
    *forceBold = false;
    // Names are compared without regard to case. The alias also supplies the family bits reported
    // later in the text metrics, and for "System" it asks for a bold face.
    for (const Alias& a : aliases)
        if (strcasecmp(lf.lfFaceName, a.name) == 0) {
            *forceBold = a.bold;
            *family = a.family;
            return a.host;
        }
    if (lf.lfFaceName[0]) {
        *family = lf.lfPitchAndFamily & 0xF0;
        // An unknown name goes to fontconfig as it stands. The pointer leads into `lf`, so it must
        // not be used after that structure is gone.
        return lf.lfFaceName;
    }
    *family = lf.lfPitchAndFamily & 0xF0;
    // Without a name the low two bits give the pitch and the high four the family. A fixed pitch
    // is enough for the monospaced face, whatever family is asked for.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH || *family == FF_MODERN) return "Liberation Mono";
    if (*family == FF_ROMAN) return "Liberation Serif";
    if (*family == FF_SWISS) return "Liberation Sans";
    *forceBold = true;
    *family = FF_SWISS;
    // With neither a name nor a usable family the result matches the "System" alias: a bold sans
    // serif face.
    return "DejaVu Sans";
}

// Finds the file and face index for a logical font and reports the style that the face really has,
// so that Realize can imitate what is missing. Nothing is opened here.
bool Choose(const LOGFONT& lf, FaceChoice* out) {
    bool wantBold = lf.lfWeight >= FW_SEMIBOLD;
    bool wantItalic = lf.lfItalic != 0;
    // Faces of the program's own font files come first.
    const Registered* best = nullptr;
    int bestScore = -1;
    for (const Registered& r : FontTable().added) {
        if (strcasecmp(r.family.c_str(), lf.lfFaceName) != 0) continue;
        // Weight counts for more than slant. When bold italic is wanted, a bold upright face
        // scores 2 and a regular italic one 1; a full match scores 3.
        int score = (r.bold == wantBold) * 2 + (r.italic == wantItalic);
        // The strict comparison keeps the face registered first when two score the same.
        if (score > bestScore) {
            best = &r;
            bestScore = score;
        }
    }
    // The forced weight and the family bits keep their defaults here, since Substitute is not
    // asked about the program's own fonts.
    if (best) {
        out->file = best->host;
        out->index = best->index;
        out->bold = best->bold;
        out->italic = best->italic;
        return true;
    }
    if (!FcReady()) return false;
    const char* name = Substitute(lf, &out->forceBold, &out->family);
    if (out->forceBold) wantBold = true;
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    FcPatternAddInteger(pat, FC_WEIGHT, wantBold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, wantItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Realize refuses faces that are not scalable, so the search asks for scalable ones from the
    // start.
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions to have been applied to the pattern: first the user's
    // configuration rules, then the defaults for whatever is still unset.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    // This is the nearest installed font and not necessarily the named family, so an unknown name
    // still yields text as long as some font is installed.
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!match) return false;
    FcChar8* file = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // The string belongs to `match`. It is copied into `out->file` before the pattern is destroyed
    // below.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file;
    if (ok) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out->file = reinterpret_cast<const char*>(file);
        out->index = index;
        // The style is taken from the match and not from the request. If only a regular face was
        // found for a bold request, this is false and Realize emboldens the glyphs.
        out->bold = weight >= FC_WEIGHT_DEMIBOLD;
        out->italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

// Converts font units to pixels, rounded to the nearest. With 2048 units per em at 16 pixels, 1854
// units are 14.48 and become 14. The product is formed in double so that it cannot overflow.
int Scale(long units, int ppem, int upem) {
    return int(std::lround(double(units) * ppem / upem));
}

// Opens the chosen face, sizes it and works out its metrics in pixels. Null means that no usable
// face was found. On the later early returns the shared pointer releases `f`, whose destructor
// closes the face.
std::shared_ptr<FontFace> Realize(const LOGFONT& lf) {
    FT_Library lib = Library();
    FaceChoice ch;
    if (!lib || !Choose(lf, &ch)) return nullptr;
    auto f = std::make_shared<FontFace>();
    if (FT_New_Face(lib, ch.file.c_str(), ch.index, &f->face)) {
        // Makes sure that the destructor has nothing to release after a failed open.
        f->face = nullptr;
        return nullptr;
    }
    FT_Face face = f->face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) return nullptr;
    int upem = face->units_per_EM;
    // Starting values for fonts without the OS/2 or hhea table. The descender is negative below
    // the baseline in FreeType, while descents here are positive.
    long winAsc = face->ascender, winDesc = -face->descender;
    long hheaAsc = face->ascender, hheaDesc = -face->descender, lineGap = 0;
    int avg = 0;
    if (TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // An OS/2 table whose two Windows heights are both zero says nothing about the cell, so
        // the general ascender and descender stay in force.
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            winAsc = os2->usWinAscent;
            winDesc = os2->usWinDescent;
        }
        avg = os2->xAvgCharWidth;
    }
    if (TT_HoriHeader* hh = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        hheaAsc = hh->Ascender;
        hheaDesc = -hh->Descender;
        lineGap = hh->Line_Gap;
    }
    long cell = winAsc + winDesc;
    // The cell height is a divisor below, so a font without one is refused.
    if (cell <= 0) return nullptr;
    // Positive heights ask for the cell, negative ones for the character (em) height.
    int height = lf.lfHeight ? lf.lfHeight : 16;
    int ppem;
    if (height < 0) {
        // A height of -16 makes the em 16 pixels. With ascent 1854, descent 434 and 2048 units per
        // em, the ascent is 14 and the descent 3, a cell of 17.
        ppem = -height;
        f->ascent = Scale(winAsc, ppem, upem);
        f->descent = Scale(winDesc, ppem, upem);
    } else {
        // A height of 16 makes the cell 16 pixels. With ascent 1854, descent 434 and 2048 units
        // per em, the em is 16 * 2048 / 2288, rounded to 14. At least 1 is kept because a tiny
        // height could round to 0.
        ppem = std::max(1, Scale(height, upem, int(cell)));
        f->ascent = int(std::lround(double(winAsc) * height / cell));
        // Taken as the remainder and not rounded by itself, so ascent and descent add up to
        // exactly the height asked for.
        f->descent = height - f->ascent;
    }
    // A width of 0 tells FreeType to use the height for both directions. The requested lfWidth is
    // not applied.
    if (ppem > 2000 || FT_Set_Pixel_Sizes(face, 0, ppem)) return nullptr;
    f->intLeading = std::max(0, f->Height() - ppem);
    // Only what the hhea line spacing exceeds the Windows cell by is reported as extra space
    // between lines, and never a negative amount.
    f->extLeading = std::max(0, Scale(hheaAsc + hheaDesc + lineGap - cell, ppem, upem));
    f->maxWidth = Scale(face->max_advance_width, ppem, upem);
    f->family = face->family_name ? face->family_name : "";
    f->fixedPitch = FT_IS_FIXED_WIDTH(face);
    f->family4 = ch.family;
    bool wantBold = lf.lfWeight >= FW_SEMIBOLD || ch.forceBold;
    // Any weight from FW_SEMIBOLD up is reported as FW_BOLD, since the glyphs are drawn either
    // bold or not. Lighter weights are reported as requested, with 0 read as normal.
    f->weight = wantBold ? FW_BOLD : (lf.lfWeight ? lf.lfWeight : FW_NORMAL);
    f->synthBold = wantBold && !ch.bold;
    f->italic = lf.lfItalic != 0;
    f->synthItalic = f->italic && !ch.italic;
    f->underline = lf.lfUnderline != 0;
    f->strikeOut = lf.lfStrikeOut != 0;
    // FreeType gives the underline position as negative below the baseline, hence the sign change.
    // At least one pixel keeps the line off the baseline at small sizes.
    f->ulPos = std::max(1, -Scale(face->underline_position, ppem, upem));
    f->ulThick = std::max(1, Scale(face->underline_thickness, ppem, upem));
    f->strikePos = std::max(1, f->ascent / 3);
    // Get caches what it renders, so the pixel size and both synthetic style flags have to be set
    // before this first call.
    f->avgWidth = avg ? Scale(avg, ppem, upem) : f->Get('x').advance;
    // The widths scaled from the font's tables know nothing of the extra pixel that Get adds to
    // the advance of an emboldened glyph.
    if (f->synthBold) ++f->avgWidth, ++f->maxWidth;
    return f;
}

} // namespace

// Loads, styles and renders a glyph on first use and returns the cached one afterwards. The
// reference stays good as long as the face exists.
const Glyph& FontFace::Get(uint8_t c) {
    Glyph& g = glyphs[c];
    if (g.loaded) return g;
    // Set before the work starts, so a glyph that fails is kept as it is and not tried again. A
    // failed load leaves it empty with advance 0.
    g.loaded = true;
    FT_UInt index = FT_Get_Char_Index(face, AnsiToUnicode(c));
    // The mono target hints outlines for black and white rendering, which keeps stems crisp
    // without grey levels. A character the font lacks has index 0, the font's own missing-glyph
    // shape.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO)) return g;
    FT_GlyphSlot slot = face->glyph;
    int extra = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (synthBold) {
            // The strength is in 1/64 pixel, so 64 thickens by one pixel across and nothing in
            // height. The advance grows by the same pixel through `extra`, so neighbours do not
            // touch.
            FT_Outline_EmboldenXY(&slot->outline, 64, 0);
            extra = 1;
        }
        if (synthItalic) FT_GlyphSlot_Oblique(slot);
    }
    // Advances are in 1/64 pixel and 32 rounds to the nearest: 480 is 7.5 pixels and gives 8. This
    // comes before rendering, so a glyph that fails to render still takes its space.
    g.advance = int((slot->advance.x + 32) >> 6) + extra;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO)) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.w = int(bm.width);
    g.h = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.bits.assign(size_t(g.w) * g.h, 0);
    for (int y = 0; y < g.h; ++y) {
        const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.w; ++x) {
            // Mono bitmaps pack eight pixels to a byte with the leftmost in the high bit: x = 10
            // is byte 1, shifted right by 5. Other bitmaps are read as a byte per pixel and cut at
            // half intensity.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                          : row[x] >= 128;
            g.bits[size_t(y) * g.w + x] = on;
        }
    }
    return g;
}

namespace {

// Realises the face on first use for font objects that do not have one yet, and keeps it in the
// object. The pointer is borrowed from the object and must not outlive it.
FontFace* FaceOf(HFONT h) {
    Font* f = LookupAs<Font>(h, ObjType::Font);
    if (!f) return nullptr;
    if (!f->face) f->face = Realize(f->lf);
    return f->face.get();
}

FontFace* DCFace(DC* dc) {
    FontFace* f = FaceOf(dc->st.font);
    // A font that is missing or cannot be realised is replaced by the system font, so callers see
    // null only if that fails too.
    return f ? f : FaceOf(StockHandle(SYSTEM_FONT));
}

// Sums the advances without kerning, just as DrawRun places glyphs, so measured and drawn widths
// agree. The cast keeps characters from 0x80 up from becoming negative indices.
int RunWidth(FontFace* f, const char* s, int n) {
    int w = 0;
    for (int i = 0; i < n; ++i)
        w += f->Get(uint8_t(s[i])).advance;
    return w;
}

void FillClipped(Target& t, int l, int tp, int r, int b, uint8_t color) {
    BrushPattern pat;
    pat.solid = true;
    pat.color = color;
    PaintRect(t, RECT{int16_t(l), int16_t(tp), int16_t(r), int16_t(b)}, pat, RopIndex(PATCOPY));
}

// Draws a run with its cell's top-left at (x, y) in target coordinates; `marks` lists the
// characters to underline (the '&' prefixes of DrawText). Returns the run's width.
int DrawRun(Target& t, FontFace* f, const char* s, int n, int x, int y, uint8_t color,
            const std::vector<int>* marks, const std::vector<RECT>& clip) {
    // Glyph tops are measured from the baseline, so the cell's top is moved down by the ascent
    // once for the whole run.
    int baseline = y + f->ascent;
    int pen = x;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = f->Get(uint8_t(s[i]));
        int gx = pen + g.left, gy = baseline - g.top;
        // Pixels are limited by `clip` alone and not by `t.clip`, so the caller must pass
        // rectangles that lie within the target. ClipList gives such a list.
        for (const RECT& c : clip) {
            int x0 = std::max<int>(gx, c.left), x1 = std::min<int>(gx + g.w, c.right);
            int y0 = std::max<int>(gy, c.top), y1 = std::min<int>(gy + g.h, c.bottom);
            for (int yy = y0; yy < y1; ++yy) {
                const uint8_t* src = &g.bits[size_t(yy - gy) * g.w];
                // The pointer is to the start of the row, so it can be indexed directly with
                // target columns.
                uint8_t* d = t.At(0, yy);
                for (int xx = x0; xx < x1; ++xx)
                    if (src[xx - gx]) d[xx] = color;
            }
            if (x0 < x1 && y0 < y1) t.Touch(x0, y0, x1, y1);
        }
        // Marks are positions in the run counted from 0, so a caller drawing part of a string has
        // to adjust them first.
        bool mark = marks && std::find(marks->begin(), marks->end(), i) != marks->end();
        auto line = [&](int ly, int thick, int from, int to) {
            for (const RECT& c : clip) {
                int x0 = std::max<int>(from, c.left), x1 = std::min<int>(to, c.right);
                int y0 = std::max<int>(ly, c.top), y1 = std::min<int>(ly + thick, c.bottom);
                for (int yy = y0; yy < y1; ++yy)
                    std::fill(t.At(x0, yy), t.At(x1, yy), color);
                if (x0 < x1 && y0 < y1) t.Touch(x0, y0, x1, y1);
            }
        };
        // A prefix mark is a one-pixel line just below the baseline whatever the font's size,
        // while a font underline uses the position and thickness from its metrics.
        if (mark) line(baseline + 1, 1, pen, pen + g.advance);
        if (f->underline) line(baseline + f->ulPos, f->ulThick, pen, pen + g.advance);
        if (f->strikeOut) line(baseline - f->strikePos, f->ulThick, pen, pen + g.advance);
        pen += g.advance;
    }
    return pen - x;
}

// Gives the target's clip, cut down to `extra` if there is one. The target itself is left alone,
// so its other drawing keeps the full clip.
std::vector<RECT> ClipList(const Target& t, const RECT* extra) {
    if (!extra) return t.clip;
    return ClipTo(t, *extra);
}

// One output line of DrawText. `marks` are positions in `text` with the prefixes already removed,
// and `width` is the sum of the advances in pixels.
struct Line {
    std::string text;
    std::vector<int> marks;
    int width = 0;
};

// '&' marks the next character for underlining; "&&" is one '&'.
void StripPrefixes(std::string* s, std::vector<int>* marks) {
    std::string out;
    for (size_t i = 0; i < s->size(); ++i) {
        char c = (*s)[i];
        if (c == '&') {
            if (i + 1 < s->size() && (*s)[i + 1] == '&') {
                out += '&';
                ++i;
            } else if (i + 1 < s->size()) {
                // The mark is the position the next character will have in the output, not in the
                // input. "&File && x" becomes "File & x" with the mark 0. A lone '&' at the very
                // end is dropped.
                marks->push_back(int(out.size()));
            }
            continue;
        }
        out += c;
    }
    *s = out;
}

// Splits the text into paragraphs, then handles prefixes, tabs and word breaks in that order, so
// that widths are measured on the characters really drawn. At least one line comes back, even for
// empty text.
std::vector<Line> LayOut(FontFace* f, const char* text, int count, UINT fmt, int width) {
    std::string all(text, size_t(count));
    std::vector<std::string> paragraphs;
    // In single-line mode line ends are removed without putting a space in their place.
    if (fmt & DT_SINGLELINE) {
        std::string one;
        for (char c : all)
            if (c != '\r' && c != '\n') one += c;
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < all.size(); ++i) {
            char c = all[i];
            if (c == '\r' || c == '\n') {
                paragraphs.push_back(cur);
                cur.clear();
                // A carriage return and line feed together are one break; either one alone is a
                // break too.
                if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
            } else {
                cur += c;
            }
        }
        // The rest is added even when empty, so text that ends in a line break yields a final
        // blank line.
        paragraphs.push_back(cur);
    }
    std::vector<Line> lines;
    int tabWidth = 8 * std::max(1, f->avgWidth);
    for (std::string& p : paragraphs) {
        Line whole;
        whole.text = p;
        if (!(fmt & DT_NOPREFIX)) StripPrefixes(&whole.text, &whole.marks);
        if (fmt & DT_EXPANDTABS) {
            std::string expanded;
            for (char c : whole.text) {
                if (c != '\t') {
                    expanded += c;
                    continue;
                }
                int w = RunWidth(f, expanded.c_str(), int(expanded.size()));
                // The next stop lies strictly beyond the present width: with stops every 40
                // pixels, a width of 39 goes to 40 and a width of 40 to 80.
                int next = (w / tabWidth + 1) * tabWidth;
                int space = std::max(1, f->Get(' ').advance);
                // Tabs are filled with whole spaces, so the text may pass the stop by up to one
                // space less a pixel. The minimum of 1 keeps the loop finite in a font whose space
                // has no width.
                while (w < next) {
                    expanded += ' ';
                    w += space;
                }
            }
            whole.text = expanded;
        }
        if (!(fmt & DT_WORDBREAK) || (fmt & DT_SINGLELINE)) {
            whole.width = RunWidth(f, whole.text.c_str(), int(whole.text.size()));
            lines.push_back(whole);
            continue;
        }
        // Break at spaces; a word wider than the rectangle keeps a line of its own.
        const std::string& s = whole.text;
        size_t start = 0;
        while (true) {
            size_t end = start, lastBreak = std::string::npos;
            int w = 0;
            while (end < s.size()) {
                int cw = f->Get(uint8_t(s[end])).advance;
                if (s[end] == ' ') lastBreak = end;
                // Needing `end > start` puts at least one character on each line, so a very narrow
                // rectangle cannot stall the loop. A space never forces a break; it may hang over
                // the edge and is trimmed below.
                if (w + cw > width && end > start && s[end] != ' ') break;
                w += cw;
                ++end;
            }
            size_t cut = end;
            // Go back to the last space that fitted. If "aaa bbb" has room for "aaa b", the line
            // is cut at position 3 and the next one starts at the second word.
            if (end < s.size() && lastBreak != std::string::npos && lastBreak > start)
                cut = lastBreak;
            else if (end < s.size() && lastBreak == std::string::npos) {
                // A single long word: go on to its end.
                while (cut < s.size() && s[cut] != ' ')
                    ++cut;
            }
            Line l;
            size_t visibleEnd = cut;
            // Trailing spaces are dropped so that they do not shift centred or right-aligned
            // lines.
            while (visibleEnd > start && s[visibleEnd - 1] == ' ')
                --visibleEnd;
            l.text = s.substr(start, visibleEnd - start);
            // Marks are shifted to count from the start of this line, and those outside its
            // visible part are left out.
            for (int m : whole.marks)
                if (m >= int(start) && m < int(visibleEnd)) l.marks.push_back(m - int(start));
            l.width = RunWidth(f, l.text.c_str(), int(l.text.size()));
            lines.push_back(l);
            start = cut;
            // Spaces at a break belong to neither line. Those at the start of a paragraph are
            // kept, since this skip comes only after a line has been cut.
            while (start < s.size() && s[start] == ' ')
                ++start;
            if (start >= s.size()) break;
        }
    }
    return lines;
}

TEXTMETRIC MetricsOf(FontFace* f) {
    TEXTMETRIC tm{};
    tm.tmHeight = int16_t(f->Height());
    tm.tmAscent = int16_t(f->ascent);
    tm.tmDescent = int16_t(f->descent);
    tm.tmInternalLeading = int16_t(f->intLeading);
    tm.tmExternalLeading = int16_t(f->extLeading);
    tm.tmAveCharWidth = int16_t(f->avgWidth);
    tm.tmMaxCharWidth = int16_t(f->maxWidth);
    tm.tmWeight = int16_t(f->weight);
    tm.tmItalic = f->italic;
    tm.tmUnderlined = f->underline;
    tm.tmStruckOut = f->strikeOut;
    tm.tmFirstChar = 32;
    tm.tmLastChar = 255;
    tm.tmDefaultChar = 31;
    tm.tmBreakChar = 32;
    // The platform's TMPF_FIXED_PITCH bit has the reverse of its name's meaning: it is set when
    // the pitch is variable.
    tm.tmPitchAndFamily =
        BYTE((f->fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE | f->family4);
    tm.tmCharSet = ANSI_CHARSET;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    return tm;
}

} // namespace

// Only the registrations go. Font objects already realised hold open faces of their own and keep
// drawing.
void ResetFonts() {
    FontTable().added.clear();
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = int16_t(height);
    lf.lfWidth = int16_t(width);
    lf.lfEscapement = int16_t(escapement);
    lf.lfOrientation = int16_t(orientation);
    lf.lfWeight = int16_t(weight);
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strikeOut;
    lf.lfCharSet = charSet;
    lf.lfOutPrecision = outPrecision;
    lf.lfClipPrecision = clipPrecision;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = pitchAndFamily;
    // The structure starts zeroed and one byte less than the field is copied, so a long name is
    // cut short but still ends in a zero.
    if (faceName) strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf) return 0;
    EnsureStock();
    auto f = std::make_unique<Font>();
    f->lf = *lf;
    // The caller's structure need not have a terminated name, while the face search compares it as
    // a C string.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    // Realising at once lets a font without a usable face fail here with handle 0, instead of
    // later at the first drawing call.
    f->face = Realize(f->lf);
    if (!f->face) return 0;
    return AddObject(std::move(f));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
    DC* dc = GetDCObj(hdc);
    FontFace* f = dc ? DCFace(dc) : nullptr;
    if (!f || !out) return FALSE;
    *out = MetricsOf(f);
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* out) {
    DC* dc = GetDCObj(hdc);
    FontFace* f = dc ? DCFace(dc) : nullptr;
    if (!f || !out || !text || count < 0) return FALSE;
    // No context state beyond the font enters the measurement, so the result is the same for any
    // alignment or position.
    out->cx = int16_t(RunWidth(f, text, count));
    out->cy = int16_t(f->Height());
    return TRUE;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    SIZE s{0, 0};
    if (!GetTextExtentPoint(hdc, text, count, &s)) return 0;
    // The width is in the low word and the height in the high word. Failure gives 0.
    return DWORD(MAKELONG(s.cx, s.cy));
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int16_t* dx) {
    DC* dc = GetDCObj(hdc);
    FontFace* f = dc ? DCFace(dc) : nullptr;
    // Null text is accepted with a count of 0, so a call may only fill its rectangle.
    if (!f || (!text && count)) return FALSE;
    bool cp = dc->st.textAlign & TA_UPDATECP;
    // With TA_UPDATECP the context's current position replaces the coordinates passed in.
    if (cp) {
        x = dc->st.posX;
        y = dc->st.posY;
    }
    int width = 0;
    for (UINT i = 0; i < count; ++i)
        width += dx ? dx[i] : f->Get(uint8_t(text[i])).advance;
    // The alignment values share bits: TA_CENTER includes the bit of TA_RIGHT, just as TA_BASELINE
    // includes that of TA_BOTTOM. The masked value must therefore be compared as a whole.
    UINT h = dc->st.textAlign & TA_CENTER;
    // With x = 100 and a width of 30 the text starts at 85 when centred, at 70 when right-aligned
    // and at 100 otherwise.
    int left = h == TA_CENTER ? x - width / 2 : h == TA_RIGHT ? x - width : x;
    UINT v = dc->st.textAlign & TA_BASELINE;
    int top = v == TA_BASELINE ? y - f->ascent : v == TA_BOTTOM ? y - f->Height() : y;
    // This comes before the target is asked for, so the position moves even when the context has
    // no pixels now. Right-aligned text leaves it at the left edge of the run.
    if (cp) dc->st.posX = h == TA_RIGHT ? left : left + width;
    Target t;
    if (!AcquireTarget(dc, &t)) return TRUE;
    RECT tr{};
    if (rect)
        tr = RECT{int16_t(rect->left + t.originX), int16_t(rect->top + t.originY),
                  int16_t(rect->right + t.originX), int16_t(rect->bottom + t.originY)};
    // The rectangle is filled whether or not there is text, and before the glyphs, which would
    // otherwise be covered.
    if (rect && (options & ETO_OPAQUE))
        FillClipped(t, tr.left, tr.top, tr.right, tr.bottom, ResolveColor(dc, t, dc->st.bkColor));
    int tx = left + t.originX, ty = top + t.originY;
    std::vector<RECT> clip = ClipList(t, rect && (options & ETO_CLIPPED) ? &tr : nullptr);
    // In OPAQUE mode the text's own cell gets the background colour, unless the opaque rectangle
    // has already been filled with it.
    if (dc->st.bkMode == OPAQUE && !(rect && (options & ETO_OPAQUE))) {
        // A copy of the target carries the narrower clip for this fill. It starts with the changed
        // area recorded so far, so copying `dirty` back loses nothing.
        Target sub = t;
        sub.clip = clip;
        FillClipped(sub, tx, ty, tx + width, ty + f->Height(), ResolveColor(dc, t, dc->st.bkColor));
        t.dirty = sub.dirty;
    }
    uint8_t color = ResolveColor(dc, t, dc->st.textColor);
    // With caller spacing each character is its own run placed by `dx`, and the width DrawRun
    // returns is ignored.
    if (dx) {
        int pen = tx;
        for (UINT i = 0; i < count; ++i) {
            DrawRun(t, f, text + i, 1, pen, ty, color, nullptr, clip);
            pen += dx[i];
        }
    } else {
        DrawRun(t, f, text, int(count), tx, ty, color, nullptr, clip);
    }
    t.Flush();
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // Must be checked before the cast, which would turn a negative count into a huge one.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, UINT(count), nullptr);
}

// Lays the text out first, then either reports its size or draws it line by line. The return value
// is the text's height, also when nothing can be drawn because the context has no pixels.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DC* dc = GetDCObj(hdc);
    FontFace* f = dc ? DCFace(dc) : nullptr;
    if (!f || !text || !rect) return 0;
    if (count < 0) count = int(strlen(text));
    int rw = rect->right - rect->left;
    std::vector<Line> lines = LayOut(f, text, count, format, rw);
    int lineH = f->Height() + (format & DT_EXTERNALLEADING ? f->extLeading : 0);
    int total = lineH * int(lines.size());
    // Measuring moves only the right and bottom edges and draws nothing. The width for breaking
    // lines was taken from the rectangle before this change.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& l : lines)
            widest = std::max(widest, l.width);
        // A single line has no following line, so the external leading is left out of its height.
        if (format & DT_SINGLELINE) total = f->Height();
        rect->right = int16_t(rect->left + widest);
        rect->bottom = int16_t(rect->top + total);
        return total;
    }
    int y = rect->top;
    // Vertical alignment applies to single-line text only. A 16-pixel line centred in a rectangle
    // 40 high starts 12 below its top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineH) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineH;
    }
    bool cp = dc->st.textAlign & TA_UPDATECP;
    // With TA_UPDATECP the text starts at the current position, which overrides the rectangle's
    // left edge and any vertical alignment. The rectangle still sets the clip and the width used
    // for centring.
    int startX = cp ? dc->st.posX : rect->left;
    if (cp) y = dc->st.posY;
    Target t;
    if (!AcquireTarget(dc, &t)) return total;
    RECT tr{int16_t(rect->left + t.originX), int16_t(rect->top + t.originY),
            int16_t(rect->right + t.originX), int16_t(rect->bottom + t.originY)};
    // DT_NOCLIP lifts only the limit of the rectangle; the target's own clip still holds.
    std::vector<RECT> clip = ClipList(t, format & DT_NOCLIP ? nullptr : &tr);
    uint8_t color = ResolveColor(dc, t, dc->st.textColor);
    uint8_t bk = ResolveColor(dc, t, dc->st.bkColor);
    int endX = startX;
    for (const Line& l : lines) {
        int x = startX;
        if (format & DT_CENTER)
            x = startX + (rw - l.width) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - l.width;
        int tx = x + t.originX, ty = y + t.originY;
        if (dc->st.bkMode == OPAQUE) {
            // The line's background obeys the same clip as its glyphs. The changed area is copied
            // back so that the final Flush reports it.
            Target sub = t;
            sub.clip = clip;
            FillClipped(sub, tx, ty, tx + l.width, ty + f->Height(), bk);
            t.dirty = sub.dirty;
        }
        DrawRun(t, f, l.text.c_str(), int(l.text.size()), tx, ty, color, &l.marks, clip);
        endX = x + l.width;
        y += lineH;
    }
    // Only the horizontal position moves, to the end of the last line drawn.
    if (cp) dc->st.posX = endX;
    t.Flush();
    return total;
}

namespace {

// Tries the path as given, then the system and Windows directories, and last the name as a host
// path. The first regular file found wins.
bool HostFontPath(LPCSTR file, std::string* out) {
    char buf[1024];
    if (PlatformHostPath(file, buf, sizeof buf) && FileExists(buf)) {
        *out = buf;
        return true;
    }
    // The platform also looks in its system and Windows directories.
    for (int dir = 0; dir < 2; ++dir) {
        char d[512];
        UINT n = dir ? GetWindowsDirectory(d, sizeof d) : GetSystemDirectory(d, sizeof d);
        // A length of 0 is a failure, and one as large as the buffer means that the directory did
        // not fit.
        if (!n || n >= sizeof d) continue;
        std::string p = std::string(d) + "\\" + file;
        if (PlatformHostPath(p.c_str(), buf, sizeof buf) && FileExists(buf)) {
            *out = buf;
            return true;
        }
    }
    // Accepts a path already in the host's own form, which the translation above may not have
    // recognised.
    if (FileExists(file)) {
        *out = file;
        return true;
    }
    return false;
}

} // namespace

int AddFontResource(LPCSTR file) {
    FT_Library lib = Library();
    if (!file || !lib) return 0;
    Fonts& fs = FontTable();
    int already = 0;
    // Adding the same name again only counts another reference on each of its faces and returns
    // how many there are. The name is compared as passed, without regard to case, so another
    // spelling of the path is registered separately.
    for (Registered& r : fs.added)
        if (strcasecmp(r.file.c_str(), file) == 0) {
            ++r.refs;
            ++already;
        }
    if (already) return already;
    std::string host;
    if (!HostFontPath(file, &host)) return 0;
    FT_Face face;
    // Index -1 opens the file only to learn how many faces it holds. That face is closed again
    // before they are opened one by one.
    if (FT_New_Face(lib, host.c_str(), -1, &face)) return 0;
    long n = face->num_faces;
    FT_Done_Face(face);
    int added = 0;
    // At most 64 faces are taken from one file, and a face that does not open is skipped without
    // giving up the others.
    for (long i = 0; i < n && i < 64; ++i) {
        if (FT_New_Face(lib, host.c_str(), i, &face)) continue;
        // Faces without a family name could never be matched by Choose, and Realize refuses those
        // that are not scalable.
        if (face->family_name && FT_IS_SCALABLE(face)) {
            fs.added.push_back(Registered{file, host, int(i), face->family_name,
                                          (face->style_flags & FT_STYLE_FLAG_BOLD) != 0,
                                          (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, 1});
            ++added;
        }
        FT_Done_Face(face);
    }
    return added;
}

BOOL RemoveFontResource(LPCSTR file) {
    if (!file) return FALSE;
    Fonts& fs = FontTable();
    bool found = false;
    for (Registered& r : fs.added)
        if (strcasecmp(r.file.c_str(), file) == 0) {
            // Takes one reference from every face of the file. The entries go only when as many
            // removals as additions have been made; fonts already realised keep their own open
            // face.
            --r.refs;
            found = true;
        }
    fs.added.erase(std::remove_if(fs.added.begin(), fs.added.end(),
                                  [](const Registered& r) { return r.refs <= 0; }),
                   fs.added.end());
    return found;
}

// Gathers the candidates first and calls back afterwards. The list holds copies, so a callback
// that adds or removes font files does not disturb the loop.
int EnumFontFamilies(HDC hdc, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (!GetDCObj(hdc) || !proc) return 0;
    struct Candidate {
        std::string name;
        BYTE pitchFamily;
        int weight;
        BYTE italic;
    };
    std::vector<Candidate> list;
    static const Candidate standard[] = {
        {"Arial", VARIABLE_PITCH | FF_SWISS, FW_NORMAL, 0},
        {"Courier New", FIXED_PITCH | FF_MODERN, FW_NORMAL, 0},
        {"System", VARIABLE_PITCH | FF_SWISS, FW_BOLD, 0},
        {"Times New Roman", VARIABLE_PITCH | FF_ROMAN, FW_NORMAL, 0},
    };
    for (const Candidate& c : standard)
        if (!family || strcasecmp(family, c.name.c_str()) == 0) list.push_back(c);
    for (const Registered& r : FontTable().added) {
        bool seen = false;
        // Without a family filter each name is listed once, so later styles of a registered family
        // are passed over. With a filter nothing counts as seen, and each registered face of that
        // family is reported.
        for (const Candidate& c : list)
            seen |= !family && strcasecmp(c.name.c_str(), r.family.c_str()) == 0;
        if (seen) continue;
        if (family && strcasecmp(family, r.family.c_str()) != 0) continue;
        list.push_back(Candidate{r.family, VARIABLE_PITCH | FF_DONTCARE,
                                 r.bold ? FW_BOLD : FW_NORMAL, BYTE(r.italic)});
    }
    int result = 0;
    for (const Candidate& c : list) {
        LOGFONT lf{};
        lf.lfHeight = 16;
        lf.lfWeight = int16_t(c.weight);
        lf.lfItalic = c.italic;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfPitchAndFamily = c.pitchFamily;
        strncpy(lf.lfFaceName, c.name.c_str(), LF_FACESIZE - 1);
        // Each candidate is realised at a height of 16 so that the callback gets real metrics. One
        // without a usable face is left out.
        std::shared_ptr<FontFace> face = Realize(lf);
        if (!face) continue;
        TEXTMETRIC tm = MetricsOf(face.get());
        result = proc(&lf, &tm, TRUETYPE_FONTTYPE, data);
        // A callback returning 0 ends the enumeration. The result is the last callback's value, or
        // 0 when there was none.
        if (!result) break;
    }
    return result;
}
