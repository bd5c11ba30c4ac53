/*
 * Hides the object by deactivating it, at once or from a sequence that first waits out the given
 * delay.
 */
#include "services/small/DisableThis.h"

namespace decant::services::small {

void DisableThis::DisableThisGameObj() {
    gameObject()->SetActive(false);
}

void DisableThis::DisableThisAfterTime(float time) {
    StartSequence(kill(time));
}

engine::Sequence DisableThis::kill(float time) {
    co_await engine::Wait(time);
    gameObject()->SetActive(false);
}

}  // namespace decant::services::small
