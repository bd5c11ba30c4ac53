#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::shell {
class SceanLoader;
}

namespace decant::tutorial {

class TutorialLevelInstance;

// The tutorial scene's manager: the step's headline, the end of a won step (the next step, or after the
// third the win panel), and the two ways out of the win panel.
class TutorialGameManager : public engine::Component {
  public:
    shell::SceanLoader* sceanLoader = nullptr;
    TutorialLevelInstance* tutorialLevelInstance = nullptr;
    engine::GameObject* Blocked = nullptr;     // swallows every press while shown
    engine::GameObject* WinPanel = nullptr;    // shown after step 3
    engine::Text* header = nullptr;            // the headline
    engine::GameObject* SkipButton = nullptr;  // shown only in test mode

    void Start() override;
    void winLevel();
    // Bound to the win panel's buttons.
    void StartGame();
    void RetryTutorial();

    // The headline of a step, or null for a step that has none.
    static const char* Headline(int step);

  private:
    void Load(int scene);
};

}  // namespace decant::tutorial
