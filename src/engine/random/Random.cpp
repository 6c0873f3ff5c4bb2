#include "engine/random/Random.h"

namespace eng {
namespace {

float UnitFrom(std::mt19937_64& engine) {
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(engine);
}

int RangeFrom(std::mt19937_64& engine, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
}

float RangeFrom(std::mt19937_64& engine, float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * UnitFrom(engine);
}

}  // namespace

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

float Random::Value() {
    return UnitFrom(Engine());
}

int Random::Range(int minInclusive, int maxExclusive) {
    return RangeFrom(Engine(), minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return RangeFrom(Engine(), minInclusive, maxInclusive);
}

float RandomStream::Value() {
    return UnitFrom(engine_);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    return RangeFrom(engine_, minInclusive, maxExclusive);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    return RangeFrom(engine_, minInclusive, maxInclusive);
}

}  // namespace eng
