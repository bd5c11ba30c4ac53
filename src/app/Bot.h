#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "core/Board.h"
#include "levels/ExactSolver.h"

namespace decant::app {

// Plays the game through real taps: it reads the board (the figures of the driver's `state`), solves it
// with the exact solver and taps the moves in, one pour at a time, waiting for the board to settle
// between pours. Screens around the board are passed by clicking the buttons that lead on.
class Bot {
  public:
    explicit Bot(GameApp& app) : app_(app) {}

    // Call once per frame, after the frame ran: queues the taps for the next frame.
    void Tick();
    // Game levels won (the tutorial's steps are not counted).
    int levelsWon() const { return levelsWon_; }
    // One line per level won: "level N won: M moves, S s, C coins", and one per tutorial step done:
    // "tutorial step N done: M moves, S s".
    std::function<void(const std::string&)> report;

  private:
    // Some bottle lies under a UI element, so a tap on it would not reach the board.
    bool BoardCovered() const;
    bool Replan(const core::Board& board);
    void TapBottle(int index);
    bool ClickFirstShown(const std::vector<std::string>& names);

    GameApp& app_;
    std::vector<common::Move> plan_;
    core::Board expected_;  // the board the plan expects next
    size_t next_ = 0;
    int pendingTarget_ = -1;  // the second tap of a pour, due next frame
    double quietUntil_ = 0;   // game time before which the bot waits
    int level_ = -1;
    int moves_ = 0;
    double levelStart_ = 0;
    int levelsWon_ = 0;
    bool wonReported_ = false;
    bool sawUnwon_ = false;  // the level's board was seen before it was won
};

}  // namespace decant::app
