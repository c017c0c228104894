// The launcher's art: one painter per picture, all deterministic, and the set of files they make.
#pragma once

#include "canvas.h"
#include "formats.h"
#include "text.h"

#include <string>
#include <vector>

namespace artgen {

// A mask placed on a canvas, sampled between its pixels; the shared look of raised gold letters.
struct Lettering {
    Mask mask;
    float x = 0, y = 0; // top-left of the mask in canvas units
    float scale = 1;    // canvas units per mask pixel
    float Sample(float u, float v) const;
    // Gold letters with a dark rim and a bevel lit from the top left; returns coverage.
    float Gold(float u, float v, Rgb& out) const;
};

// Stone paving, 32 x 32 and seamless: 1 is the launcher's panel, 0 the credits' portrait panels.
Picture StoneTile(int which);

// The maker's emblem in full colour over black, size x size pixels (140 in the sheet), with
// coverage in the canvas alpha. `error` is set when the lettering cannot be made.
Canvas PaintEmblem(int size, std::string& error);
// The eleven frames in which the emblem assembles; the last one is the whole emblem.
std::vector<Picture> EmblemFrames(std::string& error);

// A portrait of 54 x 99: head and shoulders over the hole colour.
Picture Portrait(int who);

Picture Picture140(std::string& error); // title picture
Picture Picture141();                   // plain texture
Picture Picture151(std::string& error); // credits background
Picture Picture372(std::string& error); // sprite sheet: emblem frames, portraits, stone tiles
Picture Picture373();                   // sprite sheet: the pieces of the hidden sequence
std::vector<IconImage> Icon900(std::string& error);
Picture Glyph(int id); // check and radio glyphs, ids 301..306, 32 x 32 with 16 colours

struct ArtFile {
    std::string name;
    Bytes data;
    Picture preview; // what the file shows, for the PNG previews
};

// Every file of assets/art, in a fixed order. Empty with `error` set on failure.
std::vector<ArtFile> GenerateAll(std::string& error);

} // namespace artgen
