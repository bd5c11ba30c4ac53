#pragma once

#include <vector>

#include "common/LevelData.h"
#include "platform/engine/World.h"

namespace decant::tutorial {

// The tutorial bottle of a style: the game's bottle template with a TutorialBottle beside its
// BottleController and the two check marks above it (both hidden).
engine::Template MakeTutorialBottleTemplate(const common::BottleStyle& style,
                                            const std::vector<engine::Color>& topBaseColor,
                                            const std::vector<engine::Color>& topElipseColor);

}  // namespace decant::tutorial
