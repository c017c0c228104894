// Writing screenshots with libpng.
#include "platform/automation/shot.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

#include "platform/user/user.h"
#include "platform/user/wincore.h"

namespace platform {

namespace {

// Turns a block of an indexed surface into an RGB PNG on disk. WriteWindowShot finds the surface
// and origin a window draws to and hands its client-sized block to WriteSurfacePng, which looks
// each pixel up in the palette and builds the rows in memory before it opens the file. WriteRows
// then makes the libpng calls, while PngFile owns the file and the libpng structs and gives them
// back on whichever path returns.
struct PngFile {
    FILE* f = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngFile() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (f) fclose(f);
    }
};

// libpng reports failures by longjmp; these rows are plain data, so nothing is left half-built.
bool WriteRows(PngFile& out, int w, int h, std::vector<png_bytep>& rows) {
    // An error in one of the calls below comes back here with a non-zero value and turns into
    // false.
    if (setjmp(png_jmpbuf(out.png))) return false;
    png_init_io(out.png, out.f);
    png_set_IHDR(out.png, out.info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(out.png, out.info);
    png_write_image(out.png, rows.data());
    png_write_end(out.png, nullptr);
    return true;
}

} // namespace

bool WriteSurfacePng(const Surface& surface, int x, int y, int w, int h,
                     const HardwarePalette& palette, const std::string& path, std::string* error) {
    // The bounds are checked once here for the whole copy loop: on a surface 640 wide, x = 600
    // passes with w = 40 and is refused with w = 41.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > surface.width || y + h > surface.height) {
        *error = "the window shows nothing to take a picture of";
        return false;
    }
    std::vector<png_byte> rgb(size_t(w) * h * 3);
    std::vector<png_bytep> rows(h);
    for (int row = 0; row < h; row++) {
        const uint8_t* src = surface.pixels.data() + size_t(y + row) * surface.pitch + x;
        png_bytep dst = rgb.data() + size_t(row) * w * 3;
        for (int col = 0; col < w; col++)
            memcpy(dst + col * 3, palette.rgb[src[col]], 3);
        rows[row] = dst;
    }
    PngFile out;
    out.f = fopen(path.c_str(), "wb");
    if (!out.f) {
        *error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    out.info = out.png ? png_create_info_struct(out.png) : nullptr;
    // The flush brings a late write error out while it can still be reported; the fclose in the
    // destructor ignores its result.
    if (!out.info || !WriteRows(out, w, h, rows) || fflush(out.f) != 0) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

bool WriteWindowShot(HWND hwnd, const std::string& path, std::string* error) {
    WindowDrawTarget target;
    RECT client;
    if (!GetWindowDrawTarget(hwnd, true, &target) || !target.surface ||
        !GetClientRect(hwnd, &client)) {
        *error = "the window shows nothing now (hidden or minimised)";
        return false;
    }
    return WriteSurfacePng(*target.surface, target.originX, target.originY,
                           client.right - client.left, client.bottom - client.top,
                           SurfacePalette(*target.surface), path, error);
}

} // namespace platform
