// The sprite row loops on processors without AVX-512BW, and the choice between them and the
// wide ones: the SSE2 blend and the shuffle gather of scaled rows.
#include "pcsprrows.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// n pixels from src to dst, those equal to key left out (key < 0: none left out); mono writes
// `color` in place of every pixel it keeps. The blends are branch-free: every chunk is blended
// whatever it holds, since the mix of holes and paint in an emblem's shards defeats prediction.
// The last chunk may overlap the one before it; it is loaded before anything is stored, so that
// no load waits on a store it only partly overlaps, and blending a pixel from its old value
// twice gives the same byte.
template <bool kMono>
inline void SpanScalar(UChar* dst, const UChar* src, int n, int key, UChar color) {
    for (; n > 0; n--, src++, dst++)
        if (*src != key) *dst = kMono ? color : *src;
}

#ifdef __SSE2__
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

#if defined(__x86_64__) || defined(__i386__)
SprGather ChooseGather() {
    static const SprGather chosen = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") ? GatherShuffle : GatherScalar;
    }();
    return chosen;
}
constexpr int kGatherReach = kShuffleReach;
#else
SprGather ChooseGather() {
    return GatherScalar;
}
constexpr int kGatherReach = 1;
#endif

// The blend and gather of processors without AVX-512BW.
struct BlendBase {
    template <bool kMono>
    static void Run(UChar* dst, const UChar* src, int n, int key, UChar color) {
#ifdef __SSE2__
        SpanSse2<kMono>(dst, src, n, key, color);
#else
        SpanScalar<kMono>(dst, src, n, key, color);
#endif
    }
    static void Gather(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
        ChooseGather()(pRow, pPix, pCols, j, jEnd);
    }
    static constexpr int kReach = kGatherReach;
};

template <bool kMono> void DrawRows(const SprBlit& b, UChar color) {
#if defined(__x86_64__) || defined(__i386__)
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512bw") != 0;
    }();
    if (wide) {
        DrawSpriteRowsWide(b, color, kMono);
        return;
    }
#endif
    DrawRowsWith<kMono, BlendBase>(b, color);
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
