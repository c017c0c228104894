// Drawing an 8-bit DIB straight into a window's pixels: the translation its colour table gets
// and the visible rectangles, as the DIB transfers work them out.
#include "platform/gdi/dibrows.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/gdiobj.h"

namespace platform {

using namespace gdi;

bool DibRows::Begin(HDC hdc, int x, int y, const BITMAPINFO* info, UINT usage) {
    parts.clear();
    top_ = 0;
    dirty_ = RECT{0, 0, 0, 0};
    DC* dc = GetDCObj(hdc);
    if (!dc || !info) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < 40 || h.biWidth <= 0 || h.biWidth > 32767 || h.biHeight >= 0 ||
        h.biHeight < -32767 || h.biPlanes != 1 || h.biBitCount != 8 || h.biCompression != BI_RGB)
        return false;
    Target t;
    if (dc->kind != DCKind::Window || !AcquireTarget(dc, &t) || !t.top) return false;
    const int width = h.biWidth, height = -h.biHeight;
    const int nColors = h.biClrUsed && h.biClrUsed < 256 ? int(h.biClrUsed) : 256;
    const uint8_t* colors = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    memset(translation, 0, sizeof translation);
    if (usage == DIB_PAL_COLORS) {
        // The index table follows a header of any size, so it may sit on an odd address.
        for (int i = 0; i < nColors; ++i)
            translation[i] =
                ResolveColor(dc, t, PALETTEINDEX(WORD(colors[2 * i] | colors[2 * i + 1] << 8)));
    } else {
        DibColorsToDevice(dc, t, reinterpret_cast<const RGBQUAD*>(colors), nColors, translation);
    }
    const int dx = x + t.originX, dy = y + t.originY;
    RECT whole{int16_t(dx), int16_t(dy), int16_t(dx + width), int16_t(dy + height)};
    for (const RECT& c : ClipTo(t, whole)) {
        parts.push_back(DibRowsPart{c.left - dx, c.top - dy, c.right - c.left, c.bottom - c.top,
                                    t.At(c.left, c.top), size_t(t.step)});
        t.Touch(c.left, c.top, c.right, c.bottom);
    }
    top_ = t.top;
    dirty_ = t.dirty;
    return true;
}

void DibRows::End() {
    if (top_ && dirty_.left < dirty_.right && dirty_.top < dirty_.bottom)
        SurfaceChanged(top_, dirty_);
    top_ = 0;
}

} // namespace platform
