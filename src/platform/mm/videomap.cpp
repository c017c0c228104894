// The colour lookup of video frames, for interleaved pixels and for planes: plain loops, and
// loops that make the colours' indices with AVX2 vectors where the processor has them.
#include "platform/mm/videomap.h"

#include <algorithm>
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
#define ZOMRA_AVX2_TARGET __attribute__((target("avx2")))

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

// Pixels go in runs of up to 256: their indices made with vectors into a buffer, then looked up
// eight at a time. Gathers would look up in fewer instructions but take longer, and reading
// indices back right after storing them stalls.
constexpr int kRun = 256;

// `n` indices, a multiple of eight, written out so that the shifts are constants.
void LookUp(const uint16_t* idx, int n, const uint8_t* t, uint8_t* dst) {
    for (int k = 0; k < n; k += 8) {
        uint64_t a, b;
        memcpy(&a, idx + k, 8);
        memcpy(&b, idx + k + 4, 8);
        uint64_t out = uint64_t(t[a & 0xFFFF]) | uint64_t(t[a >> 16 & 0xFFFF]) << 8 |
                       uint64_t(t[a >> 32 & 0xFFFF]) << 16 | uint64_t(t[a >> 48]) << 24 |
                       uint64_t(t[b & 0xFFFF]) << 32 | uint64_t(t[b >> 16 & 0xFFFF]) << 40 |
                       uint64_t(t[b >> 32 & 0xFFFF]) << 48 | uint64_t(t[b >> 48]) << 56;
        memcpy(dst + k, &out, 8);
    }
}

// Eight interleaved pixels whose 24 bytes start at byte `4 * first` of `v`, as their indices in
// 32-bit lanes. They are spread to one a lane, blue lowest, so that one set of shifts takes each
// channel's top five bits to its place.
ZOMRA_AVX2_TARGET inline __m256i Indices(__m256i v, int first) {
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

// The indices of `n` interleaved pixels, a multiple of 32: 96 bytes, three loads that stay
// within them, a step.
ZOMRA_AVX2_TARGET void InterleavedIndices(const uint8_t* src, int n, uint16_t* idx) {
    for (int x = 0; x < n; x += 32, src += 96) {
        const __m256i* v = reinterpret_cast<const __m256i*>(src);
        const __m256i a = _mm256_loadu_si256(v), b = _mm256_loadu_si256(v + 1),
                      c = _mm256_loadu_si256(v + 2);
        // Pixels 8-15 and 16-23 straddle two loads: their halves joined, the runs start at
        // bytes 8 and 0 of the join; pixels 24-31 start at byte 8 of the last load.
        __m256i lo =
            _mm256_packus_epi32(Indices(a, 0), Indices(_mm256_permute2x128_si256(a, b, 0x21), 2));
        __m256i hi =
            _mm256_packus_epi32(Indices(_mm256_permute2x128_si256(b, c, 0x21), 0), Indices(c, 2));
        // The packs work within 128-bit lanes.
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx + x), _mm256_permute4x64_epi64(lo, 0xD8));
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx + x + 16),
                           _mm256_permute4x64_epi64(hi, 0xD8));
    }
}

// The indices of `n` pixels of planes, a multiple of 16, made in 16-bit lanes.
ZOMRA_AVX2_TARGET void PlaneIndices(const Row& row, int from, int n, uint16_t* idx) {
    const __m256i top5 = _mm256_set1_epi16(0xF8);
    for (int x = 0; x < n; x += 16) {
        auto load = [at = from + x](const uint8_t* plane) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane + at));
        };
        __m256i r = _mm256_and_si256(_mm256_cvtepu8_epi16(load(row.red)), top5);
        __m256i g = _mm256_and_si256(_mm256_cvtepu8_epi16(load(row.green)), top5);
        __m256i b = _mm256_cvtepu8_epi16(load(row.blue));
        __m256i i =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(r, 7), _mm256_slli_epi16(g, 2)),
                            _mm256_srli_epi16(b, 3));
        _mm256_store_si256(reinterpret_cast<__m256i*>(idx + x), i);
    }
}

ZOMRA_AVX2_TARGET void MapRowInterleavedAvx2(const Row& row, int w, const uint8_t* table,
                                             uint8_t* dst) {
    alignas(32) uint16_t idx[kRun];
    int x = 0;
    for (int n; (n = std::min(kRun, (w - x) & ~31)) > 0; x += n) {
        InterleavedIndices(row.red + 3 * size_t(x), n, idx);
        LookUp(idx, n, table, dst + x);
    }
    MapRowAny(row, x, w, table, dst);
}

ZOMRA_AVX2_TARGET void MapRowPlanesAvx2(const Row& row, int w, const uint8_t* table, uint8_t* dst) {
    alignas(32) uint16_t idx[kRun];
    int x = 0;
    for (int n; (n = std::min(kRun, (w - x) & ~15)) > 0; x += n) {
        PlaneIndices(row, x, n, idx);
        LookUp(idx, n, table, dst + x);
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
    if (path == VideoMapPath::Fastest && HasAvx2() && (interleaved || p.step == 1))
        map = interleaved ? MapRowInterleavedAvx2 : MapRowPlanesAvx2;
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
