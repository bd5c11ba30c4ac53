#pragma once

#include "platform/engine/Component.h"

namespace decant::services::small {

// A two-object switch bound to a button: shows one object and hides the other.
class BoxChanger : public engine::Component {
  public:
    engine::GameObject* Activation = nullptr;
    engine::GameObject* Deactivation = nullptr;

    void BoxSetter();
};

}  // namespace decant::services::small
