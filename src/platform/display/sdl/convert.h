// Turning 8-bit hardware indices into 32-bit host pixels through the hardware palette, at an
// integer zoom.
#pragma once

#include <cstdint>

#include "platform/display/display.h"

namespace platform {

// The plain path runs everywhere; the fastest one needs a processor that has it, and the plain
// one is then chosen only by tests.
enum class ConvertPath { kFastest, kPlain };

class IndexedConverter {
  public:
    explicit IndexedConverter(ConvertPath path = ConvertPath::kFastest) : path_(path) {}

    // Brings the colour map up to date when the palette's version or the host pixel layout
    // changed; `pack(r, g, b)` builds one host pixel.
    template <typename Pack> void Update(const HardwarePalette& pal, uint32_t layout, Pack pack) {
        if (version_ == pal.version && layout_ == layout) return;
        uint32_t fresh[256];
        for (int i = 0; i < 256; i++)
            fresh[i] = pack(pal.rgb[i][0], pal.rgb[i][1], pal.rgb[i][2]);
        SetMap(fresh, pal.version, layout);
    }

    // Converts a `w` × `h` block of indices (rows `srcPitch` bytes apart) into 32-bit host pixels
    // (rows `dstPitch` bytes apart), each index becoming a `scale` × `scale` square.
    void Convert(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w, int h,
                 int scale);

    uint32_t Pixel(uint8_t index) const { return pixel_[index]; }

  private:
    void SetMap(const uint32_t fresh[256], uint32_t version, uint32_t layout);

    ConvertPath path_;
    uint32_t pixel_[256] = {};
    // The same map as four planes of 256 bytes (byte k of every pixel in plane k), for the byte
    // permutes of the vector path.
    alignas(64) uint8_t planes_[4][256] = {};
    bool sameTop_ = false; // every pixel has the same top byte
    uint32_t version_ = 0; // palette version the map was built from; 0: never built
    uint32_t layout_ = 0;
};

} // namespace platform
