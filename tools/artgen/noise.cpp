// Deterministic randomness for the painters.
#include "noise.h"

#include <cmath>

namespace artgen {

// Supplies repeatable pseudo-random values: a generator that advances its own state, and noise
// that depends only on its arguments. Fbm sums layers of ValueNoise, which blends the Lattice
// hashes of a cell's four corners.
uint32_t Rng::Next() {
    // splitmix64: small, fast and the same on every machine.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 16);
}

namespace {

float Lattice(int x, int y, uint32_t seed, int period) {
    if (period > 0) {
        // The second remainder brings negative cells into range: with period 4, cell -1 becomes 3.
        x = ((x % period) + period) % period;
        y = ((y % period) + period) % period;
    }
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) * (1.f / 16777215.f);
}

} // namespace

float ValueNoise(float x, float y, uint32_t seed, int period) {
    float fx = std::floor(x), fy = std::floor(y);
    int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // This easing has zero slope at both ends, so no creases show along cell borders.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Lattice(ix, iy, seed, period), b = Lattice(ix + 1, iy, seed, period);
    float c = Lattice(ix, iy + 1, seed, period), d = Lattice(ix + 1, iy + 1, seed, period);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * ValueNoise(x, y, seed + 101u * o, period);
        norm += amp;
        amp *= 0.5f;
        x *= 2;
        y *= 2;
        // The coordinates doubled too, so each octave still repeats over the same stretch.
        if (period > 0) period *= 2;
    }
    return sum / norm;
}

} // namespace artgen
