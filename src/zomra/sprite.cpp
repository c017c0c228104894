// Sprites: cutting them from ports, drawing them through the row loops of the machine layer,
// colour changes and merging. The global scale is in spritescale.cpp, the stored form in
// spritefile.cpp.
#include "zomra/sprite.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "global/inline.h"
#include "ms/msspr.h"
#include "zomra/port.h"
#include "zomra/spritedata.h"
#include "zomra/zomraerr.h"

using namespace sprdata;

namespace {

enum DrawMode { kNormal, kMono, kStretch };

// ---- rectangles and locks -----------------------------------------------------------------------

// Each edge is held inside the clip before it is narrowed to 16 bits, so that far-off positions
// cannot wrap around into the port.
tagRECT Intersect(long l, long t, long r, long b, const tagRECT& clip) {
    auto within = [](long v, Int lo, Int hi) { return Int(Min<long>(Max<long>(v, lo), hi)); };
    tagRECT out;
    out.left = within(l, clip.left, clip.right);
    out.top = within(t, clip.top, clip.bottom);
    out.right = within(r, clip.left, clip.right);
    out.bottom = within(b, clip.top, clip.bottom);
    return out;
}

// Where one axis of a drawing lies in destination pixels: the first table entry of the stored
// part, its first pixel and its length.
struct Placed {
    int diff;
    long start;
    int length;
};

// One axis of the scale a drawing uses. Its table maps every position to itself when num equals
// den, and so does every length, so a drawing at 1:1 places itself without searching the table
// or dividing.
struct Axis {
    int num, den;
    const Int* pTable;

    // Whether a gross length of n fits the tables once scaled.
    bool Holds(int n) const {
        return num == den ? n <= MAXTABLESIZE : Long(n) * num / den <= MAXTABLESIZE;
    }

    // The stored part, `off` pixels into the gross rectangle, drawn at pos moved by the hot spot.
    // Destination pixels past the tables' end have no source pixel to show.
    Placed Place(long pos, int hot, int off, int real) const {
        if (num == den) return Placed{off, pos + hot + off, Min(real, MAXTABLESIZE - off)};
        const int diff = StretchScaleMult(off, 0, 1, num, den, pTable);
        return Placed{diff, pos + StretchScaleMult(hot, 0, 0, num, den, pTable) + diff,
                      Min(StretchScaleMult(real, diff, 0, num, den, pTable), MAXTABLESIZE - diff)};
    }
};

bool IsEmpty(const tagRECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

// Locks a port for one operation and leaves the lock state as it found it.
class PortLock {
  public:
    PortLock(GRPort& port, const char* warning) : port_(port), wasLocked_(port.IsLocked()) {
        if (!wasLocked_) {
            GUI.Log(warning);
            port_.Lock();
        }
    }
    ~PortLock() {
        if (!wasLocked_) port_.Unlock();
    }
    PortLock(const PortLock&) = delete;
    PortLock& operator=(const PortLock&) = delete;

  private:
    GRPort& port_;
    bool wasLocked_;
};

} // namespace

// ---- the sprite ---------------------------------------------------------------------------------

Sprite::Sprite()
    : grossRect{0, 0, 0, 0}, realRect{0, 0, 0, 0}, hotX(0), hotY(0), scaleNum(1), scaleDen(1),
      seeThru(0), hData(0), pData(nullptr) {}

Sprite::~Sprite() {
    FreeData();
}

void Sprite::FreeData() {
    Unlock();
    if (hData) hData = Handle(DISPOSEHDL(hData));
    hData = 0;
}

void Sprite::Dispose() {
    FreeData();
    grossRect = realRect = tagRECT{0, 0, 0, 0};
    hotX = hotY = 0;
    scaleNum = scaleDen = 1;
    seeThru = 0;
}

void Sprite::Init(int x, int y, unsigned char sthru) {
    Dispose();
    grossRect = tagRECT{0, 0, Int(Max(Min(x, SHRT_MAX), 0)), Int(Max(Min(y, SHRT_MAX), 0))};
    seeThru = sthru;
}

void* Sprite::Lock() {
    if (!pData && hData) pData = static_cast<UChar*>(HDLLOCK(hData));
    return pData;
}

void* Sprite::Unlock() {
    if (pData) pData = static_cast<UChar*>(HDLUNLOCK(hData));
    pData = nullptr;
    return pData;
}

// ---- cutting ------------------------------------------------------------------------------------

void Sprite::ExtractWith(GRPort& rfPort, int sThru, tagRECT* pRect) {
    hData = ExtractSprite(rfPort, sThru, pRect);
    Lock();
}

void Sprite::ExtractWith(GRPort& rfPort, int sThru, int x, int y, int w, int h) {
    tagRECT r{Int(x), Int(y), Int(x + w), Int(y + h)};
    ExtractWith(rfPort, sThru, &r);
}

// Every path leaves the old block freed, since the caller stores what comes back in hData.
Handle Sprite::ExtractSprite(GRPort& rfPort, int sThru, tagRECT* pRect) {
    tagRECT clip;
    rfPort.GetClip(&clip);
    tagRECT g{0, 0, 0, 0};
    if (pRect)
        g = tagRECT{Max(pRect->left, clip.left), Max(pRect->top, clip.top),
                    Min(pRect->right, clip.right), Min(pRect->bottom, clip.bottom)};
    PortLock lock(rfPort, "Warning: Port not locked on Sprite Extract");
    if (IsEmpty(g) || !rfPort.BaseAddr()) {
        GUI.Log("Error: Sprite Extract Illegal Pixel Mapping (x,y)", g.left, g.top);
        FreeData();
        return 0;
    }
    const int w = RectWidth(g), h = RectHeight(g);
    const int key = sThru == NORMSEETHRU ? *rfPort.PixelMap(g.left, g.top)
                    : sThru == NOSEETHRU ? -1
                                         : (sThru & 0xFF);
    auto rowOf = [&](int r) { return rfPort.PixelMap(g.left, Int(g.top + r)); };
    auto opaque = [&](const UChar* row, int& first, int& last) {
        first = 0;
        while (first < w && row[first] == key)
            first++;
        if (first == w) return false;
        last = w - 1;
        while (row[last] == key)
            last--;
        return true;
    };

    int top = 0, bottom = h - 1, first, last;
    while (top < h && !opaque(rowOf(top), first, last))
        top++;
    hotX = hotY = 0;
    grossRect = tagRECT{0, 0, Int(w), Int(h)};
    seeThru = UChar(key < 0 ? 0 : key);
    if (top == h) {
        realRect = tagRECT{0, 0, 0, 0};
        FreeData();
        return 0;
    }
    while (!opaque(rowOf(bottom), first, last))
        bottom--;

    const int rows = bottom - top + 1;
    Int* pSkip = static_cast<Int*>(std::malloc(sizeof(Int) * 2 * size_t(rows)));
    if (!pSkip) {
        GUI.Log("Error: Unable to allocate scan line tables in ExtractSprite");
        FreeData();
        return 0;
    }
    Int* pCount = pSkip + rows;
    int minSkip = w, maxEnd = 0;
    Long size = 4 * Long(rows) + 4;
    for (int r = 0; r < rows; r++) {
        if (opaque(rowOf(top + r), first, last)) {
            pSkip[r] = Int(first);
            pCount[r] = Int(last + 1 - first);
            minSkip = Min(minSkip, first);
            maxEnd = Max(maxEnd, last + 1);
        } else {
            pSkip[r] = pCount[r] = 0;
        }
        size += pCount[r];
    }

    FreeData();
    const Handle hNew = ALLOCATEHANDLE(size);
    UChar* p = hNew ? static_cast<UChar*>(HDLLOCK(hNew)) : nullptr;
    if (!p) {
        GUI.Log("Error: Couldn't allocate memory for sprite data of size", long(size));
        if (hNew) DISPOSEHDL(hNew);
        std::free(pSkip);
        return 0;
    }
    realRect = tagRECT{Int(minSkip), Int(top), Int(maxEnd), Int(bottom + 1)};
    UChar* out = p;
    for (int r = 0; r < rows; r++) {
        PutPCInt(out, pSkip[r]);
        PutPCInt(out + 2, pCount[r]);
        std::memcpy(out + 4, rowOf(top + r) + pSkip[r], size_t(pCount[r]));
        out += 4 + pCount[r];
    }
    std::memset(out, 0, 4);
    HDLUNLOCK(hNew);
    std::free(pSkip);
    return hNew;
}

// The whole area enclosed by the border pixels around (x, y), in image rows whatever the
// bitmap's row order; the clip rectangle stands in for a border that is missing on a side.
void Sprite::Extract(GRPort& rfPort, unsigned char seeThru, unsigned char border, int x, int y) {
    PortLock lock(rfPort, "Warning: Port not locked on Sprite Extract");
    tagRECT clip;
    rfPort.GetClip(&clip);
    tagRECT area{0, 0, 0, 0};
    if (rfPort.BaseAddr() && FitsInt(x) && FitsInt(y) && rfPort.InClip(Int(x), Int(y))) {
        auto at = [&](int px, int py) { return *rfPort.PixelMap(Int(px), Int(py)); };
        int l = x, r = x, t = y, b = y;
        while (r < clip.right && at(r, y) != border)
            r++;
        while (l >= clip.left && at(l, y) != border)
            l--;
        while (b < clip.bottom && at(x, b) != border)
            b++;
        while (t >= clip.top && at(x, t) != border)
            t--;
        area = tagRECT{Int(l + 1), Int(t + 1), Int(r), Int(b)};
    } else {
        area = tagRECT{Int(Max(Min(x, SHRT_MAX), SHRT_MIN)), Int(Max(Min(y, SHRT_MAX), SHRT_MIN)),
                       0, 0};
        area.right = area.left;
        area.bottom = area.top;
    }
    ExtractWith(rfPort, seeThru, &area);
}

// ---- drawing ------------------------------------------------------------------------------------

tagRECT Sprite::DrawSprite(GRPort& rfPort, int sThru, int x, int y) {
    return DrawWith(rfPort, sThru, x, y, kNormal, 0);
}

tagRECT Sprite::DrawMonoSprite(GRPort& rfPort, int sThru, int x, int y, UChar color) {
    return DrawWith(rfPort, sThru, x, y, kMono, color);
}

tagRECT Sprite::DrawStretchSprite(GRPort& rfPort, int sThru, int x, int y) {
    return DrawWith(rfPort, sThru, x, y, kStretch, 0);
}

tagRECT Sprite::DrawWith(GRPort& rfPort, int sThru, int x, int y, int mode, UChar color) {
    const tagRECT none{0, 0, 0, 0};
    EnsureSpriteScales();
    const bool stretch = mode == kStretch;
    const Axis across{stretch ? sScaleHorzNum : sScaleNum, stretch ? sScaleHorzDen : sScaleDen,
                      stretch ? spSHorzTable : spSTable};
    const Axis down{stretch ? sScaleVertNum : sScaleNum, stretch ? sScaleVertDen : sScaleDen,
                    stretch ? spSVertTable : spSTable};

    if (!across.Holds(GrossWidth()) || !down.Holds(GrossHeight())) {
        GUI.Log("Error: Sprite size exceeds scale table size");
        return none;
    }
    const int dxOff = realRect.left - grossRect.left, dyOff = realRect.top - grossRect.top;
    if (!hData || dxOff < 0 || dyOff < 0 || RealWidth() <= 0 || RealHeight() <= 0) return none;

    const Placed h = across.Place(x, hotX, dxOff, RealWidth());
    const Placed v = down.Place(y, hotY, dyOff, RealHeight());
    if (h.length <= 0 || v.length <= 0) return none;

    tagRECT clip;
    rfPort.GetClip(&clip);
    const tagRECT r = Intersect(h.start, v.start, h.start + h.length, v.start + v.length, clip);
    if (IsEmpty(r)) return none;

    PortLock lock(rfPort, "Warning: Port not locked on Sprite Draw");
    BlockLock data(hData, pData);
    if (!rfPort.BaseAddr() || !rfPort.MSGraf() || !data.get()) return none;

    SprBlit b;
    b.pData = data.get();
    b.dataSize = BLOCKSIZE(hData);
    b.nRows = Int(RealHeight());
    b.pBase = rfPort.BaseAddr();
    b.stride = rfPort.MSGraf()->topDown ? rfPort.RowBytes() : -Long(rfPort.RowBytes());
    b.portHeight = Int(rfPort.Height());
    b.pHorz = across.pTable;
    b.pVert = down.pTable;
    b.key = sThru == NORMSEETHRU ? seeThru : sThru == NOSEETHRU ? kSprNoKey : (sThru & 0xFF);
    b.tlX = r.left;
    b.tlY = r.top;
    b.width = RectWidth(r);
    b.height = RectHeight(r);
    b.xClip = Int(r.left - h.start);
    b.yClip = Int(r.top - v.start);
    b.dxOff = Int(dxOff);
    b.dyOff = Int(dyOff);
    b.hDiff = Int(h.diff);
    b.vDiff = Int(v.diff);
    if (mode == kMono)
        DRAWMONOSPRITEASM(b, color);
    else if (stretch)
        DRAWSTRETCHSPRITEASM(b);
    else
        DRAWSPRITEASM(b);
    return r;
}

// ---- colour changes -----------------------------------------------------------------------------

template <typename F> void Sprite::ForEachRow(F visit) {
    if (!hData) return;
    const bool wasLocked = pData != nullptr;
    if (!wasLocked) {
        GUI.Log("Warning: Sprite not locked in ChangeColor");
        Lock();
    }
    UChar* p = pData;
    for (int r = 0; p && r < RealHeight(); r++) {
        const int count = GetInt(p + 2);
        visit(p + 4, count);
        p += 4 + count;
    }
    if (!wasLocked) Unlock();
}

void Sprite::ChangeColor(unsigned char src, unsigned char dst) {
    ForEachRow([&](UChar* px, int n) {
        for (int i = 0; i < n; i++)
            if (px[i] == src) px[i] = dst;
    });
}

// Only values offset … offset + count − 1 are looked up, so the map needs no more entries.
void Sprite::Remap(unsigned char* pMap, int offset, int count) {
    if (!pMap || count <= 0) return;
    auto mapped = [&](int v) { return v >= offset && v - offset < count; };
    ForEachRow([&](UChar* px, int n) {
        for (int i = 0; i < n; i++)
            if (mapped(px[i])) px[i] = pMap[px[i] - offset];
    });
    if (hData && mapped(seeThru)) seeThru = pMap[seeThru - offset];
}

// ---- combining ----------------------------------------------------------------------------------

// Both sprites are placed in rfDst's coordinates (this one moved by x, y); every row spans the
// pixels of both, this sprite's opaque pixels on top, and the gaps hold rfDst's transparent
// colour. Byte skips count from the new gross rectangle's left edge, as drawing expects.
void Sprite::CopySprite(Sprite& rfDst, int x, int y) {
    if (!hData) return;
    const bool merge = rfDst.hData != 0;
    tagRECT gross, real;
    const Handle hNew = MergeBlock(rfDst, x, y, &gross, &real);
    if (!hNew) return;
    // A gross rectangle that grew to the left or upwards moves the hot spot along, so that the
    // old pixels stay where they were drawn. The offset lies in the moved pixels alone: an empty
    // destination takes this sprite's frame, so the copy draws as the merge would.
    const int baseL = merge ? rfDst.grossRect.left : grossRect.left;
    const int baseT = merge ? rfDst.grossRect.top : grossRect.top;
    const int hx = (merge ? rfDst.hotX : hotX) + gross.left - baseL;
    const int hy = (merge ? rfDst.hotY : hotY) + gross.top - baseT;
    if (!merge) {
        rfDst.scaleNum = scaleNum;
        rfDst.scaleDen = scaleDen;
        rfDst.seeThru = seeThru;
    }
    rfDst.FreeData();
    rfDst.hData = hNew;
    rfDst.grossRect = gross;
    rfDst.realRect = real;
    rfDst.hotX = Int(hx);
    rfDst.hotY = Int(hy);
    rfDst.Lock();
}

// The merged block, or 0 when it cannot be made; both sprites' blocks are as they were.
Handle Sprite::MergeBlock(Sprite& rfDst, int x, int y, tagRECT* pGross, tagRECT* pReal) {
    const bool merge = rfDst.hData != 0;
    BlockLock src(hData, pData);
    BlockLock dst(rfDst.hData, rfDst.pData);
    if (!src.get() || (merge && !dst.get())) return 0;

    const long bl = long(realRect.left) + x, bt = long(realRect.top) + y;
    const long br = long(realRect.right) + x, bb = long(realRect.bottom) + y;
    long rl = bl, rt = bt, rr = br, rb = bb;
    long gl = grossRect.left, gt = grossRect.top;
    long gr = long(grossRect.right) + x, gb = long(grossRect.bottom) + y;
    if (merge) {
        rl = Min<long>(rl, rfDst.realRect.left);
        rt = Min<long>(rt, rfDst.realRect.top);
        rr = Max<long>(rr, rfDst.realRect.right);
        rb = Max<long>(rb, rfDst.realRect.bottom);
        gl = rfDst.grossRect.left;
        gt = rfDst.grossRect.top;
        gr = rfDst.grossRect.right;
        gb = rfDst.grossRect.bottom;
    }
    gl = Min(gl, rl);
    gt = Min(gt, rt);
    gr = Max(gr, rr);
    gb = Max(gb, rb);
    if (!FitsInt(gl) || !FitsInt(gt) || !FitsInt(gr) || !FitsInt(gb) || !FitsInt(gr - gl) ||
        !FitsInt(gb - gt))
        return 0;

    const int rows = int(rb - rt), width = int(rr - rl);
    const int srcRows = RealHeight(), dstRows = merge ? rfDst.RealHeight() : 0;
    std::vector<RowSpan> spans(size_t(srcRows + dstRows));
    std::vector<UChar> line(size_t(Max(width, 1)));
    RowSpan* dstSpans = spans.data() + srcRows;
    const Long srcSize = BLOCKSIZE(hData), dstSize = merge ? BLOCKSIZE(rfDst.hData) : 0;
    if (!WalkRows(src.get(), srcSize, srcRows, realRect.left - grossRect.left,
                  realRect.right - grossRect.left, spans.data()) ||
        (merge && !WalkRows(dst.get(), dstSize, dstRows, rfDst.realRect.left - rfDst.grossRect.left,
                            rfDst.realRect.right - rfDst.grossRect.left, dstSpans)))
        return 0;

    // A row's extent in absolute columns, or false when the sprite has no pixel in it.
    auto srcRow = [&](long row, long& from, long& to, const RowSpan*& s) {
        const long i = row - bt;
        if (i < 0 || i >= srcRows || spans[i].count == 0) return false;
        s = &spans[i];
        from = grossRect.left + long(x) + s->skip;
        to = from + s->count;
        return true;
    };
    auto dstRow = [&](long row, long& from, long& to, const RowSpan*& s) {
        const long i = row - rfDst.realRect.top;
        if (!merge || i < 0 || i >= dstRows || dstSpans[i].count == 0) return false;
        s = &dstSpans[i];
        from = rfDst.grossRect.left + long(s->skip);
        to = from + s->count;
        return true;
    };

    Long size = 4 * Long(rows) + 4;
    for (long row = rt; row < rb; row++) {
        long f1 = 0, t1 = 0, f2 = 0, t2 = 0;
        const RowSpan* s;
        const bool a = srcRow(row, f1, t1, s), b = dstRow(row, f2, t2, s);
        if (a || b) size += (a && b) ? Max(t1, t2) - Min(f1, f2) : (a ? t1 - f1 : t2 - f2);
    }
    const Handle hNew = ALLOCATEHANDLE(size);
    UChar* out = hNew ? static_cast<UChar*>(HDLLOCK(hNew)) : nullptr;
    if (!out) {
        if (hNew) DISPOSEHDL(hNew);
        return 0;
    }
    const UChar fill = merge ? rfDst.seeThru : seeThru;
    for (long row = rt; row < rb; row++) {
        long f1 = 0, t1 = 0, f2 = 0, t2 = 0;
        const RowSpan *s1 = nullptr, *s2 = nullptr;
        const bool a = srcRow(row, f1, t1, s1), b = dstRow(row, f2, t2, s2);
        const long from = a && b ? Min(f1, f2) : a ? f1 : f2;
        const long to = a && b ? Max(t1, t2) : a ? t1 : t2;
        const int n = (a || b) ? int(to - from) : 0;
        std::memset(line.data(), fill, size_t(n));
        if (b) std::memcpy(line.data() + (f2 - from), s2->pixels, size_t(s2->count));
        if (a)
            for (int i = 0; i < s1->count; i++)
                if (!merge || s1->pixels[i] != seeThru) line[f1 - from + i] = s1->pixels[i];
        PutPCInt(out, n ? int(from - gl) : 0);
        PutPCInt(out + 2, n);
        std::memcpy(out + 4, line.data(), size_t(n));
        out += 4 + n;
    }
    std::memset(out, 0, 4);
    HDLUNLOCK(hNew);
    *pGross = tagRECT{Int(gl), Int(gt), Int(gr), Int(gb)};
    *pReal = tagRECT{Int(rl), Int(rt), Int(rr), Int(rb)};
    return hNew;
}
