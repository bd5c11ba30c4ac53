#pragma once

// The daily puzzle in the game scene. In the main game the button `Daily` (from level 10 on) makes today's
// board from the device's local date (DailyRecipe), has the exact solver prove it winnable (a job: the
// frame never waits), and opens it in the game scene through the transitions. In the daily game the level
// controller plays that board with its own save slot; its win shows this panel instead of the main win
// flow: 50 coins on the first win of the day, the streak of consecutive days won and the last seven days.
// Reports "daily_start" and "daily_finish" with "date" and "moves". The main level's progress and save are
// never touched.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "common/LevelData.h"
#include "levels/DailyRecipe.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::levels {
class LevleGeneartor;
class SearchJobs;
}  // namespace decant::levels
namespace decant::economy {
class CoinsBehuvior;
}

namespace decant::shell {

class DailyBehuvior : public engine::Component {
  public:
    static constexpr int kFirstLevel = 10;
    static constexpr int kFirstWinCoins = 50;
    static constexpr int kStripDays = 7;

    // [SECTION] Peers and hooks, wired by the scene builder
    levels::SearchJobs* searchJobs = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    economy::CoinsBehuvior* coinsBehuvior = nullptr;
    std::function<levels::CivilDate()> today;  // the device's local date
    // The generator's candidate for (date, attempt); nothing when it could not make one.
    std::function<std::optional<common::Level>(levels::CivilDate, int)> makeCandidate;
    // Opens the proven board as the daily game (through the transitions); leave goes back to the main game.
    std::function<void(const common::Level&, levels::CivilDate)> play;
    std::function<void()> leave;

    // [SECTION] The scene's objects
    engine::GameObject* DailyButton = nullptr;  // `Daily`, main game only
    engine::Text* Status = nullptr;             // "Making today's puzzle…", hidden
    engine::GameObject* Panel = nullptr;        // "DailyPanel": the daily win, hidden
    engine::Text* CoinsText = nullptr;
    engine::Text* StreakText = nullptr;
    std::array<engine::Image*, kStripDays> Strip{};  // oldest first, the latest day won last
    std::array<engine::Text*, kStripDays> StripDays{};

    // [SECTION] State
    bool dailyMode = false;  // this scene plays the daily puzzle
    levels::CivilDate date;  // the daily game's date

    // The `Daily` button: makes, proves and opens today's board.
    void OpenDaily();
    // The daily game is won (the level controller's winLevel in the daily game).
    void DailyWon();
    // The panel's button, and the daily game's way back.
    void Continue();

    bool preparing() const { return preparing_; }
    int attempt() const { return attempt_; }

    void Start() override;

  private:
    void NextCandidate();
    void ShowPanel(bool firstWin, int streak, int lastWon, unsigned mask);
    void Report(const char* event);

    bool preparing_ = false;
    int attempt_ = 0;
    levels::CivilDate making_;
    std::optional<common::Level> candidate_;
};

}  // namespace decant::shell
