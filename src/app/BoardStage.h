#pragma once

#include <utility>
#include <vector>

#include "levels/DataLoader.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"

namespace decant::app {

// What the game and tutorial scenes stand their bottles on: the background, the layout holders (holder k
// has the slots for k + 2 bottles), the bottles' parent, the pouring line and the win's confetti.
struct BoardStage {
    engine::SpriteRenderer* background = nullptr;
    std::vector<engine::Transform*> holders;
    engine::Transform* bottlesParent = nullptr;
    engine::LineRenderer* line = nullptr;
    engine::ParticleHolder* celebration = nullptr;  // the confetti shower over the board at a win
};

// Builds the stage for a view `unitsAcross` x `unitsHigh` world units. Call inside the scene build.
BoardStage BuildBoardStage(engine::World& world, const levels::GameData& data, float unitsAcross,
                           float unitsHigh);

// Hands the stage to the scene's level controller (the game's or the tutorial's): the background, the
// holders, the bottles' parent, the pouring line and the win's confetti.
template <class Level>
void GiveStage(Level& level, BoardStage stage) {
    level.BackgroundImage = stage.background;
    level.bottlesPositionsHolder = std::move(stage.holders);
    level.parrentRefrence = stage.bottlesParent;
    level.pouringEfectLine = stage.line;
    level.winCelebration = stage.celebration;
}

// The overlay that swallows every press from a win until the next level or step, on a canvas of its own
// above the interface. Inactive until then.
engine::GameObject* BuildBlockedOverlay(engine::World& world);

}  // namespace decant::app
