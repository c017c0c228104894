// icon2png in.ico out.png: the icon's 32 × 32 image as an RGBA PNG, for desktop menus.
#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace {

// Reads the whole ICO file into memory, has the platform layer make an icon of it and fetch its
// pixels, and writes those with libpng's simplified API; a step that fails ends the run with
// status 1.
bool ReadFile(const char* path, std::vector<unsigned char>* out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    unsigned char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        out->insert(out->end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart.
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

bool WritePng(const char* path, const platform::CursorImage& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(img.width);
    png.height = png_uint_32(img.height);
    png.format = PNG_FORMAT_RGBA;
    // A stride of 0 means rows packed without gaps, so img.rgba must hold width * height * 4
    // bytes: 4096 for 32 x 32.
    return png_image_write_to_file(&png, path, 0, img.rgba.data(), 0, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv) {
    static const char kUsage[] =
        "usage: icon2png in.ico out.png\n"
        "Writes the icon's 32 x 32 image as an RGBA PNG, for desktop menus.\n";
    if (argc == 2 && (!strcmp(argv[1], "--help") || !strcmp(argv[1], "-h"))) {
        fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3) {
        fputs(kUsage, stderr);
        return 2;
    }
    std::vector<unsigned char> data;
    if (!ReadFile(argv[1], &data)) {
        fprintf(stderr, "icon2png: cannot read %s\n", argv[1]);
        return 1;
    }
    HICON icon = CreateIconFromICO(data.data(), DWORD(data.size()));
    platform::CursorImage img;
    if (!icon || !platform::GetIconImage(icon, &img) || img.width <= 0) {
        fprintf(stderr, "icon2png: %s is not an icon\n", argv[1]);
        return 1;
    }
    if (!WritePng(argv[2], img)) {
        fprintf(stderr, "icon2png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
