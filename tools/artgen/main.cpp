// artgen: paints the launcher's pictures, icon and glyphs and writes them to a folder (the
// usage text below lists the forms).
#include "art.h"
#include "preview.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Chooses between help, the desktop icons and the full art set with optional previews, going by
// the number of arguments and the option words. Output folders are checked or made before any
// painting, so a bad path fails early. The art is generated in memory, then written file by file,
// and the previews are made last from the same list. The exit code is 0 for success, 1 for a
// failed step and 2 for wrong arguments.
const char kUsage[] = "usage: artgen OUTDIR [--preview PNGDIR]\n"
                      "       artgen --icons ICONDIR\n"
                      "Paints the launcher's art: the pictures, icon and glyphs into OUTDIR (with\n"
                      "PNG previews and window mock-ups into PNGDIR), or the desktop icons at\n"
                      "48, 64, 128 and 256 pixels into ICONDIR.\n";

// Links are followed, so a link to a folder counts. A path that cannot be examined gives false,
// just like a missing one.
bool IsDir(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An output folder exists, or is made as the last step of a path whose parent exists. A word
// that looks like an option is no folder, and none is made at the root.
bool OutputFolder(const std::string& dir) {
    if (dir.empty() || dir[0] == '-') {
        std::fprintf(stderr, "artgen: \"%s\" is not an output folder\n%s", dir.c_str(), kUsage);
        return false;
    }
    if (IsDir(dir)) return true;
    // Trailing slashes go first, or the last slash found would be the one at the end. "out/art/"
    // has the parent "out", "art" has "." and "/art" has "/".
    std::string parent = dir;
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const size_t slash = parent.find_last_of('/');
    parent = slash == std::string::npos ? "." : slash == 0 ? "/" : parent.substr(0, slash);
    if (parent == "/") {
        std::fprintf(stderr, "artgen: will not make the folder %s at the root\n", dir.c_str());
        return false;
    }
    if (!IsDir(parent)) {
        std::fprintf(stderr, "artgen: cannot make %s: there is no folder %s\n", dir.c_str(),
                     parent.c_str());
        return false;
    }
    // EEXIST passes because the folder may have appeared since the check above.
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "artgen: cannot make %s: %s\n", dir.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string error;
    if (argc == 3 && !std::strcmp(argv[1], "--icons")) {
        if (!OutputFolder(argv[2])) return 1;
        if (!artgen::WriteDesktopIcons(argv[2], error)) {
            std::fprintf(stderr, "artgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--preview") == 0)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!OutputFolder(argv[1]) || (argc == 4 && !OutputFolder(argv[3]))) return 1;
    std::vector<artgen::ArtFile> files = artgen::GenerateAll(error);
    // An empty list is how GenerateAll reports failure, with the reason in `error`.
    if (files.empty()) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    for (const artgen::ArtFile& f : files) {
        std::string path = std::string(argv[1]) + "/" + f.name;
        if (!artgen::WriteFile(path, f.data)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    if (argc == 4 && !artgen::WritePreviews(files, argv[3], error)) {
        std::fprintf(stderr, "artgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
