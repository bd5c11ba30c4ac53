#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/UI.h"

namespace decant::services::small {

// Gives the button on its object the click sound, besides the button's own handlers.
class ButtonClick : public engine::Component {
  public:
    engine::Button* ThisButton = nullptr;  // looked up when the component starts

    void Start() override;
    void Clicks();
};

}  // namespace decant::services::small
