#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace decant::economy {

// One flying coin: each frame it moves a share of the way (spherical interpolation, from the origin)
// from where it is to its target, and destroys its own object on the frame the share reaches 1.
class CoinMover : public engine::Component {
  public:
    static constexpr float kDuration = 0.2f;  // seconds of scaled time

    bool mover = false;
    engine::Transform* TransformPos = nullptr;  // the coin's own transform
    engine::Transform* Target = nullptr;
    float duration = kDuration;
    float t = 0;

    void Init(engine::Transform* target);
    void Update() override;
};

}  // namespace decant::economy
