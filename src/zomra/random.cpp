// The random streams over the machine layer's generator.
#include "zomra/random.h"

#include "ms/msrandom.h"
#include "zomra/task.h"

// One generator serves all the streams, and switching streams means saving its seed in RANDOMSEEDS
// and loading another. While a stream is active its table entry is out of date, because the live
// seed is in the generator.
UChar RANDOMFLAGS[RANDOM_MAX_SEEDS] = {};
Long RANDOMSEEDS[RANDOM_MAX_SEEDS] = {};
Int RANDOMACTIVE = -1;

short RANDOMWORD(short n) {
    if (n == 0) return 0;
    return short(MSRANDOMWORD() % uint16_t(n));
}

short RANDOM(short lo, short hi) {
    // RANDOM(3, 8) asks for 6 values, 0 to 5, and adds 3.
    return short(lo + RANDOMWORD(short(hi - lo + 1)));
}

void RANDOMSEED(long seed) {
    MSRANDOMSEED(ULong(seed));
}

long RANDOMGETSEED() {
    return long(Long(MSRANDOMGETSEED()));
}

void RANDOMIZE() {
    RANDOMSEED(long(GetTicks()));
}

short RANDOMALLOCATE() {
    for (short i = 0; i < RANDOM_MAX_SEEDS; ++i) {
        if (RANDOMFLAGS[i]) continue;
        RANDOMFLAGS[i] = 1;
        RANDOMSEEDS[i] = 0;
        RANDOMACTIVATE(i);
        return i;
    }
    RANDOMACTIVATE(-1);
    return -1;
}

void RANDOMACTIVATE(short n) {
    // A number outside the streams would save and load seeds outside the table.
    if (n < -1 || n >= RANDOM_MAX_SEEDS || n == RANDOMACTIVE) return;
    if (RANDOMACTIVE >= 0) RANDOMSEEDS[RANDOMACTIVE] = Long(RANDOMGETSEED());
    RANDOMACTIVE = n;
    if (n >= 0) RANDOMSEED(RANDOMSEEDS[n]);
}

void RANDOMRESEED(long seed) {
    if (RANDOMACTIVE < 0) return;
    short n = RANDOMACTIVE;
    // The stream is switched off first, because activating the active stream does nothing and
    // switching it off later would overwrite the new seed.
    RANDOMACTIVATE(-1);
    RANDOMSEEDS[n] = Long(seed);
    RANDOMACTIVATE(n);
}
