// The pseudo-random generator: a linear congruential step over a 32-bit seed.
#include "ms/msrandom.h"

namespace {

ULong gSeed = 1;

} // namespace

UInt MSRANDOMWORD() {
    gSeed = gSeed * 1103515245u + 12345u;
    return UInt(gSeed >> 16);
}

void MSRANDOMSEED(ULong seed) {
    gSeed = seed;
}

ULong MSRANDOMGETSEED() {
    return gSeed;
}
