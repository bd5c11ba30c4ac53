/*
 * Keeps one answer about the current board and replaces it as play goes on. Update drives it all:
 * Look copies the live board into board_ when it has changed, which voids the old answer, and once
 * that copy is settled FollowsPlan tries to reuse the stored plan before StartSearch hands a
 * question to searchJobs. The later steps read the copy, so the answer, the plan and the revision
 * check refer to the same board.
 */
#include "levels/play/OutlookWatcher.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/store/PrefStore.h"

namespace decant::levels {

using common::LiquidKey;
using common::Move;

std::optional<bool> OutlookWatcher::DeadEnd() const {
    if (!answer_ || answer_->outlook == Outlook::Undecided) return std::nullopt;
    return answer_->outlook == Outlook::NoWin;
}

void OutlookWatcher::Ask() {
    asked_ = true;
}

bool OutlookWatcher::Look() {
    const LevleGeneartor& lg = *levleGeneartor;
    const bool extraUnused = !lg.Add_bottle_used;
    // taken_ forces the first copy even if the revisions already match. The extra-slot flag
    // belongs to the controller, not the board, so it is compared separately.
    if (taken_ && lg.Board().revision == board_.board.revision && extraUnused == board_.extraBottleUnused)
        return false;
    taken_ = true;
    board_.board = lg.Board();
    board_.extraBottleUnused = extraUnused;
    return true;
}

SolverBoard OutlookWatcher::Coded(const core::Board& board, std::vector<int>* sceneIndex) {
    // Hidden layers count with their true colours and play as the game plays them.
    return BoardFromCore(board, sceneIndex, &codes_);
}

void OutlookWatcher::Update() {
    if (!levleGeneartor) return;
    if (Look()) {
        const bool had = answer_.has_value() || searching_;
        if (searchJobs && searching_) searchJobs->Cancel();
        searching_ = false;
        // Only the answer is dropped; plan_ must outlive the change, because FollowsPlan tests the
        // new board against it.
        answer_.reset();
        if (had) onChanged.Raise();
    }
    const auto busy = [](const core::Bottle& b) { return b.moving || b.receiving || b.completing; };
    const bool settled = !board_.board.bottles.empty() && !core::IsWon(board_.board) &&
                         std::none_of(board_.board.bottles.begin(), board_.board.bottles.end(), busy);
    if (answer_ || searching_ || !settled) return;
    const bool wanted = asked_ || !warningsOn || warningsOn();
    if (!wanted) return;
    // Cleared only here, past the early returns, so a request made while bottles move waits for
    // the board to settle.
    asked_ = false;
    if (FollowsPlan()) {
        onAnswer.Raise();
        return;
    }
    StartSearch();
}

bool OutlookWatcher::FollowsPlan() {
    // A plan of one pour leaves nothing to pass on once that pour is made.
    if (!plan_ || plan_->plan.size() < 2) return false;
    std::vector<int> index;
    const SolverBoard now = Coded(board_.board, &index);
    if (index != planIndex_) return false;
    // The board after the plan's first pour by the solver's rule, which is the game's.
    SolverBoard expected = planBoard_;
    // Plan moves name scene indices, while Pour takes positions in the coded board: with
    // planIndex_ {0, 2, 3}, scene 3 becomes position 2.
    const auto boardIndex = [this](int scene) {
        const auto it = std::find(planIndex_.begin(), planIndex_.end(), scene);
        return it == planIndex_.end() ? -1 : static_cast<int>(it - planIndex_.begin());
    };
    const Move first = plan_->plan.front();
    if (Pour(expected, boardIndex(first.from), boardIndex(first.to)) == 0) return false;
    if (!(expected == now)) return false;
    OutlookAnswer next = *plan_;
    next.plan.erase(next.plan.begin());
    next.statesExplored = 0;
    answer_ = next;
    plan_ = next;
    // Moving the base board on with the shortened plan lets the next pour be matched the same way;
    // planIndex_ already equals index.
    planBoard_ = now;
    return true;
}

void OutlookWatcher::StartSearch() {
    if (!searchJobs) return;
    OutlookQuestion q;
    q.board = Coded(board_.board, &q.sceneIndex);
    q.extraBottleUnused =
        board_.extraBottleUnused && std::any_of(board_.board.bottles.begin(), board_.board.bottles.end(),
                                                [](const core::Bottle& b) { return b.placeholder; });
    if (store::Prefs::GetInt(common::keys::current_Level_Index, 0) >= kFirstMixLevel) {
        for (std::size_t i = 0; i < q.sceneIndex.size(); ++i) {
            // Mixes a copy, so the snapshot stays as it is. The result is coded as a one-bottle
            // board through the shared codes_, and stored with its position in q.board, not its
            // scene index.
            core::Bottle mixed = board_.board.bottles[static_cast<std::size_t>(q.sceneIndex[i])];
            if (mixed.full || !core::Mix(mixed)) continue;
            mixed.placeholder = false;
            core::Board one;
            one.bottles.push_back(mixed);
            q.mixes.emplace_back(static_cast<int>(i), Coded(one, nullptr));
        }
    }
    searching_ = true;
    const std::uint64_t asked = board_.board.revision;
    const bool askedExtra = board_.extraBottleUnused;
    // Copied before q is moved into the search, since the callback needs both to store the plan.
    SolverBoard askedBoard = q.board;
    std::vector<int> askedIndex = q.sceneIndex;
    searchJobs->Start(std::make_unique<OutlookSearch>(std::move(q)),
                      [this, asked, askedExtra, askedBoard, askedIndex](SearchWork& work) {
                          searching_ = false;
                          // The board moved on in the same frame.
                          if (asked != board_.board.revision || askedExtra != board_.extraBottleUnused)
                              return;
                          answer_ = static_cast<OutlookSearch&>(work).answer();
                          if (answer_->outlook == Outlook::Winnable) {
                              plan_ = answer_;
                              planBoard_ = askedBoard;
                              planIndex_ = askedIndex;
                          }
                          onAnswer.Raise();
                      });
}

}  // namespace decant::levels
