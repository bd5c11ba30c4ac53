// The daily puzzle in a real game scene: one date gives one board, proven winnable, played in its own save
// slot and won on its own panel; the main level's progress and save are left as they were.

#include <gtest/gtest.h>

#include "advice_support.h"
#include "app/Options.h"
#include "levels/DailyRecipe.h"
#include "platform/store/BackgroundWriter.h"
#include "save_support.h"
#include "shell/DailyBehuvior.h"

namespace decant::levels::testing {
namespace {

TEST(DailyRecipe, DatesAndSeeds) {
    EXPECT_EQ(DayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(DayNumber({2000, 3, 1}) - DayNumber({2000, 2, 28}), 2);  // 2000 is a leap year
    EXPECT_EQ(DayNumber({2027, 1, 1}) - DayNumber({2026, 12, 31}), 1);
    for (int d : {0, 59, 10956, 20817, 21000})
        EXPECT_EQ(DayNumber(DateOfDay(d)), d);
    EXPECT_EQ(ParseDate("2026-12-30"), (CivilDate{2026, 12, 30}));
    const std::pair<const char*, const char*> bad[] = {{"2026-02-30", "is not a real date"},
                                                       {"2027-02-29", "is not a real date"},
                                                       {"2026-13-01", "is not a real date"},
                                                       {"2026-12-00", "is not a real date"},
                                                       {"26-12-30", "YYYY-MM-DD"},
                                                       {"2026-12-3x", "YYYY-MM-DD"},
                                                       {"", "YYYY-MM-DD"},
                                                       {"1969-12-31", "before 1970"}};
    for (const auto& [text, why] : bad) {
        std::string said;
        EXPECT_FALSE(ParseDate(text, &said)) << text;
        EXPECT_NE(said.find(why), std::string::npos) << text << ": " << said;
    }
    std::string error;
    EXPECT_FALSE(app::ParseOptions({"play", "--date", "2027-02-29"}, &error));
    EXPECT_EQ(error, "--date 2027-02-29 is not a real date");
    EXPECT_EQ(DateText({2026, 1, 5}), "2026-01-05");
    // Beside the board a date reads in words: no order of day and month to guess.
    EXPECT_EQ(ShortDateText({2027, 1, 4}), "4 Jan");
    EXPECT_EQ(ShortDateText({2026, 12, 30}), "30 Dec");
    EXPECT_EQ(DailySeed({2026, 12, 30}, 2), 20261230002u);
}

// A game scene at main level 12 with a saved main board, on a fixed date.
struct DailyRun {
    explicit DailyRun(CivilDate date)
        : s(board::testing::MakeLevel({"RRR", "R", "B", "BBB"}, 2), 12, [this, date](SavedBoard& saved) {
              session.today = [date] { return date; };
              saved.board().context.session = &session;
          }) {
        s.Pour(1, 0);  // the main level's board in progress, saved
        mainSave = s.Contents();
    }

    shell::DailyBehuvior* daily() { return s.board().world.FindObjectOfType<shell::DailyBehuvior>(); }
    Board& board() { return s.board(); }
    // Presses `Daily` and runs until the daily game has started.
    bool Open() {
        ClearPanels(board());
        engine::GameObject* button = board().world.Find("Daily");
        if (!button || !button->activeInHierarchy()) return false;
        board().TapAt(button->GetComponent<engine::UIRect>()->Center());
        const bool started = board().RunUntil(
            [this] {
                auto* d = daily();
                return d && d->dailyMode && board().world.FindObjectOfType<LevleGeneartor>();
            },
            60);
        Refresh();
        board().Frames(2);
        return started;
    }
    void Refresh() {
        board().levle = board().world.FindObjectOfType<LevleGeneartor>();
        board().game = board().world.FindObjectOfType<board::GameController>();
        board().bonus = board().world.FindObjectOfType<economy::BonusBehuvior>();
    }

    app::PlaySession session;
    SavedBoard s;
    std::string mainSave;
};

TEST(DailyPuzzle, OneDateGivesOneWinnableBoardPlayedInItsOwnSlotAndWonOnItsOwnPanel) {
    const CivilDate date{2026, 12, 30};
    // One run at a time: each has its own World and preference store.
    const auto boardOf = [](CivilDate day) {
        DailyRun run(day);
        EXPECT_TRUE(run.Open());
        return CodedBoard(run.board()).bottles;
    };
    const auto earlier = boardOf(date);
    EXPECT_NE(boardOf(CivilDate{2026, 12, 31}), earlier);

    DailyRun a(date);
    ASSERT_TRUE(a.Open());
    const SolverBoard first = CodedBoard(a.board());
    EXPECT_EQ(first.bottles, earlier) << "the same date, the same board";
    EXPECT_EQ(static_cast<int>(first.bottles.size()), DailyRecipe::kBottles);
    EXPECT_EQ(a.board().world.Find("levelNumber")->GetComponent<engine::Text>()->text, "Daily");
    EXPECT_EQ(a.board().world.Find("levelNumberLast")->GetComponent<engine::Text>()->text, "30 Dec");

    // Won by the exact solver's moves, pour by pour.
    const SolveResult r = Solve(first);
    ASSERT_EQ(r.status, SolveStatus::Solvable);
    const int coins = store::Prefs::GetInt(common::keys::Coins, 0);
    a.s.Pour(r.solution.front().from, r.solution.front().to);
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Daily_IsSave, 0), 1)
        << "the daily board is saved in its slot";
    a.board().Frame();
    store::FinishWrites(a.s.dir / "DailyLine.json");
    EXPECT_TRUE(std::filesystem::exists(a.s.dir / "DailyLine.json"))
        << "the slot's file, as earlier runs named it";
    EXPECT_EQ(a.s.Contents(), a.mainSave) << "the main level's save is untouched";
    for (std::size_t k = 1; k < r.solution.size(); ++k)
        a.s.Pour(r.solution[k].from, r.solution[k].to);
    a.board().Seconds(3);
    ASSERT_TRUE(a.board().world.Find("DailyPanel")->activeSelf());
    EXPECT_FALSE(a.board().world.Find("winPanel")->activeSelf()) << "none of the main win flow";
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Coins, 0), coins + 50);
    EXPECT_EQ(a.board().world.Find("DailyStreak")->GetComponent<engine::Text>()->text, "Streak: 1 day");
    // The panel's own labels are the ones the day's outcome is written to.
    EXPECT_EQ(a.daily()->CoinsText, a.board().world.Find("DailyCoins")->GetComponent<engine::Text>());
    EXPECT_EQ(store::Prefs::GetInt(common::keys::current_Level_Index, 0), 12);
    const auto finished = a.s.analytics.Named("daily_finish");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].parameters.at("date"), "2026-12-30");
    EXPECT_EQ(finished[0].parameters.at("moves"), std::to_string(r.solution.size()));
    EXPECT_EQ(a.s.analytics.Named("daily_start").size(), 1u);
    EXPECT_TRUE(a.s.analytics.Named("level_finish").empty());

    // Back in the main game: the main level's board, as saved.
    engine::GameObject* go = a.board().world.Find("DailyContinue");
    a.board().TapAt(go->GetComponent<engine::UIRect>()->Center());
    ASSERT_TRUE(a.board().RunUntil(
        [&] {
            auto* d = a.daily();
            return d && !d->dailyMode && a.board().world.FindObjectOfType<LevleGeneartor>();
        },
        10));
    a.Refresh();
    a.board().Frames(2);
    EXPECT_EQ(a.board().Colors(0), "RRRR");
    EXPECT_EQ(store::Prefs::GetInt(common::keys::DataIsSave, 0), 1);
}

TEST(DailyPuzzle, TheStreakCountsConsecutiveDaysAndADayPaysOnce) {
    store::ScopedPrefStore prefs;
    engine::World world;
    auto* daily = world.CreateObject("Daily")->AddComponent<shell::DailyBehuvior>();
    daily->CoinsText = world.CreateObject("Coins")->AddComponent<engine::Text>();
    struct Step {
        CivilDate date;
        bool pays;
        int streak;
    };
    for (int k = 0; k < shell::DailyBehuvior::kStripDays; ++k)
        daily->StripDays[static_cast<std::size_t>(k)] =
            world.CreateObject("Day" + std::to_string(k))->AddComponent<engine::Text>();
    // A second win of a day pays nothing; a missed day starts the streak again; an earlier day's puzzle
    // (the clock put back) pays once and, closing the gap, joins the streak that ends at the latest day won,
    // where the row of days ends too.
    const Step steps[] = {{{2026, 12, 28}, true, 1}, {{2026, 12, 29}, true, 2}, {{2026, 12, 29}, false, 2},
                          {{2026, 12, 31}, true, 1}, {{2027, 1, 1}, true, 2},   {{2026, 12, 30}, true, 5},
                          {{2026, 12, 30}, false, 5}};
    int latest = 0;
    for (const Step& step : steps) {
        daily->date = step.date;
        daily->DailyWon();
        latest = std::max(latest, DayNumber(step.date));
        EXPECT_EQ(daily->CoinsText->text, step.pays ? "+50" : "Already solved today") << DateText(step.date);
        EXPECT_EQ(store::Prefs::GetInt(common::keys::Daily_Streak, 0), step.streak) << DateText(step.date);
        EXPECT_EQ(daily->StripDays.back()->text, std::to_string(DateOfDay(latest).day))
            << DateText(step.date);
    }
    // The strip of 2027-01-01's seven days: 12-26 .. 01-01, won on 28, 29, 30, 31 and 1.
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Daily_Last_Won, 0), DayNumber({2027, 1, 1}));
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Daily_Won_Mask, 0) & 0x7F, 0b11111);
}

}  // namespace
}  // namespace decant::levels::testing
