#pragma once

#include "platform/engine/Component.h"

namespace decant::board {
class GameController;
class BottleController;
}  // namespace decant::board

namespace decant::tutorial {

class StartTutorial;

// Raises the hint overlay's scene events from the board: the first bottle lifted (Next on level 1,
// SecondSwitch with that bottle on level 2) and the first pour, after which the hint has served
// (DestroyThis). It sits on the overlay and goes with it.
class StartTutorialEvents : public engine::Component {
  public:
    StartTutorial* startTutorial = nullptr;
    board::GameController* gameController = nullptr;

    void LateUpdate() override;

  private:
    bool lifted_ = false;
};

}  // namespace decant::tutorial
