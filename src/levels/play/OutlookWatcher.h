#pragma once

// Watches the game scene's board and keeps the board's outlook (can it still be won, and how) for the
// no-win notice and the hint. Each frame it looks at the board's revision; when the board has changed, the
// running search is cancelled and the answer dropped. Once the board has settled (no bottle moving, receiving
// or waiting for its completion step, the level not won) a search starts when the notice wants one or the
// hint has asked. A player who follows the plan gets the next answer without a search: the rest of the same
// plan.

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/Board.h"
#include "levels/BoardOutlook.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace decant::levels {

class LevleGeneartor;

class OutlookWatcher : public engine::Component {
  public:
    static constexpr int kFirstMixLevel = 9;  // the mix button shows from this level on

    LevleGeneartor* levleGeneartor = nullptr;
    SearchJobs* searchJobs = nullptr;
    // Whether every settled board is asked about (the "Warnings" switch); unbound: yes.
    std::function<bool()> warningsOn;

    engine::Event<> onChanged;  // the board changed: an earlier answer, or the search under way, is void
    engine::Event<> onAnswer;   // the answer for the current board has arrived

    // Asks about the current board even while warnings are off; the answer arrives through onAnswer.
    void Ask();
    // The answer for the board as it is now, or null (not asked yet, searching, or the board is moving).
    const OutlookAnswer* answer() const { return answer_ ? &*answer_ : nullptr; }
    // true: no win left; false: winnable; nothing: undecided or not asked.
    std::optional<bool> DeadEnd() const;
    bool searching() const { return searching_; }

    void Update() override;

  private:
    // The board as the core sees it, and whether the extra slot is still to be used; taken when the board's
    // revision moves on.
    struct Snapshot {
        core::Board board;
        bool extraBottleUnused = false;
    };
    // Whether the board has changed since the last look; takes it when it has.
    bool Look();
    // The bottles in play coded for the exact solver (the extra slot left out while it waits), with the
    // scene index of each.
    SolverBoard Coded(const core::Board& board, std::vector<int>* sceneIndex);
    void StartSearch();
    bool FollowsPlan();

    Snapshot board_;
    bool taken_ = false;
    bool asked_ = false;
    bool searching_ = false;
    std::optional<OutlookAnswer> answer_;
    // The last winnable plan, for the board it was made on.
    std::optional<OutlookAnswer> plan_;
    SolverBoard planBoard_;
    std::vector<int> planIndex_;
    ColourCodes codes_;  // colour numbers of this level
};

}  // namespace decant::levels
