/*
 * Turns raw 64-bit engine output into integers and floats, so results depend only on the seed and
 * the order of draws.
 */
#include "platform/engine/Random.h"

namespace decant::engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;  // rejection keeps the draw unbiased
    std::uint64_t x;
    do {
        x = engine_();
    } while (x >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(x % span));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1.0
    // reachable.
    return static_cast<float>(engine_() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace decant::engine
