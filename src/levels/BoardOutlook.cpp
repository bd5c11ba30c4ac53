/*
 * Runs an outlook job as a state machine that the caller steps with a budget of states until
 * Advance returns true. The deciding search ends the job when it gives up, leads to a search for a
 * shorter plan when the board is solvable, and otherwise to trying the ways out one by one. All
 * phases add to the same answer_, and NextWayOut replaces the search object for each try. Indices
 * are board indices inside the searches and become scene indices when they enter the answer.
 */
#include "levels/BoardOutlook.h"

namespace decant::levels {

using common::Move;

// The cap is read from question_ because the parameter has already been moved from.
OutlookSearch::OutlookSearch(OutlookQuestion question) : question_(std::move(question)) {
    SolveOptions options;
    options.maxStates = question_.cap;
    search_.emplace(question_.board, options);
}

// With sceneIndex {0, 2, 5} a pour 1 to 2 becomes 2 to 5. An index outside the table stays as it
// is.
std::vector<Move> OutlookSearch::ToScene(const std::vector<Move>& moves) const {
    std::vector<Move> scene;
    const auto at = [this](int i) {
        return i >= 0 && i < static_cast<int>(question_.sceneIndex.size())
                   ? question_.sceneIndex[static_cast<std::size_t>(i)]
                   : i;
    };
    for (const Move& m : moves)
        scene.push_back({at(m.from), at(m.to)});
    return scene;
}

// One call works in one phase only: a change of phase returns false even if budget is left. After
// Done, further calls return true and do nothing.
bool OutlookSearch::Advance(std::int64_t states) {
    switch (phase_) {
        case Phase::Decide: {
            if (!search_->Advance(states)) return false;
            const SolveResult r = search_->result();  // a copy: the search goes before r is done with
            answer_.statesExplored += r.statesExplored;
            // The outlook keeps its initial Undecided here.
            if (r.status == SolveStatus::GaveUp) {
                phase_ = Phase::Done;
                return true;
            }
            if (r.status == SolveStatus::Solvable) {
                answer_.outlook = Outlook::Winnable;
                answer_.plan = ToScene(r.solution);
                search_.reset();  // r goes with it
                if (answer_.plan.size() <= 1) {
                    answer_.shortest = true;
                    phase_ = Phase::Done;
                    return true;
                }
                shortest_.emplace(question_.board, question_.shortestCap);
                phase_ = Phase::Shortest;
                return false;
            }
            answer_.outlook = Outlook::NoWin;
            if (question_.extraBottleUnused) wayOuts_.push_back(-1);
            for (int i = 0; i < static_cast<int>(question_.mixes.size()); ++i)
                wayOuts_.push_back(i);
            phase_ = Phase::WayOuts;
            // With nothing to try this goes straight to Done, and wayOut stays None.
            NextWayOut();
            return phase_ == Phase::Done;
        }
        case Phase::Shortest:
            if (!AdvanceShortest(states)) return false;
            phase_ = Phase::Done;
            return true;
        case Phase::WayOuts: {
            if (!search_->Advance(states)) return false;
            const SolveResult r = search_->result();  // a copy: the search goes below
            answer_.statesExplored += r.statesExplored;
            if (r.status == SolveStatus::Solvable) {
                // NextWayOut has already moved trying_ on, so the entry just searched is one back.
                const int tried = wayOuts_[static_cast<std::size_t>(trying_ - 1)];
                answer_.wayOut = tried < 0 ? WayOut::ExtraBottle : WayOut::Mix;
                if (tried >= 0) {
                    const int bottle = question_.mixes[static_cast<std::size_t>(tried)].first;
                    // ToScene takes pours, so the single index travels as a pour from the bottle
                    // to itself.
                    answer_.mixBottle = ToScene({{bottle, bottle}}).front().from;
                }
                search_.reset();
                phase_ = Phase::Done;
                return true;
            }
            // A try that gave up is passed over like one with no win, so None means only that no
            // way out was proved within the cap.
            NextWayOut();
            return phase_ == Phase::Done;
        }
        case Phase::Done:
            return true;
    }
    return true;
}

void OutlookSearch::NextWayOut() {
    search_.reset();
    if (trying_ >= static_cast<int>(wayOuts_.size())) {
        phase_ = Phase::Done;
        return;
    }
    const int tried = wayOuts_[static_cast<std::size_t>(trying_++)];
    // A fresh copy each time, so one try's change does not carry into the next.
    SolverBoard board = question_.board;
    if (tried < 0) {
        board.bottles.push_back(SolverBottle{});
    } else {
        const auto& [bottle, mixed] = question_.mixes[static_cast<std::size_t>(tried)];
        const auto at = static_cast<std::size_t>(bottle);
        board.bottles[at] = mixed.bottles.front();
        if (at < board.hidden.size() && !mixed.hidden.empty()) board.hidden[at] = mixed.hidden.front();
    }
    SolveOptions options;
    options.maxStates = question_.wayOutCap;
    search_.emplace(board, options);
}

bool OutlookSearch::AdvanceShortest(std::int64_t states) {
    // workDone is a running total, so only the growth is added: 300 before and 800 after adds 500.
    const std::int64_t before = shortest_->workDone();
    const bool finished = shortest_->Advance(states);
    answer_.statesExplored += shortest_->workDone() - before;
    if (!finished) return false;
    // Nothing shorter within the cap: the exact solver's plan stands.
    if (const auto& path = shortest_->solution()) {
        answer_.plan = ToScene(*path);
        answer_.shortest = true;
    }
    shortest_.reset();
    return true;
}

}  // namespace decant::levels
