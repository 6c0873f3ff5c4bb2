// The run's own random generator: every draw that shapes the board (row kinds and gaps, coins, the
// debuffs' choices, the energy kept after a skill) comes from it, and a run seeds it once at its start.
// So a run is its seed plus its inputs: the menus, the autoplay player and the effects draw from the
// process generator (eng::Random) and never shift the board's draws.
#pragma once

#include <cstdint>

#include "engine/random/Random.h"

namespace GameClient {

class PlayRandom {
  public:
    static void Seed(uint64_t seed) { Stream().Seed(seed); }
    // Uniform float in [0, 1].
    static float Value() { return Stream().Value(); }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        return Stream().Range(minInclusive, maxExclusive);
    }
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        return Stream().Range(minInclusive, maxInclusive);
    }

  private:
    static eng::RandomStream& Stream();
};

}  // namespace GameClient
