// Graphics ports: bitmap life cycle, locking and row tables, clipping, fills, copies, colour
// synchronisation, lines and bevelled outlines.
#include "zomra/port.h"

#include <cstdlib>

#include "global/inline.h"
#include "zomra/color.h"
#include "zomra/screen.h"

// Ports hold a machine-layer bitmap, pGraf, and reach its pixels in two ways: directly through
// pBaseAddr and pRows, which are valid only between Lock and Unlock, or through machine-layer
// calls that take pGraf. Init builds the bitmap, records its sizes and locks it; InitStruct only
// resets the fields, so whatever they own must be released first. Fills and copies between ports
// cut their rectangles to rClip before touching memory, and TempLock maps an unlocked port for the
// length of one call. Lines and outlines take their colour from the global text colour rather than
// from a parameter.
GRPort* GPCURPORT = nullptr;

namespace {

// a ∩ b; an empty intersection is (0, 0, 0, 0).
tagRECT Intersect(const tagRECT& a, const tagRECT& b) {
    tagRECT r;
    r.left = Max(a.left, b.left);
    r.top = Max(a.top, b.top);
    r.right = Min(a.right, b.right);
    r.bottom = Min(a.bottom, b.bottom);
    // Rectangles that merely touch count as empty: x ranges 0 to 10 and 10 to 20 give left 10 and
    // right 10. Without this step, rectangles lying apart would come back with left greater than
    // right.
    if (r.left >= r.right || r.top >= r.bottom) r = tagRECT{0, 0, 0, 0};
    return r;
}

// Locks a port for one operation that must leave the lock state as it found it.
class TempLock {
  public:
    // The lock state is recorded before Lock can change it, so the destructor undoes only what
    // this object did. Two TempLocks on the same port therefore nest: the second finds it locked
    // and leaves it alone. Lock can fail, so users still have to test pBaseAddr.
    TempLock(GRPort& port, const char* warning) : port_(port), wasLocked_(port.IsLocked()) {
        if (!wasLocked_) {
            GUI.Log(warning);
            port_.Lock();
        }
    }
    ~TempLock() {
        if (!wasLocked_) port_.Unlock();
    }
    TempLock(const TempLock&) = delete;
    TempLock& operator=(const TempLock&) = delete;

  private:
    GRPort& port_;
    bool wasLocked_;
};

} // namespace

GRPort::GRPort()
    : width(0), height(0), rowBytes(0), rClip{0, 0, 0, 0}, rPort{0, 0, 0, 0}, pBaseAddr(nullptr),
      pRows(nullptr), ctSeed(0), pGraf(nullptr) {}

GRPort::~GRPort() {
    // Unlock needs pGraf to release the pixels, so it has to run before the bitmap is closed.
    Unlock();
    pGraf = MSCLOSEGRAF(pGraf);
    InitStruct(nullptr);
    if (GPCURPORT == this) GPCURPORT = nullptr;
}

SResult GRPort::Init(short w, short h) {
    tagRECT r{0, 0, w, h};
    return Init(&r);
}

SResult GRPort::Init(tagRECT* pRect) {
    if (pGraf) {
        // InitStruct overwrites pBaseAddr and pGraf without releasing anything, so the old
        // mapping, row table and bitmap must go first.
        Unlock();
        pGraf = MSCLOSEGRAF(pGraf);
    }
    if (!pRect || RectWidth(*pRect) == 0 || RectHeight(*pRect) == 0) {
        InitStruct(nullptr);
        return SUCCESS;
    }
    InitStruct(pRect);
    pGraf = MSINITGRAF(&rPort);
    if (!pGraf) {
        REPORTERROR(ERR_PORTALLOCFAILED);
        // Without a bitmap the port is empty, so that nothing can draw through stale sizes.
        InitStruct(nullptr);
        return FAILED;
    }
    // The row size must be known before Lock, which multiplies it into the row table.
    rowBytes = Int(MSROWBYTES(pGraf));
    Lock();
    return SUCCESS;
}

void GRPort::InitStruct(tagRECT* pRect) {
    pBaseAddr = nullptr;
    pGraf = nullptr;
    // The new bitmap has not been given any table's colours yet, so the seed of the old one must
    // not make ColorSync skip it.
    ctSeed = 0;
    rowBytes = 0;
    if (pRect) {
        // Both sizes are read before rPort and rClip are written, so pRect may point to either of
        // them.
        height = RectHeight(*pRect);
        width = RectWidth(*pRect);
        rPort = tagRECT{0, 0, width, height};
    } else {
        width = height = 0;
        rPort = tagRECT{0, 0, 0, 0};
    }
    rClip = rPort;
}

void GRPort::Lock() {
    if (pBaseAddr) return;
    pBaseAddr = MSLOCKGRAF(pGraf);
    if (!pBaseAddr) return;
    // At least one entry is requested, because malloc may return null for zero bytes and that
    // would be taken for a failure.
    pRows = static_cast<Long*>(std::malloc(sizeof(Long) * Max<Int>(height, 1)));
    if (!pRows) {
        // The pixels are given back when the table cannot be built, so that a locked port can rely
        // on having its row table.
        pBaseAddr = MSUNLOCKGRAF(pGraf);
        return;
    }
    // With height 3 and rowBytes 8, the offsets for rows 0, 1 and 2 are 0, 8, 16 in a top-down
    // bitmap and 16, 8, 0 in a bottom-up one.
    if (MSGRAFORIENT(pGraf) == 1) {
        for (int y = 0; y < height; y++)
            pRows[y] = Long(y) * rowBytes;
    } else {
        for (int y = 0; y < height; y++)
            pRows[y] = Long(height - 1 - y) * rowBytes;
    }
}

void GRPort::Unlock() {
    if (!pBaseAddr) return;
    pBaseAddr = MSUNLOCKGRAF(pGraf);
    std::free(pRows);
    pRows = nullptr;
}

void GRPort::SetClip(tagRECT* prArea) {
    // Cutting to rPort is what lets a pixel that passes InClip be addressed without further
    // checks. In a 100 x 50 bitmap, a request for (-10, 20, 200, 80) becomes (0, 20, 100, 50).
    rClip = prArea ? Intersect(*prArea, rPort) : tagRECT{0, 0, 0, 0};
    MSSETCLIP(pGraf, &rClip);
}

void GRPort::ResetClip() {
    rClip = rPort;
    MSSETCLIP(pGraf, &rClip);
}

int GRPort::GetPixel(short x, short y) {
    if (!InClip(x, y)) {
        GUI.Log("Warning: GetPixel out of clip region", x, y);
        return 0;
    }
    return pBaseAddr ? *PixelMap(x, y) : 0;
}

void GRPort::SetPixel(short x, short y, short color) {
    if (!InClip(x, y)) {
        GUI.Log("Warning: SetPixel out of clip region", x, y);
        return;
    }
    if (pBaseAddr) *PixelMap(x, y) = UChar(color);
}

void GRPort::FillColor(tagRECT* pRect, short color) {
    TempLock lock(*this, "Warning: Port not locked in FillColor");
    // This test has to follow the TempLock, which may just have mapped the pixels or failed to.
    if (!pBaseAddr || !pRect) return;
    tagRECT r = Intersect(*pRect, rClip);
    Int w = RectWidth(r), h = RectHeight(r);
    if (w == 0 || h == 0) return;
    FILLPORTASMFASTER(pBaseAddr, color, r.left, r.top, w, h, Stride(), height);
}

void GRPort::ChangeColor(tagRECT* pRect, short srcColor, short dstColor) {
    TempLock lock(*this, "Warning: Port not locked in ChangeColor");
    if (!pBaseAddr || !pRect) return;
    tagRECT r = Intersect(*pRect, rClip);
    Int w = RectWidth(r), h = RectHeight(r);
    const UChar from = UChar(srcColor), to = UChar(dstColor);
    UChar* p = PixelMap(r.left, r.top);
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++, p++)
            if (*p == from) *p = to;
        // The inner loop leaves p w pixels past the start of the row, so w is taken off again
        // after the step. With w = 3 and a stride of -8, p goes from start + 3 to start - 8, the
        // first pixel of the next row down.
        p = NextScanLine(p) - w;
    }
}

void GRPort::Remap(unsigned char* pMap, short offset, short nIndexs) {
    if (!pBaseAddr || !pMap || nIndexs <= 0) return;
    const int lo = offset, hi = offset + nIndexs;
    for (int y = 0; y < height; y++) {
        // Rows are visited in memory order, since the result does not depend on which row is the
        // top one.
        UChar* p = pBaseAddr + Long(y) * rowBytes;
        for (int x = 0; x < width; x++) {
            int v = p[x];
            // Each pixel is looked up once, so a new value that falls inside the range is not
            // mapped again. With offset 16 and nIndexs 4, values 16 to 19 become pMap[0] to
            // pMap[3] and the rest stay.
            if (v >= lo && v < hi) p[x] = pMap[v - lo];
        }
    }
}

void GRPort::CopyToPort(GRPort& rfDstPort, tagRECT* prSrc, tagRECT* prDst) {
    TempLock srcLock(*this, "Warning: Source Port not locked in CopyToPort");
    TempLock dstLock(rfDstPort, "Warning: Destination Port not locked in CopyToPort");
    if (!pBaseAddr || !rfDstPort.pBaseAddr || !prSrc || !prDst) return;
    tagRECT rs = Intersect(*prSrc, rClip);
    tagRECT rd = Intersect(*prDst, rfDstPort.rClip);
    // The two rectangles are cut independently and then share the smaller size. A source from x =
    // -5 to 15 and a destination from 0 to 20 give widths 15 and 20, so 15 columns are copied,
    // starting at column 0 in both.
    Int w = Min(RectWidth(rd), RectWidth(rs));
    Int h = Min(RectHeight(rd), RectHeight(rs));
    if (w == 0 || h == 0) return;
    COPYPORTASM(pBaseAddr, rfDstPort.pBaseAddr, rs.left, rs.top, rd.left, rd.top, w, h, height,
                rfDstPort.height, Stride(), rfDstPort.Stride());
}

void GRPort::CopyToScreen(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst) {
    if (!pGraf) {
        GUI.Log("Error: NULL Port in CopyToScreen");
        return;
    }
    TempLock lock(*this, "Warning: Port not locked in CopyToScreen");
    if (rfScrn.ColorTable()) ColorSync(*rfScrn.ColorTable());
    // The size comes from prSrc; only the left and top of prDst are used. Neither pointer may be
    // null.
    MSBITBLT(pGraf, prSrc->left, prSrc->top, RectWidth(*prSrc), RectHeight(*prSrc),
             rfScrn.MSScreen(), prDst->left, prDst->top);
}

void GRPort::StretchBlt(Screen& rfScrn, tagRECT* prSrc, tagRECT* prDst) {
    TempLock lock(*this, "Warning: Port not locked in CopyToScreen");
    if (rfScrn.ColorTable()) ColorSync(*rfScrn.ColorTable());
    MSSTRETCHBLT(pGraf, prSrc->left, prSrc->top, RectWidth(*prSrc), RectHeight(*prSrc),
                 rfScrn.MSScreen(), prDst->left, prDst->top, RectWidth(*prDst), RectHeight(*prDst));
}

void GRPort::StretchBlt(GRPort& rfPort, tagRECT* prSrc, tagRECT* prDst) {
    TempLock lock(*this, "Warning: Port not locked in CopyToScreen");
    // Unlike the version for a screen, this one does not synchronise colours first.
    MSSTRETCHBLT(pGraf, prSrc->left, prSrc->top, RectWidth(*prSrc), RectHeight(*prSrc),
                 rfPort.MSGraf(), prDst->left, prDst->top, RectWidth(*prDst), RectHeight(*prDst));
}

void GRPort::ColorSync(CTable& rfCTab) {
    if (!pGraf || rfCTab.GetSeed() == ctSeed) return;
    MSSYNCHCOLORS(pGraf, rfCTab);
    ctSeed = Int(rfCTab.GetSeed());
}

void GRPort::DrawLine(short x0, short y0, short x1, short y1) {
    const Int l = rClip.left, t = rClip.top, r = rClip.right, b = rClip.bottom;
    if ((x0 < l && x1 < l) || (x0 > r && x1 > r)) return;
    // Ends are clamped to the excluded right edge itself. With a clip from 0 to 100, a row from x
    // = -20 to 150 becomes start 0 and length 100. Taking the smaller x as the start makes the
    // direction of the line irrelevant.
    x0 = Min(Max(x0, l), r);
    x1 = Min(Max(x1, l), r);
    if (y0 == y1) {
        // Rows are the common case (fills of text backgrounds, frames): straight to the primitive.
        // A row on the clip's bottom edge lies outside the clip, possibly outside the bitmap.
        if (y0 < t || y0 >= b || !pBaseAddr) return;
        DRAWHLINEASM(pBaseAddr, GCURTEXTCOLOR, short(x0 < x1 ? x1 - x0 : x0 - x1), Min(x0, x1), y0,
                     height, Stride());
        return;
    }
    if ((y0 < t && y1 < t) || (y0 > b && y1 > b)) return;
    y0 = Min(Max(y0, t), b);
    y1 = Min(Max(y1, t), b);
    if (!pGraf) return;
    if (y0 == y1) {
        // Both ends were pulled onto the same clip edge.
        if (!pBaseAddr || y0 >= b) return;
        DRAWHLINEASM(pBaseAddr, GCURTEXTCOLOR, short(x0 < x1 ? x1 - x0 : x0 - x1), Min(x0, x1), y0,
                     height, Stride());
    } else if (x0 == x1) {
        // A column clamped to the right edge lies just outside the clip, and this primitive writes
        // straight to memory, so it is dropped.
        if (!pBaseAddr || x0 >= r) return;
        DRAWVLINEASM(pBaseAddr, GCURTEXTCOLOR, short(y0 < y1 ? y1 - y0 : y0 - y1), x0, Min(y0, y1),
                     height, Stride());
    } else {
        MSDRAWLINE(pGraf, x0, y0, x1, y1);
    }
}

void GRPort::DrawRect(tagRECT* pRect) {
    const Int l = rClip.left, t = rClip.top, r = rClip.right, b = rClip.bottom;
    // Works on a copy, so the caller's rectangle keeps its values when sides are pulled onto the
    // clip's edges.
    tagRECT a = *pRect;
    if ((a.left < l && a.right < l) || (a.left > r && a.right > r) || (a.top < t && a.bottom < t) ||
        (a.top > b && a.bottom > b))
        return;
    if (a.left < l) a.left = l;
    if (a.right > r) a.right = r;
    if (a.top < t) a.top = t;
    if (a.bottom > b) a.bottom = b;
    if (!pGraf) return;
    MSDRAWLINE(pGraf, a.left, a.top, a.right, a.top);
    MSDRAWLINE(pGraf, a.right, a.top, a.right, a.bottom);
    MSDRAWLINE(pGraf, a.right, a.bottom, a.left, a.bottom);
    MSDRAWLINE(pGraf, a.left, a.bottom, a.left, a.top);
}

void GRPort::BevelRect(tagRECT* pRect, UChar outer, UChar topLeft, UChar bottomRight) {
    if (!pGraf) return;
    const Int l = pRect->left, t = pRect->top, r = pRect->right, b = pRect->bottom;
    // The lines take no colour argument, so the shared text colour is switched for each part and
    // the caller's colour is put back at the end.
    UChar saved = TEXTCOLOR(outer);
    DrawRect(pRect);
    TEXTCOLOR(topLeft);
    // The inner frame sits one pixel inside the outline: for (10, 10, 50, 30) it runs from (11,
    // 11) to (49, 29). These lines are not cut to rClip here, as DrawRect does for the outline.
    MSDRAWLINE(pGraf, l + 1, t + 1, r - 1, t + 1);
    MSDRAWLINE(pGraf, l + 1, b - 1, l + 1, t + 1);
    TEXTCOLOR(bottomRight);
    MSDRAWLINE(pGraf, r - 1, t + 1, r - 1, b - 1);
    MSDRAWLINE(pGraf, r - 1, b - 1, l + 1, b - 1);
    TEXTCOLOR(saved);
}

void GRPort::DrawRaisedRect(tagRECT* pRect) {
    BevelRect(pRect, 239, 255, 247);
}

void GRPort::DrawInsetRect(tagRECT* pRect) {
    BevelRect(pRect, GSYSBLACK, 247, 255);
}

GRPort* SETGRPORT(GRPort& rfPort) {
    GRPort* old = GPCURPORT;
    // Only the address is kept, without ownership; the port's destructor clears it if that port is
    // still current.
    GPCURPORT = &rfPort;
    return old;
}

GRPort* GETGRPORT() {
    return GPCURPORT;
}

UChar TEXTCOLOR(unsigned char tc) {
    UChar old = GCURTEXTCOLOR;
    GCURTEXTCOLOR = tc;
    return old;
}
