#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "core/Board.h"
#include "platform/engine/World.h"

namespace decant::app {

// The board part of the driver's `state` answer: `level`, `bottle_fulled`,
// `Numberofbottles_FilledToWin` and `bottles`, merged into `answer`; nothing in a scene without bottles.
void DescribeBoard(engine::World& world, nlohmann::json& answer);

// The scene's board as the board core sees it (the same bottles, in the same order, as `bottles`); no value
// in a scene without bottles.
std::optional<core::Board> CoreBoard(engine::World& world);

// The world position of bottle `index` of the scene's bottle list, for the driver's `tap_bottle`.
// False when there is no such bottle.
bool BottleCentre(engine::World& world, int index, engine::Vector3& centre);

}  // namespace decant::app
