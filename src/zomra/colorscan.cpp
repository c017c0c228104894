// The flat layout of the colour search tree and the vector scans over it (AVX2, AVX-512BW), picked
// at run time; processors without them walk the tree.
#include "zomra/colorscan.h"

#include <algorithm>

#include "zomra/color.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZOMRA_COLOR_SCAN_X86 1
#endif

namespace {

// The tolerance of Match and Map. With it the walk's stack never fills, so the walk always
// searches both sides of a candidate, as the layout assumes.
const int kTolerance = 32;

// Where a scan found its answer: a position in the layout, or one of these.
enum : int { kNone = -1, kUnsure = -2 };

#ifdef ZOMRA_COLOR_SCAN_X86

__attribute__((target("avx2"), always_inline)) inline __m256i Load256(const int16_t* p) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

__attribute__((target("avx512bw"), always_inline)) inline __m512i Load512(const int16_t* p) {
    return _mm512_load_si512(p);
}

// Distances are summed in 16 bits, saturating: a scan whose nearest candidate lies 256 or more
// away in squared distance cannot tell the candidates apart and says so (kUnsure), and the tree's
// walk answers instead. Entries that are no candidate get the distance 0xFFFF as well.
__attribute__((target("avx2"))) int ScanAvx2(const ColorScan& s, int r, int g, int b) {
    const __m256i qr = _mm256_set1_epi16(int16_t(r)), qg = _mm256_set1_epi16(int16_t(g)),
                  qb = _mm256_set1_epi16(int16_t(b)), ones = _mm256_set1_epi16(-1);
    alignas(32) uint16_t dist[ColorScan::kMax];
    __m256i least = ones, anyIn = _mm256_setzero_si256();
    const int n = (s.count + 15) & ~15;
    for (int j = 0; j < n; j += 16) {
        // Zero in every component exactly for the entries whose box holds the colour.
        const __m256i er =
            _mm256_subs_epu16(_mm256_sub_epi16(qr, Load256(s.loR + j)), Load256(s.wR + j));
        const __m256i eg =
            _mm256_subs_epu16(_mm256_sub_epi16(qg, Load256(s.loG + j)), Load256(s.wG + j));
        const __m256i eb =
            _mm256_subs_epu16(_mm256_sub_epi16(qb, Load256(s.loB + j)), Load256(s.wB + j));
        const __m256i in = _mm256_cmpeq_epi16(_mm256_or_si256(_mm256_or_si256(er, eg), eb),
                                              _mm256_setzero_si256());
        const __m256i dr = _mm256_sub_epi16(Load256(s.r + j), qr),
                      dg = _mm256_sub_epi16(Load256(s.g + j), qg),
                      db = _mm256_sub_epi16(Load256(s.b + j), qb);
        __m256i d = _mm256_adds_epu16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg));
        d = _mm256_blendv_epi8(ones, _mm256_adds_epu16(d, _mm256_mullo_epi16(db, db)), in);
        _mm256_store_si256(reinterpret_cast<__m256i*>(dist + j), d);
        least = _mm256_min_epu16(least, d);
        anyIn = _mm256_or_si256(anyIn, in);
    }
    if (_mm256_testz_si256(anyIn, anyIn)) return kNone;
    const __m128i half =
        _mm_min_epu16(_mm256_castsi256_si128(least), _mm256_extracti128_si256(least, 1));
    const int best = _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF;
    if (best == 0xFFFF) return kUnsure;
    const __m256i want = _mm256_set1_epi16(int16_t(best));
    for (int j = 0;; j += 16) {
        const __m256i d = _mm256_load_si256(reinterpret_cast<const __m256i*>(dist + j));
        const unsigned hit = unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi16(d, want)));
        if (hit) return j + __builtin_ctz(hit) / 2;
    }
}

__attribute__((target("avx512bw"))) int ScanAvx512(const ColorScan& s, int r, int g, int b) {
    const __m512i qr = _mm512_set1_epi16(int16_t(r)), qg = _mm512_set1_epi16(int16_t(g)),
                  qb = _mm512_set1_epi16(int16_t(b));
    alignas(64) uint16_t dist[ColorScan::kMax];
    __m512i least = _mm512_set1_epi16(-1);
    __mmask32 anyIn = 0;
    const int n = (s.count + 31) & ~31;
    for (int j = 0; j < n; j += 32) {
        // Zero in every component exactly for the entries whose box holds the colour.
        const __m512i er =
            _mm512_subs_epu16(_mm512_sub_epi16(qr, Load512(s.loR + j)), Load512(s.wR + j));
        const __m512i eg =
            _mm512_subs_epu16(_mm512_sub_epi16(qg, Load512(s.loG + j)), Load512(s.wG + j));
        const __m512i eb =
            _mm512_subs_epu16(_mm512_sub_epi16(qb, Load512(s.loB + j)), Load512(s.wB + j));
        const __m512i e = _mm512_or_si512(_mm512_or_si512(er, eg), eb);
        const __mmask32 in = _mm512_testn_epi16_mask(e, e);
        const __m512i dr = _mm512_sub_epi16(Load512(s.r + j), qr),
                      dg = _mm512_sub_epi16(Load512(s.g + j), qg),
                      db = _mm512_sub_epi16(Load512(s.b + j), qb);
        __m512i d = _mm512_adds_epu16(_mm512_mullo_epi16(dr, dr), _mm512_mullo_epi16(dg, dg));
        d = _mm512_mask_adds_epu16(_mm512_set1_epi16(-1), in, d, _mm512_mullo_epi16(db, db));
        _mm512_store_si512(dist + j, d);
        least = _mm512_min_epu16(least, d);
        anyIn |= in;
    }
    if (!anyIn) return kNone;
    // The masked forms of the extracts: the plain ones warn of undefined lanes.
    const __m256i wide = _mm256_min_epu16(_mm512_maskz_extracti64x4_epi64(0xFF, least, 0),
                                          _mm512_maskz_extracti64x4_epi64(0xFF, least, 1));
    const __m128i half =
        _mm_min_epu16(_mm256_castsi256_si128(wide), _mm256_extracti128_si256(wide, 1));
    const int best = _mm_cvtsi128_si32(_mm_minpos_epu16(half)) & 0xFFFF;
    if (best == 0xFFFF) return kUnsure;
    const __m512i want = _mm512_set1_epi16(int16_t(best));
    for (int j = 0;; j += 32) {
        const __mmask32 hit = _mm512_cmpeq_epi16_mask(_mm512_load_si512(dist + j), want);
        if (hit) return j + __builtin_ctz(hit);
    }
}

#endif

} // namespace

// Walks the tree in the order the search meets candidates (pre-order, the left side first),
// narrowing the box of searched colours that reach each node on the way.
struct ColorScan::Layer {
    ColorScan& scan;
    const pNode* nodes;
    UInt tail;
    int offset;
    int lo[3] = {0, 0, 0}, hi[3] = {255, 255, 255};

    void Visit(UInt at, int k) {
        const pNode& node = nodes[at];
        const int v = node.c[k];
        const int next = k == RGBTree::B ? RGBTree::G : k + 1;
        // Reaching the left side needs v above the window's low end, the right side v at or
        // below its high end; the node itself is a candidate where both hold.
        const int low = lo[k], high = hi[k];
        const int leftHigh = std::min(high, v + kTolerance - 1),
                  rightLow = std::max(low, v - kTolerance);
        if (rightLow <= leftHigh) Emit(node, k, rightLow, leftHigh);
        if (node.left != tail && low <= leftHigh) {
            hi[k] = leftHigh;
            Visit(node.left, next);
            hi[k] = high;
        }
        if (node.right != tail && rightLow <= high) {
            lo[k] = rightLow;
            Visit(node.right, next);
            lo[k] = low;
        }
    }

    void Emit(const pNode& node, int k, int low, int high) {
        const int at = scan.count++;
        int l[3] = {lo[0], lo[1], lo[2]}, h[3] = {hi[0], hi[1], hi[2]};
        l[k] = low, h[k] = high;
        scan.r[at] = node.c[RGBTree::R], scan.g[at] = node.c[RGBTree::G];
        scan.b[at] = node.c[RGBTree::B];
        scan.loR[at] = int16_t(l[RGBTree::R]), scan.loG[at] = int16_t(l[RGBTree::G]);
        scan.loB[at] = int16_t(l[RGBTree::B]);
        scan.wR[at] = int16_t(h[RGBTree::R] - l[RGBTree::R]);
        scan.wG[at] = int16_t(h[RGBTree::G] - l[RGBTree::G]);
        scan.wB[at] = int16_t(h[RGBTree::B] - l[RGBTree::B]);
        scan.index[at] = Int(node.index + offset);
    }
};

void ColorScan::Lay(const RGBTree& tree) {
    count = 0;
    laid = tree.treeBuilt && tree.nColors <= UInt(kMax);
    if (!laid) return;
    const UInt root = tree.pn[RGBTree::HEAD].right;
    if (root != tree.TAIL)
        Layer{*this, tree.pn, tree.TAIL, int(tree.offset)}.Visit(root, RGBTree::G);
    // The rest of the last vector admits no colour.
    for (int at = count; at < ((count + 31) & ~31); at++) {
        r[at] = g[at] = b[at] = 0;
        loR[at] = loG[at] = loB[at] = 0x7FFF;
        wR[at] = wG[at] = wB[at] = 0;
    }
}

ColorScanKind FastestColorScan() {
#ifdef ZOMRA_COLOR_SCAN_X86
    static const ColorScanKind kind = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512bw")) return ColorScanKind::Avx512;
        if (__builtin_cpu_supports("avx2")) return ColorScanKind::Avx2;
        return ColorScanKind::Tree;
    }();
    return kind;
#else
    return ColorScanKind::Tree;
#endif
}

int MatchColor(RGBTree& tree, const ColorScan& scan, ColorScanKind kind, UChar r, UChar g,
               UChar b) {
    int at = kUnsure;
#ifdef ZOMRA_COLOR_SCAN_X86
    if (scan.laid && kind == ColorScanKind::Avx512)
        at = ScanAvx512(scan, r, g, b);
    else if (scan.laid && kind == ColorScanKind::Avx2)
        at = ScanAvx2(scan, r, g, b);
#else
    (void)kind;
#endif
    if (at == kUnsure) return tree.rgbMatch(r, g, b, kTolerance);
    return at == kNone ? 0 : scan.index[at];
}

void MatchColors(RGBTree& tree, const ColorScan& scan, ColorScanKind kind, const UChar* colors,
                 int n, UChar* out) {
    for (int k = 0; k < n; k++)
        out[k] = UChar(
            MatchColor(tree, scan, kind, colors[3 * k], colors[3 * k + 1], colors[3 * k + 2]));
}
