// Icons and cursors: ICO data decoded and drawn with transparency and inversion, damaged data
// refused, stock images present.
#include <png.h>

#include <cstring>

#include "gdifixture.h"
#include "platform/kernel/kernel.h"
#include "platform/kernel/rescontainer.h"
#include "platform/kernel/resource.h"

namespace {

// Stores the low byte first, as the ICO and BMP formats require.
void Put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = (uint8_t)x;
    v[at + 1] = (uint8_t)(x >> 8);
}
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v[at + i] = (uint8_t)(x >> (8 * i));
}

// A 16 × 16 four-bit icon: the left half blue, the right half transparent, and pixel (12, 3)
// inverting the screen.
std::vector<uint8_t> MakeIco() {
    // The parts begin at 22 (header), 62 (16 colours), 126 (colour rows of 8 bytes) and 254 (mask
    // rows of 2 bytes padded to 4), for a total of 318 bytes.
    const size_t dib = 6 + 16, colors = dib + 40, xorAt = colors + 64, andAt = xorAt + 16 * 8;
    std::vector<uint8_t> v(andAt + 16 * 4, 0);
    Put16(v, 2, 1);
    Put16(v, 4, 1);
    v[6] = 16;
    v[7] = 16;
    v[8] = 16;
    Put16(v, 10, 1);
    Put16(v, 12, 4);
    // The directory entry gives the length of the image, 318 - 22 = 296 bytes, and then its
    // offset, 22.
    Put32(v, 14, (uint32_t)(v.size() - dib));
    Put32(v, 18, (uint32_t)dib);
    Put32(v, dib, 40);
    Put32(v, dib + 4, 16);
    // The height is twice the icon's because it counts the colour rows and the mask rows together.
    Put32(v, dib + 8, 32);
    Put16(v, dib + 12, 1);
    Put16(v, dib + 14, 4);
    // Colour 12 is blue, 15 white.
    v[colors + 12 * 4 + 0] = 255;
    v[colors + 15 * 4 + 0] = v[colors + 15 * 4 + 1] = v[colors + 15 * 4 + 2] = 255;
    for (int row = 0; row < 16; ++row) { // stored bottom-up
        int y = 15 - row;
        for (int x = 0; x < 16; ++x) {
            // Colour and mask work as a pair. Mask 0 shows the colour, mask 1 with black leaves
            // the screen alone, and mask 1 with white inverts it.
            int c = x < 8 ? 12 : (x == 12 && y == 3 ? 15 : 0);
            // Two pixels share a byte, the even x in the high half. Pixel (12, 3) is in stored row
            // 12, so 15 << 4 goes to byte 126 + 96 + 6 = 228.
            v[xorAt + row * 8 + x / 2] |= (uint8_t)(c << (x & 1 ? 0 : 4));
            if (x >= 8) v[andAt + row * 4 + x / 8] |= (uint8_t)(0x80 >> (x & 7));
        }
    }
    return v;
}

TEST_F(GdiTest, IconsDrawWithTransparencyAndInversion) {
    std::vector<uint8_t> ico = MakeIco();
    HICON icon = CreateIconFromICO(ico.data(), (DWORD)ico.size());
    ASSERT_NE(icon, 0);
    platform::CursorImage img;
    ASSERT_TRUE(platform::GetIconImage(icon, &img));
    EXPECT_EQ(img.width, 16);
    EXPECT_EQ(img.height, 16);
    // Alpha is the top byte of the value, followed by blue, green and red.
    EXPECT_EQ(img.rgba[0], 0xFFFF0000u); // blue, opaque
    EXPECT_EQ(img.rgba[15] >> 24, 0u);
    Canvas cv(20, 20, 7);
    // The offset of 2 applies to all the checks below: canvas (14, 5) is the icon's inverting
    // pixel (12, 3), and canvas (0, 0) lies outside the icon.
    ASSERT_TRUE(DrawIcon(cv.dc, 2, 2, icon));
    std::vector<uint8_t> px = cv.Pixels();
    EXPECT_EQ(px[2 * 20 + 2], 252);  // static blue
    EXPECT_EQ(px[2 * 20 + 12], 7);   // transparent
    EXPECT_EQ(px[5 * 20 + 14], 248); // inverted: ~7
    EXPECT_EQ(px[0], 7);
    EXPECT_TRUE(DestroyIcon(icon));
    // The handle died with the first call, so a second one fails.
    EXPECT_FALSE(DestroyIcon(icon));
}

TEST_F(GdiTest, IconsMayHoldPngImages) {
    // A 4 × 4 RGBA picture: opaque red above, half-transparent green below.
    std::vector<uint32_t> rgba(16);
    // In memory on a little-endian host 0xFF0000FF is the bytes FF 00 00 FF, which is red, green,
    // blue and alpha as PNG_FORMAT_RGBA wants them.
    for (int i = 0; i < 16; ++i)
        rgba[i] = i < 8 ? 0xFF0000FFu : 0x8000FF00u;
    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = 4;
    img.height = 4;
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer the call only reports the size needed. The second call does the writing.
    ASSERT_TRUE(png_image_write_to_memory(&img, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> png(size);
    ASSERT_TRUE(png_image_write_to_memory(&img, png.data(), &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> ico(22, 0);
    Put16(ico, 2, 1);
    Put16(ico, 4, 1);
    ico[6] = ico[7] = 4;
    Put16(ico, 12, 32);
    Put32(ico, 14, (uint32_t)size);
    Put32(ico, 18, 22);
    ico.insert(ico.end(), png.begin(), png.begin() + size);
    HICON icon = CreateIconFromICO(ico.data(), (DWORD)ico.size());
    platform::CursorImage out;
    ASSERT_TRUE(platform::GetIconImage(icon, &out));
    EXPECT_EQ(out.width, 4);
    EXPECT_EQ(out.rgba, rgba);
    // A damaged picture inside is refused like any other.
    ico[22 + 20] ^= 0xFF;
    // Byte 20 of a PNG is the top byte of the height in its header chunk, so the height of 4
    // becomes 0xFF000004 and the chunk's checksum no longer matches either.
    EXPECT_EQ(CreateIconFromICO(ico.data(), (DWORD)ico.size()), 0);
    DestroyIcon(icon);
}

TEST_F(GdiTest, DamagedIconDataIsRefused) {
    std::vector<uint8_t> good = MakeIco();
    struct Damage {
        const char* name;
        // A function rather than an offset and a value, because some kinds of damage change the
        // length of the data too.
        void (*apply)(std::vector<uint8_t>&);
    };
    const Damage damages[] = {
        {"cut short", [](std::vector<uint8_t>& v) { v.resize(40); }},
        {"cursor type", [](std::vector<uint8_t>& v) { v[2] = 2; }},
        {"no images", [](std::vector<uint8_t>& v) { v[4] = 0; }},
        {"many images", [](std::vector<uint8_t>& v) { v[4] = 200; }},
        {"offset beyond", [](std::vector<uint8_t>& v) { Put32(v, 18, 0x7FFFFFF0); }},
        {"length beyond", [](std::vector<uint8_t>& v) { Put32(v, 14, 0x7FFFFFF0); }},
        {"huge width", [](std::vector<uint8_t>& v) { Put32(v, 22 + 4, 100000); }},
        {"odd depth", [](std::vector<uint8_t>& v) { Put16(v, 22 + 14, 3); }},
        // The directory agrees with the data here; the image itself is too short.
        {"colour rows cut",
         [](std::vector<uint8_t>& v) {
             // Only 10 of the 128 bytes of colour rows remain. The length is then corrected to 136
             // - 22 = 114, otherwise this would just repeat the case of a length beyond the end.
             v.resize(22 + 40 + 64 + 10);
             Put32(v, 14, (uint32_t)(v.size() - 22));
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> bad = good;
        d.apply(bad);
        EXPECT_EQ(CreateIconFromICO(bad.data(), (DWORD)bad.size()), 0);
    }
    EXPECT_EQ(CreateIconFromICO(nullptr, 100), 0);
}

// Every single damaged byte and every truncation of a valid file: each either decodes or is
// refused, and a decoded one draws inside its bounds (the sanitizer builds watch the memory).
TEST_F(GdiTest, IconAndBitmapDecodersSurviveEveryDamagedByte) {
    Canvas cv(40, 40, 7);
    // Neither helper expects a particular outcome, since some changed bytes still leave a valid
    // image. Whatever decodes is destroyed at once.
    auto tryIcon = [&](const std::vector<uint8_t>& v) {
        if (HICON h = CreateIconFromICO(v.data(), (DWORD)v.size())) {
            DrawIcon(cv.dc, 1, 1, h);
            DestroyIcon(h);
        }
    };
    auto tryBitmap = [&](const std::vector<uint8_t>& v) {
        if (HBITMAP b = CreateBitmapFromDIBData(v.data(), (DWORD)v.size())) DeleteObject(b);
    };
    std::vector<uint8_t> ico = MakeIco();
    // A BMP file made from the icon's image: file header, then its DIB with a normal height.
    std::vector<uint8_t> bmp(14, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // The directory's 22 bytes are skipped and the DIB is taken whole, so the mask rows stay
    // behind the pixels as extra data.
    bmp.insert(bmp.end(), ico.begin() + 22, ico.end());
    // A bitmap has no mask to count, so the doubled height of 32 goes back to 16.
    Put32(bmp, 14 + 8, 16);
    Put32(bmp, 10, 14 + 40 + 64);
    // All bits clear, all set, only the top bit, and all but the top bit: between them they push
    // sizes and offsets to zero, to huge values and across the sign.
    const uint8_t values[] = {0x00, 0xFF, 0x80, 0x7F};
    for (const std::vector<uint8_t>* file : {&ico, &bmp}) {
        bool isIco = file == &ico;
        for (size_t i = 0; i < file->size(); ++i)
            for (uint8_t v : values) {
                std::vector<uint8_t> bad = *file;
                bad[i] = v;
                isIco ? tryIcon(bad) : tryBitmap(bad);
            }
        // The lengths run from 0, an empty vector, to one byte short of the whole file.
        for (size_t n = 0; n < file->size(); ++n) {
            std::vector<uint8_t> cut(file->begin(), file->begin() + n);
            isIco ? tryIcon(cut) : tryBitmap(cut);
        }
    }
}

TEST_F(GdiTest, IconsCursorsAndBitmapsLoadFromTheProgramsResources) {
    std::vector<uint8_t> ico = MakeIco();
    std::vector<uint8_t> cur = ico;
    // In a cursor's directory entry the fields at 10 and 12 hold the hot spot, where an icon has
    // its planes and bit depth.
    cur[2] = 2; // the same image as a cursor, hot spot (3, 4)
    Put16(cur, 10, 3);
    Put16(cur, 12, 4);
    std::vector<uint8_t> bmp(14, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp.insert(bmp.end(), ico.begin() + 22, ico.end());
    Put32(bmp, 14 + 8, 16);
    Put32(bmp, 10, 14 + 40 + 64);
    platform::ResContainerWriter w;
    using platform::ResId;
    // The first number is the resource type (14 icon group, 12 cursor group, 2 bitmap) and the
    // second is the name that the Load calls ask for.
    ASSERT_TRUE(w.Add(ResId::Number(14), ResId::Number(900), ico.data(), ico.size()));
    ASSERT_TRUE(w.Add(ResId::Number(12), ResId::Number(5), cur.data(), cur.size()));
    ASSERT_TRUE(w.Add(ResId::Number(2), ResId::Number(301), bmp.data(), bmp.size()));
    static std::vector<uint8_t> container; // must outlive the run
    container = w.Finish();
    platform::SetProgramResources(container.data(), container.size());
    HINSTANCE self = GetModuleHandle(nullptr);

    HICON icon = LoadIcon(self, MAKEINTRESOURCE(900));
    platform::CursorImage img;
    ASSERT_TRUE(platform::GetIconImage(icon, &img));
    EXPECT_EQ(img.width, 16);
    DestroyIcon(icon);
    HCURSOR cursor = LoadCursor(self, MAKEINTRESOURCE(5));
    ASSERT_TRUE(platform::GetIconImage(cursor, &img));
    EXPECT_EQ(img.hotX, 3);
    EXPECT_EQ(img.hotY, 4);
    DestroyCursor(cursor);
    HBITMAP b = LoadBitmap(self, MAKEINTRESOURCE(301));
    BITMAP bm{};
    ASSERT_EQ(GetObject(b, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 16);
    EXPECT_EQ(bm.bmHeight, 16);
    Canvas cv(16, 16, 0);
    HDC mdc = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mdc, b);
    BitBlt(cv.dc, 0, 0, 16, 16, mdc, 0, 0, SRCCOPY);
    EXPECT_EQ(cv.At(0, 0), 252); // the icon's blue half
    // The bitmap leaves the context before either of them is deleted.
    SelectObject(mdc, old);
    DeleteDC(mdc);
    DeleteObject(b);
    EXPECT_EQ(LoadIcon(self, MAKEINTRESOURCE(901)), 0);
    // Number 900 exists, but only among the icons: a lookup has to match the type as well as the
    // name.
    EXPECT_EQ(LoadBitmap(self, MAKEINTRESOURCE(900)), 0); // an icon is no bitmap
    // Detaches the container, so that later tests don't find these resources.
    platform::SetProgramResources(nullptr, 0);
}

TEST_F(GdiTest, StockIconsAndCursorsExist) {
    const LPCSTR cursors[] = {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEWE, IDC_SIZENS};
    for (LPCSTR id : cursors) {
        HCURSOR c = LoadCursor(0, id);
        // The identifier is a small integer in the guise of a string pointer. Printing it without
        // the cast would read from that address.
        ASSERT_NE(c, 0) << (uintptr_t)id;
        platform::CursorImage img;
        ASSERT_TRUE(platform::GetIconImage(c, &img));
        EXPECT_GE(img.hotX, 0);
        EXPECT_LT(img.hotX, img.width);
        EXPECT_EQ(LoadCursor(0, id), c); // the same stock object every time
        // Destroying a stock cursor reports success but has no effect, so the image can still be
        // fetched afterwards.
        EXPECT_TRUE(DestroyCursor(c));
        EXPECT_TRUE(platform::GetIconImage(c, &img)); // stock ones stay
    }
    HICON app = LoadIcon(0, IDI_APPLICATION);
    platform::CursorImage img;
    ASSERT_TRUE(platform::GetIconImage(app, &img));
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.height, 32);
    EXPECT_EQ(LoadIcon(0, MAKEINTRESOURCE(1234)), 0);
}

} // namespace
