#pragma once

#include <vector>

#include "common/LevelData.h"
#include "platform/engine/World.h"

namespace decant::board {

// Sizes of a bottle in world units.
inline constexpr float kBottleWidth = 0.9f;
inline constexpr float kBottleHeight = 2.6f;
// The bottle's press area, world units: wider than the glass so a thumb finds it (a row of six stands 1.68
// apart, leaving a gap between neighbours).
inline constexpr float kBottlePressWidth = 1.4f;

// The bottle template of a style: the object tree (tilted part, liquid mask with its own material, cork,
// lips, question marks, splash, completion effect, extra-slot badge, tap area) with a BottleController wired
// to its parts and carrying the style's tables and curves and the palette's surface colours.
engine::Template MakeBottleTemplate(const common::BottleStyle& style,
                                    const std::vector<engine::Color>& topBaseColor,
                                    const std::vector<engine::Color>& topElipseColor);

}  // namespace decant::board
