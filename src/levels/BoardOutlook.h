#pragma once

// What the board still holds for the player: can it be won with the bottles in play, by which pours, and
// when it cannot, would the unused extra bottle or a mix make it winnable again. It is search work for
// SearchJobs: the exact solver decides (with a cap past which the answer is "undecided"), then a capped
// breadth-first search looks for a shorter solution for the hint.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "levels/ExactSolver.h"
#include "levels/SearchJobs.h"

namespace decant::levels {

enum class Outlook {
    Undecided,  // the cap was reached first
    Winnable,
    NoWin,
};

// What would make a board with no win winnable again.
enum class WayOut {
    None,         // only going back: the back step, or the restart
    ExtraBottle,  // turning the extra slot into a bottle
    Mix,          // mixing one bottle
};

struct OutlookQuestion {
    SolverBoard board;               // the bottles in play, hidden layers with their true colours
    std::vector<int> sceneIndex;     // board bottle i is scene bottle sceneIndex[i]
    bool extraBottleUnused = false;  // the extra slot is there and not yet a bottle
    // The mixes worth trying (the mix is offered on this level): a board bottle, and what the mix makes of
    // it (a board of that one bottle, hidden layers included).
    std::vector<std::pair<int, SolverBoard>> mixes;
    std::int64_t cap = 200'000;        // states of the deciding search before "undecided"
    std::int64_t shortestCap = 5'000;  // states of the search for a shorter solution
    std::int64_t wayOutCap = 50'000;   // states of each search for a way out
};

struct OutlookAnswer {
    Outlook outlook = Outlook::Undecided;
    std::vector<common::Move> plan;  // Winnable: a solution, on scene bottle indices
    bool shortest = false;           // the plan is a shortest one
    WayOut wayOut = WayOut::None;
    int mixBottle = -1;               // WayOut::Mix: the scene bottle to mix
    std::int64_t statesExplored = 0;  // over every search of the job
};

class OutlookSearch : public SearchWork {
  public:
    explicit OutlookSearch(OutlookQuestion question);
    bool Advance(std::int64_t states) override;
    const OutlookAnswer& answer() const { return answer_; }
    const OutlookQuestion& question() const { return question_; }

  private:
    enum class Phase { Decide, Shortest, WayOuts, Done };
    void NextWayOut();
    bool AdvanceShortest(std::int64_t states);
    std::vector<common::Move> ToScene(const std::vector<common::Move>& moves) const;

    OutlookQuestion question_;
    OutlookAnswer answer_;
    Phase phase_ = Phase::Decide;
    std::optional<ExactSearch> search_;
    // The ways out still to try: -1 the extra bottle, else an entry of question_.mixes.
    std::vector<int> wayOuts_;
    int trying_ = 0;

    std::optional<ShortestSearch> shortest_;
};

}  // namespace decant::levels
