#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "levels/ExactSolver.h"

namespace decant::app {

// Plays the game through real taps: it reads the board as the driver's `state` shows it, solves it
// with the exact solver and taps the moves in, one pour at a time, waiting for the board to settle
// between pours. Screens around the board are passed by clicking the buttons that lead on.
class Bot {
  public:
    explicit Bot(GameApp& app) : app_(app) {}

    // Call once per frame, after the frame ran: queues the taps for the next frame.
    void Tick();
    int levelsWon() const { return levelsWon_; }
    // One line per level won: "level N won: M moves, S s, C coins".
    std::function<void(const std::string&)> report;

  private:
    bool BoardIdle(const nlohmann::json& bottles) const;
    // Some bottle lies under a UI element, so a tap on it would not reach the board.
    bool BoardCovered(const nlohmann::json& bottles) const;
    bool Replan(const levels::SolverBoard& board);
    void TapBottle(int index);
    bool ClickFirstShown(const std::vector<std::string>& names);

    GameApp& app_;
    std::vector<levels::Move> plan_;
    std::map<std::string, levels::ColorCode> codes_;  // colour numbers of this level
    levels::SolverBoard expected_;                    // the board the plan expects next
    std::vector<int> solverToBoard_;                  // solver bottle index -> board bottle index
    size_t next_ = 0;
    int pendingTarget_ = -1;  // the second tap of a pour, due next frame
    double quietUntil_ = 0;   // game time before which the bot waits
    int level_ = -1;
    int moves_ = 0;
    double levelStart_ = 0;
    int levelsWon_ = 0;
    bool wonReported_ = false;
};

// The solver's board for the bottles of a `state` answer; bottles it cannot use (the extra slot's
// placeholder) are left out, and `boardIndex` maps the solver's bottles back.
// Colours are numbered through `codes`, which keeps its numbers from one call to the next.
levels::SolverBoard SolverBoardFromState(const nlohmann::json& bottles, std::vector<int>& boardIndex,
                                         std::map<std::string, levels::ColorCode>& codes);

}  // namespace decant::app
