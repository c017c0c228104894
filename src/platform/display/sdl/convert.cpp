// The 8-bit to 32-bit conversion behind every present. It runs over the whole window whenever the
// palette animates or a frame changes everywhere, so it is written for speed on any frame and
// with cold caches: its only table is the 1 KB colour map (a larger one costs more in misses than
// it saves). Where the processor has 64-byte byte permutes, 64 indices are looked up in a few
// instructions; elsewhere four pixels are stored at once.
#include "platform/display/sdl/convert.h"

#include <cstring>
#ifdef __x86_64__
#include <immintrin.h>
#endif

namespace platform {

namespace {

void ConvertRow(const uint8_t* src, uint32_t* dst, int w, const uint32_t* map) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        uint64_t v;
        memcpy(&v, src + x, 8);
#ifdef __SSE2__
        // Four pixels per store: the loop is bound by stores otherwise.
        __m128i a = _mm_set_epi32(int(map[(v >> 24) & 0xFF]), int(map[(v >> 16) & 0xFF]),
                                  int(map[(v >> 8) & 0xFF]), int(map[v & 0xFF]));
        __m128i b = _mm_set_epi32(int(map[v >> 56]), int(map[(v >> 48) & 0xFF]),
                                  int(map[(v >> 40) & 0xFF]), int(map[(v >> 32) & 0xFF]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4), b);
#else
        for (int k = 0; k < 8; k++)
            dst[x + k] = map[(v >> (8 * k)) & 0xFF];
#endif
    }
    for (; x < w; x++)
        dst[x] = map[src[x]];
}

void ConvertRowScaled(const uint8_t* src, uint32_t* dst, int w, const uint32_t* map, int scale) {
    if (scale == 2) {
        for (int x = 0; x < w; x++) {
            uint64_t p = map[src[x]];
            p |= p << 32;
            memcpy(dst + 2 * x, &p, 8);
        }
        return;
    }
    for (int x = 0; x < w; x++) {
        uint32_t p = map[src[x]];
        for (int k = 0; k < scale; k++)
            *dst++ = p;
    }
}

#ifdef __x86_64__
#define ZOMRA_PERMUTE_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// Blocks narrower than one vector keep the plain loop: loading the planes would cost more.
const int kVectorMinWidth = 64;

bool HasBytePermutes() {
    static const bool has =
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return has;
}

// Picks 128-bit lanes of two vectors, in the zero-masked form: GCC 12 warns about the undefined
// source of the plain one.
template <int kPick> ZOMRA_PERMUTE_TARGET inline __m512i Lanes(__m512i a, __m512i b) {
    return _mm512_maskz_shuffle_i64x2(0xFF, a, b, kPick);
}

// 64 indices: each plane's byte from two 128-byte permutes chosen by the index's top bit, then
// the four planes interleaved into pixels. Only the pixels of `mask` (one bit per index) are
// stored.
ZOMRA_PERMUTE_TARGET inline void Convert64(const __m512i (&plane)[4][4], __m512i idx, uint32_t* dst,
                                           __mmask64 mask) {
    __mmask64 high = _mm512_movepi8_mask(idx);
    __m512i b[4];
    for (int k = 0; k < 4; k++) {
        __m512i lo = _mm512_permutex2var_epi8(plane[k][0], idx, plane[k][1]);
        __m512i hi = _mm512_permutex2var_epi8(plane[k][2], idx, plane[k][3]);
        b[k] = _mm512_mask_blend_epi8(high, lo, hi);
    }
    // Unpacking works within 128-bit lanes: q0 ... q3 hold pixels 0-3, 4-7, 8-11, 12-15 of each
    // lane, and the lanes are then transposed into four runs of 16 pixels.
    __m512i lo01 = _mm512_unpacklo_epi8(b[0], b[1]), hi01 = _mm512_unpackhi_epi8(b[0], b[1]);
    __m512i lo23 = _mm512_unpacklo_epi8(b[2], b[3]), hi23 = _mm512_unpackhi_epi8(b[2], b[3]);
    __m512i q0 = _mm512_unpacklo_epi16(lo01, lo23), q1 = _mm512_unpackhi_epi16(lo01, lo23);
    __m512i q2 = _mm512_unpacklo_epi16(hi01, hi23), q3 = _mm512_unpackhi_epi16(hi01, hi23);
    __m512i a = Lanes<0x44>(q0, q1), c = Lanes<0x44>(q2, q3);
    __m512i e = Lanes<0xEE>(q0, q1), g = Lanes<0xEE>(q2, q3);
    const __m512i out[4] = {Lanes<0x88>(a, c), Lanes<0xDD>(a, c), Lanes<0x88>(e, g),
                            Lanes<0xDD>(e, g)};
    if (mask == ~uint64_t(0)) {
        for (int k = 0; k < 4; k++)
            _mm512_storeu_si512(dst + 16 * k, out[k]);
    } else {
        for (int k = 0; k < 4; k++)
            _mm512_mask_storeu_epi32(dst + 16 * k, __mmask16(mask >> (16 * k)), out[k]);
    }
}

ZOMRA_PERMUTE_TARGET void ConvertBlockPermute(const uint8_t* src, int srcPitch, uint8_t* dst,
                                              int dstPitch, int w, int h,
                                              const uint8_t (&planes)[4][256]) {
    __m512i plane[4][4];
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 4; j++)
            plane[k][j] = _mm512_load_si512(&planes[k][64 * j]);
    const int tail = w % 64;
    const __mmask64 tailMask = tail ? ~uint64_t(0) >> (64 - tail) : 0;
    for (int y = 0; y < h; y++, src += srcPitch, dst += dstPitch) {
        uint32_t* out = reinterpret_cast<uint32_t*>(dst);
        int x = 0;
        for (; x + 64 <= w; x += 64)
            Convert64(plane, _mm512_loadu_si512(src + x), out + x, ~uint64_t(0));
        if (tail) Convert64(plane, _mm512_maskz_loadu_epi8(tailMask, src + x), out + x, tailMask);
    }
}
#endif

} // namespace

void IndexedConverter::SetMap(const uint32_t fresh[256], uint32_t version, uint32_t layout) {
    memcpy(pixel_, fresh, sizeof pixel_);
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 4; k++)
            planes_[k][i] = uint8_t(fresh[i] >> (8 * k));
    version_ = version;
    layout_ = layout;
}

void IndexedConverter::Convert(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w,
                               int h, int scale) {
#ifdef __x86_64__
    if (scale == 1 && w >= kVectorMinWidth && HasBytePermutes()) {
        ConvertBlockPermute(src, srcPitch, dst, dstPitch, w, h, planes_);
        return;
    }
#endif
    for (int y = 0; y < h; y++) {
        uint8_t* row = dst + size_t(y) * scale * dstPitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        if (scale != 1)
            ConvertRowScaled(src, out, w, pixel_, scale);
        else
            ConvertRow(src, out, w, pixel_);
        for (int k = 1; k < scale; k++)
            memcpy(row + size_t(k) * dstPitch, row, size_t(w) * scale * 4);
        src += srcPitch;
    }
}

} // namespace platform
