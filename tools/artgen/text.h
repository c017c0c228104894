// Lettering for the pictures: a line of text rasterised by FreeType into a coverage mask.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct Mask {
    int w = 0, h = 0;
    std::vector<float> a; // coverage 0..1
    float At(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0.f : a[std::size_t(y) * w + x];
    }
};

// The face every picture is lettered in.
constexpr const char* kTitleFont = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf";

// Renders `text` with letters `pixelSize` pixels high (the em size) and `tracking` extra pixels
// between letters, tightly cropped to the line's ink plus `pad` pixels on every side. On a
// missing font or a FreeType failure the mask is empty and `error` says why.
Mask RenderText(const std::string& text, int pixelSize, int tracking, int pad, std::string& error);

} // namespace artgen
