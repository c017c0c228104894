// Makes every file of assets/art in a fixed order.
#include "art.h"

namespace artgen {

// Paints and encodes the art in a fixed order, keeping each file's name, bytes and source picture
// together. A message in `error` stops further GIF encoding and leaves the result empty, so
// callers must pass it in blank.
std::vector<ArtFile> GenerateAll(std::string& error) {
    std::vector<ArtFile> files;
    auto addGif = [&](const char* name, Picture pic) {
        if (!error.empty()) return;
        Bytes data = EncodeGif(pic);
        if (data.empty()) error = std::string("cannot encode ") + name;
        files.push_back({name, data, pic});
    };
    addGif("pic140.gif", Picture140(error));
    addGif("pic141.gif", Picture141());
    addGif("pic151.gif", Picture151(error));
    addGif("pic372.gif", Picture372(error));
    addGif("pic373.gif", Picture373());
    std::vector<IconImage> icon = Icon900(error);
    // This must come before `icon[0]` is read, because Icon900 returns no images on failure.
    if (!error.empty()) return {};
    files.push_back({"icon900.ico", EncodeIco(icon), icon[0].pic});
    for (int id = 301; id <= 306; ++id) {
        Picture g = Glyph(id);
        files.push_back({"bmp" + std::to_string(id) + ".bmp", EncodeBmp4(g), g});
    }
    if (!error.empty()) return {};
    return files;
}

} // namespace artgen
