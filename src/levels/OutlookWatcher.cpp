/*
 * Keeps an answer on whether the current board can still be won. Each Update takes a Snapshot and
 * compares it with the last; a change cancels the running search and drops the answer. Once the
 * board has settled and an answer is wanted, FollowsPlan reuses the rest of the last winning plan
 * if the board matches it, and otherwise StartSearch hands a copy of the board to searchJobs,
 * whose callback stores the result.
 */
#include "levels/OutlookWatcher.h"

#include "board/BottleController.h"
#include "levels/LevleGeneartor.h"
#include "platform/store/PrefStore.h"
#include "shell/PrefKeys.h"

namespace decant::levels {

// Empty means not known, either because no answer is held or because the search was undecided;
// callers must not read it as false.
std::optional<bool> OutlookWatcher::DeadEnd() const {
    if (!answer_ || answer_->outlook == Outlook::Undecided) return std::nullopt;
    return answer_->outlook == Outlook::NoWin;
}

void OutlookWatcher::Ask() {
    asked_ = true;
}

OutlookWatcher::Snapshot OutlookWatcher::Take() {
    Snapshot s;
    if (!levleGeneartor) return s;
    const auto& bottles = levleGeneartor->bottles;
    for (std::size_t i = 0; i < bottles.size(); ++i) {
        const board::BottleController* b = bottles[i];
        if (b->ItsGhostBonus) {
            // The extra slot counts once it is a bottle; before that it is a way out while unused.
            s.extraBottleUnused = !levleGeneartor->Add_bottle_used;
            continue;
        }
        SolverBottle coded{};
        const int n = std::clamp(b->numberOfColorsInBottle, 0, kBottleCapacity);
        for (int k = 0; k < n; ++k) {
            // Hidden layers count with their true colours.
            const std::uint32_t key = LiquidKey(b->bottleColors[static_cast<std::size_t>(k)]);
            // Codes start at 1, so 0 is left for layers without liquid. codes_ outlives the
            // snapshot, so a colour keeps its code and two snapshots can be compared.
            auto [it, fresh] = codes_.emplace(key, static_cast<ColorCode>(std::min<std::size_t>(codes_.size() + 1, 255)));
            coded[static_cast<std::size_t>(k)] = it->second;
        }
        s.bottles.push_back(coded);
        s.sceneIndex.push_back(static_cast<int>(i));
    }
    return s;
}

// Reads levleGeneartor without a check; Update has already returned if it is null.
bool OutlookWatcher::Settled() const {
    const LevleGeneartor& lg = *levleGeneartor;
    for (const board::BottleController* b : lg.bottles)
        if (b->Active || b->Set || b->notsave) return false;
    const int toWin = lg.m_currentLevel.Numberofbottles_FilledToWin;
    return !(toWin > 0 && lg.bottle_fulled >= toWin) && !lg.bottles.empty();
}

void OutlookWatcher::Update() {
    if (!levleGeneartor) return;
    Snapshot now = Take();
    // taken_ makes the first snapshot count as a change even if it equals the default one.
    if (!taken_ || !(now == board_)) {
        taken_ = true;
        board_ = std::move(now);
        if (searchJobs && searching_) searchJobs->Cancel();
        searching_ = false;
        const bool had = answer_.has_value();
        // plan_ is kept on purpose: FollowsPlan tests the new board against it. The answer is
        // cleared before onChanged, so listeners already find DeadEnd() empty.
        answer_.reset();
        if (had) onChanged.Raise();
    }
    if (answer_ || searching_ || !Settled()) return;
    const bool wanted = asked_ || !warningsOn || warningsOn();
    if (!wanted) return;
    asked_ = false;
    if (FollowsPlan()) {
        onAnswer.Raise();
        return;
    }
    StartSearch();
}

bool OutlookWatcher::FollowsPlan() {
    // At least two moves are needed, so that one remains after the first is dropped. Differing
    // scene indices mean the set of bottles has changed.
    if (!plan_ || plan_->plan.size() < 2 || planBoard_.sceneIndex != board_.sceneIndex) return false;
    // The board after the plan's first pour, made with the solver's rule on the plan's board.
    SolverBoard expected{planBoard_.bottles, levleGeneartor->m_currentLevel.Numberofbottles_FilledToWin};
    const auto boardIndex = [this](int scene) {
        for (std::size_t i = 0; i < planBoard_.sceneIndex.size(); ++i)
            if (planBoard_.sceneIndex[i] == scene) return static_cast<int>(i);
        return -1;
    };
    const Move first = plan_->plan.front();
    if (Pour(expected, boardIndex(first.from), boardIndex(first.to)) == 0) return false;
    if (expected.bottles != board_.bottles) return false;
    OutlookAnswer next = *plan_;
    next.plan.erase(next.plan.begin());
    next.statesExplored = 0;
    answer_ = next;
    plan_ = next;
    // The plan and its board must advance together, since the next comparison starts from this
    // pair.
    planBoard_ = board_;
    return true;
}

void OutlookWatcher::StartSearch() {
    if (!searchJobs) return;
    OutlookQuestion q;
    q.board.bottles = board_.bottles;
    q.board.filledToWin = levleGeneartor->m_currentLevel.Numberofbottles_FilledToWin;
    q.sceneIndex = board_.sceneIndex;
    q.extraBottleUnused = board_.extraBottleUnused;
    q.mixAvailable = store::Prefs::GetInt(shell::keys::current_Level_Index, 0) >= kFirstMixLevel;
    // Set before Start, so a callback arriving during that call still leaves the flag false.
    searching_ = true;
    const Snapshot asked = board_;
    searchJobs->Start(std::make_unique<OutlookSearch>(std::move(q)), [this, asked](SearchWork& work) {
        searching_ = false;
        if (!(asked == board_)) return;  // the board moved on in the same frame
        answer_ = static_cast<OutlookSearch&>(work).answer();
        if (answer_->outlook == Outlook::Winnable) {
            plan_ = answer_;
            planBoard_ = board_;
        }
        onAnswer.Raise();
    });
}

}  // namespace decant::levels
