// Icons and cursors: the stock ones, ICO and CUR data (with PNG images inside), drawing them into
// contexts and handing their pixels to display backends.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

#include "platform/gdi/draw.h"
#include "global/byteorder.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/resource.h"

namespace platform::gdi {

namespace {

// The cursor flag is part of the key because the same id names different pictures: 32512 is the
// arrow as a cursor (key 0x17F00) and the application window as an icon (key 0x07F00).
struct Icons {
    std::map<uint32_t, HICON> stock; // (cursor << 16) | id
};

Icons& IconTable() {
    // Never destroyed: objects of other modules release drawing objects at exit.
    static Icons* i = new Icons;
    return *i;
}

// Red sits in the low byte and alpha in the top one, so Rgba(0, 128, 128, 255) is 0xFF808000. The
// low 24 bits therefore have the layout of a COLORREF, which DrawIcon relies on.
uint32_t Rgba(int r, int g, int b, int a) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16) | (uint32_t(a) << 24);
}

// Uses libpng's simplified interface in two steps: the first reads the header, so the size can be
// checked before memory is taken, and the second decodes the pixels. The icon is written to after
// both have succeeded, so a failure leaves it as it was.
bool DecodePng(const uint8_t* p, size_t n, IconObj* icon) {
    png_image img;
    // libpng wants the structure zeroed and its version set before the first call.
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, p, n)) return false;
    if (img.width == 0 || img.height == 0 || img.width > 256 || img.height > 256) {
        png_image_free(&img);
        return false;
    }
    // Set between the two steps: the first step fills in the file's own format, and replacing it
    // makes the second convert palette, grey or 16-bit images to four bytes a pixel.
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> px(size_t(img.width) * img.height);
    // A row stride of 0 means tightly packed rows, which matches the size of px.
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    icon->image.width = int(img.width);
    icon->image.height = int(img.height);
    icon->image.rgba = std::move(px);
    // A PNG has no inverting pixels, but DrawIcon indexes this array for pixels of low alpha, so
    // it must be as long as the picture.
    icon->invert.assign(icon->image.rgba.size(), 0);
    return true;
}

// One image of an ICO/CUR file: a DIB of twice the height (colour rows, then the AND mask).
bool DecodeDib(const uint8_t* p, size_t n, IconObj* icon) {
    // The header fields read below reach up to byte 35, so a full 40-byte header must be there
    // first.
    if (n < 40) return false;
    uint32_t hsize = ReadPCLong(p);
    int32_t w = int32_t(ReadPCLong(p + 4)), h2 = int32_t(ReadPCLong(p + 8));
    int bpp = ReadPCInt(p + 14);
    uint32_t compression = ReadPCLong(p + 16), used = ReadPCLong(p + 32);
    // The height counts colour and mask rows together, so 512 stands for a picture of 256 rows.
    // These limits also keep the size products below small. Top-down images, which have a negative
    // height, and compressed ones are refused.
    if (hsize < 40 || hsize > n || w <= 0 || w > 256 || h2 <= 0 || h2 > 512 || compression != 0)
        return false;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    // A stored height of 1 halves to 0 and is refused on the next line.
    int h = h2 / 2;
    if (h <= 0) return false;
    // A used count of 0, or one not below the maximum, means the full table: at 4 bits a count of
    // 0 gives 16 colours and a count of 10 gives 10. Images of 24 and 32 bits have no table here.
    int nColors = bpp <= 8 ? (used && used < (1u << bpp) ? int(used) : 1 << bpp) : 0;
    size_t colorsAt = hsize, xorAt = colorsAt + size_t(nColors) * 4;
    // Rows of both parts are padded to 32 bits. A 32 × 32 image at 4 bits has 16-byte colour rows
    // and 4-byte mask rows; with a 40-byte header and 16 colours, the colour rows start at 104,
    // the mask at 616, and the data ends at 744.
    size_t xorPitch = size_t((w * bpp + 31) / 32) * 4, andPitch = size_t((w + 31) / 32) * 4;
    size_t andAt = xorAt + xorPitch * h;
    if (xorAt > n || andAt > n) return false;
    // Data that stops before the end of the mask is still accepted; the mask is then ignored as a
    // whole and the pixels keep their own alpha.
    bool haveMask = andAt + andPitch * h <= n;
    icon->image.width = w;
    icon->image.height = h;
    icon->image.rgba.assign(size_t(w) * h, 0);
    icon->invert.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom up, so the top row of the picture is the last one in the data.
        const uint8_t* xr = p + xorAt + xorPitch * (h - 1 - y);
        const uint8_t* ar = haveMask ? p + andAt + andPitch * (h - 1 - y) : nullptr;
        for (int x = 0; x < w; ++x) {
            int r, g, b, a = 255;
            if (bpp <= 8) {
                // The leftmost pixel is in the high bits of a byte: at 4 bits, x = 0 takes the
                // upper half and x = 1 the lower; at 1 bit, x = 0 takes bit 7.
                int i = bpp == 8   ? xr[x]
                        : bpp == 4 ? (xr[x >> 1] >> (x & 1 ? 0 : 4)) & 15
                                   : (xr[x >> 3] >> (7 - (x & 7))) & 1;
                // A short colour table can leave indexes without an entry; they take colour 0,
                // which keeps the read below inside the table.
                if (i >= nColors) i = 0;
                // Table entries are four bytes in the order blue, green, red and one unused.
                const uint8_t* q = p + colorsAt + 4 * i;
                b = q[0], g = q[1], r = q[2];
            } else {
                const uint8_t* q = xr + x * (bpp / 8);
                b = q[0], g = q[1], r = q[2];
                if (bpp == 32) a = q[3];
            }
            bool andBit = ar && ((ar[x >> 3] >> (7 - (x & 7))) & 1);
            size_t k = size_t(y) * w + x;
            // A set mask bit takes precedence over the pixel's colour and alpha.
            if (andBit) {
                // Transparent; a set colour there inverts the screen.
                if (r | g | b) icon->invert[k] = 1;
                // The alpha of 0 sends DrawIcon past the opaque case, where it looks at the invert
                // flag.
                icon->image.rgba[k] = 0;
            } else {
                icon->image.rgba[k] = Rgba(r, g, b, bpp == 32 ? a : 255);
            }
        }
    }
    return true;
}

// Reads a 6-byte header (0, type, count) and 16-byte directory entries, chooses one image, decodes
// it and enters it in the object table. Nothing is added when a step fails; the result is then 0.
// FromResource passes its bytes here too, so they need the same layout, with offsets counted from
// the start of the data.
HICON FromFile(const void* data, DWORD size, bool cursor) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    if (!p || size < 6 || ReadPCInt(p) != 0 || ReadPCInt(p + 2) != (cursor ? 2 : 1)) return 0;
    int count = ReadPCInt(p + 4);
    // The whole directory must fit before it is walked: three images need 6 + 48 = 54 bytes.
    if (count <= 0 || 6 + size_t(count) * 16 > size) return 0;
    int best = -1, bestScore = 1 << 30;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = p + 6 + i * 16;
        // A stored size of 0 means 256, which does not fit in a byte.
        int w = e[0] ? e[0] : 256, h = e[1] ? e[1] : 256;
        // In a cursor's entry these bytes hold the vertical hot spot rather than a depth, so
        // cursors are compared by size alone.
        int bpp = cursor ? 0 : ReadPCInt(e + 6);
        // The lowest score wins. Each pixel of distance from 32 × 32 costs 64, more than a depth
        // of 32 can win back: 32 × 32 scores -4 at 4 bits and -32 at 32 bits, while 48 × 48 at 32
        // bits scores 2016. On a tie the earlier entry stays.
        int score = (abs(w - 32) + abs(h - 32)) * 64 - bpp;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    const uint8_t* e = p + 6 + best * 16;
    uint32_t len = ReadPCLong(e + 8), off = ReadPCLong(e + 12);
    // Comparing with size - off avoids a sum that could wrap around. The minimum length keeps the
    // signature test below within the image.
    if (off > size || len > size - off || len < 8) return 0;
    auto icon = std::make_unique<IconObj>();
    icon->cursor = cursor;
    const uint8_t* img = p + off;
    bool ok = memcmp(img, "\x89PNG", 4) == 0 ? DecodePng(img, len, icon.get())
                                             : DecodeDib(img, len, icon.get());
    if (!ok) return 0;
    if (cursor) {
        // Cursor entries keep the hot spot in these two fields. It is held inside the picture: 40
        // in a 32-pixel wide cursor becomes 31.
        icon->image.hotX = std::min<int>(ReadPCInt(e + 4), icon->image.width - 1);
        icon->image.hotY = std::min<int>(ReadPCInt(e + 6), icon->image.height - 1);
    }
    // Makes the stock objects take their handles before this icon takes one.
    EnsureStock();
    return AddObject(std::move(icon));
}

// Stock pictures drawn from text: '#' black, '.' white, 'b' blue, 'c' cyan, 'g' grey, 'y'
// yellow, ' ' transparent.
HICON FromArt(const char* const* rows, int h, int hotX, int hotY, bool cursor) {
    auto icon = std::make_unique<IconObj>();
    icon->cursor = cursor;
    int w = int(strlen(rows[0]));
    icon->image.width = w;
    icon->image.height = h;
    icon->image.hotX = hotX;
    icon->image.hotY = hotY;
    icon->image.rgba.assign(size_t(w) * h, 0);
    icon->invert.assign(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w && rows[y][x]; ++x) {
            uint32_t c = 0;
            switch (rows[y][x]) {
            case '#':
                c = Rgba(0, 0, 0, 255);
                break;
            case '.':
                c = Rgba(255, 255, 255, 255);
                break;
            case 'b':
                c = Rgba(0, 0, 128, 255);
                break;
            case 'c':
                c = Rgba(0, 128, 128, 255);
                break;
            case 'g':
                c = Rgba(192, 192, 192, 255);
                break;
            case 'y':
                c = Rgba(255, 255, 0, 255);
                break;
            case 'r':
                c = Rgba(255, 0, 0, 255);
                break;
            // Spaces, like letters without a case above, keep c at 0, which is fully transparent.
            default:
                break;
            }
            icon->image.rgba[size_t(y) * w + x] = c;
        }
    // This mark makes DestroyIcon report success without removing the shared picture.
    icon->stock = true;
    return AddObject(std::move(icon));
}

// Each string is one row of pixels. ART in Stock takes the height from the array, so adding rows
// to a picture needs no second change there, but its hot spot is given by hand and must move with
// the drawing.
const char* const kArrow[] = {
    "#           ", "##          ", "#.#         ", "#..#        ", "#...#       ",
    "#....#      ", "#.....#     ", "#......#    ", "#.......#   ", "#........#  ",
    "#.....##### ", "#..#..#     ", "#.# #..#    ", "##  #..#    ", "#    #..#   ",
    "     #..#   ", "      #..#  ", "      #..#  ", "       ##   ",
};
const char* const kIBeam[] = {
    "##.##", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ",
    "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "##.##",
};
// The hot spot (5, 7) is the single black pixel at the narrow waist.
const char* const kWait[] = {
    "###########", "#.........#", " #.......# ", " #.#.#.#.# ", "  #.#.#.#  ",
    "   #.#.#   ", "    #.#    ", "     #     ", "    #.#    ", "   #...#   ",
    "  #..#..#  ", " #...#...# ", " #..#.#..# ", "#.#.#.#.#.#", "###########",
};
const char* const kCross[] = {
    "       #       ", "       #       ", "       #       ", "       #       ", "       #       ",
    "       #       ", "       #       ", "#######.#######", "       #       ", "       #       ",
    "       #       ", "       #       ", "       #       ", "       #       ", "       #       ",
};
const char* const kUpArrow[] = {
    "    #    ", "   #.#   ", "  #...#  ", " #.....# ", "####.####", "   #.#   ",
    "   #.#   ", "   #.#   ", "   #.#   ", "   #.#   ", "   #.#   ", "   ###   ",
};
const char* const kSizeWE[] = {
    "  #           #  ", " #.#         #.# ", "#..###########..#", " #.............# ",
    "#..###########..#", " #.#         #.# ", "  #           #  ",
};
const char* const kSizeNS[] = {
    "   #   ", "  #.#  ", " #...# ", "#.....#", "###.###", "  #.#  ", "  #.#  ",
    "  #.#  ", "  #.#  ", "###.###", "#.....#", " #...# ", "  #.#  ", "   #   ",
};
const char* const kSizeNWSE[] = {
    "######    ", "#....#    ", "#...#     ", "#....#    ", "#.#..#    ", "## #..#   ",
    "    #..# #", "     #..##", "     #...#", "    #....#", "     #...#", "    ######",
};
const char* const kSizeNESW[] = {
    "    ######", "    #....#", "     #...#", "    #....#", "    #..#.#", "   #..# ##",
    "# #..#    ", "##..#     ", "#...#     ", "#....#    ", "#...#     ", "######    ",
};
const char* const kApplication[] = {
    "################################", "#..............................#",
    "#.############################.#", "#.#bbbbbbbbbbbbbbbbbbbbbbbbbb#.#",
    "#.#bbbbbbbbbbbbbbbbbbbbbbbbbb#.#", "#.############################.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.#..........................#.#",
    "#.#..........................#.#", "#.############################.#",
    "#..............................#", "################################",
};
// Draws a red disc with a white cross, whatever its name suggests, at 26 × 22 pixels. Stock icons
// need not be 32 × 32, since DrawIcon goes by the size of the picture.
const char* const kHand[] = {
    "          ######          ", "       ###rrrrrr###       ", "     ##rrrrrrrrrrrr##     ",
    "    #rrrrrrrrrrrrrrrr#    ", "   #rrrrrrrrrrrrrrrrrr#   ", "  #rrrr..rrrrrrrr..rrrr#  ",
    "  #rrrr...rrrrrr...rrrr#  ", " #rrrrrr...rrrr...rrrrrr# ", " #rrrrrrr...rr...rrrrrrr# ",
    "#rrrrrrrrr......rrrrrrrrr#", "#rrrrrrrrrr....rrrrrrrrrr#", "#rrrrrrrrrr....rrrrrrrrrr#",
    "#rrrrrrrrr......rrrrrrrrr#", " #rrrrrrr...rr...rrrrrrr# ", " #rrrrrr...rrrr...rrrrrr# ",
    "  #rrrr...rrrrrr...rrrr#  ", "  #rrrr..rrrrrrrr..rrrr#  ", "   #rrrrrrrrrrrrrrrrrr#   ",
    "    #rrrrrrrrrrrrrrrr#    ", "     ##rrrrrrrrrrrr##     ", "       ###rrrrrr###       ",
    "          ######          ",
};
const char* const kQuestion[] = {
    "        ########        ", "      ##........##      ", "    ##....####....##    ",
    "   #....##bbbb##....#   ", "  #....#bb####bb#....#  ", "  #...#bb#....#bb#...#  ",
    " #....####....#bb#....# ", " #..........##bb#.....# ", " #.........#bb##......# ",
    " #........#bb#........# ", " #........#bb#........# ", " #.........##.........# ",
    "  #.......#bb#.......#  ", "  #.......#bb#.......#  ", "   #.......##.......#   ",
    "    ##............##    ", "      ###......###      ", "         #....#         ",
    "          #...#         ", "           #..#         ", "            ###         ",
};
const char* const kExclamation[] = {
    "           ##           ", "          #yy#          ", "         #yyyy#         ",
    "        #yy##yy#        ", "       #yyy##yyy#       ", "      #yyyy##yyyy#      ",
    "     #yyyyy##yyyyy#     ", "    #yyyyyy##yyyyyy#    ", "   #yyyyyyy##yyyyyyy#   ",
    "  #yyyyyyyyyyyyyyyyyy#  ", " #yyyyyyyyy##yyyyyyyyy# ", "#yyyyyyyyyy##yyyyyyyyyy#",
    "########################",
};
const char* const kAsterisk[] = {
    "        ########        ",  "      ##........##      ", "    ##.....bb.....##    ",
    "   #......bbbb......#   ",  "  #.......bbbb.......#  ", "  #........bb........#  ",
    " #..................... #", " #......bbbbb.........# ", " #........bbb.........# ",
    " #........bbb.........# ",  " #........bbb.........# ", " #........bbb.........# ",
    "  #.......bbb........#  ",  "  #.....bbbbbbb......#  ", "   #................#   ",
    "    ##............##    ",  "      ###......###      ", "         #....#         ",
    "          #...#         ",  "           #..#         ", "            ###         ",
};

// Makes each stock picture at its first request and returns the same handle after that. An id
// without a picture gives 0 and is not remembered.
HICON Stock(bool cursor, uint16_t id) {
    Icons& ic = IconTable();
    uint32_t key = (uint32_t(cursor) << 16) | id;
    auto it = ic.stock.find(key);
    // A remembered handle counts only while its slot is filled. Lookup does not tell what fills
    // it, so the map must be emptied when handles start over, which ResetIcons does.
    if (it != ic.stock.end() && Lookup(it->second)) return it->second;
    EnsureStock();
    HICON h = 0;
// std::size works because the pictures are real arrays; passed as a pointer, a picture would lose
// its row count.
#define ART(a, hx, hy) FromArt(a, int(std::size(a)), hx, hy, cursor)
    if (cursor) {
        switch (id) {
        case 32512:
            h = ART(kArrow, 0, 0);
            break;
        case 32513:
            h = ART(kIBeam, 2, 8);
            break;
        case 32514:
            h = ART(kWait, 5, 7);
            break;
        case 32515:
            h = ART(kCross, 7, 7);
            break;
        case 32516:
            h = ART(kUpArrow, 4, 0);
            break;
        case 32642:
            h = ART(kSizeNWSE, 5, 5);
            break;
        case 32643:
            h = ART(kSizeNESW, 5, 5);
            break;
        case 32644:
            h = ART(kSizeWE, 8, 3);
            break;
        // Both ids show the same shape, but the key differs, so each gets an object of its own.
        case 32645:
        case 32640:
            h = ART(kSizeNS, 3, 7);
            break;
        default:
            break;
        }
    } else {
        switch (id) {
        case 32512:
            h = ART(kApplication, 0, 0);
            break;
        case 32513:
            h = ART(kHand, 0, 0);
            break;
        case 32514:
            h = ART(kQuestion, 0, 0);
            break;
        case 32515:
            h = ART(kExclamation, 0, 0);
            break;
        case 32516:
            h = ART(kAsterisk, 0, 0);
            break;
        default:
            break;
        }
    }
#undef ART
    if (h) ic.stock[key] = h;
    return h;
}

// Looks up the group resource, decodes it as FromFile does for memory, and releases it again on
// success and failure alike.
HICON FromResource(HINSTANCE instance, LPCSTR name, bool cursor) {
    HRSRC r = FindResource(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
    if (!r) return 0;
    HGLOBAL g = LoadResource(instance, r);
    if (!g) return 0;
    const void* bytes = LockResource(g);
    HICON h = bytes ? FromFile(bytes, GlobalSize(g), cursor) : 0;
    // The resource can go now, because the decoded icon owns its pixels and keeps no pointer into
    // these bytes.
    GlobalUnlock(g);
    FreeResource(g);
    return h;
}

// Icons and cursors share one object type, so this serves both; callers check the result for null.
IconObj* GetIcon(HICON h) {
    return LookupAs<IconObj>(h, ObjType::Icon);
}

} // namespace

// Goes together with ResetObjects, which starts handles again at 1: a handle kept here could then
// name some new object and still pass the test in Stock.
void ResetIcons() {
    IconTable().stock.clear();
}

} // namespace platform::gdi

using namespace platform;
using namespace platform::gdi;

namespace platform {

// Hands out a copy, so the picture outlives a later DestroyIcon. The invert flags are not part of
// it; pixels that invert the screen arrive as transparent ones.
bool GetIconImage(HICON icon, CursorImage* out) {
    IconObj* ic = GetIcon(icon);
    if (!ic || !out) return false;
    *out = ic->image;
    return true;
}

} // namespace platform

// Without an instance, the name has to be a number carried in the pointer, which picks a stock
// icon; a text name gives 0 there.
HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    if (!instance)
        return IS_INTRESOURCE(name) ? Stock(false, uint16_t(reinterpret_cast<uintptr_t>(name))) : 0;
    return FromResource(instance, name, false);
}

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance)
        return IS_INTRESOURCE(name) ? Stock(true, uint16_t(reinterpret_cast<uintptr_t>(name))) : 0;
    return FromResource(instance, name, true);
}

// The data may be released after the call, since the picture is decoded into memory of its own.
HICON CreateIconFromICO(const void* data, DWORD size) {
    return FromFile(data, size, false);
}

HCURSOR CreateCursorFromCUR(const void* data, DWORD size) {
    return FromFile(data, size, true);
}

// Stock icons stay in place and still give TRUE. DeleteObject refuses icons, so they have to be
// removed here.
BOOL DestroyIcon(HICON icon) {
    IconObj* ic = GetIcon(icon);
    if (!ic) return FALSE;
    if (!ic->stock) RemoveObject(icon);
    return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) {
    return DestroyIcon(cursor);
}

// Paints the picture at its own size, without scaling or blending: a pixel is drawn, inverts what
// is there, or leaves it alone.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    DC* dc = GetDCObj(hdc);
    IconObj* ic = GetIcon(icon);
    if (!dc || !ic) return FALSE;
    Target t;
    // Having no surface to paint on counts as success; FALSE is kept for bad handles.
    if (!AcquireTarget(dc, &t)) return TRUE;
    const CursorImage& im = ic->image;
    // Turning a colour into a pixel value is done once per distinct colour and call: a 32 × 32
    // icon of 16 opaque colours needs 16 conversions rather than 1024.
    std::unordered_map<uint32_t, uint8_t> cache;
    auto resolve = [&](uint32_t rgba) {
        auto it = cache.find(rgba);
        if (it != cache.end()) return it->second;
        uint8_t b;
        // RGBQUAD starts with blue, which Rgba keeps in bits 16 to 23, so the order is turned
        // round here.
        RGBQUAD q{BYTE(rgba >> 16), BYTE(rgba >> 8), BYTE(rgba), 0};
        if (t.space == Space::Device)
            DibColorsToDevice(dc, t, &q, 1, &b);
        else
            b = ResolveColor(dc, t, rgba & 0xFFFFFF);
        cache.emplace(rgba, b);
        return b;
    };
    int ox = x + t.originX, oy = y + t.originY;
    RECT area{int16_t(ox), int16_t(oy), int16_t(ox + im.width), int16_t(oy + im.height)};
    for (const RECT& c : ClipTo(t, area)) {
        for (int yy = c.top; yy < c.bottom; ++yy)
            for (int xx = c.left; xx < c.right; ++xx) {
                // Counted from the unclipped corner: if clipping cuts five columns off the left,
                // the first pixel painted still comes from column 5 of the picture.
                size_t k = size_t(yy - oy) * im.width + (xx - ox);
                uint8_t* d = t.At(xx, yy);
                uint32_t px = im.rgba[k];
                // Alpha is a plain threshold: 128 draws the pixel in full, 127 does not draw it.
                if ((px >> 24) >= 128)
                    *d = resolve(px);
                else if (ic->invert[k])
                    *d = uint8_t(~*d);
            }
        t.Touch(c.left, c.top, c.right, c.bottom);
    }
    t.Flush();
    return TRUE;
}
