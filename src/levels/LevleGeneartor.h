#pragma once

// The level controller of the game scene: builds the working copy of the current level, lays out and spawns
// the bottles (with the extra slot from level 7 on), counts full bottles, drives the level progress bar,
// declares the win, goes on to the next level, and rebuilds the bottles after a style change.

#include <functional>
#include <string>
#include <vector>

#include "levels/ColorSaver.h"
#include "levels/LevelData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::board {
class BottleController;
class GameController;
}  // namespace decant::board
namespace decant::economy {
class BonusBehuvior;
}
namespace decant::shell {
class GameScManger;
}

namespace decant::levels {

class SaveLoadData;

// Calls into peers that later issues build. Each is optional: an empty one is skipped, except
// loadGameScene, whose default loads the game scene directly.
struct LevelHooks {
    std::function<void()> saveBoard;        // the save file's Save(bottles, bottle_fulled)
    std::function<void()> deleteSave;       // the save file's DelSave()
    std::function<void()> loadSave;         // the save file's Load(), at start when "DataIsSave" is 1
    std::function<bool()> solver;           // true while some move is left; none yet: always true
    std::function<void()> winLevel;         // the game scene manager's win_level()
    std::function<void()> completeGame;     // the win flow's CompleteGame()
    std::function<bool()> loadAfterReward;  // the win flow's loadAfterReward: a rewarded advert was watched
    std::function<void(bool fadeOnly)> loadGameScene;  // scene transitions: Fade, or FadeWithInterstitial
};

class LevleGeneartor : public engine::Component {
  public:
    static constexpr int kGameSceneIndex = 2;
    static constexpr float kWinDelay = 2.2f;  // seconds from the last needed bottle to the win screen

    // [SECTION] Peers and authored data, wired by the scene builder
    economy::BonusBehuvior* bonusBehuvior = nullptr;
    board::GameController* gameController = nullptr;
    shell::GameScManger* gameScManger = nullptr;
    SaveLoadData* saveLoadData = nullptr;  // the save file; reached through hooks until it exists
    LevelHooks hooks;
    const GeneralGameSettings* generalGameSettings = nullptr;
    const GameLevelSettings* levelSettings = nullptr;
    std::vector<engine::Color> TopBaseColor;
    engine::Template bottlePrefab;  // the chosen bottle style, set at start
    engine::SpriteRenderer* BackgroundImage = nullptr;
    engine::GameObject* StaleMate = nullptr;  // the stalemate panel, when the scene has one
    engine::GameObject* Blocked = nullptr;  // the input-blocking overlay shown from the win to the next level
    std::vector<engine::Transform*> bottlesPositionsHolder;  // holder k: slots for k + 2 bottles
    std::vector<engine::Transform*> bottlesPositions;        // the slots of the current layout
    std::vector<board::BottleController*> bottles;           // slot order; the extra slot last
    engine::Transform* parrentRefrence = nullptr;
    engine::LineRenderer* pouringEfectLine = nullptr;
    engine::Text* levelNumber = nullptr;
    engine::Text* levelNumberLast = nullptr;
    engine::Text* levelNumber_winPanel_button = nullptr;
    engine::Image* Filled = nullptr;  // the level progress bar

    // [SECTION] Level state
    Level m_currentLevel;
    int current_levelBottlesNumber = 0;
    int SetUpBottleCounter = 0;
    int bottle_fulled = 0;
    float PercentFilled = 0;
    int currentlevelNumberTemp = 0;
    bool thisHidenLevel = false;
    bool Add_bottle_used = false;
    bool ChekColorBack = false;
    bool ShowingNoStep = false;
    std::vector<TwoColorSaver> _TwoColorSaver;  // back-step history, newest last
    ColorSaver _colorTempToSwitchBottle;

    // [SECTION] Operations
    // The level start-up. It runs as the scene is built (after the builder has wired the peers, which it
    // creates first), so the board stands before the first frame and every bottle starts in that frame.
    void Awake() override;
    int getCurrentLevelIndex() const;
    void CheckHiddenLevel();
    void setupBottlle_back();
    void generateLevel(const Level& level) { generateBottles(level); }
    void generateBottles(const Level& level);
    void SetUpPositions(int count);
    void updateGameUi(int n);
    void addAnotherBottle();
    void SwitchPositionActiveBottles();
    void AddBottleGhost();
    void UpdateTempColorToSwitcBottle();
    void SwitchBottleInPlay();
    void full_abottle();
    void CheckFulled();
    void checkFilled();
    engine::Sequence FilledBar();
    engine::Sequence AwaitWin();
    void Save();
    void DelSave();
    void loadNextLevel();
    void TempLoad();
    void Skip_Level();
    void Okay();
    void AddColor(board::BottleController* one, board::BottleController* two);
    bool BackColorCheck();
    bool Solver();

    // The cork picture of the stored "Selected_Cork" (index 0, with one log line, when out of range).
    std::string CorkPicture();
    // The sprite name of a shop picture of the given kind ("cork", "background", "bottle").
    static std::string Picture(const std::string& kind, const std::string& name);
    int catalogueLength() const;

  private:
    board::BottleController* SpawnBottle(int slot);
    const TubeBack* ShopItem(const std::vector<TubeBack>& list, const char* key, const char* what);
    std::vector<std::string> loggedBad_;  // bad stored values already logged ("key=value"), each logged once
    std::vector<engine::GameObject*> fallbackHolders_;
};

}  // namespace decant::levels
