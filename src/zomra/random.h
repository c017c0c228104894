// Seedable pseudo-random numbers with up to four independent streams: each stream keeps its own
// seed while another one is active.
#pragma once

#include "global/basetype.h"

// The number of random streams.
#define RANDOM_MAX_SEEDS 4

// Non-zero for each stream that is allocated.
extern UChar RANDOMFLAGS[RANDOM_MAX_SEEDS];
// The saved seeds of inactive streams.
extern Long RANDOMSEEDS[RANDOM_MAX_SEEDS];
// The stream whose seed is in the generator; -1 for none.
extern Int RANDOMACTIVE;

// 0 … n - 1 (n taken as unsigned); 0 without advancing for n = 0.
short RANDOMWORD(short n);
// lo … hi.
short RANDOM(short lo, short hi);
// Restarts the generator from seed.
void RANDOMSEED(long seed);
// The generator's current seed, to restart it at this point later.
long RANDOMGETSEED();
// Seeds the generator with the tick count.
void RANDOMIZE();
// A new stream (0 … 3) started from seed 0 and made active; -1 when all four are taken.
short RANDOMALLOCATE();
// Makes stream n (or none, -1) the active one, saving the seed of the one active before.
void RANDOMACTIVATE(short n);
// Restarts the active stream from `seed`.
void RANDOMRESEED(long seed);
