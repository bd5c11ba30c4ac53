#include "services/small/PopUp.h"

#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"

namespace decant::services::small {

const char* PopUp::StateFor(animMode mode) {
    switch (mode) {
        case animMode::onlyShow:
            return "Show";
        case animMode::showAndHide:
            return "ShowAndHide";
        case animMode::showAndHideOther:
            return "ShowAndHideOther";
    }
    return nullptr;  // a mode value outside the enumeration
}

void PopUp::OnEnable() {
    if (const char* state = StateFor(setAnimMode)) {
        // The animator starts the state a tenth of the way in; ours records the state alone.
        if (auto* animator = gameObject()->GetComponent<engine::Animator>()) animator->Play(state);
    }
    DestroyAfterTime();
}

void PopUp::DestroyAfterTime() {
    world().Destroy(gameObject(), destroyTime);
}

}  // namespace decant::services::small
