// The sprite row loops for any processor (plain C++) and for the x86 baseline (SSE2 blends, the
// shuffle gather of scaled rows with SSSE3), and the choice between them and the wider ones.
#include "pcsprrows.h"

namespace {

// One pixel at a time, for processors this file knows nothing of.
struct BlendPlain {
    template <bool kMono>
    static void Run(UChar* dst, const UChar* src, int n, int key, UChar color) {
        SpanScalar<kMono>(dst, src, n, key, color);
    }
    static void Gather(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
        GatherScalar(pRow, pPix, pCols, j, jEnd);
    }
    static constexpr int kReach = 1;
};

void DrawRowsPlain(const SprBlit& b, UChar color, bool mono) {
    DrawRowsOf<BlendPlain>(b, color, mono);
}

#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
// What this processor can run, found once.
struct Features {
    bool avx512bw, avx2, ssse3; // avx512bw: with BMI2, which all such processors have
};
const Features& Cpu() {
    static const Features features = [] {
        __builtin_cpu_init();
        return Features{__builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2"),
                        __builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("ssse3") != 0};
    }();
    return features;
}

SprGather ChooseGather() {
    static const SprGather chosen = Cpu().ssse3 ? GatherShuffle : GatherScalar;
    return chosen;
}

// The blend and gather every x86-64 processor has.
struct BlendSse2 {
    template <bool kMono>
    static void Run(UChar* dst, const UChar* src, int n, int key, UChar color) {
        SpanSse2<kMono>(dst, src, n, key, color);
    }
    static void Gather(UChar* pRow, const UChar* pPix, const Int* pCols, int j, int jEnd) {
        ChooseGather()(pRow, pPix, pCols, j, jEnd);
    }
    static constexpr int kReach = kShuffleReach;
};

void DrawRowsSse2(const SprBlit& b, UChar color, bool mono) {
    DrawRowsOf<BlendSse2>(b, color, mono);
}
#endif

typedef void (*RowLoops)(const SprBlit& b, UChar color, bool mono);

// The loops of one instruction set, or null when this processor lacks it.
RowLoops LoopsFor(int loops) {
#if (defined(__x86_64__) || defined(__i386__)) && defined(__SSE2__)
    switch (loops) {
    case kSprLoopsWidest:
        return Cpu().avx512bw ? DrawSpriteRowsWide : Cpu().avx2 ? DrawSpriteRowsAvx2 : DrawRowsSse2;
    case kSprLoopsAvx512:
        return Cpu().avx512bw ? DrawSpriteRowsWide : nullptr;
    case kSprLoopsAvx2:
        return Cpu().avx2 ? DrawSpriteRowsAvx2 : nullptr;
    case kSprLoopsSse2:
        return DrawRowsSse2;
    case kSprLoopsPlain:
        return DrawRowsPlain;
    default:
        return nullptr;
    }
#else
    return loops == kSprLoopsWidest || loops == kSprLoopsPlain ? DrawRowsPlain : nullptr;
#endif
}

RowLoops& Chosen() {
    static RowLoops chosen = LoopsFor(kSprLoopsWidest);
    return chosen;
}

} // namespace

bool MSSPRITEROWLOOPS(int loops) {
    const RowLoops chosen = LoopsFor(loops);
    if (!chosen) return false;
    Chosen() = chosen;
    return true;
}

void DRAWSPRITEASM(const SprBlit& b) {
    Chosen()(b, 0, false);
}

void DRAWMONOSPRITEASM(const SprBlit& b, UChar color) {
    Chosen()(b, color, true);
}

// The same walk as DRAWSPRITEASM; the caller hands it different tables for columns and rows.
void DRAWSTRETCHSPRITEASM(const SprBlit& b) {
    Chosen()(b, 0, false);
}

Int MSFASTSPRITEDRAW(Sprite&, GRPort&, int, int, int) {
    return 0;
}

Int MSFASTSCALEDDRAW(Sprite&, GRPort&, int, int, int, int, int) {
    return 0;
}
