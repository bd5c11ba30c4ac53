#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace decant::app {

// Keeps a row of interface objects centred on the screen for what it shows: the shown ones stand `spacing`
// design pixels apart (centre to centre) about the screen's middle, so a row with a button hidden has no gap.
class CentredRow : public engine::Component {
  public:
    std::vector<engine::GameObject*> members;  // left to right
    float spacing = 150;

    void LateUpdate() override { Arrange(); }
    void Arrange();
};

}  // namespace decant::app
