// Makes every file of assets/art in a fixed order.
#include "art.h"

namespace artgen {

std::vector<ArtFile> generateAll(std::string& error) {
    std::vector<ArtFile> files;
    auto addGif = [&](const char* name, Picture pic) {
        if (!error.empty()) return;
        Bytes data = encodeGif(pic);
        if (data.empty()) error = std::string("cannot encode ") + name;
        files.push_back({name, data, pic});
    };
    addGif("pic140.gif", picture140(error));
    addGif("pic141.gif", picture141());
    addGif("pic151.gif", picture151(error));
    addGif("pic372.gif", picture372(error));
    addGif("pic373.gif", picture373());
    std::vector<IconImage> icon = icon900(error);
    if (!error.empty()) return {};
    files.push_back({"icon900.ico", encodeIco(icon), icon[0].pic});
    for (int id = 301; id <= 306; ++id) {
        Picture g = glyph(id);
        files.push_back({"bmp" + std::to_string(id) + ".bmp", encodeBmp4(g), g});
    }
    if (!error.empty()) return {};
    return files;
}

} // namespace artgen
