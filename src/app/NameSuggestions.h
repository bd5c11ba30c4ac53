#pragma once

// The names of a World's objects closest to one that was not found, for the driver's answers to a
// `find` or `click` of an unknown name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/World.h"

namespace decant::app {

// Up to `most` distinct names, closest first (letters compared without case; a name that holds the asked
// one, or is held by it, counts as close), only of UI elements when uiOnly; names too far off are left out.
std::vector<std::string> ClosestNames(const engine::World& world, std::string_view name, bool uiOnly,
                                      std::size_t most = 5);

}  // namespace decant::app
