#pragma once

#include <string>
#include <vector>

#include "board/LiveBoard.h"
#include "common/LevelData.h"
#include "levels/ShopChoice.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::shell {
class SceanLoader;
}

namespace decant::tutorial {

class TutorialBottle;
class TutorialGameController;
class TutorialGameManager;

// The level of one tutorial step: builds the step's working copy and its bottles when the scene is
// built, counts completed bottles, fills the step bar, and hands the won step to the game manager.
class TutorialLevelInstance : public engine::Component {
  public:
    static constexpr int kSteps = 3;
    static constexpr float kWinDelay = 2.0f;     // seconds from the last needed bottle to the win sound
    static constexpr float kAfterSound = 0.25f;  // seconds from the win sound to the step's end
    static constexpr float kBarSeconds = 1.0f;   // the step bar's move

    // [SECTION] Peers and authored data, wired by the scene builder
    TutorialGameManager* tutorialGameManager = nullptr;
    shell::SceanLoader* sceanLoader = nullptr;
    TutorialGameController* tutorialGameController = nullptr;
    const common::GeneralGameSettings* generalGameSettings = nullptr;
    const common::TutorialsLevel* levelSettings = nullptr;
    engine::Template bottlePrefab;  // the tutorial bottle style
    engine::SpriteRenderer* BackgroundImage = nullptr;
    std::vector<engine::Transform*> bottlesPositionsHolder;  // holder k: slots for k + 2 bottles
    std::vector<engine::Transform*> bottlesPositions;        // the slots of the step's layout
    std::vector<TutorialBottle*> bottles;                    // level order
    engine::Transform* parrentRefrence = nullptr;
    engine::LineRenderer* pouringEfectLine = nullptr;
    engine::ParticleHolder* winCelebration = nullptr;  // drawing only: played at the winning pour
    engine::Image* TutorialFille = nullptr;            // the step bar, fill 0..1
    engine::Text* TutorialText = nullptr;              // the step caption

    // [SECTION] Step state
    common::Level m_currentLevel;
    // The step's live board, which this controller owns and alone changes (never hidden, no extra slot).
    board::LiveBoard live;
    const int& bottle_fulled = live.value().bottlesCounted;

    // The step's set-up. It runs as the scene is built, after the builder has wired the peers, so the
    // board stands before the first frame.
    void Awake() override;
    // Steps the board with the frame's time and runs the effects of its completion steps.
    void LateUpdate() override;
    // A tutorial bottle has been completed.
    void full_abottle();
    void CheckFulled();
    // Starts the step bar's move to the won step's share.
    void checkFilled();
    // "current_tutorial_Index" (default 1), played as the nearest step when out of 1..3.
    int getCurrentLevelIndex() const;
    void GameManager();
    // On to the next step: stores it and loads the tutorial scene again.
    void TempLoad();
    // The background of the stored "Selected_Back".
    void setupBottlle_back();
    // The cork picture of the stored "Selected_Cork".
    std::string CorkPicture();

    // "Tutorial step {0}/3" filled with n.
    static std::string Caption(int n);

    engine::Sequence FillStepBar(int step);
    engine::Sequence AwaitWin();

  private:
    int StepCount() const;
    void SetUpPositions(int count);
    levels::ShopChoice shopChoice_{"tutorial: "};
};

}  // namespace decant::tutorial
