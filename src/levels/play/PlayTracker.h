#pragma once

// Counts the player's pours and play time in the level, keeps them across a kill with the level in progress,
// and on a win records the level's personal bests and shows them on the win screen. Play time runs while the
// board is in view: not while a panel covers it, the input block is up (the win, a scene change), or the
// game is paused.

#include <memory>
#include <string>

#include "levels/PersonalBests.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::levels {

class LevleGeneartor;

class PlayTracker : public engine::Component {
  public:
    LevleGeneartor* levleGeneartor = nullptr;
    engine::Transform* panels = nullptr;    // any shown child covers the board
    engine::GameObject* blocked = nullptr;  // the input block
    std::shared_ptr<PersonalBests> bests;   // null: no bests are kept (the daily puzzle, a bare scene)
    engine::Text* BestText = nullptr;       // on the win screen: "Best: 14 pours"
    engine::Text* BestTimeText = nullptr;   // on the win screen: "Best time: 0:35"
    // The keys of the level in progress: its pours and its seconds, read back when the board was resumed.
    const char* poursKey = nullptr;
    const char* timeKey = nullptr;

    int pours() const;
    double seconds() const { return seconds_; }
    bool won() const { return won_; }
    // The level is being played: not won, the board in view, the game not paused (the screen stays awake).
    bool inPlay() const { return levleGeneartor && !won_ && !paused_ && !BoardCovered(); }

    // The board is won: the bests are recorded at once, so a kill right after the win keeps them.
    void Won();

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    void Store();
    bool BoardCovered() const;

    double seconds_ = 0;
    int storedPours_ = -1;
    bool paused_ = false;
    bool won_ = false;
};

}  // namespace decant::levels
