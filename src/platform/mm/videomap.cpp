// The colour lookup of video frames, for interleaved pixels and for planes: plain loops, and
// loops that gather eight entries at a time where the processor has AVX2.
#include "platform/mm/videomap.h"

#include <cstring>

#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace platform {

namespace {

struct Row {
    const uint8_t* red;
    const uint8_t* green;
    const uint8_t* blue;
    int step;
};

inline uint32_t Index15(uint32_t r, uint32_t g, uint32_t b) {
    return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
}

void MapRowAny(const Row& row, int from, int w, const uint8_t* table, uint8_t* dst) {
    for (int x = from; x < w; ++x) {
        size_t i = size_t(x) * row.step;
        dst[x] = table[Index15(row.red[i], row.green[i], row.blue[i])];
    }
}

// Red, green, blue in turn: eight pixels from six 32-bit words (little-endian), stored at once.
void MapRowInterleaved(const Row& row, int w, const uint8_t* t, uint8_t* dst) {
    const uint8_t* src = row.red;
    int x = 0;
    for (; x + 8 <= w; x += 8, src += 24) {
        uint32_t v[6];
        memcpy(v, src, sizeof v);
        uint64_t out = 0;
        for (int half = 0; half < 2; ++half) {
            uint32_t a = v[3 * half], b = v[3 * half + 1], c = v[3 * half + 2];
            uint64_t four =
                uint64_t(t[(a << 7 & 0x7C00) | (a >> 6 & 0x03E0) | (a >> 19 & 0x1F)]) |
                uint64_t(t[(a >> 17 & 0x7C00) | (b << 2 & 0x03E0) | (b >> 11 & 0x1F)]) << 8 |
                uint64_t(t[(b >> 9 & 0x7C00) | (b >> 22 & 0x03E0) | (c >> 3 & 0x1F)]) << 16 |
                uint64_t(t[(c >> 1 & 0x7C00) | (c >> 14 & 0x03E0) | (c >> 27)]) << 24;
            out |= four << (32 * half);
        }
        memcpy(dst + x, &out, 8);
    }
    MapRowAny(row, x, w, t, dst);
}

// Planes, or any other layout.
void MapRowStepped(const Row& row, int w, const uint8_t* table, uint8_t* dst) {
    MapRowAny(row, 0, w, table, dst);
}

using RowMapper = void (*)(const Row&, int, const uint8_t*, uint8_t*);

#ifdef __x86_64__
#define ZOMRA_GATHER_TARGET __attribute__((target("avx2")))

bool HasGather() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Four times eight indices, 32-bit, into 32 bytes of entries in order: each gather reads four
// bytes at an entry and the first is kept; the packs work within 128-bit lanes, and the permute
// puts the runs of eight back in order.
ZOMRA_GATHER_TARGET inline void Gather32(const __m256i (&idx)[4], const uint8_t* table,
                                         uint8_t* dst) {
    const int* base = reinterpret_cast<const int*>(table);
    const __m256i low = _mm256_set1_epi32(0xFF);
    __m256i entry[4];
    for (int k = 0; k < 4; ++k)
        entry[k] = _mm256_and_si256(_mm256_i32gather_epi32(base, idx[k], 1), low);
    __m256i words = _mm256_packus_epi32(entry[0], entry[1]);
    __m256i more = _mm256_packus_epi32(entry[2], entry[3]);
    __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(words, more),
                                                _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), bytes);
}

// Eight interleaved pixels whose 24 bytes start at byte `4 * first` of `v`, as their indices.
// They are spread to one a 32-bit lane, blue lowest, so that one set of shifts takes each
// channel's top five bits to its place.
ZOMRA_GATHER_TARGET inline __m256i Indices(__m256i v, int first) {
    const __m256i spread = _mm256_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1, 2,
                                            1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
    const __m256i lanes =
        _mm256_add_epi32(_mm256_setr_epi32(0, 1, 2, 2, 3, 4, 5, 5), _mm256_set1_epi32(first));
    __m256i p = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(v, lanes), spread);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(p, 9), _mm256_set1_epi32(0x7C00)),
                        _mm256_and_si256(_mm256_srli_epi32(p, 6), _mm256_set1_epi32(0x03E0))),
        _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x1F)));
}

// 32 interleaved pixels (96 bytes, three loads that stay within them) a step.
ZOMRA_GATHER_TARGET void MapRowInterleavedGather(const Row& row, int w, const uint8_t* table,
                                                 uint8_t* dst) {
    const uint8_t* src = row.red;
    int x = 0;
    for (; x + 32 <= w; x += 32, src += 96) {
        const __m256i* v = reinterpret_cast<const __m256i*>(src);
        const __m256i a = _mm256_loadu_si256(v), b = _mm256_loadu_si256(v + 1),
                      c = _mm256_loadu_si256(v + 2);
        // Pixels 8-15 and 16-23 straddle two loads: their halves joined, the runs start at
        // bytes 8 and 0 of the join; pixels 24-31 start at byte 8 of the last load.
        const __m256i idx[4] = {Indices(a, 0), Indices(_mm256_permute2x128_si256(a, b, 0x21), 2),
                                Indices(_mm256_permute2x128_si256(b, c, 0x21), 0), Indices(c, 2)};
        Gather32(idx, table, dst + x);
    }
    MapRowAny(row, x, w, table, dst);
}

// 32 pixels of each plane a step: the indices made in 16-bit lanes, then widened.
ZOMRA_GATHER_TARGET void MapRowPlanesGather(const Row& row, int w, const uint8_t* table,
                                            uint8_t* dst) {
    const __m256i top5 = _mm256_set1_epi16(0xF8);
    int x = 0;
    for (; x + 32 <= w; x += 32) {
        __m256i r = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.red + x));
        __m256i g = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.green + x));
        __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.blue + x));
        __m256i idx16[2];
        for (int half = 0; half < 2; ++half) {
            __m128i r8 = half ? _mm256_extracti128_si256(r, 1) : _mm256_castsi256_si128(r);
            __m128i g8 = half ? _mm256_extracti128_si256(g, 1) : _mm256_castsi256_si128(g);
            __m128i b8 = half ? _mm256_extracti128_si256(b, 1) : _mm256_castsi256_si128(b);
            __m256i r16 = _mm256_and_si256(_mm256_cvtepu8_epi16(r8), top5);
            __m256i g16 = _mm256_and_si256(_mm256_cvtepu8_epi16(g8), top5);
            __m256i b16 = _mm256_cvtepu8_epi16(b8);
            idx16[half] = _mm256_or_si256(
                _mm256_or_si256(_mm256_slli_epi16(r16, 7), _mm256_slli_epi16(g16, 2)),
                _mm256_srli_epi16(b16, 3));
        }
        const __m256i idx[4] = {_mm256_cvtepu16_epi32(_mm256_castsi256_si128(idx16[0])),
                                _mm256_cvtepu16_epi32(_mm256_extracti128_si256(idx16[0], 1)),
                                _mm256_cvtepu16_epi32(_mm256_castsi256_si128(idx16[1])),
                                _mm256_cvtepu16_epi32(_mm256_extracti128_si256(idx16[1], 1))};
        Gather32(idx, table, dst + x);
    }
    MapRowAny(row, x, w, table, dst);
}
#endif

} // namespace

void MapVideoFrame(const VideoPicture& picture, int w, int h, const uint8_t* table, uint8_t* dst,
                   size_t dstPitch, VideoMapPath path) {
    const VideoPicture& p = picture;
    bool interleaved = p.step == 3 && p.green == p.red + 1 && p.blue == p.red + 2;
    RowMapper map = interleaved ? MapRowInterleaved : MapRowStepped;
#ifdef __x86_64__
    if (path == VideoMapPath::Fastest && HasGather() && (interleaved || p.step == 1))
        map = interleaved ? MapRowInterleavedGather : MapRowPlanesGather;
#else
    (void)path;
#endif
    for (int y = 0; y < h; ++y) {
        size_t at = size_t(y) * p.stride;
        Row row{p.red + at, p.green + at, p.blue + at, p.step};
        map(row, w, table, dst + size_t(y) * dstPitch);
    }
}

} // namespace platform
