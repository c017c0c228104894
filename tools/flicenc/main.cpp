// flicenc: writes an FLI or FLC animation from GIF frames, or the built-in test animation.
#include <gif_lib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "flicenc.h"

namespace {

// Gathers an Animation in memory, has Encode turn it into bytes and writes them to the output by
// way of a temporary file. The frames come from Demo, or from ReadGif, which main calls for the
// GIFs in command-line order; the first one fixes the size that the others must have. Options
// stand before the file names, because ReadGif copies the FLI choice into each frame as it is
// made. A bad command line exits with 2, a failed read or write with 1.
void Usage(FILE* out) {
    std::fprintf(out,
                 "usage: flicenc [--fli] [--speed N] OUT.flc FRAME.gif...\n"
                 "       flicenc [--fli] --demo WIDTH HEIGHT FRAMES OUT.flc\n"
                 "Writes an animation whose frames are the GIF pictures (their first image and\n"
                 "colour map), each stored in the smallest chunk that shows it; --demo writes a\n"
                 "test animation that uses every chunk kind.\n"
                 "  --fli      an FLI file (COLOR_64 palettes, DELTA_FLI, speed in 1/70 s)\n"
                 "  --speed N  the header's speed (default 66 ms, or 5 for FLI)\n");
}

// Adds one frame to a, made from the first image of the GIF. On false no frame has been added and
// why holds the reason.
bool ReadGif(const char* path, flicenc::Animation& a, std::string& why) {
    int err = 0;
    GifFileType* g = DGifOpenFileName(path, &err);
    if (!g) {
        why = GifErrorString(err);
        return false;
    }
    if (DGifSlurp(g) != GIF_OK || g->ImageCount < 1) {
        // The text is fetched first, as DGifCloseFile frees g.
        why = GifErrorString(g->Error);
        DGifCloseFile(g, &err);
        return false;
    }
    const SavedImage& im = g->SavedImages[0];
    // An image's own colour map takes precedence over the file's global one.
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : g->SColorMap;
    if (a.frames.empty()) {
        a.width = g->SWidth;
        a.height = g->SHeight;
    }
    if (g->SWidth != a.width || g->SHeight != a.height || !map) {
        why = !map ? "no colour map" : "not the size of the first frame";
        DGifCloseFile(g, &err);
        return false;
    }
    flicenc::Frame f;
    // The image may cover only part of the screen; the rest shows the background index.
    f.pixels.assign(size_t(a.width) * size_t(a.height), uint8_t(g->SBackGroundColor));
    const GifImageDesc& d = im.ImageDesc;
    // Pixels beyond the screen are dropped: with a screen width of 320, an image 40 wide at Left
    // 300 keeps x from 0 to 19.
    for (int y = 0; y < d.Height; y++)
        for (int x = 0; x < d.Width; x++)
            if (d.Left + x < a.width && d.Top + y < a.height)
                f.pixels[size_t(d.Top + y) * size_t(a.width) + size_t(d.Left + x)] =
                    im.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
    // Entries past the map's end stay black; a map of 16 colours fills bytes 0 to 47.
    f.palette.assign(768, 0);
    for (int k = 0; k < map->ColorCount && k < 256; k++) {
        f.palette[size_t(3 * k)] = map->Colors[k].Red;
        f.palette[size_t(3 * k + 1)] = map->Colors[k].Green;
        f.palette[size_t(3 * k + 2)] = map->Colors[k].Blue;
    }
    f.color64 = a.fli;
    a.frames.push_back(f);
    DGifCloseFile(g, &err);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    flicenc::Animation a;
    bool demo = false, speedSet = false;
    int demoArgs[3] = {0, 0, 0};
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; i++) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            Usage(stdout);
            return 0;
        } else if (!std::strcmp(argv[i], "--fli")) {
            a.fli = true;
        } else if (!std::strcmp(argv[i], "--speed") && i + 1 < argc) {
            a.speed = uint32_t(std::strtoul(argv[++i], nullptr, 10));
            speedSet = true;
        } else if (!std::strcmp(argv[i], "--demo") && i + 3 < argc) {
            demo = true;
            // i ends on the last value, so the loop's own i++ steps past it. atoi gives 0 for a
            // word, which the size check below refuses.
            for (int k = 0; k < 3; k++)
                demoArgs[k] = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "flicenc: unknown option %s\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    // A demo takes the output name alone; otherwise at least one GIF must follow it.
    if (i >= argc || (demo && i + 1 != argc) || (!demo && i + 1 >= argc)) {
        Usage(stderr);
        return 2;
    }
    const std::string out = argv[i++];
    if (demo) {
        if (demoArgs[0] < 1 || demoArgs[1] < 1 || demoArgs[2] < 1 || demoArgs[0] > 4096 ||
            demoArgs[1] > 4096 || demoArgs[2] > 4000) {
            std::fprintf(stderr,
                         "flicenc: the demo needs a size of 1 to 4096 and 1 to 4000 frames\n");
            return 2;
        }
        // Demo's result replaces the whole Animation, so a speed from the command line is kept
        // aside and put back.
        const uint32_t speed = a.speed;
        a = flicenc::Demo(demoArgs[0], demoArgs[1], demoArgs[2], a.fli);
        if (speedSet) a.speed = speed;
    } else {
        if (!speedSet && a.fli) a.speed = 5;
        for (; i < argc; i++) {
            std::string why;
            if (!ReadGif(argv[i], a, why)) {
                std::fprintf(stderr, "flicenc: %s: %s\n", argv[i], why.c_str());
                return 1;
            }
        }
    }
    const std::vector<uint8_t> bytes = flicenc::Encode(a);
    // Written beside the target and renamed, so that a failed write leaves no half file.
    const std::string tmp = out + ".tmp" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    // fclose writes out what is still buffered, so a full disk may show only there.
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
        std::fclose(f) != 0) {
        std::fprintf(stderr, "flicenc: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return 1;
    }
    if (std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::fprintf(stderr, "flicenc: cannot write %s: %s\n", out.c_str(), std::strerror(errno));
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
