// The 8-bit to 32-bit conversion behind every present. It runs over the whole window whenever the
// palette animates, so its inner loops are written for speed: eight indices per load, and for large
// blocks a table of index pairs that halves the look-ups and follows a few moved entries cheaply.
#include "platform/display/sdl/convert.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel pairs are laid out little-endian");

namespace platform {

namespace {

// The pair table costs about a third of a whole-window present to build, so small blocks do
// without.
const int kPairMinPixels = 64 * 1024;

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

void ConvertRowPairs(const uint8_t* src, uint32_t* dst, int w, const uint64_t* pairs,
                     const uint32_t* map) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        uint64_t v;
        memcpy(&v, src + x, 8);
        uint64_t p0 = pairs[v & 0xFFFF], p1 = pairs[(v >> 16) & 0xFFFF];
        uint64_t p2 = pairs[(v >> 32) & 0xFFFF], p3 = pairs[v >> 48];
#ifdef __SSE2__
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x),
                         _mm_set_epi64x(int64_t(p1), int64_t(p0)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x + 4),
                         _mm_set_epi64x(int64_t(p3), int64_t(p2)));
#else
        memcpy(dst + x, &p0, 8);
        memcpy(dst + x + 2, &p1, 8);
        memcpy(dst + x + 4, &p2, 8);
        memcpy(dst + x + 6, &p3, 8);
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

} // namespace

void IndexedConverter::SetMap(const uint32_t fresh[256], uint32_t version, uint32_t layout) {
    // Palette animation moves a few entries at a time: the pair table then only needs the rows
    // and columns of those entries, far less than building it anew.
    const int kPatchMax = 16;
    int changed[256];
    int n = 0;
    for (int i = 0; i < 256; i++)
        if (fresh[i] != pixel_[i]) changed[n++] = i;
    memcpy(pixel_, fresh, sizeof pixel_);
    pairsCurrent_ = pairsCurrent_ && layout == layout_ && n <= kPatchMax;
    version_ = version;
    layout_ = layout;
    if (!pairsCurrent_) return;
    for (int k = 0; k < n; k++) {
        int c = changed[k];
        uint64_t high = uint64_t(pixel_[c]) << 32;
        for (int i = 0; i < 256; i++) {
            pairs_[size_t(c) << 8 | i] = high | pixel_[i];
            pairs_[size_t(i) << 8 | c] = uint64_t(pixel_[i]) << 32 | pixel_[c];
        }
    }
}

void IndexedConverter::BuildPairs() {
    pairs_.resize(65536);
    for (int hi = 0; hi < 256; hi++) {
        uint64_t high = uint64_t(pixel_[hi]) << 32;
        uint64_t* row = &pairs_[size_t(hi) << 8];
        for (int lo = 0; lo < 256; lo++)
            row[lo] = high | pixel_[lo];
    }
    pairsCurrent_ = true;
}

void IndexedConverter::Convert(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int w,
                               int h, int scale) {
    if (scale == 1 && !pairsCurrent_ && w * h >= kPairMinPixels) BuildPairs();
    for (int y = 0; y < h; y++) {
        uint8_t* row = dst + size_t(y) * scale * dstPitch;
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        if (scale != 1)
            ConvertRowScaled(src, out, w, pixel_, scale);
        else if (pairsCurrent_)
            ConvertRowPairs(src, out, w, pairs_.data(), pixel_);
        else
            ConvertRow(src, out, w, pixel_);
        for (int k = 1; k < scale; k++)
            memcpy(row + size_t(k) * dstPitch, row, size_t(w) * scale * 4);
        src += srcPitch;
    }
}

} // namespace platform
