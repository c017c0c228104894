// The machine layer's pseudo-random generator: one 32-bit seed, 1 at program start.
#pragma once

#include "global/basetype.h"

// Advances the seed and answers its high 16 bits.
UInt MSRANDOMWORD();
// Sets the seed.
void MSRANDOMSEED(ULong seed);
// The current seed.
ULong MSRANDOMGETSEED();
