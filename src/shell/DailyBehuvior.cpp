#include "shell/DailyBehuvior.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "economy/CoinsBehuvior.h"
#include "levels/ExactSolver.h"
#include "levels/SearchJobs.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::shell {

namespace keys = common::keys;

using store::Prefs;

namespace {
// The exact solver's proof of a candidate, as a job.
class Proof : public levels::SearchWork {
  public:
    explicit Proof(const common::Level& level) : search_(BoardOf(level), Options()) {}
    bool Advance(std::int64_t states) override { return search_.Advance(states); }
    levels::SolveStatus status() const { return search_.result().status; }

  private:
    static levels::SolverBoard BoardOf(const common::Level& level) { return levels::BoardFromLevel(level); }
    static levels::SolveOptions Options() {
        levels::SolveOptions options;
        options.maxStates = levels::DailyRecipe::kProofStates;
        // Within the budget another order could take a board this one gives up on: every date keeps its
        // puzzle.
        options.order = levels::SearchOrder::Catalogue;
        return options;
    }
    levels::ExactSearch search_;
};
}  // namespace

void DailyBehuvior::Start() {
    if (DailyButton)
        DailyButton->SetActive(!dailyMode && Prefs::GetInt(keys::current_Level_Index, 0) >= kFirstLevel);
    if (Status) Status->gameObject()->SetActive(false);
    if (!dailyMode) return;
    if (levleGeneartor && levleGeneartor->levelNumber) levleGeneartor->levelNumber->text = "Daily";
    if (levleGeneartor && levleGeneartor->levelNumberLast)
        levleGeneartor->levelNumberLast->text = levels::ShortDateText(date);
    Report("daily_start");
}

void DailyBehuvior::Report(const char* event) {
    auto* analytics = services::analytics::AnalyticsManager::GetInstance();
    if (!analytics) return;
    const int moves = levleGeneartor ? levleGeneartor->pours : 0;
    analytics->SendEvent(event, {{"date", levels::DateText(date)}, {"moves", std::to_string(moves)}});
}

void DailyBehuvior::OpenDaily() {
    if (preparing_ || dailyMode || !today || !makeCandidate || !searchJobs) return;
    preparing_ = true;
    attempt_ = 0;
    making_ = today();
    if (Status) {
        Status->text = "Making today's puzzle...";
        Status->gameObject()->SetActive(true);
    }
    NextCandidate();
}

void DailyBehuvior::NextCandidate() {
    for (; attempt_ < levels::DailyRecipe::kMaxAttempts; ++attempt_) {
        candidate_ = makeCandidate(making_, attempt_);
        if (candidate_) break;
    }
    if (!candidate_) {
        engine::Log::Error("daily puzzle: no winnable board for " + levels::DateText(making_) + " in " +
                           std::to_string(levels::DailyRecipe::kMaxAttempts) + " attempts");
        preparing_ = false;
        if (Status) Status->text = "No daily puzzle today";
        return;
    }
    searchJobs->Start(std::make_unique<Proof>(*candidate_), [this](levels::SearchWork& work) {
        if (static_cast<Proof&>(work).status() != levels::SolveStatus::Solvable) {
            ++attempt_;
            candidate_.reset();
            NextCandidate();
            return;
        }
        preparing_ = false;
        // A slot that holds another day's board is not today's puzzle.
        const int day = levels::DayNumber(making_);
        if (Prefs::GetInt(keys::Daily_Day, 0) != day) {
            Prefs::SetInt(keys::Daily_IsSave, 0);
            Prefs::SetInt(keys::Daily_Day, day);
        }
        if (play) play(*candidate_, making_);
    });
}

void DailyBehuvior::DailyWon() {
    const int day = levels::DayNumber(date);
    int lastWon = Prefs::GetInt(keys::Daily_Last_Won, 0);
    auto mask = static_cast<unsigned>(Prefs::GetInt(keys::Daily_Won_Mask, 0));
    int streak = Prefs::GetInt(keys::Daily_Streak, 0);
    bool firstWin = false;
    if (lastWon <= 0 || day > lastWon) {
        // A new day won: the days between are lost from the streak unless it is the next one.
        const int gap = lastWon > 0 ? day - lastWon : 32;
        mask = (gap >= 32 ? 0u : mask << gap) | 1u;
        streak = gap == 1 ? streak + 1 : 1;
        lastWon = day;
        firstWin = true;
    } else if (lastWon - day < 32 && (mask & (1u << (lastWon - day))) == 0) {
        // An earlier day's puzzle (the clock went back): it pays once and may close a gap in the streak.
        mask |= 1u << (lastWon - day);
        firstWin = true;
    }
    // The streak is the run of days won ending at the latest one; only a run longer than the days the mask
    // holds keeps counting on the stored streak.
    int run = 0;
    while (run < 32 && (mask & (1u << run)) != 0)
        ++run;
    streak = run < 32 ? run : std::max(run, streak);
    Prefs::SetInt(keys::Daily_Last_Won, lastWon);
    Prefs::SetInt(keys::Daily_Won_Mask, static_cast<std::int32_t>(mask));
    Prefs::SetInt(keys::Daily_Streak, streak);
    if (firstWin && coinsBehuvior) {
        coinsBehuvior->AddCoins(kFirstWinCoins);
        coinsBehuvior->GetCoins();
    }
    Report("daily_finish");
    ShowPanel(firstWin, streak, lastWon, mask);
}

void DailyBehuvior::ShowPanel(bool firstWin, int streak, int lastWon, unsigned mask) {
    if (CoinsText) CoinsText->text = firstWin ? "+" + std::to_string(kFirstWinCoins) : "Already solved today";
    if (StreakText) StreakText->text = "Streak: " + std::to_string(streak) + (streak == 1 ? " day" : " days");
    // The row ends at the latest day won (an earlier day's puzzle shows in it, with the days after it).
    const int day = lastWon;
    for (int k = 0; k < kStripDays; ++k) {
        const int d = day - (kStripDays - 1 - k);
        const int back = lastWon - d;
        const bool won = back >= 0 && back < 32 && (mask & (1u << back)) != 0;
        if (Strip[static_cast<std::size_t>(k)])
            Strip[static_cast<std::size_t>(k)]->color =
                won ? engine::Color{0.3f, 0.75f, 0.4f, 1} : engine::Color{1, 1, 1, 0.18f};
        if (StripDays[static_cast<std::size_t>(k)])
            StripDays[static_cast<std::size_t>(k)]->text = std::to_string(levels::DateOfDay(d).day);
    }
    if (Panel) Panel->SetActive(true);
}

void DailyBehuvior::Continue() {
    if (Panel) Panel->SetActive(false);
    if (leave) leave();
}

}  // namespace decant::shell
