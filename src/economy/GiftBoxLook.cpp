/*
 * Polls the animator once a frame and turns its last state and its trigger history into a lid that
 * is shown or hidden and a tilt of the box.
 */
#include "economy/GiftBoxLook.h"

#include <cmath>

#include "platform/engine/World.h"

namespace decant::economy {

void GiftBoxLook::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void GiftBoxLook::Update() {
    if (!animator) return;
    const double now = world().time().unscaledTime;
    if (animator->lastStateTime() != stateTime_) {
        stateTime_ = animator->lastStateTime();
        if (animator->lastState() == "BoxOpen") {
            if (Lid) Lid->SetActive(false);
            closeAt_ = -1;
        } else if (animator->lastState() == "BoxSuffle") {
            wiggleFrom_ = now;
        }
    }
    // Triggers are read after the state: when "BoxOpen" and "Closed" arrive in one frame, the
    // opening clears closeAt_ first and the closing is then scheduled, not lost.
    const auto& history = animator->triggerHistory();
    if (triggersSeen_ > history.size()) triggersSeen_ = 0;
    for (std::size_t i = triggersSeen_; i < history.size(); ++i)
        if (history[i] == "Closed") closeAt_ = now + kCloseAfter;
    triggersSeen_ = history.size();
    if (closeAt_ >= 0 && now >= closeAt_) {
        if (Lid) Lid->SetActive(true);
        closeAt_ = -1;
    }
    float angle = 0;
    if (wiggleFrom_ >= 0) {
        const auto d = static_cast<float>(now - wiggleFrom_);
        if (d < kWiggleSeconds) {
            // Two full swings that fade out: at 0.05 s the sine is 1 and the angle 8 * 0.875 = 7
            // degrees.
            angle =
                std::sin(d / kWiggleSeconds * 4 * 3.14159265f) * kWiggleDegrees * (1 - d / kWiggleSeconds);
        } else {
            wiggleFrom_ = -1;
        }
    }
    transform().setLocalRotationZ(angle);
}

}  // namespace decant::economy
