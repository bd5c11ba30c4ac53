#pragma once

// The live board of a scene: one core::Board that the scene's level controller (the game's or the
// tutorial's) owns, and the bottles drawn for its slots. Every change of the board goes through here: it
// raises the board's revision and hands each bottle its slot, which the bottle's named fields show. A pour
// is planned whole at the tap and the board steps with time; the bottles' sequences only animate it.

#include <cstdint>
#include <functional>
#include <vector>

#include "core/Board.h"
#include "platform/engine/Object.h"

namespace decant::board {

class BottleController;

class LiveBoard {
  public:
    const core::Board& value() const { return board_; }
    std::uint64_t revision() const { return board_.revision; }
    int size() const { return static_cast<int>(board_.bottles.size()); }

    // [SECTION] Set-up
    // No bottles, nothing counted, no pour in flight; the level needs `filledToWin` completed bottles.
    void Reset(int filledToWin);
    // Adds a slot holding `bottle`, drawn by `look` (which may be null); answers its index.
    int Add(const core::Bottle& bottle, BottleController* look);
    // The bottle drawn for a slot: a restyle draws the same board with new bottles.
    void Bind(int index, BottleController* look);
    // The bottle drawn for a slot; null when there is none (or it has been destroyed).
    BottleController* Look(int index) const;
    // The slot a bottle draws; -1 when it draws none.
    int IndexOf(const BottleController* look) const;

    // [SECTION] Changes
    void Change(int index, const std::function<void(core::Bottle&)>& change);
    void SetCounted(int counted);

    // [SECTION] The pour
    // Plans and begins the pour from one slot into another, its tilt paced by the source's look, at a frame
    // step of `step` seconds. Answers the plan (refused: nothing changed).
    core::PourPlan Begin(int from, int to, const core::TiltPace& tilt, float step, float scale = 1);
    // Runs what falls due in the pours in flight after `seconds` more. At each completion step the target
    // shows its effects and the source lets go of it; then `after` runs the owner's side of it (with the
    // target, or null when its object is gone).
    using AfterCompletion = std::function<void(const core::StepEvent&, BottleController* target)>;
    void Step(double seconds, const AfterCompletion& after);

  private:
    void Publish();
    core::Board board_;
    std::vector<engine::Weak<BottleController>> looks_;
};

}  // namespace decant::board
