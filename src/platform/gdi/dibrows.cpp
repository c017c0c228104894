// Drawing an 8-bit DIB straight into a window's pixels: the translation its colour table gets
// and the visible rectangles, as the DIB transfers work them out.
#include "platform/gdi/dibrows.h"

#include "platform/gdi/gdiobj.h"

namespace platform {

using namespace gdi;

bool DibRows::Begin(HDC hdc, int x, int y, const BITMAPINFO* info, UINT usage) {
    parts.clear();
    top_ = 0;
    dirty_ = RECT{0, 0, 0, 0};
    DC* dc = GetDCObj(hdc);
    if (!dc) return false;
    DibView v;
    if (!ParseInfo(info, &v) || v.bpp != 8 || v.bottomUp) return false;
    Target t;
    if (dc->kind != DCKind::Window || !AcquireTarget(dc, &t) || !t.top) return false;
    const int width = v.width, height = v.height;
    DibTranslation(dc, t, v, usage, translation);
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
