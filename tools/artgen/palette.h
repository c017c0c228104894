// The palette shared by the launcher's five pictures and the reduction of painted colour to it.
#pragma once

#include "canvas.h"

#include <cstdint>

namespace artgen {

struct Palette {
    uint8_t c[256][3];
};

// The shared palette; `forSheet373` gives entry 210 its grey.
Palette SharedPalette(bool forSheet373);
void ApplyPalette(Picture& pic, const Palette& pal);

// Which entries the quantiser may choose.
struct Allowed {
    bool ok[256];
};
// Every painted colour entry (0..229) except the transparent and special ones.
Allowed PaintEntries();

// Reduces a canvas to palette indices with an ordered dither of the given strength (in 0..255
// units). Pixels whose coverage is below 0.5 become `background`.
Picture Quantize(const Canvas& cv, const Palette& pal, const Allowed& allowed, float dither,
                 uint8_t background);

} // namespace artgen
