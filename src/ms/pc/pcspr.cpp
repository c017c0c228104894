// The sprite row loops: run-length rows drawn through scale tables with a transparent colour, in
// one colour, or stretched, into a port's bitmap of either row order.
#include <cstring>

#include "global/byteorder.h"
#include "ms/msgraf.h"
#include "ms/msspr.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Entries first … first + n − 1 of a table map every position to itself. Tables never fall and
// step by at most one when enlarging and by at least one when shrinking, so the ends decide it.
bool IsIdentity(const Int* pTable, int first, int n) {
    return pTable[first] == first && pTable[first + n - 1] == first + n - 1;
}

// n pixels from src to dst, those equal to key left out (key < 0: none left out); mono writes
// `color` in place of every pixel it keeps.
template <bool kMono> void Span(UChar* dst, const UChar* src, int n, int key, UChar color) {
    if (key < 0) {
        if (kMono)
            std::memset(dst, color, size_t(n));
        else
            std::memcpy(dst, src, size_t(n));
        return;
    }
#ifdef __SSE2__
    const __m128i vKey = _mm_set1_epi8(char(key));
    const __m128i vColor = _mm_set1_epi8(char(color));
    for (; n >= 16; n -= 16, src += 16, dst += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
        const __m128i hole = _mm_cmpeq_epi8(v, vKey);
        const int bits = _mm_movemask_epi8(hole);
        if (bits == 0xFFFF) continue;
        const __m128i paint = kMono ? vColor : v;
        if (bits == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), paint);
            continue;
        }
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst),
                         _mm_or_si128(_mm_and_si128(hole, old), _mm_andnot_si128(hole, paint)));
    }
#endif
    for (; n > 0; n--, src++, dst++)
        if (*src != key) *dst = kMono ? color : *src;
}

template <bool kMono> void DrawRows(const SprBlit& b, UChar color) {
    if (!b.pData || b.nRows <= 0 || !b.pBase || !b.pHorz || !b.pVert || b.width <= 0 ||
        b.height <= 0)
        return;
    const int colStart = b.hDiff + b.xClip;
    const Int* pCols = b.pHorz + colStart;
    const Int* pRowTab = b.pVert + b.vDiff + b.yClip;
    const bool oneToOne = IsIdentity(b.pHorz, colStart, b.width);
    const int firstCol = pCols[0];
    const int key = b.key;

    UChar* pRow = MSROWSTART(b.pBase, b.tlX, b.tlY, b.stride, b.portHeight);
    const UChar* pRec = b.pData;
    int recIndex = 0;
    int skip = Int(GetPCInt(PeekInt(pRec)));
    int count = Int(GetPCInt(PeekInt(pRec + 2)));
    for (int k = 0; k < b.height; k++, pRow += b.stride) {
        const int s = pRowTab[k] - b.dyOff;
        if (s < 0) continue;
        while (recIndex < s && recIndex < b.nRows) {
            pRec += 4 + (count > 0 ? count : 0);
            recIndex++;
            if (recIndex < b.nRows) {
                skip = Int(GetPCInt(PeekInt(pRec)));
                count = Int(GetPCInt(PeekInt(pRec + 2)));
            }
        }
        if (recIndex >= b.nRows) break;
        if (count <= 0 || skip < 0) continue;
        const UChar* pPix = pRec + 4;
        if (oneToOne) {
            const int from = firstCol > skip ? firstCol : skip;
            const int to = firstCol + b.width < skip + count ? firstCol + b.width : skip + count;
            if (from < to)
                Span<kMono>(pRow + (from - firstCol), pPix + (from - skip), to - from, key, color);
            continue;
        }
        for (int j = 0; j < b.width; j++) {
            const int c = pCols[j] - skip;
            if (c < 0) continue;
            if (c >= count) break;
            const UChar v = pPix[c];
            if (v != key) pRow[j] = kMono ? color : v;
        }
    }
}

} // namespace

void DRAWSPRITEASM(const SprBlit& b) {
    DrawRows<false>(b, 0);
}

void DRAWMONOSPRITEASM(const SprBlit& b, UChar color) {
    DrawRows<true>(b, color);
}

// The same walk as DRAWSPRITEASM; the caller hands it different tables for columns and rows.
void DRAWSTRETCHSPRITEASM(const SprBlit& b) {
    DrawRows<false>(b, 0);
}

Int MSFASTSPRITEDRAW(Sprite&, GRPort&, int, int, int) {
    return 0;
}

Int MSFASTSCALEDDRAW(Sprite&, GRPort&, int, int, int, int, int) {
    return 0;
}
