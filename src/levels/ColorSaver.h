#pragma once

// Snapshots of bottles: one bottle (ColorArr), the whole board (ColorSaver, used to rebuild the bottles after
// a style change) and the two bottles of one pour (TwoColorSaver, an entry of the back-step history).

#include <array>
#include <vector>

#include "platform/engine/Color.h"

namespace decant::levels {

struct ColorArr {
    std::array<engine::Color, 4> colorBack{};  // bottom first
    bool Full = false;
    bool ItsGhostBonus = false;
    int numberColors = 0;  // layers holding liquid
    float fillAmount = 0;  // the bottle's "_FillAmount"
};

struct ColorSaver {
    std::vector<ColorArr> colorBackArr;
};

struct TwoColorSaver {
    std::array<int, 2> bottleID{};  // [0] the source's index in the board's bottle list, [1] the target's
    int bottle_fulled_temp = 0;     // full bottles before the pour
    std::array<ColorArr, 2> colorBackArr{};  // [0] the source, [1] the target, both before the pour
};

}  // namespace decant::levels
