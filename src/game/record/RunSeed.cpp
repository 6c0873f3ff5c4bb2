/*
 * Takes the chosen seed and clears it, so the following run draws afresh.
 */
#include "game/record/RunSeed.h"

#include "engine/random/Random.h"

namespace GameClient {

uint64_t RunSeed::Take() {
    if (chosen_) {
        const uint64_t seed = *chosen_;
        chosen_.reset();
        return seed;
    }
    return eng::Random::Engine()();
}

}  // namespace GameClient
