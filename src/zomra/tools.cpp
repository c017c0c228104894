// Bevelled frames and the pixel dissolve, with the dissolve's inner pass and its random numbers.
#include "zomra/tools.h"

#include <cstdlib>

#include "global/inline.h"
#include "zomra/gamewin.h"
#include "zomra/mem.h"
#include "zomra/port.h"
#include "zomra/task.h"
#include "zomra/zomraerr.h"

namespace {

// Locks a port for the dissolve when its owner left it unlocked, and only then unlocks it.
class DissolveLock {
  public:
    DissolveLock(GRPort& port, const char* warning) : port_(port), locked_(!port.IsLocked()) {
        if (!locked_) return;
        GUI.Log(warning);
        port_.Lock();
    }
    ~DissolveLock() {
        if (locked_) port_.Unlock();
    }
    DissolveLock(const DissolveLock&) = delete;
    DissolveLock& operator=(const DissolveLock&) = delete;

  private:
    GRPort& port_;
    // True when this object took the lock itself, not merely when the port is locked.
    bool locked_;
};

// The part of the source area whose pixels and destinations both lie inside their ports; the
// pass itself does not clip. Returns the destination corner through dx, dy.
tagRECT ClipArea(const tagRECT& src, const GRPort& from, const GRPort& to, int* dx, int* dy) {
    // Adding offX, offY to a source position gives its destination. With src.left 10 and *dx -4,
    // offX is -14, so l becomes 14 and the destination column 14 - 14 = 0.
    const int offX = *dx - src.left, offY = *dy - src.top;
    const int l = Max(int(src.left), Max(0, -offX));
    const int t = Max(int(src.top), Max(0, -offY));
    const int r = Min(int(src.right), Min(from.Width(), to.Width() - offX));
    const int b = Min(int(src.bottom), Min(from.Height(), to.Height() - offY));
    // Nothing is left to copy: dx and dy keep their values, and the empty rectangle gives the
    // caller a width and height of 0.
    if (l >= r || t >= b) return tagRECT{0, 0, 0, 0};
    *dx = l + offX;
    *dy = t + offY;
    return tagRECT{Int(l), Int(t), Int(r), Int(b)};
}

// Without room for the random tables the picture still arrives, in one piece.
void PlainCopy(const GRPort& from, GRPort& to, const tagRECT& rs, int x, int y, short seeThru) {
    const int w = RectWidth(rs), h = RectHeight(rs);
    for (int row = 0; row < h; row++) {
        const UChar* s = from.PixelMap(rs.left, short(rs.top + row));
        UChar* d = to.PixelMap(short(x), short(y + row));
        for (int c = 0; c < w; c++)
            if (seeThru < 0 || s[c] != UChar(seeThru)) d[c] = s[c];
    }
}

} // namespace

void FRAMEINFORECT(GRPort& rfPort, tagRECT* pRect, short level, short light, short dark) {
    if (!pRect || level == 0) return;
    const UChar bottomRight = UChar(level > 0 ? dark : light);
    const UChar topLeft = UChar(level > 0 ? light : dark);
    const int rings = level > 0 ? level : -level;
    for (int k = 0; k < rings; k++) {
        // Right and bottom are exclusive, hence the - 1: a rectangle 0, 0, 10, 10 gets its lines
        // at 0 and 9 and is then inset to 1, 1, 9, 9 for the next ring.
        const short l = pRect->left, t = pRect->top, r = pRect->right, b = pRect->bottom;
        TEXTCOLOR(bottomRight);
        rfPort.DrawLine(short(r - 1), t, short(r - 1), short(b - 1));
        rfPort.DrawLine(short(r - 1), short(b - 1), l, short(b - 1));
        TEXTCOLOR(topLeft);
        rfPort.DrawLine(l, short(b - 1), l, t);
        rfPort.DrawLine(l, t, short(r - 1), t);
        SetRect16(*pRect, l + 1, t + 1, r - 1, b - 1);
    }
}

int rnd(short n) {
    // Scales 0 … 32767 down to below n: for n = 200, 16384 gives 100 and 32767 gives 199. The
    // product is formed in Long before the division, as dividing first would leave 0.
    return int(Long(std::rand() & 0x7FFF) * n / 32768);
}

void FIZZLELINEASM(const UChar* pSrcBase, UChar* pDstBase, const UInt* pShift, const UInt* pOrder,
                   const Long* pSrcRows, const Long* pDstRows, short i, short w, short h,
                   short step, short srcLeft, short srcTop, short x, short y, short seeThru) {
    // The last pass may be short: with h = 10 and step = 4, the pass from 8 ends at 10, not 12.
    const int end = Min(int(i) + int(step), int(h));
    // The sign has to be tested before narrowing, since -1 as a UChar is 255 and would leave out
    // real pixels of that value.
    const bool keyed = seeThru >= 0;
    const UChar key = UChar(seeThru);
    const UChar* src = pSrcBase + srcLeft;
    UChar* dst = pDstBase + x;
    for (int p = i; p < end; p++) {
        const int q = pOrder[p];
        for (int c = 0; c < w; c++) {
            // Both terms are below h, so one subtraction is enough to wrap: with h = 10, row 7
            // shifted by 5 gives 12, then 2. As pOrder holds each row once, a column still meets
            // each row once over all passes.
            int row = q + pShift[c];
            if (row >= h) row -= h;
            const UChar v = src[pSrcRows[srcTop + row] + c];
            if (!keyed || v != key) dst[pDstRows[y + row] + c] = v;
        }
    }
}

void DOFIZZLE(GRPort& rfPort, GameWin& rfGW, tagRECT* pSrc, short x, short y, short seeThru,
              short step, short delay) {
    if (!pSrc) return;
    // Both locks are taken before the base addresses and row tables are read, and are held until
    // the function returns, after the last Update.
    DissolveLock srcLock(rfPort, "Warning: Source Port not locked in DoFizzle");
    DissolveLock dstLock(rfGW, "Warning: Destination Port not locked in DoFizzle");
    int dx = x, dy = y;
    tagRECT rs = ClipArea(*pSrc, rfPort, rfGW, &dx, &dy);
    const short w = RectWidth(rs), h = RectHeight(rs);
    tagRECT rd{Int(dx), Int(dy), Int(dx + w), Int(dy + h)};
    const bool pixels = rfPort.BaseAddr() && rfGW.BaseAddr() && w > 0 && h > 0;

    // One block holds both tables, h row numbers followed by w column shifts; for an area 320 wide
    // and 200 high that is 520 entries.
    Handle hTables = pixels ? ALLOCATEHANDLE(Long(w + h) * Long(sizeof(UInt))) : 0;
    UInt* order = hTables ? static_cast<UInt*>(HDLLOCK(hTables)) : nullptr;
    if (order) {
        UInt* shift = order + h;
        for (int k = 0; k < h; k++)
            order[k] = UInt(k);
        for (int c = 0; c < w; c++)
            shift[c] = UInt(rnd(h));
        // Swapping entries only reorders them, so the table stays a permutation of 0 … h - 1; a
        // equal to b does no harm.
        for (int k = 0; k < h; k++) {
            const int a = rnd(h), b = rnd(h);
            const UInt t = order[a];
            order[a] = order[b];
            order[b] = t;
        }
        // A step below 1 would never advance: all rows go in one pass.
        const short passRows = step > 0 ? step : h;
        // The counter is an int, so adding a large passRows near the end cannot wrap as a short
        // would.
        for (int i = 0; i < h; i += passRows) {
            FIZZLELINEASM(rfPort.BaseAddr(), rfGW.BaseAddr(), shift, order, rfPort.GetRowArray(),
                          rfGW.GetRowArray(), short(i), w, h, passRows, rs.left, rs.top, rd.left,
                          rd.top, seeThru);
            // Showing the area after each pass is what makes the grains appear gradually.
            rfGW.Update(&rd);
            if (delay != 0) WaitTicks(delay);
        }
        HDLUNLOCK(hTables);
    } else if (pixels) {
        PlainCopy(rfPort, rfGW, rs, dx, dy, seeThru);
    }
    // Also reached when the block was allocated but could not be locked.
    if (hTables) DISPOSEHDL(hTables);
    // Shows the result of PlainCopy too, which does no update of its own.
    rfGW.Update(&rd);
}

void DOFIZZLE(GRPort& rfPort, GameWin& rfGW, tagRECT* pSrc, short x, short y, short seeThru,
              short step) {
    DOFIZZLE(rfPort, rfGW, pSrc, x, y, seeThru, step, 0);
}
