#include "levels/BoardOutlook.h"

#include <algorithm>

namespace decant::levels {

namespace {
std::vector<SolverBottle> Canonical(std::vector<SolverBottle> bottles) {
    std::sort(bottles.begin(), bottles.end());
    return bottles;
}

// What one node of the breadth-first search costs, in the exact solver's states (measured: a node takes about
// three times as long), so a slice of the job stays a slice of time.
constexpr std::int64_t kNodeCost = 3;

// Liquid of one colour only (or none): pouring it all into an empty bottle gives the same board.
bool OneColour(const SolverBottle& b) {
    const int n = LayerCount(b);
    for (int j = 1; j < n; ++j)
        if (b[static_cast<std::size_t>(j)] != b[0]) return false;
    return true;
}
}  // namespace

OutlookSearch::OutlookSearch(OutlookQuestion question) : question_(std::move(question)) {
    SolveOptions options;
    options.maxStates = question_.cap;
    search_.emplace(question_.board, options);
}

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

bool OutlookSearch::Advance(std::int64_t states) {
    switch (phase_) {
        case Phase::Decide: {
            if (!search_->Advance(states)) return false;
            const SolveResult r = search_->result();  // a copy: the search goes before r is done with
            answer_.statesExplored += r.statesExplored;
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
                nodes_.push_back({question_.board.bottles, -1, {}});
                phase_ = Phase::Shortest;
                return false;
            }
            answer_.outlook = Outlook::NoWin;
            if (question_.extraBottleUnused) wayOuts_.push_back(-1);
            for (int i = 0; i < static_cast<int>(question_.mixes.size()); ++i)
                wayOuts_.push_back(i);
            phase_ = Phase::WayOuts;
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
                const int tried = wayOuts_[static_cast<std::size_t>(trying_ - 1)];
                answer_.wayOut = tried < 0 ? WayOut::ExtraBottle : WayOut::Mix;
                if (tried >= 0) {
                    const int bottle = question_.mixes[static_cast<std::size_t>(tried)].first;
                    answer_.mixBottle = ToScene({{bottle, bottle}}).front().from;
                }
                search_.reset();
                phase_ = Phase::Done;
                return true;
            }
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
    SolverBoard board = question_.board;
    if (tried < 0) {
        board.bottles.push_back(SolverBottle{});
    } else {
        const auto& [bottle, mixed] = question_.mixes[static_cast<std::size_t>(tried)];
        board.bottles[static_cast<std::size_t>(bottle)] = mixed;
    }
    SolveOptions options;
    options.maxStates = question_.wayOutCap;
    search_.emplace(board, options);
}

bool OutlookSearch::AdvanceShortest(std::int64_t states) {
    if (seen_.empty()) seen_.insert(Canonical(nodes_.front().bottles));
    std::int64_t done = 0;
    bool finished = false;
    while (!finished && done < states) {
        if (expanded_ >= nodes_.size() || static_cast<std::int64_t>(nodes_.size()) >= question_.shortestCap) {
            finished = true;  // nothing shorter within the cap: the exact solver's plan stands
            break;
        }
        const std::size_t at = expanded_++;
        const SolverBoard parent{nodes_[at].bottles, question_.board.filledToWin};
        const int n = static_cast<int>(parent.bottles.size());
        ++done;  // an expansion costs its share even when every pour it finds is known
        for (int s = 0; s < n && !finished; ++s) {
            const SolverBottle& source = parent.bottles[static_cast<std::size_t>(s)];
            bool emptyTried = false;
            for (int t = 0; t < n && !finished; ++t) {
                if (PourAmount(parent, s, t) == 0) continue;
                const bool targetEmpty = LayerCount(parent.bottles[static_cast<std::size_t>(t)]) == 0;
                if (targetEmpty) {
                    // Empty targets are interchangeable, and a bottle of one colour poured into one is the
                    // same board.
                    if (emptyTried || OneColour(source)) continue;
                    emptyTried = true;
                }
                SolverBoard next = parent;
                Pour(next, s, t);
                if (!seen_.insert(Canonical(next.bottles)).second) continue;
                done += kNodeCost;
                nodes_.push_back({std::move(next.bottles), static_cast<int>(at), {s, t}});
                if (IsSolved({nodes_.back().bottles, question_.board.filledToWin})) {
                    std::vector<Move> path;
                    for (int k = static_cast<int>(nodes_.size()) - 1;
                         nodes_[static_cast<std::size_t>(k)].parent >= 0;
                         k = nodes_[static_cast<std::size_t>(k)].parent)
                        path.push_back(nodes_[static_cast<std::size_t>(k)].move);
                    std::reverse(path.begin(), path.end());
                    answer_.plan = ToScene(path);
                    answer_.shortest = true;
                    finished = true;
                }
            }
        }
    }
    answer_.statesExplored += done;
    if (finished) {
        nodes_.clear();
        seen_.clear();
        return true;
    }
    return false;
}

}  // namespace decant::levels
