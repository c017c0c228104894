// The sprite row loops: run-length rows drawn through scale tables with a transparent colour, in
// one colour, or stretched, into a port's bitmap of either row order.
#include <algorithm>
#include <cstring>

#include "global/byteorder.h"
#include "ms/msgraf.h"
#include "ms/msspr.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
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
    // Branch-free: every chunk is blended whatever it holds, since the mix of holes and paint
    // in an emblem's shards defeats prediction. The last chunk overlaps the one before it, which
    // is harmless because a blend applied twice gives the same bytes.
    if (n >= 16) {
        const __m128i vKey = _mm_set1_epi8(char(key));
        const __m128i vColor = _mm_set1_epi8(char(color));
        auto blend = [&](int at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + at));
            const __m128i hole = _mm_cmpeq_epi8(v, vKey);
            const __m128i paint = kMono ? vColor : v;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                             _mm_or_si128(_mm_and_si128(hole, old), _mm_andnot_si128(hole, paint)));
        };
        int at = 0;
        for (; at + 16 <= n; at += 16)
            blend(at);
        if (at < n) blend(n - 16);
        return;
    }
#endif
    for (; n > 0; n--, src++, dst++)
        if (*src != key) *dst = kMono ? color : *src;
}

// A copy that leaves only long runs to memcpy: for a few dozen bytes its call and size dispatch
// cost more than the copy. Pieces may overlap, since source and destination never do.
inline void CopyRun(UChar* dst, const UChar* src, int n) {
    if (n >= 64) {
        std::memcpy(dst, src, size_t(n));
    } else if (n >= 16) {
#ifdef __SSE2__
        int at = 0;
        for (; at + 16 <= n; at += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at)));
        if (at < n)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16)));
#else
        std::memcpy(dst, src, size_t(n));
#endif
    } else if (n >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + n - 8, src + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(dst, src, 4);
        std::memcpy(dst + n - 4, src + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(dst, src, 2);
        std::memcpy(dst + n - 2, src + n - 2, 2);
    } else if (n == 1) {
        *dst = *src;
    }
}

// A little-endian 16-bit field of a run stream, at any address.
inline int Field(const UChar* p) {
    return GetPCInt(PeekInt(p));
}

// One row of the run stream into the columns firstCol … lastCol − 1 of pRow (which is indexed
// by source column); kWhole when every run lies inside them. Returns the next row's start.
template <bool kMono, bool kWhole>
const UChar* RunRow(UChar* pRow, const UChar* p, int firstCol, int lastCol, UChar color) {
    int n = Field(p);
    p += 2;
    for (; n > 0; n--) {
        const int start = Field(p), len = Field(p + 2);
        const UChar* pPix = p + 4;
        p = pPix + len;
        int from = start, to = start + len;
        if (!kWhole) {
            from = from > firstCol ? from : firstCol;
            to = to < lastCol ? to : lastCol;
            if (from >= to) continue;
        }
        if (kMono)
            std::memset(pRow + from, color, size_t(to - from));
        else
            CopyRun(pRow + from, pPix + (from - start), to - from);
    }
    return p;
}

const UChar* SkipRow(const UChar* p) {
    int n = Field(p);
    p += 2;
    for (; n > 0; n--)
        p += 4 + Field(p + 2);
    return p;
}

// Rows at 1:1 across, from the run stream: only the opaque runs are copied, each as one block.
template <bool kMono, bool kWhole>
void DrawRuns(const SprBlit& b, UChar color, int firstCol, const Int* pRowTab, bool rowsOneToOne) {
    const int lastCol = firstCol + b.width;
    UChar* pRow = MSROWSTART(b.pBase, b.tlX, b.tlY, b.stride, b.portHeight) - firstCol;
    const UChar* pLine = b.pRuns;
    int index = pRowTab[0] - b.dyOff;
    if (rowsOneToOne && index >= 0) {
        for (int i = 0; i < index && i < b.nRows; i++)
            pLine = SkipRow(pLine);
        const int rows = b.height < b.nRows - index ? b.height : b.nRows - index;
        for (int k = 0; k < rows; k++, pRow += b.stride)
            pLine = RunRow<kMono, kWhole>(pRow, pLine, firstCol, lastCol, color);
        return;
    }
    const UChar* pEnd = nullptr; // the end of row `index` once it has been drawn
    index = 0;
    for (int k = 0; k < b.height; k++, pRow += b.stride) {
        const int s = pRowTab[k] - b.dyOff;
        if (s < 0) continue;
        for (; index < s && index < b.nRows; index++) {
            pLine = pEnd ? pEnd : SkipRow(pLine);
            pEnd = nullptr;
        }
        if (index >= b.nRows) break;
        pEnd = RunRow<kMono, kWhole>(pRow, pLine, firstCol, lastCol, color);
    }
}

// Destination columns j … jEnd − 1 of a scaled row: each shows the source pixel its table entry
// names. pPix is indexed by source column.
void GatherScalar(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
    for (int i = j; i < jEnd; i++)
        pRow[i] = pPix[pCols[i]];
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen destination pixels that show source pixels less than 32 apart are placed by byte
// shuffles of one or two 16-byte windows, whose indices are the table entries less the first:
// enlarging always, shrinking down to 1:2. Wider chunks are looked up one by one. It may read up
// to 31 bytes past a run, which the run stream's padding allows for.
__attribute__((target("ssse3"))) void ShuffleChunk(UChar* pRow, const UChar* pPix, const Int* pCols,
                                                   int i) {
    const int first = pCols[i], spread = pCols[i + 15] - first;
    if (spread >= 32) {
        GatherScalar(pRow, pPix, pCols, i, i + 16);
        return;
    }
    const __m128i base = _mm_set1_epi16(Int(first));
    const __m128i lo =
        _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pCols + i)), base);
    const __m128i hi =
        _mm_sub_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pCols + i + 8)), base);
    const __m128i idx = _mm_packus_epi16(lo, hi);
    const UChar* pSrc = pPix + first;
    __m128i out = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc));
    if (spread < 16) {
        out = _mm_shuffle_epi8(out, idx);
    } else {
        // Indices of 16 and more get their top bit in the first shuffle, so that it clears
        // them, and indices below 16 get it in the second.
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 16));
        out = _mm_or_si128(_mm_shuffle_epi8(out, _mm_adds_epu8(idx, _mm_set1_epi8(0x70))),
                           _mm_shuffle_epi8(second, _mm_sub_epi8(idx, _mm_set1_epi8(16))));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pRow + i), out);
}

// The last chunk may overlap the one before it, which writes the same bytes again.
__attribute__((target("ssse3"))) void GatherShuffle(UChar* pRow, const UChar* pPix,
                                                    const Int* pCols, int j, int jEnd) {
    if (jEnd - j < 16) {
        GatherScalar(pRow, pPix, pCols, j, jEnd);
        return;
    }
    int i = j;
    for (; i + 16 <= jEnd; i += 16)
        ShuffleChunk(pRow, pPix, pCols, i);
    if (i < jEnd) ShuffleChunk(pRow, pPix, pCols, jEnd - 16);
}

typedef void (*GatherFunc)(UChar*, const UChar*, const Int*, int, int);
GatherFunc ChooseGather() {
    static const GatherFunc chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") ? GatherShuffle : GatherScalar;
    }();
    return chosen;
}
#else
typedef void (*GatherFunc)(UChar*, const UChar*, const Int*, int, int);
GatherFunc ChooseGather() {
    return GatherScalar;
}
#endif

// Rows scaled across, from the run stream: the destination columns that show a run are found
// at its two ends, and only they are written. A row showing the same source row as the row
// above copies that row's runs instead of looking every pixel up again.
// For each source column c from pCols[0] to pCols[w − 1] + 1: the first destination column
// showing c or a later one. Null when that range is too long for the buffer (a very small
// scale), and the ends of the runs are searched for instead.
class ColumnIndex {
  public:
    ColumnIndex(const Int* pCols, int w) : pCols_(pCols), w_(w), c0_(pCols[0]) {
        const int range = pCols[w - 1] + 2 - c0_;
        if (range > kMax) return;
        for (int c = c0_, j = 0; c < c0_ + range; c++) {
            while (j < w && pCols[j] < c)
                j++;
            first_[c - c0_] = Int(j);
        }
        last_ = c0_ + range - 1;
        ready_ = true;
    }
    int At(int c, int from) const {
        if (!ready_) return int(std::lower_bound(pCols_ + from, pCols_ + w_, c) - pCols_);
        if (c <= c0_) return 0;
        return c >= last_ ? w_ : first_[c - c0_];
    }

  private:
    static constexpr int kMax = 2 * kSprTableSize;
    const Int* pCols_;
    int w_, c0_, last_ = 0;
    bool ready_ = false;
    Int first_[kMax];
};

// Rows scaled across, from the run stream: the destination columns that show a run are found
// at its two ends, and only they are written. A row showing the same source row as the row
// above copies that row's runs instead of looking every pixel up again.
template <bool kMono>
void DrawScaledRuns(const SprBlit& b, UChar color, const Int* pCols, const Int* pRowTab) {
    const int w = b.width;
    const ColumnIndex columns(pCols, w);
    const GatherFunc gather = ChooseGather();
    UChar* pRow = MSROWSTART(b.pBase, b.tlX, b.tlY, b.stride, b.portHeight);
    const UChar* pLine = b.pRuns;
    const UChar* pEnd = nullptr;
    int index = 0, above = -1;
    for (int k = 0; k < b.height; k++, pRow += b.stride) {
        const int s = pRowTab[k] - b.dyOff;
        if (s < 0) continue;
        for (; index < s && index < b.nRows; index++) {
            pLine = pEnd ? pEnd : SkipRow(pLine);
            pEnd = nullptr;
        }
        if (index >= b.nRows) break;
        const UChar* pAbove = s == above ? pRow - b.stride : nullptr;
        const UChar* p = pLine + 2;
        int j = 0;
        for (int r = Field(pLine); r > 0; r--) {
            const int start = Field(p), len = Field(p + 2);
            const UChar* pPix = p + 4 - start;
            p += 4 + len;
            j = columns.At(start, j);
            const int jEnd = columns.At(start + len, j);
            if (pAbove)
                CopyRun(pRow + j, pAbove + j, jEnd - j);
            else if (kMono)
                std::memset(pRow + j, color, size_t(jEnd - j));
            else
                gather(pRow, pPix, pCols, j, jEnd);
            j = jEnd;
        }
        pEnd = p;
        above = s;
    }
}

template <bool kMono> void DrawRows(const SprBlit& b, UChar color) {
    if (!b.pData || b.nRows <= 0 || !b.pBase || !b.pHorz || !b.pVert || b.width <= 0 ||
        b.height <= 0)
        return;
    const int colStart = b.hDiff + b.xClip, rowStart = b.vDiff + b.yClip;
    if (colStart < 0 || rowStart < 0 || colStart + b.width > kSprTableSize ||
        rowStart + b.height > kSprTableSize)
        return;
    const Int* pCols = b.pHorz + colStart;
    const Int* pRowTab = b.pVert + rowStart;
    const bool oneToOne = IsIdentity(b.pHorz, colStart, b.width);
    const int firstCol = pCols[0];
    const int key = b.key;
    if (key >= 0 && b.pRuns) {
        const bool rows = IsIdentity(b.pVert, rowStart, b.height);
        if (!oneToOne)
            DrawScaledRuns<kMono>(b, color, pCols, pRowTab);
        else if (firstCol <= b.dxOff && firstCol + b.width >= b.dxOff + b.realWidth)
            DrawRuns<kMono, true>(b, color, firstCol, pRowTab, rows);
        else
            DrawRuns<kMono, false>(b, color, firstCol, pRowTab, rows);
        return;
    }

    // A scaled row is gathered once per source row and then drawn like a row at 1:1.
    UChar gathered[kSprTableSize];
    int lastRow = -1, jFrom = 0, jTo = 0;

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
        } else {
            if (s != lastRow) {
                // Tables never fall, so the columns showing this row's pixels are one stretch.
                jFrom = int(std::lower_bound(pCols, pCols + b.width, skip) - pCols);
                jTo = int(std::lower_bound(pCols + jFrom, pCols + b.width, skip + count) - pCols);
                for (int j = jFrom; j < jTo; j++)
                    gathered[j] = pPix[pCols[j] - skip];
                lastRow = s;
            }
            if (jFrom < jTo) Span<kMono>(pRow + jFrom, gathered + jFrom, jTo - jFrom, key, color);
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

// Per row: the number of runs, then for each its first column (from the gross rectangle's left
// edge), its length and its pixels.
Long MSSPRITERUNSSIZE(const UChar* pData, int nRows, int key) {
    Long size = 0;
    for (int r = 0; r < nRows; r++) {
        const int count = Field(pData + 2);
        const UChar* p = pData + 4;
        size += 2;
        for (int i = 0; i < count; i++)
            if (p[i] != key) size += 1 + ((i == 0 || p[i - 1] == key) ? 4 : 0);
        pData += 4 + count;
    }
    return size;
}

void MSBUILDSPRITERUNS(const UChar* pData, int nRows, int key, UChar* pRuns) {
    auto put = [](UChar* p, int v) {
        p[0] = UChar(v & 0xFF);
        p[1] = UChar((v >> 8) & 0xFF);
    };
    for (int r = 0; r < nRows; r++) {
        const int skip = Field(pData), count = Field(pData + 2);
        const UChar* p = pData + 4;
        UChar* pCount = pRuns;
        pRuns += 2;
        int n = 0;
        for (int i = 0; i < count;) {
            if (p[i] == key) {
                i++;
                continue;
            }
            const int start = i;
            while (i < count && p[i] != key)
                i++;
            put(pRuns, skip + start);
            put(pRuns + 2, i - start);
            std::memcpy(pRuns + 4, p + start, size_t(i - start));
            pRuns += 4 + (i - start);
            n++;
        }
        put(pCount, n);
        pData += 4 + count;
    }
}
