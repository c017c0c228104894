// Test pictures made in memory: GIF files through giflib, LZW streams from a list of codes, and
// a plain LZW encoder that never clears its table.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

struct GifSpec {
    int width;
    int height;
    int colorBits; // global table of 2^colorBits colours
    std::vector<uint8_t> pixels;
    bool interlace = false;
    bool localMap = false;
    bool comment = false; // a comment extension before the image
};

// A whole GIF file.
std::vector<uint8_t> MakeGif(const GifSpec& gifSpec);

// Codes packed low bit first, each with its width, into sub-blocks of at most `blockLen` bytes,
// followed by the terminator (when asked) and nothing else.
std::vector<uint8_t> PackCodes(const std::vector<std::pair<unsigned, unsigned>>& codes,
                               bool terminator = true, unsigned blockLen = 255);

// LZW image data of `pixels` with minimum code size `b`: one clear code first and none after, so
// that the table fills up and stays full; then the end code and the terminator.
std::vector<uint8_t> EncodeWithoutClears(const std::vector<uint8_t>& pixels, unsigned b);

// A "TvPc" picture: the header, `nColors` grey palette entries and the image data.
std::vector<uint8_t> MakePic(unsigned width, unsigned height, unsigned b, unsigned nColors,
                             const std::vector<uint8_t>& imageData);
