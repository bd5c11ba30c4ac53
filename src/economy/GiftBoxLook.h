#pragma once

// How one gift box looks as its animator is told: open (its amount shows) after "BoxOpen", closed (a lid
// over the amount) a moment after the trigger "Closed", and a short wiggle on "BoxSuffle". The front end
// draws the lid; the logic only talks to the animator.

#include <cstddef>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"

namespace decant::economy {

class GiftBoxLook : public engine::Component {
  public:
    static constexpr float kCloseAfter = 1.2f;  // seconds from "Closed" to the lid coming down
    static constexpr float kWiggleSeconds = 0.4f;
    static constexpr float kWiggleDegrees = 8;

    engine::Animator* animator = nullptr;  // the same object's, looked up when unset
    engine::GameObject* Lid = nullptr;

    void Awake() override;
    void Update() override;
    bool closed() const { return Lid && Lid->activeSelf(); }

  private:
    std::size_t triggersSeen_ = 0;
    double stateTime_ = -1;
    double closeAt_ = -1;  // unscaled time the lid comes down; below 0: none pending
    double wiggleFrom_ = -1;
};

}  // namespace decant::economy
