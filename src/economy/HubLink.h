#pragma once

#include "common/LevelData.h"
#include "platform/engine/Object.h"

namespace decant::economy {

// What the win flow reads of the game scene's hub (shell::GameScManger), which sits above it: wired by the
// scene builder.
struct HubLink {
    const common::GeneralGameSettings* generalGameSettings = nullptr;
    engine::GameObject* Blocked = nullptr;  // the input-blocking overlay
};

}  // namespace decant::economy
