#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"

namespace decant::services::small {

// Hides its object, now or after a delay; bound to buttons and animation events.
class DisableThis : public engine::Component {
  public:
    void DisableThisGameObj();
    // Hides the object `time` seconds (scaled) from now.
    void DisableThisAfterTime(float time);
    engine::Sequence kill(float time);
};

}  // namespace decant::services::small
