/*
 * Draws uniform numbers from a 64-bit Mersenne Twister, either a caller's own stream or the shared
 * one.
 */
#include "engine/random/Random.h"

namespace eng {

float RandomStream::Value() {
    // The distribution excludes its upper bound, so the bound is the next float above 1.
    return std::uniform_real_distribution<float>(0.0f, std::nextafter(1.0f, 2.0f))(engine_);
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
    // An empty range consumes no draw, leaving the sequence unmoved.
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

RandomStream& Random::Stream() {
    static RandomStream stream{std::random_device{}()};
    return stream;
}

}  // namespace eng
