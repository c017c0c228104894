// GIF, icon, bitmap and PNG writers.
#include "formats.h"

#include <gif_lib.h>
#include <png.h>

#include <cstdio>

namespace artgen {

namespace {

// Turns indexed pictures into image-file bytes, and stores bytes or PNG images on disk. The GIF
// goes through giflib, which hands its output piece by piece to the callback below, and that
// appends it to a byte vector. Icon and bitmap are built field by field with little-endian helpers
// and share one header writer and one palette writer. The three encoders work in memory and open
// no file, while the PNG writers open their path themselves.
int AppendBytes(GifFileType* gif, const GifByteType* data, int len) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + len);
    return len;
}

// Low byte first: 0x1234 is stored as 34 12. Bits above the sixteenth are dropped.
void Put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// BITMAPINFOHEADER; icons give twice the height (colour rows, then mask rows).
void PutInfoHeader(Bytes& b, int w, int h, int bits, uint32_t imageSize, int colours) {
    Put32(b, 40);
    Put32(b, uint32_t(w));
    Put32(b, uint32_t(h));
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, 0); // BI_RGB
    Put32(b, imageSize);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, uint32_t(colours));
    Put32(b, 0);
}

// The file wants blue, green, red and a zero byte, while the palette holds red first, hence the
// reversed indices.
void PutQuads(Bytes& b, const Picture& pic, int colours) {
    for (int i = 0; i < colours; ++i) {
        b.push_back(pic.pal[i][2]);
        b.push_back(pic.pal[i][1]);
        b.push_back(pic.pal[i][0]);
        b.push_back(0);
    }
}

} // namespace

Bytes EncodeGif(const Picture& pic) {
    Bytes out;
    int err = 0;
    // giflib keeps the address of `out` as its user data, so the vector must stay in place until
    // the file is closed.
    GifFileType* gif = EGifOpen(&out, AppendBytes, &err);
    if (!gif) return {};
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {pic.pal[i][0], pic.pal[i][1], pic.pal[i][2]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    bool ok = map && EGifPutScreenDesc(gif, pic.w, pic.h, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pic.w, pic.h, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < pic.h; ++y) {
        auto* row = const_cast<GifPixelType*>(&pic.px[std::size_t(y) * pic.w]);
        ok = EGifPutLine(gif, row, pic.w) == GIF_OK;
    }
    // giflib copied the map for the screen descriptor, so this one is freed here whether or not
    // the calls succeeded.
    if (map) GifFreeMapObject(map);
    // Closing writes the GIF's end mark and releases the handle, so it runs after a failed step
    // too. If it fails, the bytes collected so far are thrown away.
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    return ok ? out : Bytes{};
}

Bytes EncodeIco(const std::vector<IconImage>& images) {
    Bytes dir, data;
    Put16(dir, 0);
    Put16(dir, 1); // icon
    Put16(dir, unsigned(images.size()));
    // Image data starts behind the 6-byte header and one 16-byte entry per image: with two images
    // the first lies at 38.
    uint32_t offset = uint32_t(6 + 16 * images.size());
    for (const IconImage& im : images) {
        int w = im.pic.w, h = im.pic.h;
        // Rows of both parts are padded to 4 bytes: width 16 gives 16 colour bytes and 4 mask
        // bytes, width 32 gives 32 and 4.
        int xorStride = (w + 3) & ~3, andStride = ((w + 31) / 32) * 4;
        // Header, palette, colour rows and mask rows: 32 x 32 makes 40 + 1024 + 1024 + 128 = 2216
        // bytes, so a second image would start at 38 + 2216 = 2254.
        uint32_t size = uint32_t(40 + 256 * 4 + xorStride * h + andStride * h);
        // One byte per side: a width of 256 wraps to 0, which the format reads as 256.
        dir.push_back(uint8_t(w));
        dir.push_back(uint8_t(h));
        dir.push_back(0); // 256 colours
        dir.push_back(0);
        Put16(dir, 1);
        Put16(dir, 8);
        Put32(dir, size);
        Put32(dir, offset);
        offset += size;
        PutInfoHeader(data, w, 2 * h, 8, uint32_t(xorStride * h + andStride * h), 256);
        PutQuads(data, im.pic, 256);
        // Rows are stored bottom first. Masked pixels get index 0; where the platform XORs colours
        // onto the screen, entry 0 has to be black for the background to show unchanged.
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x)
                data.push_back(im.transparent[std::size_t(y) * w + x] ? 0 : im.pic.At(x, y));
            for (int x = w; x < xorStride; ++x)
                data.push_back(0);
        }
        for (int y = h - 1; y >= 0; --y)
            for (int byte = 0; byte < andStride; ++byte) {
                uint8_t bits = 0;
                // The leftmost pixel takes the top bit, so pixel 9 is 0x40 of byte 1. The test
                // against `w` leaves padding bits clear and keeps the index from running into the
                // next row.
                for (int k = 0; k < 8; ++k) {
                    int x = byte * 8 + k;
                    if (x < w && im.transparent[std::size_t(y) * w + x]) bits |= uint8_t(0x80 >> k);
                }
                data.push_back(bits);
            }
    }
    dir.insert(dir.end(), data.begin(), data.end());
    return dir;
}

Bytes EncodeBmp4(const Picture& pic) {
    // Four bits a pixel, rounded up to whole 32-bit words: width 32 gives 16 bytes, width 33 gives
    // 20.
    int stride = ((pic.w * 4 + 31) / 32) * 4;
    uint32_t imageSize = uint32_t(stride * pic.h);
    uint32_t bitsAt = 14 + 40 + 16 * 4;
    Bytes b;
    b.push_back('B');
    b.push_back('M');
    Put32(b, bitsAt + imageSize);
    Put32(b, 0);
    Put32(b, bitsAt);
    PutInfoHeader(b, pic.w, pic.h, 4, imageSize, 16);
    PutQuads(b, pic, 16);
    for (int y = pic.h - 1; y >= 0; --y) {
        Bytes row(std::size_t(stride), 0);
        // Two pixels share a byte, the even one in the high half: indices 6 and 15 make 0x6F. The
        // row must start as zeros because the halves are ORed in.
        for (int x = 0; x < pic.w; ++x)
            row[std::size_t(x / 2)] |= uint8_t((pic.At(x, y) & 15) << ((x & 1) ? 0 : 4));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

bool WritePng(const std::string& path, const Picture& pic, int zoom) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // `info` is null if either creation failed, so this one test covers both.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        return false;
    }
    // libpng reports errors by longjmp; without exceptions this is its one error path.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(pic.w * zoom), png_uint_32(pic.h * zoom), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(std::size_t(pic.w) * zoom * 3);
    for (int y = 0; y < pic.h; ++y) {
        for (int x = 0; x < pic.w * zoom; ++x) {
            const uint8_t* c = pic.pal[pic.At(x / zoom, y)];
            row[std::size_t(x) * 3] = c[0];
            row[std::size_t(x) * 3 + 1] = c[1];
            row[std::size_t(x) * 3 + 2] = c[2];
        }
        // The widened row is built once and written `zoom` times, which enlarges the picture
        // downwards as the division by `zoom` does sideways.
        for (int z = 0; z < zoom; ++z)
            png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may only show up here.
    return std::fclose(f) == 0;
}

bool WriteRgbaPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(w);
    png.height = png_uint_32(h);
    png.format = PNG_FORMAT_RGBA;
    // The zero stride tells libpng that rows follow each other without gaps.
    return png_image_write_to_file(&png, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

bool WriteFile(const std::string& path, const Bytes& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // The close comes first in the test so that the file is closed after a short write too.
    return std::fclose(f) == 0 && ok;
}

} // namespace artgen
