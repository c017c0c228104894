// A small FLI/FLC encoder: frames of 8-bit pixels and palettes become an animation file with the
// chunk kind of each frame chosen or forced (run-length, line deltas, stored, black, palettes).
#pragma once

#include <cstdint>
#include <vector>

namespace flicenc {

enum class Pixels {
    Auto,     // the smallest of the chunks below that can show the frame
    ByteRun,  // BYTE_RUN (15)
    DeltaFLC, // DELTA_FLC (7), word-oriented line delta
    DeltaFLI, // DELTA_FLI (12), byte-oriented line delta
    Copy,     // FLI_COPY (16)
    Black,    // BLACK (13); the frame must be all 0
    None,     // no pixel chunk: the frame repeats the one before
};

struct Frame {
    std::vector<uint8_t> pixels;  // width × height colour numbers, row after row
    std::vector<uint8_t> palette; // 768 bytes of red, green, blue; empty: the last one stays
    Pixels kind = Pixels::Auto;
    bool color64 = false; // the palette as COLOR_64 (6-bit components) instead of COLOR_256
};

struct Animation {
    int width = 0;
    int height = 0;
    bool fli = false;    // 0xAF11 (speed in 1/70 s) instead of 0xAF12 (milliseconds)
    uint32_t speed = 66; // as stored
    uint32_t created = 0x12345678;
    std::vector<Frame> frames;
};

// The whole file. Palette chunks carry the entries that changed since the last palette (all 256
// in the first); delta chunks are made against the frame before.
std::vector<uint8_t> Encode(const Animation& a);

// A test animation of `frames` frames that uses every chunk kind at least once when it has 8 or
// more frames: a moving pattern over a gradient palette, with palette changes on the way.
Animation Demo(int width, int height, int frames, bool fli);

} // namespace flicenc
