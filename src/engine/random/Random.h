// The one random generator of the game. Every draw goes through it, so `--seed N` makes a run repeatable.
// Unseeded it starts from the system's entropy source.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace eng {

class Random {
  public:
    static void Seed(uint64_t seed);
    // Uniform float in [0, 1].
    static float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static std::mt19937_64& Engine();
};

}  // namespace eng
