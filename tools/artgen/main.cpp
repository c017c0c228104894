// artgen: paints the launcher's pictures, icon and glyphs and writes them to a folder.
//   artgen OUTDIR              writes the GIF, ICO and BMP files
//   artgen OUTDIR --preview D  also writes PNG previews and window mock-ups to D
#include "art.h"
#include "preview.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fprintf(stderr, "usage: artgen OUTDIR [--preview PNGDIR]\n");
        return 2;
    }
    std::string error;
    std::vector<artgen::ArtFile> files = artgen::generateAll(error);
    if (files.empty()) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (argc == 4) std::filesystem::create_directories(argv[3], ec);
    for (const artgen::ArtFile& f : files) {
        std::string path = std::string(argv[1]) + "/" + f.name;
        if (!artgen::writeFile(path, f.data)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc == 4 && !artgen::writePreviews(files, argv[3], error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
