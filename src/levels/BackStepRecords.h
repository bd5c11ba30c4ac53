#pragma once

// The snapshots of bottles that the back-step history, the rebuild of bottles after a style change and the
// save file carry. Plain data only.

#include <array>
#include <vector>

#include "levels/LevelData.h"
#include "platform/engine/Color.h"

namespace decant::levels {

// The state of one bottle.
struct ColorArr {
    std::array<engine::Color, kBottleCapacity> colorBack{};  // layer colours, bottom first
    bool Full = false;
    bool ItsGhostBonus = false;  // the extra slot awaiting its bonus; not used by the history
    int numberColors = 0;        // layers holding liquid
    float fillAmount = 0;        // the bottle's "_FillAmount"
};

// The state of every bottle of the board, in slot order.
struct ColorSaver {
    std::vector<ColorArr> colorBackArr;
};

// One back-step entry: the two bottles of a pour as they were just before it started.
struct TwoColorSaver {
    std::array<int, 2> bottleID{};  // [0] source, [1] target: indices in the level controller's bottles
    int bottle_fulled_temp = 0;     // full bottles before the pour
    std::array<ColorArr, 2> colorBackArr{};
};

}  // namespace decant::levels
