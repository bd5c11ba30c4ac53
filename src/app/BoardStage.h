#pragma once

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

}  // namespace decant::app
