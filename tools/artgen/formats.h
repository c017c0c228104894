// The file formats the art is stored in: GIF through giflib, icon and bitmap files written by
// hand (both are a header and rows), PNG previews through libpng.
#pragma once

#include "canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

using Bytes = std::vector<uint8_t>;

// An 8-bit GIF87a: one global colour table of 256 entries, one image, not interlaced, no
// extension blocks. Empty on failure.
Bytes EncodeGif(const Picture& pic);

// One image of an icon file: 8-bit colour with the picture's palette; `transparent` marks the
// pixels whose mask bit is set.
struct IconImage {
    Picture pic;
    std::vector<bool> transparent;
};
Bytes EncodeIco(const std::vector<IconImage>& images);

// A 4-bit bitmap file; the picture's pixels must be below 16 and its first 16 palette entries
// are the bitmap's colours.
Bytes EncodeBmp4(const Picture& pic);

// An RGB PNG of the picture through its palette, `zoom` times enlarged.
bool WritePng(const std::string& path, const Picture& pic, int zoom);
// An RGBA PNG of `w` × `h` pixels, four bytes each, top row first.
bool WriteRgbaPng(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba);

bool WriteFile(const std::string& path, const Bytes& data);

} // namespace artgen
