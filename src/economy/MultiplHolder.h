#pragma once

// The swinging needle of the first variant's earned panel: a slider value that sweeps from 1 to 0 in 0.7 s
// and back, endlessly, and picks the rewarded-ad amount from the zone it is in (20 at the ends, 50 in the
// middle).

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::economy {

class MultiplHolder : public engine::Component {
  public:
    static constexpr float kSweepSeconds = 0.7f;  // one sweep, scaled seconds

    engine::GameObject* Multiply = nullptr;  // the needle's object, shown while it swings
    engine::Slider* SliderMover = nullptr;   // 0..1, the needle position
    float startMover = 0;                    // seconds into the current sweep
    bool move = false;                       // the needle is live
    bool move1 = false;                      // sweeping down
    bool move2 = false;                      // sweeping up
    engine::Text* RewButText = nullptr;      // the ad button's amount text
    int RewAmount = 50;                      // what the ad would pay

    void StartMover();
    void StopMover();
    void Update() override;

    // The amount of the zone holding v; none at or beyond the ends and exactly on a zone boundary.
    static std::optional<int> AmountAt(float v);
};

}  // namespace decant::economy
