// Previews: the pictures as PNG, and the two windows as the launcher composes them.
#include "preview.h"

#include "layout.h"

#include <iterator>
#include <map>

namespace artgen {

namespace {

// An RGB surface for the mock-ups, held as a picture with a palette of our own choosing: the
// pictures' entries at 0..229 and the system colours the launcher draws with above them.
enum : uint8_t { kSysBlack = 250, kSysWhite = 251, kSysLight = 252, kSysDark = 253 };

// Entries beyond the given count keep what they had, so a caller can replace just the low part of
// a palette.
void CopyPalette(Picture& to, const Picture& from, int entries) {
    for (int i = 0; i < entries; ++i)
        for (int k = 0; k < 3; ++k)
            to.pal[i][k] = from.pal[i][k];
}

// A black surface that takes over the given picture's palette, so that sheet pixels can be copied
// as bare indices. The sheets drawn on it must therefore agree with that palette.
Picture Surface(int w, int h, const Picture& paletteFrom) {
    Picture s = MakePicture(w, h, kSysBlack);
    CopyPalette(s, paletteFrom, 256);
    struct SysColour {
        uint8_t entry, r, g, b;
    };
    const SysColour sys[] = {{kSysBlack, 0, 0, 0},
                             {kSysWhite, 255, 255, 255},
                             {kSysLight, 192, 192, 192},
                             {kSysDark, 128, 128, 128}};
    // Has to follow the copy, which also fills entries 250 to 253 and would otherwise wipe out the
    // system colours.
    for (const SysColour& c : sys) {
        s.pal[c.entry][0] = c.r;
        s.pal[c.entry][1] = c.g;
        s.pal[c.entry][2] = c.b;
    }
    return s;
}

// The right and bottom edges are exclusive, parts outside the surface are clipped, and an empty or
// reversed rectangle draws nothing.
void FillRect(Picture& s, int l, int t, int r, int b, uint8_t c) {
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            if (x >= 0 && y >= 0 && x < s.w && y < s.h) s.At(x, y) = c;
}

// A bevel drawn inwards from the rectangle's edge, light at the top left.
void Bevel(Picture& s, int l, int t, int r, int b, int width, uint8_t light, uint8_t dark) {
    // The dark sides come last and so own the top right and bottom left corners. Callers swap the
    // two colours to make a frame look sunken instead of raised.
    for (int i = 0; i < width; ++i) {
        FillRect(s, l + i, t + i, r - i, t + i + 1, light);
        FillRect(s, l + i, t + i, l + i + 1, b - i, light);
        FillRect(s, l + i, b - i - 1, r - i, b - i, dark);
        FillRect(s, r - i - 1, t + i, r - i, b - i, dark);
    }
}

// Copies src to (x, y), skipping pixels of index seeThru. Passing -1 copies everything, as no
// 8-bit index equals it. Clipping applies to the target alone, so src must lie within the sheet.
void Sprite(Picture& s, const Picture& sheet, SheetRect src, int x, int y, int seeThru) {
    for (int j = src.top; j < src.bottom; ++j)
        for (int i = src.left; i < src.right; ++i) {
            uint8_t c = sheet.At(i, j);
            int tx = x + i - src.left, ty = y + j - src.top;
            if (c != seeThru && tx >= 0 && ty >= 0 && tx < s.w && ty < s.h) s.At(tx, ty) = c;
        }
}

// Repeats a 32 x 32 tile, counted from the rectangle's own corner and not from the surface's.
// Nothing is clipped here: the rectangle must fit the surface.
void Tiles(Picture& s, const Picture& sheet, SheetRect tile, int l, int t, int r, int b) {
    for (int y = t; y < b; ++y)
        for (int x = l; x < r; ++x)
            s.At(x, y) = sheet.At(tile.left + (x - l) % 32, tile.top + (y - t) % 32);
}

// Centres the text on (cx, cy). A failure is reported through error alone, which WritePreviews
// examines after both mock-ups are built.
void Label(Picture& s, const std::string& text, int size, int cx, int cy, uint8_t c,
           std::string& error) {
    Mask m = RenderText(text, size, 0, 0, error);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x)
            if (m.At(x, y) >= 0.5f) {
                // Integer halves: a mask 61 wide centred on 446 starts at column 416.
                int tx = cx - m.w / 2 + x, ty = cy - m.h / 2 + y;
                if (tx >= 0 && ty >= 0 && tx < s.w && ty < s.h) s.At(tx, ty) = c;
            }
}

// The lookups use at(), which throws when a picture is absent from the map, so the sheets named
// here must be among the files.
Picture LauncherMock(const std::map<std::string, const Picture*>& pics, std::string& error) {
    const Picture& s372 = *pics.at("pic372.gif");
    const Picture& s373 = *pics.at("pic373.gif");
    // Pic373's palette is taken because SharedPalette gives entry 210 its grey for that sheet;
    // PaintEntries keeps this entry out of painted pictures.
    Picture s = Surface(537, 454, s373);
    Tiles(s, s372, SpriteRect(kSpriteRuns[2], 1), 0, 0, 356, 454);
    FillRect(s, 356, 0, 537, 454, kSysLight);
    Bevel(s, 0, 0, 356, 454, 3, kSysWhite, kSysBlack);
    // The same bevel with its colours exchanged, which makes the area inside look pressed in.
    Bevel(s, 8, 8, 348, 446, 3, kSysBlack, kSysWhite);
    const SheetRect boxes[] = {{28, 196, 328, 426}, {108, 28, 248, 168}};
    for (const SheetRect& r : boxes) {
        // The frame covers 8 to 4 pixels outside the box and the black fill begins at 4, so the
        // two meet exactly. Both precede the sprites, which would otherwise be painted over.
        Bevel(s, r.left - 8, r.top - 8, r.right + 8, r.bottom + 8, 4, kSysDark, kSysWhite);
        FillRect(s, r.left - 4, r.top - 4, r.right + 4, r.bottom + 4, kSysBlack);
    }
    Sprite(s, s372, SpriteRect(kSpriteRuns[0], 10), 108, 28, kSeeThru);
    Sprite(s, *pics.at("pic140.gif"), {0, 0, 300, 230}, 28, 196, -1);
    const char* captions[] = {"Install Tavrel", "Play Tavrel", "Read Me", "Exit"};
    for (std::size_t i = 0; i < std::size(captions); ++i) {
        // Buttons are 50 high and 113 apart, with tops at 28, 141, 254 and 367.
        int t = 113 * int(i) + 28;
        FillRect(s, 384, t, 509, t + 50, kSysLight);
        Bevel(s, 384, t, 509, t + 50, 2, kSysWhite, kSysDark);
        Label(s, captions[i], 15, 446, t + 25, kSysBlack, error);
    }
    // The plaque with its gems and the key, at twice their size, as the hidden sequence shows them.
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 140; ++x) {
            // Halving the target coordinates shows each sheet pixel as a 2 x 2 block, so 140 x 68
            // pixels come from an area of 70 x 34.
            uint8_t c = s373.At(210 + x / 2, y / 2);
            if (c != kSeeThru) s.At(377 + x, 78 + y) = c;
        }
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 40; ++x) {
            uint8_t c = s373.At(280 + x / 2, y / 2);
            if (c != kSeeThru) s.At(429 + x, 196 + y) = c;
        }
    return s;
}

Picture CreditsMock(const std::map<std::string, const Picture*>& pics, std::string& error) {
    const Picture& s372 = *pics.at("pic372.gif");
    Picture s = Surface(584, 421, *pics.at("pic373.gif"));
    Sprite(s, *pics.at("pic151.gif"), {0, 0, 512, 384}, 36, 18, -1);
    struct Slot {
        const char* role;
        int person; // portrait in the PEOPLE run
    };
    const Slot slots[] = {{"Producer", 0},        {"Programmer", 6}, {"Programmer", 7},
                          {"Lead Programmer", 2}, {"Programmer", 5}, {"Programmer", 10}};
    // Slots 0 to 2 fill the left column from the top, 3 to 5 the right one.
    for (int k = 0; k < int(std::size(slots)); ++k) {
        int sy = 50 + 111 * (k % 3);
        // The caption sits on the inner side of its portrait and is centred on its height: for sy
        // 50, ty is 199 / 2 - 15 = 84, so it spans rows 84 to 114 beside a portrait of 50 to 149.
        int px = k < 3 ? 40 : 490, tx = k < 3 ? 122 : 332, ty = (2 * sy + 99) / 2 - 15;
        Bevel(s, tx - 2, ty - 2, tx + 132, ty + 32, 2, kSysWhite, kSysDark);
        Bevel(s, px - 2, sy - 2, px + 56, sy + 101, 2, kSysWhite, kSysDark);
        // The tile goes down before the portrait, whose kHole pixels let it show through.
        Tiles(s, s372, SpriteRect(kSpriteRuns[2], 0), px, sy, px + 54, sy + 99);
        FillRect(s, tx, ty, tx + 130, ty + 30, kTextFill);
        Label(s, slots[k].role, 16, tx + 65, ty + 15, kNameBlue, error);
        Sprite(s, s372, SpriteRect(kSpriteRuns[1], slots[k].person), px, sy, kHole);
    }
    return s;
}

} // namespace

// Stops at the first failure and leaves the files written so far. error must be empty on entry,
// because leftover text is taken for a failure further down.
bool WritePreviews(const std::vector<ArtFile>& files, const std::string& dir, std::string& error) {
    std::map<std::string, const Picture*> pics;
    for (const ArtFile& f : files) {
        // The map points into files rather than copying pictures, so files must stay unchanged
        // while it is in use.
        pics[f.name] = &f.preview;
        int zoom = f.preview.w <= 32 ? 4 : 1;
        // Cuts at the first dot; a name without one is kept whole.
        std::string base = f.name.substr(0, f.name.find('.'));
        if (!WritePng(dir + "/" + base + ".png", f.preview, zoom)) {
            error = "cannot write " + dir + "/" + base + ".png";
            return false;
        }
    }
    // Close-ups of the sprites, enlarged so that single pixels can be judged.
    struct CloseUp {
        const char* file;
        const char* sheet;
        SheetRect r;
        int zoom;
        int seeThru; // shown as black, as in the logo box; -1 to show every pixel
    };
    const CloseUp closeUps[] = {
        {"portraits.png", "pic372.gif", {0, 165, 604, 264}, 2, -1},
        {"emblem.png", "pic372.gif", {0, 0, 1551, 140}, 1, kSeeThru},
        {"tiles.png", "pic372.gif", {0, 298, 64, 330}, 4, -1},
        {"pieces.png", "pic373.gif", {0, 0, 370, 34}, 2, -1},
    };
    for (const CloseUp& c : closeUps) {
        const Picture& from = *pics.at(c.sheet);
        Picture crop = MakePicture(c.r.right - c.r.left, c.r.bottom - c.r.top, 0);
        // The crop keeps the sheet's indices, so it needs the whole palette and not just the
        // entries it happens to use.
        CopyPalette(crop, from, 256);
        for (int y = 0; y < crop.h; ++y)
            for (int x = 0; x < crop.w; ++x) {
                uint8_t px = from.At(c.r.left + x, c.r.top + y);
                crop.At(x, y) = px == c.seeThru ? 0 : px;
            }
        if (!WritePng(dir + "/" + c.file, crop, c.zoom)) {
            error = std::string("cannot write ") + c.file;
            return false;
        }
    }
    // The six glyphs side by side.
    Picture strip = MakePicture(6 * 36, 32, 6);
    for (int id = 301; id <= 306; ++id) {
        const Picture& g = *pics.at("bmp" + std::to_string(id) + ".bmp");
        // Each glyph overwrites the same 16 entries, and the last one decides the strip's colours,
        // so the six must share these entries. The background index 6 is among them.
        CopyPalette(strip, g, 16);
        Blit(strip, g, (id - 301) * 36, 0);
    }
    if (!WritePng(dir + "/glyphs.png", strip, 3)) {
        error = "cannot write glyphs.png";
        return false;
    }
    Picture launcher = LauncherMock(pics, error);
    Picture credits = CreditsMock(pics, error);
    // The mock-ups return a picture even when a label failed, so error is the thing to test before
    // writing them.
    if (!error.empty()) return false;
    if (!WritePng(dir + "/launcher.png", launcher, 1) ||
        !WritePng(dir + "/credits.png", credits, 1)) {
        error = "cannot write the mock-ups to " + dir;
        return false;
    }
    return true;
}

// As in WritePreviews, error must be empty on entry: it is the sole sign of failure looked at
// after PaintEmblem.
bool WriteDesktopIcons(const std::string& dir, std::string& error) {
    for (int size : kDesktopIconSizes) {
        Canvas cv = PaintEmblem(size, error);
        if (!error.empty()) return false;
        // The emblem was painted over black: its colours are divided by their coverage again.
        std::vector<uint8_t> rgba(std::size_t(size) * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float a = cv.Alpha(x, y);
                // A white pixel half covered is stored as 127.5 and becomes 255 again. With no
                // coverage there is nothing to divide by, so the colour is left at its default.
                const Rgb c = a > 0 ? cv.At(x, y) * (1 / a) : Rgb{};
                uint8_t* p = &rgba[(std::size_t(y) * size + x) * 4];
                // Adding 0.5 makes the truncating cast round to nearest, and the clamp keeps 255.5
                // from overflowing the byte.
                p[0] = uint8_t(Clamp(c.r + 0.5f, 0, 255));
                p[1] = uint8_t(Clamp(c.g + 0.5f, 0, 255));
                p[2] = uint8_t(Clamp(c.b + 0.5f, 0, 255));
                p[3] = uint8_t(Clamp(a * 255 + 0.5f, 0, 255));
            }
        const std::string path = dir + "/tavrel-launcher-" + std::to_string(size) + ".png";
        if (!WriteRgbaPng(path, size, size, rgba)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

} // namespace artgen
