/*
 * Keeps the board and the bottles that draw it in step. Slot i of the board is drawn by looks_[i],
 * and the two lists grow together in Add. Changes to the board end in Publish, which raises the
 * revision and shows each living bottle its slot; Reset raises the revision itself and drops the
 * bottles. Step advances the pours, publishes the result and only then plays out the events.
 */
#include "board/LiveBoard.h"

#include <algorithm>

#include "board/BottleController.h"

namespace decant::board {

void LiveBoard::Reset(int filledToWin) {
    // The revision carries on from the old board instead of restarting, so a reset also reads as a
    // change.
    board_ = core::Board{{}, filledToWin, 0, {}, 0, board_.revision + 1};
    looks_.clear();
}

int LiveBoard::Add(const core::Bottle& bottle, BottleController* look) {
    board_.bottles.push_back(bottle);
    looks_.emplace_back(look);
    const int index = size() - 1;
    // The slot number and the board link are set before Publish, so they are in place when Show
    // runs.
    if (look) {
        look->Pos = index;
        look->liveBoard = this;
    }
    Publish();
    return index;
}

void LiveBoard::Bind(int index, BottleController* look) {
    if (index < 0 || index >= size()) return;
    looks_[static_cast<std::size_t>(index)] = look;
    if (look) {
        look->Pos = index;
        look->liveBoard = this;
        look->Show(board_.bottles[static_cast<std::size_t>(index)]);  // the board itself is unchanged
    }
}

BottleController* LiveBoard::Look(int index) const {
    if (index < 0 || index >= static_cast<int>(looks_.size())) return nullptr;
    return looks_[static_cast<std::size_t>(index)].get();
}

int LiveBoard::IndexOf(const BottleController* look) const {
    // A destroyed bottle leaves a null entry in looks_, which a null argument would otherwise
    // match.
    if (!look) return -1;
    for (std::size_t i = 0; i < looks_.size(); ++i)
        if (looks_[i].get() == look) return static_cast<int>(i);
    return -1;
}

// The callback edits the slot in place through a reference into the vector, so it must not add
// slots or reset the board. An index out of range is ignored.
void LiveBoard::Change(int index, const std::function<void(core::Bottle&)>& change) {
    if (index < 0 || index >= size()) return;
    core::Bottle& bottle = board_.bottles[static_cast<std::size_t>(index)];
    const core::Bottle before = bottle;
    change(bottle);
    if (!(bottle == before)) Publish();  // a change that changes nothing is no news
}

void LiveBoard::SetCounted(int counted) {
    if (board_.bottlesCounted == counted) return;
    board_.bottlesCounted = counted;
    Publish();
}

core::PourPlan LiveBoard::Begin(int from, int to, const core::TiltPace& tilt, float step, float scale) {
    core::PourPlan plan = core::BeginPour(board_, from, to, tilt, step, scale);
    if (plan.pour) Publish();
    return plan;
}

void LiveBoard::Step(double seconds, const AfterCompletion& after) {
    const std::vector<core::StepEvent> events = core::Step(board_, seconds);
    if (events.empty()) return;
    // Published once, before the loop, so the bottles already show the outcome of all these events
    // when the first effect starts.
    Publish();
    for (const core::StepEvent& event : events) {
        if (event.kind == core::StepEvent::Kind::Tilted) {
            // A bottle drawn anew during the pour (a restyle) has no animation of it: it shows the board, and
            // the stream goes unless another pour is still tilting.
            const bool streamDone = std::none_of(board_.pours.begin(), board_.pours.end(),
                                                 [](const core::PourPlan& p) { return !p.tiltDone; });
            for (int index : {event.plan.pour.from, event.plan.pour.to})
                if (BottleController* look = Look(index); look && !look->Animates(event.plan.serial))
                    look->ShowSettled(streamDone);
        }
        if (event.kind != core::StepEvent::Kind::CompletionStep) continue;
        BottleController* target = Look(event.plan.pour.to);
        // The order matters: the target reacts first, then the source is told, and the owner's
        // callback runs last, after both bottles have handled the completion.
        if (target) target->is_ref_full(event.completion);
        if (BottleController* source = Look(event.plan.pour.from)) source->LateFul(event.plan.serial, target);
        if (after) after(event, target);
    }
}

void LiveBoard::Publish() {
    ++board_.revision;
    for (std::size_t i = 0; i < looks_.size(); ++i)
        if (BottleController* look = looks_[i].get()) look->Show(board_.bottles[i]);
}

}  // namespace decant::board
