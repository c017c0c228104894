// The 8-bit to 32-bit conversion behind every present. It runs over the whole window whenever the
// palette animates or a frame changes everywhere, so it is written for speed on any frame and
// with cold caches: its only table is the 1 KB colour map (a larger one costs more in misses than
// it saves). Where the processor has 64-byte byte permutes, 64 output pixels (at any zoom) are
// looked up in a few instructions, the map split into four planes of bytes; elsewhere four pixels
// are stored at once.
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

// Blocks narrower than one vector (in output pixels) keep the plain loop: loading the planes
// would cost more.
const int kVectorMinWidth = 64;
const size_t kStreamBytes = 2u << 20;

bool HasBytePermutes() {
    static const bool has =
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw");
    return has;
}

// Unpacking interleaves bytes only within 128-bit lanes, so the indices are first put in the
// order that makes each unpacked vector hold 16 pixels in a row: byte 16L + 4j + i takes pixel
// 16j + 4L + i. At a zoom the same permute repeats each index `scale` times.
ZOMRA_PERMUTE_TARGET inline __m512i IndexOrder(int scale, int step) {
    alignas(64) uint8_t order[64];
    for (int n = 0; n < 64; n++) {
        int pixel = 16 * (n % 16 / 4) + 4 * (n / 16) + n % 4;
        order[n] = uint8_t(pixel / scale < step ? pixel / scale : 0);
    }
    return _mm512_load_si512(order);
}

// Byte k of every pixel of 64 indices, from two 128-byte permutes chosen by the index's top bit.
ZOMRA_PERMUTE_TARGET inline __m512i Plane(const __m512i (&plane)[4], __m512i idx, __mmask64 high) {
    __m512i lo = _mm512_permutex2var_epi8(plane[0], idx, plane[1]);
    __m512i hi = _mm512_permutex2var_epi8(plane[2], idx, plane[3]);
    return _mm512_mask_blend_epi8(high, lo, hi);
}

// 64 pixels from the indices `order` picks of `src`; only the pixels of `mask` are stored. The top
// byte of host pixels is most often the same in every colour (no alpha), and is then not looked
// up.
template <bool kSameTop, bool kStream>
ZOMRA_PERMUTE_TARGET inline void Convert64(const __m512i (&plane)[4][4], __m512i top, __m512i order,
                                           __m512i src, uint32_t* dst, __mmask64 mask) {
    // The zero-masked form: GCC 12 warns about the undefined source of the plain one.
    __m512i idx = _mm512_maskz_permutexvar_epi8(~uint64_t(0), order, src);
    __mmask64 high = _mm512_movepi8_mask(idx);
    __m512i b0 = Plane(plane[0], idx, high), b1 = Plane(plane[1], idx, high);
    __m512i b2 = Plane(plane[2], idx, high), b3 = kSameTop ? top : Plane(plane[3], idx, high);
    __m512i lo01 = _mm512_unpacklo_epi8(b0, b1), hi01 = _mm512_unpackhi_epi8(b0, b1);
    __m512i lo23 = _mm512_unpacklo_epi8(b2, b3), hi23 = _mm512_unpackhi_epi8(b2, b3);
    const __m512i out[4] = {_mm512_unpacklo_epi16(lo01, lo23), _mm512_unpackhi_epi16(lo01, lo23),
                            _mm512_unpacklo_epi16(hi01, hi23), _mm512_unpackhi_epi16(hi01, hi23)};
    if (kStream && mask == ~uint64_t(0)) {
        for (int k = 0; k < 4; k++)
            _mm512_stream_si512(reinterpret_cast<__m512i*>(dst + 16 * k), out[k]);
    } else if (mask == ~uint64_t(0)) {
        for (int k = 0; k < 4; k++)
            _mm512_storeu_si512(dst + 16 * k, out[k]);
    } else {
        for (int k = 0; k < 4; k++)
            _mm512_mask_storeu_epi32(dst + 16 * k, __mmask16(mask >> (16 * k)), out[k]);
    }
}

__mmask64 LowBits(int n) {
    return n >= 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1;
}

// Each step takes the indices of up to 64 output pixels; loads are masked, so that no byte past
// the block is read.
template <bool kSameTop, bool kStream>
ZOMRA_PERMUTE_TARGET void ConvertBlockPermute(const uint8_t* src, int srcPitch, uint8_t* dst,
                                              int dstPitch, int w, int h, int scale,
                                              const uint8_t (&planes)[4][256]) {
    __m512i plane[4][4];
    for (int k = 0; k < 4; k++)
        for (int j = 0; j < 4; j++)
            plane[k][j] = _mm512_load_si512(&planes[k][64 * j]);
    const __m512i top = _mm512_set1_epi8(char(planes[3][0]));
    const int step = 64 / scale; // indices per step
    const __m512i order = IndexOrder(scale, step);
    const __mmask64 stepIn = LowBits(step), stepOut = LowBits(step * scale);
    const int tail = w % step;
    const __mmask64 tailIn = LowBits(tail), tailOut = LowBits(tail * scale);
    const size_t rowBytes = size_t(w) * scale * 4;
    for (int y = 0; y < h; y++, src += srcPitch, dst += size_t(dstPitch) * scale) {
        uint32_t* out = reinterpret_cast<uint32_t*>(dst);
        int x = 0;
        for (; x + step <= w; x += step)
            Convert64<kSameTop, kStream>(plane, top, order,
                                         _mm512_maskz_loadu_epi8(stepIn, src + x), out + x * scale,
                                         stepOut);
        if (tail)
            Convert64<kSameTop, false>(plane, top, order, _mm512_maskz_loadu_epi8(tailIn, src + x),
                                       out + x * scale, tailOut);
        for (int k = 1; k < scale; k++)
            memcpy(dst + size_t(k) * dstPitch, dst, rowBytes);
    }
    if (kStream) _mm_sfence();
}
#endif

} // namespace

void IndexedConverter::SetMap(const uint32_t fresh[256], uint32_t version, uint32_t layout) {
    memcpy(pixel_, fresh, sizeof pixel_);
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 4; k++)
            planes_[k][i] = uint8_t(fresh[i] >> (8 * k));
    sameTop_ = true;
    for (int i = 1; i < 256; i++)
        sameTop_ = sameTop_ && planes_[3][i] == planes_[3][0];
    version_ = version;
    layout_ = layout;
}

void IndexedConverter::Convert(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w,
                               int h, int scale) {
#ifdef __x86_64__
    if (path_ == ConvertPath::kFastest && w * scale >= kVectorMinWidth && HasBytePermutes()) {
        // Blocks larger than this processor's own caches go past them: ordinary stores would
        // first read every line the block overwrites, most often from another core (the X
        // server's, which read the image last) or from memory. Only whole aligned vectors stream.
        bool stream = scale == 1 && size_t(w) * h * 4 >= kStreamBytes &&
                      (reinterpret_cast<uintptr_t>(dst) & 63) == 0 && (dstPitch & 63) == 0;
        auto run =
            sameTop_
                ? (stream ? ConvertBlockPermute<true, true> : ConvertBlockPermute<true, false>)
                : (stream ? ConvertBlockPermute<false, true> : ConvertBlockPermute<false, false>);
        run(src, srcPitch, dst, dstPitch, w, h, scale, planes_);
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
