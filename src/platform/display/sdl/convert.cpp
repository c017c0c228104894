// The 8-bit to 32-bit conversion behind every present; it runs over the whole window whenever
// the palette animates, so its inner loop is written for speed.
#include "platform/display/sdl/convert.h"

#include <cstring>

namespace platform {

namespace {

void ConvertRow(const uint8_t* src, uint32_t* dst, int w, const uint32_t* map) {
    int x = 0;
    // Eight indices per load keep the loop bound by the table look-ups, not by byte loads.
    for (; x + 8 <= w; x += 8) {
        uint64_t v;
        memcpy(&v, src + x, 8);
        dst[x + 0] = map[v & 0xFF];
        dst[x + 1] = map[(v >> 8) & 0xFF];
        dst[x + 2] = map[(v >> 16) & 0xFF];
        dst[x + 3] = map[(v >> 24) & 0xFF];
        dst[x + 4] = map[(v >> 32) & 0xFF];
        dst[x + 5] = map[(v >> 40) & 0xFF];
        dst[x + 6] = map[(v >> 48) & 0xFF];
        dst[x + 7] = map[v >> 56];
    }
    for (; x < w; x++)
        dst[x] = map[src[x]];
}

void ConvertRowScaled(const uint8_t* src, uint32_t* dst, int w, const uint32_t* map, int scale) {
    for (int x = 0; x < w; x++) {
        uint32_t p = map[src[x]];
        for (int k = 0; k < scale; k++)
            *dst++ = p;
    }
}

} // namespace

void ConvertIndexed(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h,
                    const uint32_t map[256], int scale) {
    for (int y = 0; y < h; y++) {
        uint8_t* row = dst + size_t(y) * scale * dstPitch;
        if (scale == 1)
            ConvertRow(src, reinterpret_cast<uint32_t*>(row), w, map);
        else
            ConvertRowScaled(src, reinterpret_cast<uint32_t*>(row), w, map, scale);
        for (int k = 1; k < scale; k++)
            memcpy(row + size_t(k) * dstPitch, row, size_t(w) * scale * 4);
        src += srcPitch;
    }
}

} // namespace platform
