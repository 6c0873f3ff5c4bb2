// The run's own random generator: every draw that shapes the board (row kinds and gaps, coins, the
// debuffs' choices, the energy kept after a skill) comes from it, and a run seeds it once at its start.
// So a run is its seed plus its inputs: the menus, the autoplay player and the effects draw from the
// process generator (eng::Random) and never shift the board's draws.
#pragma once

#include <cstdint>
#include <random>

namespace GameClient {

class PlayRandom {
  public:
    static void Seed(uint64_t seed);
    // Uniform float in [0, 1].
    static float Value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);

  private:
    static std::mt19937_64& Engine();
};

}  // namespace GameClient
