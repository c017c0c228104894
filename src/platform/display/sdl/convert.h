// Turning 8-bit hardware indices into 32-bit host pixels through a colour map, at an integer zoom.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace platform {

// One 32-bit host pixel per hardware index, rebuilt only when the palette's version moves on or
// the host pixel layout changes.
struct ColorMap {
    uint32_t pixel[256];
    uint32_t version = 0; // palette version the map was built from; 0: never built
    uint32_t layout = 0;  // host pixel layout it was built for
};

// `pack(r, g, b)` builds one host pixel.
template <typename Pack>
void UpdateColorMap(ColorMap& map, const HardwarePalette& pal, uint32_t layout, Pack pack) {
    if (map.version == pal.version && map.layout == layout) return;
    for (int i = 0; i < 256; i++)
        map.pixel[i] = pack(pal.rgb[i][0], pal.rgb[i][1], pal.rgb[i][2]);
    map.version = pal.version;
    map.layout = layout;
}

// Converts a `w` × `h` block of indices (rows `srcPitch` bytes apart) into 32-bit host pixels (rows
// `dstPitch` bytes apart), each index becoming a `scale` × `scale` square.
void ConvertIndexed(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h,
                    const uint32_t map[256], int scale);

} // namespace platform
