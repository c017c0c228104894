// The sprite row loops for processors with AVX-512BW, built with it; only called on them.
#ifdef __AVX512BW__
#include <immintrin.h>

#include "pcsprrows.h"

namespace {

// Byte-masked stores write the opaque pixels alone, so the port's pixels are never read: a
// blend's loads of them miss the cache row after row and hold the stores up, which a run-length
// blitter never meets. Every chunk is stored masked whatever it holds, since a test for wholly
// opaque chunks is mispredicted at the holes of an emblem's shards. The last chunk is masked to
// the pixels that are left, so no byte outside the row is touched.
template <bool kMono>
inline void SpanMasked(UChar* dst, const UChar* src, int n, int key, UChar color) {
    const __m512i vKey = _mm512_set1_epi8(char(key));
    const __m512i vColor = _mm512_set1_epi8(char(color));
    int at = 0;
    for (; at + 64 <= n; at += 64) {
        const __m512i v = _mm512_loadu_si512(src + at);
        _mm512_mask_storeu_epi8(dst + at, _mm512_cmpneq_epi8_mask(v, vKey), kMono ? vColor : v);
    }
    if (at < n) {
        const __mmask64 rest = ~__mmask64(0) >> (64 - (n - at));
        const __m512i v = _mm512_maskz_loadu_epi8(rest, src + at);
        _mm512_mask_storeu_epi8(dst + at, _mm512_mask_cmpneq_epi8_mask(rest, v, vKey),
                                kMono ? vColor : v);
    }
}

struct BlendMasked {
    template <bool kMono>
    static void Run(UChar* dst, const UChar* src, int n, int key, UChar color) {
        SpanMasked<kMono>(dst, src, n, key, color);
    }
    static void Gather(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
        GatherShuffle(pRow, pPix, pCols, j, jEnd);
    }
    static constexpr int kReach = kShuffleReach;
};

} // namespace

void DrawSpriteRowsWide(const SprBlit& b, UChar color, bool mono) {
    if (mono)
        DrawRowsWith<true, BlendMasked>(b, color);
    else
        DrawRowsWith<false, BlendMasked>(b, color);
}
#endif
