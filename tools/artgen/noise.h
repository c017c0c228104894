// Deterministic randomness for the painters: a seeded generator and lattice value noise that can
// wrap around a period, so that tiles join without seams.
#pragma once

#include <cstdint>

namespace artgen {

class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint32_t Next();
    float Unit() { return (Next() >> 8) * (1.f / 16777216.f); } // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

  private:
    uint64_t s_;
};

// Value noise in [0, 1] on a lattice of unit cells; with period > 0 it repeats every `period`
// cells in both directions.
float ValueNoise(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves of value noise, normalised to [0, 1]; the period (in cells of the first
// octave) doubles with each octave.
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

} // namespace artgen
