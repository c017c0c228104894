// Painting helpers shared by the drawing calls: a brush or pen resolved for one target, filled
// rectangles and lines in target coordinates.
#pragma once

#include "platform/gdi/gdiobj.h"

namespace platform::gdi {

// A brush as the bytes it paints into one target; patterns are aligned to the target's origin.
struct BrushPattern {
    bool solid = true;
    uint8_t color = 0;
    int w = 0, h_ = 0;
    std::vector<uint8_t> pix;
    // False for the null brush (nothing is painted).
    bool Make(DC* dc, const Target& t, HBRUSH brush);
    bool Dither(DC* dc, const Target& t, COLORREF c);
    uint8_t At(int x, int y) const {
        return solid ? color : pix[(size_t)((y % h_ + h_) % h_) * w + (x % w + w) % w];
    }
};

struct PenInk {
    uint8_t color = 0;
    int width = 1;
    int mode = R2_COPYPEN;
    // Styled one-pixel pens: on and off runs, the gaps painted in `gap` when `opaqueGaps`.
    const uint8_t* dashes = nullptr;
    int dashCount = 0;
    bool opaqueGaps = false;
    uint8_t gap = 0;
    // False for the null pen.
    bool Make(DC* dc, const Target& t);
};

COLORREF GetHardwarePaletteRGB(uint8_t v);
void PaintRect(Target& t, const RECT& r, const BrushPattern& pat, uint8_t rop);
void PlotPen(Target& t, const PenInk& ink, int x, int y);
void DrawLine(Target& t, const PenInk& ink, int x0, int y0, int x1, int y1);

} // namespace platform::gdi
