/*
 * Flies one coin: Init resets the clock and arms the mover, and until then Update does nothing.
 */
#include "economy/CoinMover.h"

#include <algorithm>

#include "platform/engine/Math.h"
#include "platform/engine/World.h"

namespace decant::economy {

void CoinMover::Init(engine::Transform* target) {
    TransformPos = &transform();
    Target = target;
    mover = true;
    duration = kDuration;
    t = 0;
}

void CoinMover::Update() {
    if (!mover) return;
    if (!TransformPos || !Target) {  // nothing to fly to: the coin goes rather than hang on screen
        mover = false;
        world().Destroy(gameObject());
        return;
    }
    // t grows only after the move, so the first share is 0. The clamp gives exactly 1 at the end,
    // which the equality test below needs.
    const float a = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1.0f;
    TransformPos->setPosition(engine::Vector3::Slerp(TransformPos->position(), Target->position(), a));
    t += engine::Time::deltaTime();
    if (a == 1.0f) {
        mover = false;
        world().Destroy(gameObject());
    }
}

}  // namespace decant::economy
