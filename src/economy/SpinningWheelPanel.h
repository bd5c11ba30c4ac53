#pragma once

#include "common/LevelData.h"
#include "platform/engine/World.h"

namespace decant::economy {

class SpinningWheel;

struct SpinningWheelPanel {
    SpinningWheel* wheel = nullptr;       // on the always-active object "SpinningWheel"
    engine::GameObject* icon = nullptr;   // "SpinIcon" on the board's interface, hidden
    engine::GameObject* panel = nullptr;  // "SpinPanel", hidden
};

// Builds the prize wheel: the component with the settings' wheel values, the spin icon "SpinIcon" (its
// countdown text "Times") under `hud`, and under `panels` the hidden "SpinPanel" with the turning "Wheel",
// its pointer "WheelPointer", the buttons "SpinBtn", "RewardSpinBtn" and "CancleBtn", the text "TextSpin",
// and the prize pop-up "WheelBonusRewImg"; the panel and its pop-up go first among `panels`, beneath the
// panels that open later. Sector k of the wheel is the child "WheelSector_<k>" of "Wheel",
// captioned with its prize and placed so that it faces the pointer when the wheel stands at
// AngleGift x k - startAngle, where a spin drawing k ends. Call inside the scene build.
SpinningWheelPanel BuildSpinningWheel(engine::World& world, engine::Transform* hud, engine::Transform* panels,
                                      const common::GeneralGameSettings* settings);

}  // namespace decant::economy
