#include "game/record/PlayRandom.h"

#include <cmath>

namespace GameClient {

std::mt19937_64& PlayRandom::Engine() {
    static std::mt19937_64 engine{1};
    return engine;
}

void PlayRandom::Seed(uint64_t seed) {
    Engine().seed(seed);
}

float PlayRandom::Value() {
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(Engine());
}

int PlayRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float PlayRandom::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace GameClient
