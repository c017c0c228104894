// The sprite row loops for processors with AVX-512BW and BMI2, built with them; only called on
// them.
#if defined(__AVX512BW__) && defined(__BMI2__)
#include <immintrin.h>

#include "pcsprrows.h"

namespace {

// Byte-masked stores write the opaque pixels alone, so the port's pixels are never read: a
// blend's loads of them would wait on the stores of the rows before. A row of up to 64 pixels is
// one chunk masked to its length as well; a longer one is cut into 64-byte chunks from its left
// end, the last flush with its right end, so that no chunk count has to be guessed: the last
// chunk may overlap the one before, which only writes the same pixels again. Every chunk is
// stored whatever it holds, since a test for wholly opaque chunks is mispredicted at the holes
// of an emblem's shards. No byte outside the row is touched.
template <bool kMono>
inline void SpanMasked(UChar* dst, const UChar* src, int n, int key, UChar color) {
    const __m512i vKey = _mm512_set1_epi8(char(key));
    const __m512i vColor = _mm512_set1_epi8(char(color));
    if (__builtin_expect(n <= 64, 1)) {
        const __mmask64 all = _bzhi_u64(~0ull, unsigned(n));
        const __m512i v = _mm512_maskz_loadu_epi8(all, src);
        _mm512_mask_storeu_epi8(dst, _mm512_mask_cmpneq_epi8_mask(all, v, vKey),
                                kMono ? vColor : v);
        return;
    }
    auto chunk = [&](int at) {
        const __m512i v = _mm512_loadu_si512(src + at);
        _mm512_mask_storeu_epi8(dst + at, _mm512_cmpneq_epi8_mask(v, vKey), kMono ? vColor : v);
    };
    chunk(0);
    for (int at = 64; at < n - 64; at += 64)
        chunk(at);
    chunk(n - 64);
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
    DrawRowsOf<BlendMasked>(b, color, mono);
}
#endif
