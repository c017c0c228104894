// FLIC chunks on this machine: the palette packets, the line deltas of FLI and FLC, the
// run-length and stored full frames, the change markers that walk the same data, and the copy of
// a port's rectangle to a window.
#include "ms/msflic.h"

#include <cstdint>
#include <cstring>

#include "global/inline.h"
#include "ms/mscolor.h"
#include "ms/msgraf.h"
#include "ms/mswin.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "ms/msinit.h"
#include "ms/mswing.h"

namespace {

// The chunk data, read forward and bounded by its end.
class Reader {
  public:
    Reader(const UChar* p, const UChar* end) : p_(p), end_(p && end > p ? end : p) {}
    size_t Left() const { return size_t(end_ - p_); }
    bool Has(size_t n) const { return Left() >= n; }
    UChar Byte() { return *p_++; }
    UInt Word() {
        UInt v = UInt(p_[0] | (p_[1] << 8));
        p_ += 2;
        return v;
    }
    const UChar* Take(size_t n) {
        const UChar* at = p_;
        p_ += n;
        return at;
    }

  private:
    const UChar* p_;
    const UChar* end_;
};

// Four pixels at once: the offset is added to each byte without a carry into the next one.
inline uint32_t AddBytes(uint32_t v, uint32_t offset4) {
    return ((v & 0x7F7F7F7Fu) + (offset4 & 0x7F7F7F7Fu)) ^ ((v ^ offset4) & 0x80808080u);
}

// The first and the last sizeof(W) bytes of a span of n, n from sizeof(W) to twice that: two
// stores that overlap in the middle cover it.
template <typename W> inline void CopyEnds(UChar* d, const UChar* s, int n) {
    W a, b;
    std::memcpy(&a, s, sizeof a);
    std::memcpy(&b, s + n - sizeof b, sizeof b);
    std::memcpy(d, &a, sizeof a);
    std::memcpy(d + n - sizeof b, &b, sizeof b);
}

// Spans of a few bytes to a few hundred, the sizes of a delta's packets, without a library call:
// overlapping stores from both ends, sixteen bytes at a time in between.
inline void CopySpan(UChar* d, const UChar* s, int n) {
    if (n >= 16) {
        for (int i = 0; i + 16 < n; i += 16)
            CopyEnds<uint64_t>(d + i, s + i, 16);
        CopyEnds<uint64_t>(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        CopyEnds<uint64_t>(d, s, n);
    } else if (n >= 4) {
        CopyEnds<uint32_t>(d, s, n);
    } else if (n >= 2) {
        CopyEnds<uint16_t>(d, s, n);
    } else if (n == 1) {
        d[0] = s[0];
    }
}

inline void FillSpan(UChar* d, UChar v, int n) {
    const uint64_t v8 = 0x0101010101010101ull * v;
    if (n >= 16) {
        for (int i = 0; i + 16 < n; i += 16) {
            std::memcpy(d + i, &v8, 8);
            std::memcpy(d + i + 8, &v8, 8);
        }
        std::memcpy(d + n - 16, &v8, 8);
        std::memcpy(d + n - 8, &v8, 8);
    } else if (n >= 8) {
        std::memcpy(d, &v8, 8);
        std::memcpy(d + n - 8, &v8, 8);
    } else if (n >= 4) {
        std::memcpy(d, &v8, 4);
        std::memcpy(d + n - 4, &v8, 4);
    } else {
        for (int i = 0; i < n; i++)
            d[i] = v;
    }
}

// How pixels are put: Decode writes the data (offset added), Mark writes 255 wherever the data
// would write. Both take the row's first byte, a column and a count already clipped to the row.
struct Decode {
    UChar offset;
    uint32_t offset4;
    explicit Decode(UChar o) : offset(o), offset4(0x01010101u * o) {}
    void Copy(UChar* row, int x, const UChar* src, int n) const {
        UChar* d = row + x;
        if (!offset) {
            CopySpan(d, src, n);
            return;
        }
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            uint32_t v;
            std::memcpy(&v, src + i, 4);
            v = AddBytes(v, offset4);
            std::memcpy(d + i, &v, 4);
        }
        for (; i < n; i++)
            d[i] = UChar(src[i] + offset);
    }
    void Run(UChar* row, int x, UChar value, int n) const {
        FillSpan(row + x, UChar(value + offset), n);
    }
    // A run of one 16-bit word: its two pixels alternate.
    void Run2(UChar* row, int x, UChar a, UChar b, int n) const {
        const UChar pa = UChar(a + offset), pb = UChar(b + offset);
        UChar* d = row + x;
        int i = 0;
        if (n >= 8) {
            const uint32_t v =
                uint32_t(pa) | uint32_t(pb) << 8 | uint32_t(pa) << 16 | uint32_t(pb) << 24;
            for (; i + 4 <= n; i += 4)
                std::memcpy(d + i, &v, 4);
        }
        for (; i < n; i++)
            d[i] = (i & 1) ? pb : pa;
    }
    void Set(UChar* row, int x, UChar value) const { row[x] = UChar(value + offset); }
};

struct Mark {
    explicit Mark(UChar) {}
    void Copy(UChar* row, int x, const UChar*, int n) const {
        std::memset(row + x, 255, size_t(n));
    }
    void Run(UChar* row, int x, UChar, int n) const { std::memset(row + x, 255, size_t(n)); }
    void Run2(UChar* row, int x, UChar, UChar, int n) const {
        std::memset(row + x, 255, size_t(n));
    }
    void Set(UChar* row, int x, UChar) const { row[x] = 255; }
};

// The part of [x, x + n) that lies in the row: its first column and count (0 for none).
inline int ClipSpan(long x, long n, int w, int* pFirst) {
    const long a = Max(x, 0L), b = Min(x + n, long(w));
    *pFirst = int(a);
    return b > a ? int(b - a) : 0;
}

inline UChar* Row(const FlicTarget& t, long y) {
    return t.pBase + y * t.rowStep;
}

template <typename Put> void DeltaFLC(Reader in, const FlicTarget& target, const Put& put) {
    // The target in locals: the pixel stores could otherwise change it for all the compiler knows.
    const FlicTarget t = target;
    if (!t.pBase || !in.Has(2)) return;
    long lines = in.Word();
    long y = 0;
    while (lines > 0 && y < t.h && in.Has(2)) {
        const UInt word = in.Word();
        if ((word & 0xC000) == 0xC000) {
            y += 0x10000L - word; // a line skip: −word rows down
            continue;
        }
        UChar* row = Row(t, y);
        if ((word & 0xC000) == 0x8000) {
            if (t.w > 0) put.Set(row, t.w - 1, UChar(word));
            continue;
        }
        long x = 0;
        for (UInt packets = word; packets > 0 && in.Has(2); packets--) {
            x += in.Byte();
            const int count = static_cast<signed char>(in.Byte());
            // The common packet: a run of one repeated byte inside the row.
            if (count < 0 && in.Has(2) && x - 2L * count <= t.w) {
                const UChar a = in.Byte(), b = in.Byte();
                if (a == b)
                    put.Run(row, int(x), a, -2 * count);
                else
                    put.Run2(row, int(x), a, b, -2 * count);
                x += -2L * count;
                continue;
            }
            int first, n;
            if (count > 0) {
                const size_t bytes = Min(size_t(2 * count), in.Left());
                const UChar* src = in.Take(bytes);
                if ((n = ClipSpan(x, long(bytes), t.w, &first)) > 0)
                    put.Copy(row, first, src + (first - x), n);
                x += long(bytes);
            } else if (count < 0) {
                if (!in.Has(2)) break;
                const UChar a = in.Byte(), b = in.Byte();
                if ((n = ClipSpan(x, -2L * count, t.w, &first)) > 0) {
                    if (a == b)
                        put.Run(row, first, a, n);
                    else if ((first - x) & 1)
                        put.Run2(row, first, b, a, n);
                    else
                        put.Run2(row, first, a, b, n);
                }
                x += -2L * count;
            }
        }
        y++;
        lines--;
    }
}

template <typename Put> void DeltaFLI(Reader in, const FlicTarget& t, const Put& put) {
    if (!t.pBase || !in.Has(4)) return;
    long y = in.Word();
    long lines = in.Word();
    for (; lines > 0 && y < t.h && in.Has(1); lines--, y++) {
        UChar* row = Row(t, y);
        long x = 0;
        for (int packets = in.Byte(); packets > 0 && in.Has(2); packets--) {
            x += in.Byte();
            const int size = static_cast<signed char>(in.Byte());
            int first, n;
            if (size > 0) {
                const size_t bytes = Min(size_t(size), in.Left());
                const UChar* src = in.Take(bytes);
                if ((n = ClipSpan(x, long(bytes), t.w, &first)) > 0)
                    put.Copy(row, first, src + (first - x), n);
                x += long(bytes);
            } else if (size < 0) {
                if (!in.Has(1)) break;
                const UChar v = in.Byte();
                if ((n = ClipSpan(x, -size, t.w, &first)) > 0) put.Run(row, first, v, n);
                x += -size;
            }
        }
    }
}

template <typename Put> void ByteRun(Reader in, const FlicTarget& t, const Put& put) {
    if (!t.pBase) return;
    for (long y = 0; y < t.h && in.Has(1); y++) {
        UChar* row = Row(t, y);
        in.Byte(); // the line's packet count, which the width makes unnecessary
        long x = 0;
        while (x < t.w && in.Has(1)) {
            const int count = static_cast<signed char>(in.Byte());
            int first, n;
            if (count >= 0) {
                if (!in.Has(1)) break;
                const UChar v = in.Byte();
                if ((n = ClipSpan(x, count, t.w, &first)) > 0) put.Run(row, first, v, n);
                x += count;
            } else {
                const size_t bytes = Min(size_t(-count), in.Left());
                const UChar* src = in.Take(bytes);
                if ((n = ClipSpan(x, long(bytes), t.w, &first)) > 0) put.Copy(row, first, src, n);
                x += long(bytes);
            }
        }
    }
}

void ColorPackets(Reader in, UChar* pDst, int shift) {
    if (!pDst || !in.Has(2)) return;
    int index = 0;
    for (UInt packets = in.Word(); packets > 0 && in.Has(2); packets--) {
        index += in.Byte();
        int count = in.Byte();
        if (count == 0) count = 256;
        for (; count > 0 && in.Has(3); count--, index++) {
            const UChar* rgb = in.Take(3);
            // Colours past the last entry have nowhere to go.
            if (index >= DACMAX) continue;
            for (int c = 0; c < 3; c++)
                pDst[3 * index + c] = UChar(rgb[c] << shift);
        }
    }
}

} // namespace

void MSDECODECOLOR256(const UChar* pData, const UChar* pEnd, UChar* pDst) {
    ColorPackets(Reader(pData, pEnd), pDst, 0);
}

void MSDECODECOLOR64(const UChar* pData, const UChar* pEnd, UChar* pDst) {
    ColorPackets(Reader(pData, pEnd), pDst, 2);
}

void MSDECODEDELTAFLC(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    DeltaFLC(Reader(pData, pEnd), t, Decode(t.palOffset));
}

void MSDECODEDELTAFLI(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    DeltaFLI(Reader(pData, pEnd), t, Decode(t.palOffset));
}

void MSDECODEBYTERUN(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    ByteRun(Reader(pData, pEnd), t, Decode(t.palOffset));
}

void MSDECODELITERAL(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    if (!t.pBase) return;
    Reader in(pData, pEnd);
    const Decode put(t.palOffset);
    for (long y = 0; y < t.h && in.Left() > 0; y++) {
        const size_t n = Min(size_t(Max(t.w, 0)), in.Left());
        put.Copy(Row(t, y), 0, in.Take(n), int(n));
    }
}

void MSDECODEDELTAFLCRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    DeltaFLC(Reader(pData, pEnd), t, Mark(0));
}

void MSDECODEDELTAFLIRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    DeltaFLI(Reader(pData, pEnd), t, Mark(0));
}

void MSDECODEBYTERUNRECT(const UChar* pData, const UChar* pEnd, const FlicTarget& t) {
    ByteRun(Reader(pData, pEnd), t, Mark(0));
}

void MSFASTFRAME(MSGrafPort* pGraf, MSScreenPort* pScreen, tagRECT* pSrcRect, tagRECT* pDstRect) {
    if (!pGraf || !pScreen || !pScreen->hWnd || !pSrcRect || !pDstRect || !WINGBITBLT) return;
    HDC hdc = GetDC(pScreen->hWnd);
    if (!hdc) return;
    if (pScreen->hCurPal && GPALETTEDEV == 1) {
        SelectPalette(hdc, pScreen->hCurPal, FALSE);
        RealizePalette(hdc);
    }
    WINGBITBLT(hdc, pDstRect->left, pDstRect->top, RectWidth(*pSrcRect), RectHeight(*pSrcRect),
               pGraf->hDC, pSrcRect->left, pSrcRect->top);
    ReleaseDC(pScreen->hWnd, hdc);
}
