#pragma once

#include <cstdint>

#include "platform/engine/World.h"

namespace decant::app {

// A seed for a run that was given none, from the clock. The caller prints it, so the run can be repeated.
std::uint64_t ClockSeed();

// Every random draw of a run comes from its one seed: the world's draws, and the shuffles (one generator for
// the process) from a stream of their own.
void SeedRun(engine::World& world, std::uint64_t seed);

}  // namespace decant::app
