#pragma once

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Board.h"
#include "platform/engine/World.h"

namespace decant::app {

// The board part of the driver's `state` answer: `level`, `bottle_fulled`,
// `Numberofbottles_FilledToWin` and `bottles`, merged into `answer`; nothing in a scene without bottles.
void DescribeBoard(engine::World& world, nlohmann::json& answer);

// The few figures of `state` that the bot reads each look at the board, without making the answer.
struct BoardSummary {
    int level = 0;
    int bottle_fulled = 0;
    int filledToWin = 0;  // Numberofbottles_FilledToWin
    bool idle = true;     // no bottle is lifted ("Active") or pouring ("Set")
};
// No value in a scene without bottles.
std::optional<BoardSummary> SummariseBoard(engine::World& world);

// The scene's board as the board core sees it (the same bottles, in the same order, as `bottles`); no value
// in a scene without bottles.
std::optional<core::Board> CoreBoard(engine::World& world);

// The world position of bottle `index` of the scene's bottle list, for the driver's `tap_bottle`.
// False when there is no such bottle.
bool BottleCentre(engine::World& world, int index, engine::Vector3& centre);
// Every bottle's world position, in the list's order (empty in a scene without bottles).
std::vector<engine::Vector3> BottleCentres(engine::World& world);

}  // namespace decant::app
