#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace decant::services::small {

// A pop-up that plays its showing animation when enabled and removes itself after destroyTime.
class PopUp : public engine::Component {
  public:
    enum class animMode : std::int32_t { onlyShow = 0, showAndHide = 1, showAndHideOther = 2 };

    animMode setAnimMode = animMode::onlyShow;
    float destroyTime = 2;  // seconds after enabling

    void OnEnable() override;
    // Destroys the pop-up's object destroyTime seconds from now.
    void DestroyAfterTime();

    // The animator state a mode plays; nullptr for a mode that plays nothing.
    static const char* StateFor(animMode mode);
};

}  // namespace decant::services::small
