#pragma once

#include <cstdint>
#include <random>

namespace decant::engine {

// The game's random numbers: one seeded generator per World, so a run is repeatable for a seed.
// The draws are computed here rather than by the standard distributions, whose results differ
// between standard libraries.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
    void Seed(std::uint64_t seed) { engine_.seed(seed); }
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();

  private:
    std::mt19937_64 engine_;
};

}  // namespace decant::engine
