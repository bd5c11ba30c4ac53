#pragma once

// The level controller of the game scene: builds the working copy of the current level, lays out and spawns
// the bottles (with the extra slot from level 7 on), counts full bottles, drives the level progress bar,
// declares the win, goes on to the next level, and rebuilds the bottles after a style change. It keeps the
// back-step history (the two bottles of every pour, newest last) and, after every finished move, saves the
// board and asks the stalemate check whether a move is left.

#include <functional>
#include <string>
#include <vector>

#include "board/BoardLinks.h"
#include "board/LiveBoard.h"
#include "common/LevelData.h"
#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "core/Board.h"
#include "levels/ColorSaver.h"
#include "levels/ShopChoice.h"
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

namespace decant::levels {

class SaveLoadData;
struct IndexColor;  // TintoraSolver.h, included by the .cpp only: its ColorCode() clashes with ExactSolver.h

// Calls into peers of the layers above, bound by the scene builder. Each is optional: an empty one is
// skipped, except loadGameScene, whose default loads the game scene directly.
struct LevelHooks {
    std::function<void()> saveBoard;        // the save file's Save(bottles, bottle_fulled)
    std::function<void()> deleteSave;       // the save file's DelSave()
    std::function<void()> loadSave;         // the save file's Load(), at start when "DataIsSave" is 1
    std::function<bool()> solver;           // replaces the built-in stalemate check when set (tests)
    std::function<void()> winLevel;         // the game scene manager's win_level()
    std::function<void()> boardWon;         // the moment the last needed bottle is counted (before the delay)
    std::function<void()> completeGame;     // the win flow's CompleteGame()
    std::function<bool()> loadAfterReward;  // the win flow's loadAfterReward: a rewarded advert was watched
    std::function<void(bool fadeOnly)> loadGameScene;  // scene transitions: Fade, or FadeWithInterstitial
    std::function<void()> pauseWheel;  // the prize wheel's PauseTrigger(), at the winning pour
};

class LevleGeneartor : public engine::Component, public board::LevelLink {
  public:
    static constexpr float kWinDelay = 2.2f;  // seconds from the last needed bottle to the win screen

    // [SECTION] Peers and authored data, wired by the scene builder
    board::BonusLink* bonusBehuvior = nullptr;  // the bonus inventory
    board::GameController* gameController = nullptr;
    SaveLoadData* saveLoadData = nullptr;  // the save file, when the scene has a data folder (used via hooks)
    LevelHooks hooks;
    const common::GeneralGameSettings* generalGameSettings = nullptr;
    const common::GameLevelSettings* levelSettings = nullptr;
    const common::Level* playLevel =
        nullptr;  // played in place of the current catalogue level (the daily puzzle, a one-off puzzle)
    bool playHidden = false;                          // playLevel's lower layers play hidden
    const char* saveFlag = common::keys::DataIsSave;  // the key that says the save file holds this board
    std::vector<engine::Color> TopBaseColor;
    engine::Template bottlePrefab;  // the chosen bottle style, set at start
    engine::SpriteRenderer* BackgroundImage = nullptr;
    engine::GameObject* StaleMate = nullptr;  // the stalemate panel, when the scene has one
    engine::Template Glow;  // the back step's glow: a sprite with a child "Trail" holding a LineRenderer
    engine::GameObject* Blocked = nullptr;  // the input-blocking overlay shown from the win to the next level
    std::vector<engine::Transform*> bottlesPositionsHolder;  // holder k: slots for k + 2 bottles
    std::vector<engine::Transform*> bottlesPositions;        // the slots of the current layout
    std::vector<board::BottleController*> bottles;           // slot order; the extra slot last
    engine::Transform* parrentRefrence = nullptr;
    engine::LineRenderer* pouringEfectLine = nullptr;
    engine::ParticleHolder* winCelebration = nullptr;  // drawing only: played at the winning pour
    engine::Text* levelNumber = nullptr;
    engine::Text* levelNumberLast = nullptr;
    engine::Text* levelNumber_winPanel_button = nullptr;
    engine::Image* Filled = nullptr;  // the level progress bar

    // [SECTION] Level state
    common::Level m_currentLevel;
    // The live board, which this controller owns and alone changes: the bottles draw its slots, and the
    // outlook, the save, the driver and the checks read it.
    board::LiveBoard live;
    int current_levelBottlesNumber = 0;
    int SetUpBottleCounter = 0;
    const int& bottle_fulled = live.value().bottlesCounted;
    float PercentFilled = 0;
    int currentlevelNumberTemp = 0;
    bool thisHidenLevel = false;
    bool Add_bottle_used = false;
    bool ChekColorBack = false;
    bool ShowingNoStep = false;
    int pours = 0;  // pours started on this board (each runs to its end); a back step does not take one back
    bool resumed = false;                       // the board was brought back from the save file at start
    std::vector<TwoColorSaver> _TwoColorSaver;  // back-step history, newest last
    ColorSaver _colorTempToSwitchBottle;
    std::vector<IndexColor> index;  // the coded board of the last stalemate check

    LevleGeneartor();
    ~LevleGeneartor() override;

    // [SECTION] Operations
    // The level start-up. It runs as the scene is built (after the builder has wired the peers, which it
    // creates first), so the board stands before the first frame and every bottle starts in that frame.
    void Awake() override;
    // Steps the board with the frame's time and runs the effects of what fell due (completion steps).
    void LateUpdate() override;
    int getCurrentLevelIndex() const;
    void CheckHiddenLevel();
    void setupBottlle_back();
    void generateLevel(const common::Level& level) { generateBottles(level); }
    void generateBottles(const common::Level& level);
    void SetUpPositions(int count);
    void updateGameUi(int n);
    void addAnotherBottle();
    void SwitchPositionActiveBottles();
    void AddBottleGhost();
    void UpdateTempColorToSwitcBottle() override;
    void SwitchBottleInPlay();
    void full_abottle() override;
    // Starts the win when every bottle the level needs is full (a board restored with its last bottle
    // sorted but not yet corked); answers whether it did.
    bool WinIfComplete();
    void CheckFulled();
    void checkFilled();
    engine::Sequence FilledBar();
    engine::Sequence AwaitWin();
    void Save() override;
    void DelSave();
    void loadNextLevel();
    void TempLoad();
    void Skip_Level();
    void Okay();

    // [SECTION] Back-step history
    static constexpr float kGlowDuration = 0.2f;  // seconds the glow flies from the target to the source
    static constexpr float kGlowRise = 0.5f;      // world units above each bottle's position

    // Records the source `one` and the target `two` of the pour about to start, then saves the board.
    void AddColor(board::BottleController* one, board::BottleController* two) override;
    // The idle test: no bottle is moving, receiving or waiting for its completion step, and the level is not
    // won. Kept in ChekColorBack.
    bool BackColorCheck();
    // The back-step bonus: undoes the newest pour (BackColor). The bonus inventory calls it after it has
    // checked BackColorCheck() and a non-empty history; it answers whether a pour was undone, so nothing is
    // spent when it was not (empty history, or the board not idle).
    bool NextStepBackColor();
    // Pops the newest history entry and puts its two bottles back as they were before that pour (layers,
    // count, fill, full state), flies the glow from the target to the source, recounts the full bottles,
    // reports "backstep_used" and saves the board. Does nothing, answering false, when the history is empty
    // or the board is not idle.
    bool BackColor();
    // The glow from `one_mover` to `two_mover` in `clr` (the colour that was poured).
    engine::Sequence MoveBack(engine::Weak<board::BottleController> one_mover,
                              engine::Weak<board::BottleController> two_mover, engine::Color clr);

    // [SECTION] Stalemate check
    // Raises the stalemate panel when the board is idle, not won, and no move is left; at most once per
    // level load. Runs after every finished move and once after a board is restored from the save file.
    void CheckNoStep();
    // The same once the bottles have started (the next frame): a board restored as the scene is built holds
    // layers that play has not yet given their alpha, and the solver's exact colour tests compare it.
    void CheckNoStepOnceStarted();
    // Codes the board into `index` (the extra slot left out while it awaits its bonus) and answers whether
    // a move is left.
    bool Solver();
    // The board as the board core sees it: every bottle's state, the fill target and the count.
    const core::Board& Board() const { return live.value(); }

    // The cork picture of the stored "Selected_Cork" (index 0, with one log line, when out of range).
    std::string CorkPicture() override;
    bool ExtraBottleUsed() const override { return Add_bottle_used; }
    // The sprite name of a shop picture of the given kind ("cork", "background", "bottle").
    static std::string Picture(const std::string& kind, const std::string& name);
    int catalogueLength() const;

  private:
    void StartWin();
    engine::Sequence NoStepOnceStarted();
    board::BottleController* SpawnBottle(int slot);
    void RestoreBottle(board::BottleController& bottle, const ColorArr& record);
    ShopChoice shopChoice_;
    std::vector<engine::GameObject*> fallbackHolders_;
};

}  // namespace decant::levels
