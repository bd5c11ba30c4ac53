#pragma once

// The hub of the game scene's interface: at scene start it reports the level, grants the first bonuses
// once per installation, starts the sound, requests the banner, resets the panels, shows the level-numbered
// prompts, lets the prize wheel and the coin counter start and shows the test controls in test mode. Its
// operations are bound to the scene's buttons; the level controller calls win_level() on a win.

#include <cstddef>
#include <functional>
#include <vector>

#include "common/LevelData.h"
#include "common/Scenes.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace decant::economy {
class BonusBehuvior;
class CoinsBehuvior;
class RewardedManager;
class SpinningWheel;
class WinningLogic;
}  // namespace decant::economy

namespace decant::shell {

class SceanLoader;

class GameScManger : public engine::Component {
  public:
    static constexpr int kMainMenuLevel = 10;  // where the main-menu action resumes
    static constexpr int kFirstBackSteps = 3;  // the once-per-installation grant
    static constexpr int kFirstRestarts = 1;
    static constexpr std::size_t kExtraBottlePrompt = 2;  // TutorialPanel entries of levels 7 and 9
    static constexpr std::size_t kMixPrompt = 3;

    // [SECTION] Collaborators
    economy::SpinningWheel* spinningWheel = nullptr;  // found in the scene when unset
    economy::RewardedManager* rewardedManager = nullptr;
    economy::WinningLogic* winningLogic = nullptr;
    economy::CoinsBehuvior* coinsBehuvior = nullptr;
    economy::BonusBehuvior* bonusBehuvior = nullptr;
    SceanLoader* sceanLoader = nullptr;
    const common::GeneralGameSettings* generalGameSettings = nullptr;

    // [SECTION] Scene objects and state
    int Coin = 0;
    engine::GameObject* Blocked = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* levelListPanel = nullptr;
    engine::GameObject* settings_panel = nullptr;
    // Level-numbered prompts by index: 0 level 3, 1 level 10, 2 level 7, 3 level 9, 4 level 15. Missing
    // entries are skipped.
    std::vector<engine::GameObject*> TutorialPanel;
    bool InGame = false;
    bool dailyGame = false;  // this scene plays the daily puzzle, not the main level
    std::vector<engine::GameObject*> TestButton;
    // Deletes the main level's saved board (DelSave); unbound when the scene keeps none.
    std::function<void()> deleteSave;

    // [SECTION] Operations
    void Awake() override;
    void Start() override;  // the scene start
    void InitScene();
    void checkTutorial();
    void clickONcloseSettings();
    void clickOffcloseSettings();
    void pausebutotnclicked();
    void resumeGameBtnclicked();
    void closePausePanel();
    void openLevelList();
    void OpenList();
    void closeLevelButton();
    void openMainMenu();
    void restartBtnCLikced();
    void LoadSceneNew();
    void addOneTubeBtnClicked();
    void clickOnSkipbutoon();
    void win_level();

  private:
    void ShowTutorialPanel(std::size_t index);
    bool ShowPromptOnce(const char* shownKey, std::size_t index, bool applies);
    void LoadGameScene(int mode);
    void AskRewarded(int code);
};

}  // namespace decant::shell
