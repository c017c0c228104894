// Time on the platform's wrapping millisecond counter, and the library's ticks (1/60 s) on it.
#pragma once

#include <cstdint>

// True when `a` comes before `b` on a counter that wraps (differences below 2^31 ms apart).
inline bool TimeBefore(uint32_t a, uint32_t b) {
    return int32_t(a - b) < 0;
}

// The tick count that `ms` milliseconds make, rounded down.
inline uint32_t MsToTicks(uint32_t ms) {
    return uint32_t(uint64_t(ms) * 6 / 100);
}

// The milliseconds that `ticks` ticks last, rounded to the nearest millisecond.
inline uint32_t TicksToMs(uint32_t ticks) {
    return uint32_t((uint64_t(ticks) * 100 + 5) / 6);
}
