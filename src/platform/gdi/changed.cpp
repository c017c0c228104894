// Copies into a window's pixels that store only what differs, in one pass over each row: 64 or 32
// bytes compared at a time where the processor can, eight elsewhere.
#include "platform/gdi/changed.h"

#include <algorithm>
#include <cstring>
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace platform::gdi {

namespace {

// The bounding rectangle of the rows' changes, grown row by row.
struct Bounds {
    int lo, hi = 0, top = -1, bottom = 0;
    explicit Bounds(int w) : lo(w) {}
    void Row(int y) {
        if (top < 0) top = y;
        bottom = y + 1;
    }
    ChangedArea Area() const {
        if (top < 0) return ChangedArea{};
        return ChangedArea{lo, top, hi, bottom};
    }
};

// One row: the first changed column searched from the left, the last from the right, and what
// lies between copied whole. Rows that change everywhere cost two short searches and a memcpy.
void PlainRow(uint8_t* d, const uint8_t* s, int w, int* first, int* last) {
    int a = 0, b = w;
    for (; a + 8 <= b; a += 8) {
        uint64_t x, y;
        memcpy(&x, d + a, 8);
        memcpy(&y, s + a, 8);
        if (x != y) {
            a += __builtin_ctzll(x ^ y) / 8;
            break;
        }
    }
    while (a < b && d[a] == s[a])
        a++;
    for (; b - 8 >= a; b -= 8) {
        uint64_t x, y;
        memcpy(&x, d + b - 8, 8);
        memcpy(&y, s + b - 8, 8);
        if (x != y) {
            b -= __builtin_clzll(x ^ y) / 8;
            break;
        }
    }
    while (b > a && d[b - 1] == s[b - 1])
        b--;
    *first = a;
    *last = b;
    if (a < b) memcpy(d + a, s + a, size_t(b - a));
}

ChangedArea PlainRows(uint8_t* d, ptrdiff_t dstep, const uint8_t* s, ptrdiff_t sstep, int w,
                      int h) {
    Bounds b(w);
    for (int y = 0; y < h; y++, d += dstep, s += sstep) {
        int first, last;
        PlainRow(d, s, w, &first, &last);
        if (first == last) continue;
        b.lo = std::min(b.lo, first);
        b.hi = std::max(b.hi, last);
        b.Row(y);
    }
    return b.Area();
}

#ifdef __x86_64__
#define ZOMRA_AVX2_TARGET __attribute__((target("avx2")))
#define ZOMRA_AVX512_TARGET __attribute__((target("avx512f,avx512bw")))

// Columns [a, b) of the row changed.
inline void Note(int a, int b, Bounds& bounds, bool& changed) {
    bounds.lo = std::min(bounds.lo, a);
    bounds.hi = std::max(bounds.hi, b);
    changed = true;
}

// The block at column x whose bytes differ where `m` has bits (one a byte, the lowest first).
inline void NoteMask(uint64_t m, int x, Bounds& bounds, bool& changed) {
    Note(x + __builtin_ctzll(m), x + 64 - __builtin_clzll(m), bounds, changed);
}

// Blocks of equal bytes are only read; a block with a change is stored whole, which leaves its
// equal bytes as they were.
ZOMRA_AVX2_TARGET ChangedArea Avx2Rows(uint8_t* d, ptrdiff_t dstep, const uint8_t* s,
                                       ptrdiff_t sstep, int w, int h) {
    Bounds b(w);
    for (int y = 0; y < h; y++, d += dstep, s += sstep) {
        bool changed = false;
        int x = 0;
        // Two vectors a test: rows that did not change cost only their loads and compares.
        for (; x + 64 <= w; x += 64) {
            const __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x + 32));
            const __m256i e0 =
                _mm256_cmpeq_epi8(v0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x)));
            const __m256i e1 = _mm256_cmpeq_epi8(
                v1, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x + 32)));
            const uint64_t m = ~(uint64_t(uint32_t(_mm256_movemask_epi8(e0))) |
                                 uint64_t(uint32_t(_mm256_movemask_epi8(e1))) << 32);
            if (!m) continue;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), v0);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x + 32), v1);
            NoteMask(m, x, b, changed);
        }
        for (; x + 32 <= w; x += 32) {
            const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + x));
            const __m256i e =
                _mm256_cmpeq_epi8(v, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + x)));
            const uint32_t m = ~uint32_t(_mm256_movemask_epi8(e));
            if (!m) continue;
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + x), v);
            NoteMask(m, x, b, changed);
        }
        for (; x + 8 <= w; x += 8) {
            uint64_t p, q;
            memcpy(&p, d + x, 8);
            memcpy(&q, s + x, 8);
            if (p == q) continue;
            memcpy(d + x, &q, 8);
            const uint64_t diff = p ^ q;
            Note(x + __builtin_ctzll(diff) / 8, x + 8 - __builtin_clzll(diff) / 8, b, changed);
        }
        for (; x < w; x++) {
            if (d[x] == s[x]) continue;
            d[x] = s[x];
            Note(x, x + 1, b, changed);
        }
        if (changed) b.Row(y);
    }
    return b.Area();
}

ZOMRA_AVX512_TARGET ChangedArea Avx512Rows(uint8_t* d, ptrdiff_t dstep, const uint8_t* s,
                                           ptrdiff_t sstep, int w, int h) {
    Bounds b(w);
    const int tail = w % 64;
    const __mmask64 tailMask = tail ? ~uint64_t(0) >> (64 - tail) : 0;
    for (int y = 0; y < h; y++, d += dstep, s += sstep) {
        bool changed = false;
        int x = 0;
        // Two blocks a test: rows that did not change cost only their loads and compares.
        for (; x + 128 <= w; x += 128) {
            const __m512i v0 = _mm512_loadu_si512(s + x);
            const __m512i v1 = _mm512_loadu_si512(s + x + 64);
            const uint64_t m0 = _mm512_cmpneq_epi8_mask(v0, _mm512_loadu_si512(d + x));
            const uint64_t m1 = _mm512_cmpneq_epi8_mask(v1, _mm512_loadu_si512(d + x + 64));
            if (!(m0 | m1)) continue;
            if (m0) {
                _mm512_storeu_si512(d + x, v0);
                NoteMask(m0, x, b, changed);
            }
            if (m1) {
                _mm512_storeu_si512(d + x + 64, v1);
                NoteMask(m1, x + 64, b, changed);
            }
        }
        for (; x + 64 <= w; x += 64) {
            const __m512i v = _mm512_loadu_si512(s + x);
            const uint64_t m = _mm512_cmpneq_epi8_mask(v, _mm512_loadu_si512(d + x));
            if (!m) continue;
            _mm512_storeu_si512(d + x, v);
            NoteMask(m, x, b, changed);
        }
        if (tail) {
            // Masked loads do not touch the bytes past the row.
            const __m512i v = _mm512_maskz_loadu_epi8(tailMask, s + x);
            const uint64_t m =
                _mm512_mask_cmpneq_epi8_mask(tailMask, v, _mm512_maskz_loadu_epi8(tailMask, d + x));
            if (m) {
                _mm512_mask_storeu_epi8(d + x, m, v);
                NoteMask(m, x, b, changed);
            }
        }
        if (changed) b.Row(y);
    }
    return b.Area();
}
#endif

} // namespace

bool ChangedCopyAvailable(ChangedCopy way) {
    switch (way) {
    case ChangedCopy::Plain:
        return true;
#ifdef __x86_64__
    case ChangedCopy::Avx2:
        return __builtin_cpu_supports("avx2");
    case ChangedCopy::Avx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif
    default:
        return false;
    }
}

ChangedArea CopyChangedRowsWith([[maybe_unused]] ChangedCopy way, uint8_t* d, ptrdiff_t dstep,
                                const uint8_t* s, ptrdiff_t sstep, int w, int h) {
    if (w <= 0 || h <= 0) return ChangedArea{};
#ifdef __x86_64__
    if (way == ChangedCopy::Avx512) return Avx512Rows(d, dstep, s, sstep, w, h);
    if (way == ChangedCopy::Avx2) return Avx2Rows(d, dstep, s, sstep, w, h);
#endif
    return PlainRows(d, dstep, s, sstep, w, h);
}

ChangedArea CopyChangedRows(uint8_t* d, ptrdiff_t dstep, const uint8_t* s, ptrdiff_t sstep, int w,
                            int h) {
    static const ChangedCopy best = ChangedCopyAvailable(ChangedCopy::Avx512) ? ChangedCopy::Avx512
                                    : ChangedCopyAvailable(ChangedCopy::Avx2) ? ChangedCopy::Avx2
                                                                              : ChangedCopy::Plain;
    return CopyChangedRowsWith(best, d, dstep, s, sstep, w, h);
}

} // namespace platform::gdi
