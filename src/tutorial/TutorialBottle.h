#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace decant::board {
class BottleController;
}

namespace decant::tutorial {

class TutorialLevelInstance;
class TutorialGameController;
class TutorialGameManager;

// The tutorial's bottle. The game's bottle on the same object keeps the colour rules, the pour and the
// liquid; this takes away what the tutorial does not need (it has no level controller, so nothing is
// recorded for the back step and nothing is saved; it is never hidden, never mixed and never the extra
// slot), counts its completion with the tutorial level, and carries the two marks the guide shows on it.
class TutorialBottle : public engine::Component {
  public:
    board::BottleController* bottle = nullptr;  // the game's bottle on the same object
    TutorialLevelInstance* tutorialLevelInstance = nullptr;
    TutorialGameController* gameController = nullptr;
    TutorialGameManager* tutorialGameManager = nullptr;
    engine::GameObject* trueCheck = nullptr;   // the mark of a good target
    engine::GameObject* falseCheck = nullptr;  // the mark of a bad one

    // Called by the tutorial level right after it creates the bottle, before it writes the colours.
    void Init(TutorialLevelInstance* level, TutorialGameController* controller, TutorialGameManager* manager);
    // Shows exactly one of the two marks.
    void ShowCheck(bool good);
    void HideChecks();
};

}  // namespace decant::tutorial
