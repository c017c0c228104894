// The sprite row loop, built by each of the machine's ways of blending a row: the row records
// read as they stand at every drawing, rows at 1:1 blended straight from them, scaled rows
// gathered once per source row and blended the same way.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "global/byteorder.h"
#include "global/inline.h"
#include "ms/msgraf.h"
#include "ms/msspr.h"

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

// Destination columns j … jEnd − 1 of a scaled row, each the source pixel its table entry names;
// pPix is indexed by source column.
typedef void (*SprGather)(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd);

// The loop with 64-byte masked stores (pcsprwide.cpp), for processors with AVX-512BW and BMI2.
void DrawSpriteRowsWide(const SprBlit& b, UChar color, bool mono);
// The loop with 32-byte blends (pcspravx2.cpp), for processors with AVX2.
void DrawSpriteRowsAvx2(const SprBlit& b, UChar color, bool mono);

// Each file builds the loop for its own instruction set, so none of this may be merged between
// them by the linker.
namespace {

// Entries first … first + n − 1 of a table map every position to itself. Tables never fall and
// step by at most one when enlarging and by at least one when shrinking, so the ends decide it.
inline bool IsIdentity(const Int* pTable, int first, int n) {
    return pTable[first] == first && pTable[first + n - 1] == first + n - 1;
}

// Destination columns j … jEnd − 1 of a scaled row: each shows the source pixel its table entry
// names. pPix is indexed by source column.
inline void GatherScalar(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
    for (int i = j; i < jEnd; i++)
        pRow[i] = pPix[pCols[i]];
}

#if defined(__x86_64__) || defined(__i386__)
// Sixteen destination pixels that show source pixels less than 32 apart are placed by byte
// shuffles of one or two 16-byte windows, whose indices are the table entries less the first:
// enlarging always, shrinking down to 1:2. Wider chunks are looked up one by one. It reads up to
// 31 bytes past the last source pixel shown, so the caller makes sure they are there.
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

// How far past the last source pixel shown a shuffle gather may read.
constexpr int kShuffleReach = 32;
#endif

// n pixels from src to dst, those equal to key left out; mono writes `color` in place of every
// pixel it keeps.
template <bool kMono>
inline void SpanScalar(UChar* dst, const UChar* src, int n, int key, UChar color) {
    for (; n > 0; n--, src++, dst++)
        if (*src != key) *dst = kMono ? color : *src;
}

#ifdef __SSE2__
// The same by 16-byte blends, branch-free: every chunk is blended whatever it holds, since the
// mix of holes and paint in an emblem's shards defeats prediction. The last chunk may overlap
// the one before it; it is loaded before anything is stored, so that no load waits on a store it
// only partly overlaps, and blending a pixel from its old value twice gives the same byte.
template <bool kMono>
inline void SpanSse2(UChar* dst, const UChar* src, int n, int key, UChar color) {
    const __m128i vKey = _mm_set1_epi8(char(key));
    const __m128i vColor = _mm_set1_epi8(char(color));
    auto mix = [&](__m128i v, __m128i old) {
        const __m128i hole = _mm_cmpeq_epi8(v, vKey);
        return _mm_or_si128(_mm_and_si128(hole, old), _mm_andnot_si128(hole, kMono ? vColor : v));
    };
    auto load16 = [](const UChar* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    auto load8 = [](const UChar* p) {
        return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    };
    if (n >= 16) {
        const int last = n - 16;
        const __m128i tail = mix(load16(src + last), load16(dst + last));
        for (int at = 0; at < last; at += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at),
                             mix(load16(src + at), load16(dst + at)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + last), tail);
    } else if (n >= 8) {
        const __m128i head = mix(load8(src), load8(dst));
        const __m128i tail = mix(load8(src + n - 8), load8(dst + n - 8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), head);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + n - 8), tail);
    } else {
        SpanScalar<kMono>(dst, src, n, key, color);
    }
}
#endif

// n pixels drawn: copied (or filled) whole without a transparent colour, blended with one.
template <bool kMono, typename Blend>
inline void Span(UChar* dst, const UChar* src, int n, int key, UChar color) {
    if (key >= 0)
        Blend::template Run<kMono>(dst, src, n, key, color);
    else if (kMono)
        std::memset(dst, color, size_t(n));
    else
        std::memcpy(dst, src, size_t(n));
}

// For each source column c from pCols[0] to pCols[w − 1] + 1: the first destination column
// showing c or a later one, so that the columns showing a row are found without a search. When
// that range is too long for the buffer (a very small scale) they are searched for instead.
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
    // The first destination column from `from` on that shows c or a later source column.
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

// The record at p: false when it does not fit before pEnd or holds a negative field, which ends
// the walk, so that edited data cannot lead past the block. The fields are read unsigned, a
// negative one as 0x8000 or more, so that the next record lies one add after the load of the
// count: that walk from record to record is the drawing's longest chain of waits.
inline bool ReadRecord(const UChar* p, const UChar* pEnd, size_t& skip, size_t& count) {
    if (pEnd - p < 4) return false;
    skip = ReadPCInt(p);
    count = ReadPCInt(p + 2);
    return ((skip | count) & 0x8000) == 0 && count <= size_t(pEnd - p - 4);
}

// The plain drawing: the records one after the other from pRec, each row's pixels inside the
// drawn columns handed to span(dst, src, n) straight from its record. All the loop needs is in
// locals, so that no store into the port makes it load a bound again. Each record's place waits
// on the load of the one before, so the records two or three rows ahead are fetched while this
// row is drawn: the port's rows and the records together are more than the first-level cache
// holds at a port's row step. They are read once a drawing, so they are fetched as data not to
// be kept, and the port's rows that the next drawing writes again stay.
template <typename SpanFn>
inline void PlainRows(const UChar* pRec, const UChar* pEnd, UChar* pRow, Long stride, int rows,
                      std::ptrdiff_t firstCol, std::ptrdiff_t lastCol, SpanFn span) {
    size_t skip, count;
    for (int k = 0; k < rows && ReadRecord(pRec, pEnd, skip, count); k++, pRow += stride) {
        const std::ptrdiff_t from = Max(firstCol, std::ptrdiff_t(skip));
        const std::ptrdiff_t to = Min(lastCol, std::ptrdiff_t(skip + count));
        __builtin_prefetch(pRec + 256, 0, 0);
        __builtin_prefetch(pRec + 320, 0, 0);
        if (__builtin_expect(from < to, 1))
            span(pRow + (from - firstCol), pRec + 4 + (from - std::ptrdiff_t(skip)),
                 int(to - from));
        pRec += 4 + count;
    }
}

// The rows of a scaled drawing, or of one at 1:1 across that repeats or leaves out rows: each
// drawn row's record is found by walking forward to it. Scaled rows are gathered once per source
// row and then blended like rows at 1:1. Kept out of line, so that the plain drawing does not
// set up its buffers.
template <bool kMono, typename Blend>
__attribute__((noinline)) void ScaledRows(const SprBlit& b, UChar color, const Int* pCols,
                                          const Int* pRowTab, bool oneToOne) {
    const int firstCol = pCols[0], lastCol = firstCol + b.width;
    const int key = b.key, nRows = b.nRows, dyOff = b.dyOff;
    const UChar* const pEnd = b.pData + b.dataSize;
    UChar gathered[kSprTableSize];
    int lastRow = -1, jFrom = 0, jTo = 0;
    const ColumnIndex columns(pCols, oneToOne ? 1 : b.width);
    const UChar* pRec = b.pData;
    int index = 0;
    size_t skip = 0, count = 0;
    bool ok = ReadRecord(pRec, pEnd, skip, count);
    UChar* pRow = MSROWSTART(b.pBase, b.tlX, b.tlY, b.stride, b.portHeight);
    for (int k = 0; k < b.height; k++, pRow += b.stride) {
        const int s = pRowTab[k] - dyOff;
        if (s < 0) continue;
        if (s >= nRows) break;
        for (; index < s && ok; index++) {
            pRec += 4 + count;
            ok = ReadRecord(pRec, pEnd, skip, count);
        }
        if (!ok) break;
        if (count == 0) continue;
        const UChar* pPix = pRec + 4;
        if (oneToOne) {
            const std::ptrdiff_t from = Max<std::ptrdiff_t>(firstCol, std::ptrdiff_t(skip));
            const std::ptrdiff_t to = Min<std::ptrdiff_t>(lastCol, std::ptrdiff_t(skip + count));
            if (from < to)
                Span<kMono, Blend>(pRow + (from - firstCol), pPix + (from - std::ptrdiff_t(skip)),
                                   int(to - from), key, color);
            continue;
        }
        if (s != lastRow) {
            // Tables never fall, so the columns showing this row's pixels are one stretch.
            jFrom = columns.At(int(skip), 0);
            jTo = columns.At(int(skip + count), jFrom);
            if (jFrom < jTo) {
                const UChar* pAt = pPix - skip; // indexed by source column
                if (pEnd - (pAt + pCols[jTo - 1]) >= Blend::kReach)
                    Blend::Gather(gathered, pAt, pCols, jFrom, jTo);
                else
                    GatherScalar(gathered, pAt, pCols, jFrom, jTo);
            }
            lastRow = s;
        }
        if (jFrom < jTo)
            Span<kMono, Blend>(pRow + jFrom, gathered + jFrom, jTo - jFrom, key, color);
    }
}

// Every drawn row is read from its record as it stands. Built once per blend and gather, so that
// both are inlined into the loops.
template <bool kMono, typename Blend> void DrawRowsWith(const SprBlit& b, UChar color) {
    if (!b.pData || b.dataSize <= 0 || b.nRows <= 0 || !b.pBase || !b.pHorz || !b.pVert ||
        b.width <= 0 || b.height <= 0)
        return;
    const int colStart = b.hDiff + b.xClip, rowStart = b.vDiff + b.yClip;
    if (colStart < 0 || rowStart < 0 || colStart + b.width > kSprTableSize ||
        rowStart + b.height > kSprTableSize)
        return;
    const Int* pCols = b.pHorz + colStart;
    const Int* pRowTab = b.pVert + rowStart;
    const bool oneToOne = IsIdentity(b.pHorz, colStart, b.width);
    const int first = pRowTab[0] - b.dyOff;
    if (!oneToOne || first < 0 || !IsIdentity(b.pVert, rowStart, b.height)) {
        ScaledRows<kMono, Blend>(b, color, pCols, pRowTab, oneToOne);
        return;
    }
    // The plain drawing, from the record of the first row drawn on.
    const UChar* pRec = b.pData;
    const UChar* const pEnd = b.pData + b.dataSize;
    size_t skip, count;
    for (int index = 0; index < first; index++) {
        if (!ReadRecord(pRec, pEnd, skip, count)) return;
        pRec += 4 + count;
    }
    UChar* pRow = MSROWSTART(b.pBase, b.tlX, b.tlY, b.stride, b.portHeight);
    const int rows = Min(int(b.height), b.nRows - first);
    const std::ptrdiff_t firstCol = pCols[0], lastCol = firstCol + b.width;
    const int key = b.key;
    if (key >= 0)
        PlainRows(pRec, pEnd, pRow, b.stride, rows, firstCol, lastCol,
                  [key, color](UChar* dst, const UChar* src, int n) {
                      Blend::template Run<kMono>(dst, src, n, key, color);
                  });
    else
        PlainRows(pRec, pEnd, pRow, b.stride, rows, firstCol, lastCol,
                  [color](UChar* dst, const UChar* src, int n) {
                      Span<kMono, Blend>(dst, src, n, kSprNoKey, color);
                  });
}

// The loops of one blend, in colour and in one colour.
template <typename Blend> void DrawRowsOf(const SprBlit& b, UChar color, bool mono) {
    if (mono)
        DrawRowsWith<true, Blend>(b, color);
    else
        DrawRowsWith<false, Blend>(b, color);
}

} // namespace
