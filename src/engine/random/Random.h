// The game's random draws. `RandomStream` is one generator with the draws the game makes; `Random` is the
// process's one, which every draw outside a run's board goes through, so `--seed N` makes a session
// repeatable. Unseeded it starts from the system's entropy source.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace eng {

class RandomStream {
  public:
    explicit RandomStream(uint64_t seed) : engine_(seed) {}
    void Seed(uint64_t seed) { engine_.seed(seed); }
    // Uniform float in [0, 1].
    float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    std::mt19937_64& Engine() { return engine_; }

  private:
    std::mt19937_64 engine_;
};

class Random {
  public:
    static void Seed(uint64_t seed) { Stream().Seed(seed); }
    static float Value() { return Stream().Value(); }
    static int Range(int minInclusive, int maxExclusive) {
        return Stream().Range(minInclusive, maxExclusive);
    }
    static float Range(float minInclusive, float maxInclusive) {
        return Stream().Range(minInclusive, maxInclusive);
    }
    static std::mt19937_64& Engine() { return Stream().Engine(); }

  private:
    static RandomStream& Stream();
};

}  // namespace eng
