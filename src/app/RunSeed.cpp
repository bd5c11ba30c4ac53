/*
 * Derives a run's seeds: the clock's count is reduced below 1,000,000,007, and one seed sets both
 * random generators.
 */
#include "app/RunSeed.h"

#include <chrono>

#include "levels/Shaffle.h"

namespace decant::app {

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) %
           1'000'000'007u;
}

void SeedRun(engine::World& world, std::uint64_t seed) {
    world.random().Seed(seed);
    // Unsigned multiplication wraps, so every seed is acceptable; seed 0 gives 1.
    levels::Shaffle::Seed(seed * 0x9E3779B97F4A7C15ull + 1);
}

}  // namespace decant::app
