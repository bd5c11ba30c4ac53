#pragma once

// Snapshots of bottles: one bottle (ColorArr), the whole board (ColorSaver, used to rebuild the bottles after
// a style change) and the two bottles of one pour (TwoColorSaver, an entry of the back-step history).

#include <array>
#include <vector>

#include "core/Board.h"

namespace decant::levels {

// One bottle as it was: the board core's bottle (colorBack, numberColors, Full and ItsGhostBonus are its
// layers, count, full and placeholder) and the liquid level its material showed.
struct ColorArr {
    core::Bottle bottle{.count = 0};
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
