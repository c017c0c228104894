// The sprite row loops for processors with AVX2, built with it; only called on them.
#ifdef __AVX2__
#include <immintrin.h>

#include "pcsprrows.h"

namespace {

// n pixels by 32-byte blends, as the 16-byte ones do it: the last chunk, flush with the row's
// end, is loaded before anything is stored. Rows shorter than a chunk take the 16-byte blends.
template <bool kMono>
inline void SpanAvx2(UChar* dst, const UChar* src, int n, int key, UChar color) {
    if (n < 32) {
        SpanSse2<kMono>(dst, src, n, key, color);
        return;
    }
    const __m256i vKey = _mm256_set1_epi8(char(key));
    const __m256i vColor = _mm256_set1_epi8(char(color));
    auto mix = [&](int at) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + at));
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + at));
        return _mm256_blendv_epi8(kMono ? vColor : v, old, _mm256_cmpeq_epi8(v, vKey));
    };
    const int last = n - 32;
    const __m256i tail = mix(last);
    for (int at = 0; at < last; at += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + at), mix(at));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + last), tail);
}

struct BlendAvx2 {
    template <bool kMono>
    static void Run(UChar* dst, const UChar* src, int n, int key, UChar color) {
        SpanAvx2<kMono>(dst, src, n, key, color);
    }
    static void Gather(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
        GatherShuffle(pRow, pPix, pCols, j, jEnd);
    }
    static constexpr int kReach = kShuffleReach;
};

} // namespace

void DrawSpriteRowsAvx2(const SprBlit& b, UChar color, bool mono) {
    DrawRowsOf<BlendAvx2>(b, color, mono);
}
#endif
