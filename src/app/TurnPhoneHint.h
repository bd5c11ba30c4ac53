#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/World.h"

namespace decant::app {

// A phone held sideways shows the portrait game at full height with room beside it: this card, in that room
// on the left, asks the player to turn the phone upright. It follows the window (the front end updates the
// room as the phone turns) and hides when there is no room for it.
class TurnPhoneHint : public engine::Component {
  public:
    engine::GameObject* card = nullptr;       // placed in the room's middle while shown
    static constexpr float kLeastRoom = 300;  // design pixels beside the game the card needs

    void LateUpdate() override { Place(); }
    void Place();
};

// Builds the hint's canvas and card (hidden until there is room). Call inside a scene's build.
TurnPhoneHint* BuildTurnPhoneHint(engine::World& world);

}  // namespace decant::app
