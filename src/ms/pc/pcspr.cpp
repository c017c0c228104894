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
#include <immintrin.h>
#endif

namespace {

// Entries first … first + n − 1 of a table map every position to itself. Tables never fall and
// step by at most one when enlarging and by at least one when shrinking, so the ends decide it.
bool IsIdentity(const Int* pTable, int first, int n) {
    return pTable[first] == first && pTable[first + n - 1] == first + n - 1;
}

// n pixels from src to dst, those equal to key left out (key < 0: none left out); mono writes
// `color` in place of every pixel it keeps. The row records are read as they stand on every
// drawing, so that a program's edit of the pixels shows at once.
typedef void (*SpanFunc)(UChar* dst, const UChar* src, int n, int key, UChar color);

template <bool kMono> void SpanScalar(UChar* dst, const UChar* src, int n, int key, UChar color) {
    for (; n > 0; n--, src++, dst++)
        if (*src != key) *dst = kMono ? color : *src;
}

#ifdef __SSE2__
// Branch-free: every chunk is blended whatever it holds, since the mix of holes and paint in an
// emblem's shards defeats prediction. The last chunk overlaps the one before it, which is
// harmless because both blend the same pixels over the same old bytes.
template <bool kMono> void SpanSse2(UChar* dst, const UChar* src, int n, int key, UChar color) {
    if (n < 16) {
        SpanScalar<kMono>(dst, src, n, key, color);
        return;
    }
    const __m128i vKey = _mm_set1_epi8(char(key));
    const __m128i vColor = _mm_set1_epi8(char(color));
    auto blended = [&](int at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
        const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + at));
        const __m128i hole = _mm_cmpeq_epi8(v, vKey);
        const __m128i paint = kMono ? vColor : v;
        return _mm_or_si128(_mm_and_si128(hole, old), _mm_andnot_si128(hole, paint));
    };
    // As in SpanAvx2: the last chunk is stored last, but loaded first.
    const __m128i last = blended(n - 16);
    for (int at = 0; at + 16 < n; at += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + at), blended(at));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), last);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// 32 pixels at a time, the same overlapping blend.
// One chunk of 32: a wholly transparent chunk is left alone and a wholly opaque one stored
// without reading the port, which most chunks of a sprite are; only the others are blended.
template <bool kMono>
__attribute__((target("avx2"))) inline void Chunk32(UChar* dst, const UChar* src, __m256i vKey,
                                                    __m256i vColor) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m256i hole = _mm256_cmpeq_epi8(v, vKey);
    const unsigned holes = unsigned(_mm256_movemask_epi8(hole));
    if (holes == 0xFFFFFFFFu) return;
    __m256i out = kMono ? vColor : v;
    if (holes) {
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
        out = _mm256_blendv_epi8(out, old, hole);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), out);
}

// 32 pixels at a time; the last chunk overlaps the one before it, whose holes it finds as they
// were and whose paint it writes again.
template <bool kMono>
__attribute__((target("avx2"))) void SpanAvx2(UChar* dst, const UChar* src, int n, int key,
                                              UChar color) {
    if (n < 32) {
        SpanSse2<kMono>(dst, src, n, key, color);
        return;
    }
    const __m256i vKey = _mm256_set1_epi8(char(key));
    const __m256i vColor = _mm256_set1_epi8(char(color));
    int at = 0;
    for (; at + 32 <= n; at += 32)
        Chunk32<kMono>(dst + at, src + at, vKey, vColor);
    if (at < n) Chunk32<kMono>(dst + n - 32, src + n - 32, vKey, vColor);
}

// 64 pixels at a time: a wholly opaque chunk is stored as it is, any other through the mask of
// its opaque pixels, so that the holes are never touched; the masked load of the last piece
// reads nothing past the row.
template <bool kMono>
__attribute__((target("avx512f,avx512bw"))) void SpanAvx512(UChar* dst, const UChar* src, int n,
                                                            int key, UChar color) {
    const __m512i vKey = _mm512_set1_epi8(char(key));
    const __m512i vColor = _mm512_set1_epi8(char(color));
    for (; n >= 64; n -= 64, src += 64, dst += 64) {
        const __m512i v = _mm512_loadu_si512(src);
        const __mmask64 paint = _mm512_cmpneq_epi8_mask(v, vKey);
        if (paint == ~__mmask64(0))
            _mm512_storeu_si512(dst, kMono ? vColor : v);
        else if (paint)
            _mm512_mask_storeu_epi8(dst, paint, kMono ? vColor : v);
    }
    if (n > 0) {
        const __mmask64 live = (__mmask64(1) << n) - 1;
        const __m512i v = _mm512_maskz_loadu_epi8(live, src);
        _mm512_mask_storeu_epi8(dst, _mm512_mask_cmpneq_epi8_mask(live, v, vKey),
                                kMono ? vColor : v);
    }
}

template <bool kMono> SpanFunc ChooseSpan() {
    static const SpanFunc chosen = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw")) return SpanFunc(SpanAvx512<kMono>);
        if (__builtin_cpu_supports("avx2")) return SpanFunc(SpanAvx2<kMono>);
        return SpanFunc(SpanSse2<kMono>);
    }();
    return chosen;
}
#else
template <bool kMono> SpanFunc ChooseSpan() {
    return SpanScalar<kMono>;
}
#endif

// A row's pixels with no transparent colour: copied or filled whole.
template <bool kMono> void Copy(UChar* dst, const UChar* src, int n, UChar color) {
    if (kMono)
        std::memset(dst, color, size_t(n));
    else
        std::memcpy(dst, src, size_t(n));
}

// Destination columns j … jEnd − 1 of a scaled row: each shows the source pixel its table entry
// names. pPix is indexed by source column.
void GatherScalar(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
    for (int i = j; i < jEnd; i++)
        pRow[i] = pPix[pCols[i]];
}

// Gathers may read this many bytes past the last source pixel they show.
constexpr int kGatherSlack = 32;

#if defined(__x86_64__) || defined(__i386__)
// Sixteen destination pixels that show source pixels less than 32 apart are placed by byte
// shuffles of one or two 16-byte windows, whose indices are the table entries less the first:
// enlarging always, shrinking down to 1:2. Wider chunks are looked up one by one. It may read up
// to 31 bytes past the last pixel it shows (kGatherSlack).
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
    const SpanFunc span = ChooseSpan<kMono>();
    const GatherFunc gather = ChooseGather();

    // A scaled row is gathered once per source row and then drawn like a row at 1:1; the
    // shuffles read a copy of the row's pixels, whose slack lies inside the buffer.
    UChar gathered[kSprTableSize];
    UChar line[4 * kSprTableSize + kGatherSlack];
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
        const UChar* pFrom = pPix;
        UChar* pTo = pRow;
        int n = 0;
        if (oneToOne) {
            const int from = firstCol > skip ? firstCol : skip;
            const int to = firstCol + b.width < skip + count ? firstCol + b.width : skip + count;
            pFrom = pPix + (from - skip);
            pTo = pRow + (from - firstCol);
            n = to - from;
        } else {
            if (s != lastRow) {
                // Tables never fall, so the columns showing this row's pixels are one stretch.
                jFrom = int(std::lower_bound(pCols, pCols + b.width, skip) - pCols);
                jTo = int(std::lower_bound(pCols + jFrom, pCols + b.width, skip + count) - pCols);
                if (jFrom < jTo) {
                    const int c0 = pCols[jFrom], shown = pCols[jTo - 1] + 1 - c0;
                    if (shown <= 4 * kSprTableSize) {
                        std::memcpy(line, pPix + (c0 - skip), size_t(shown));
                        gather(gathered, line - c0, pCols, jFrom, jTo);
                    } else {
                        GatherScalar(gathered, pPix - skip, pCols, jFrom, jTo);
                    }
                }
                lastRow = s;
            }
            pFrom = gathered + jFrom;
            pTo = pRow + jFrom;
            n = jTo - jFrom;
        }
        if (n <= 0) continue;
        if (key < 0)
            Copy<kMono>(pTo, pFrom, n, color);
        else
            span(pTo, pFrom, n, key, color);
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
