// The no-win notice on real boards: the shipped levels 1-100 played by their stored solutions (the bot's
// games), each position compared with the exact solver, and a pour into a board with no win left.

#include <gtest/gtest.h>

#include "advice_support.h"
#include "save_support.h"

namespace decant::levels::testing {

using common::Level;
using common::Move;
namespace {

// A pour from the board that leaves moves but no win, by the exact solver; nothing when every pour keeps it
// winnable.
std::optional<Move> PourIntoDeadEnd(const Board& b) {
    const SolverBoard board = CodedBoard(b);
    std::vector<int> scene;
    for (int i = 0; i < b.count(); ++i)
        if (!b.bottle(i)->ItsGhostBonus) scene.push_back(i);
    for (int s = 0; s < static_cast<int>(board.bottles.size()); ++s) {
        for (int t = 0; t < static_cast<int>(board.bottles.size()); ++t) {
            SolverBoard next = board;
            if (Pour(next, s, t) == 0 || IsSolved(next)) continue;
            if (Solve(next).status == SolveStatus::Unsolvable)
                return Move{scene[static_cast<std::size_t>(s)], scene[static_cast<std::size_t>(t)]};
        }
    }
    return std::nullopt;
}

// The bot's way through a level: the exact solver's plan, followed while the board is the one it expects.
class BotPlan {
  public:
    std::optional<Move> Next(const Board& b) {
        const SolverBoard board = CodedBoard(b);
        if (next_ >= plan_.size() || !(board == expected_)) {
            const SolveResult r = Solve(board);
            if (r.status != SolveStatus::Solvable || r.solution.empty()) return std::nullopt;
            plan_ = r.solution;
            next_ = 0;
        }
        expected_ = board;
        const Move m = plan_[next_++];
        levels::Pour(expected_, m.from, m.to);
        std::vector<int> scene;
        for (int i = 0; i < b.count(); ++i)
            if (!b.bottle(i)->ItsGhostBonus) scene.push_back(i);
        return Move{scene[static_cast<std::size_t>(m.from)], scene[static_cast<std::size_t>(m.to)]};
    }

  private:
    std::vector<Move> plan_;
    std::size_t next_ = 0;
    SolverBoard expected_;
};

TEST(NoWinNotice, AgreesWithTheExactSolverOverTheFirstHundredLevels) {
    int positions = 0, deadEnds = 0;
    for (int number = 1; number <= 100; ++number) {
        const Level& level = ShippedData().levels.game_levels[static_cast<std::size_t>(number - 1)];
        GameData data = ShippedData();
        Board b(std::move(data), number, [] { store::Prefs::SetInt(common::keys::Bonus_3, 3); });
        auto* watcher = b.world.FindObjectOfType<OutlookWatcher>();
        auto* notice = b.world.FindObjectOfType<economy::NoWinNotice>();
        BotPlan bot;
        bool triedDeadEnd = false;
        for (int k = 0; k < 200 && b.levle->bottle_fulled < level.Numberofbottles_FilledToWin; ++k) {
            ClearPanels(b);
            ASSERT_TRUE(Decided(b)) << "level " << number << " pour " << k;
            const SolveStatus reference = Solve(CodedBoard(b)).status;
            ASSERT_NE(reference, SolveStatus::GaveUp);
            EXPECT_EQ(watcher->DeadEnd(), std::optional<bool>(reference == SolveStatus::Unsolvable))
                << "level " << number << " pour " << k;
            EXPECT_FALSE(notice->showing()) << "level " << number << " pour " << k;
            ++positions;
            // Once per level, a pour that leaves no win: the notice shows (unless the stalemate panel does),
            // then the back step takes it back and the notice goes.
            if (!triedDeadEnd && k >= 2) {
                if (auto bad = PourIntoDeadEnd(b)) {
                    triedDeadEnd = true;
                    Pour(b, bad->from, bad->to);
                    ASSERT_TRUE(Decided(b)) << "level " << number;
                    EXPECT_EQ(watcher->DeadEnd(), std::optional<bool>(true)) << "level " << number;
                    EXPECT_TRUE(notice->showing() || b.levle->StaleMate->activeSelf()) << "level " << number;
                    if (notice->showing()) {
                        ++deadEnds;
                        EXPECT_TRUE(b.world.Find("NoWinNotice")->activeInHierarchy());
                        EXPECT_GE(notice->highlighted(), 0);
                    }
                    b.levle->StaleMate->SetActive(false);
                    b.levle->ShowingNoStep = false;
                    ASSERT_TRUE(b.levle->NextStepBackColor());
                    b.Frame();
                    EXPECT_FALSE(notice->showing()) << "level " << number;
                    ASSERT_TRUE(Decided(b)) << "level " << number;
                    EXPECT_EQ(watcher->DeadEnd(), std::optional<bool>(false)) << "level " << number;
                    b.Seconds(0.5);  // the back step's glow
                    continue;
                }
            }
            const std::optional<Move> m = bot.Next(b);
            ASSERT_TRUE(m) << "level " << number << " pour " << k;
            Pour(b, m->from, m->to);
        }
        EXPECT_GE(b.levle->bottle_fulled, level.Numberofbottles_FilledToWin) << "level " << number;
    }
    EXPECT_GT(positions, 1000);
    EXPECT_GT(deadEnds, 20);  // the notice was seen on many levels, not just checked to stay away
}

// A board with pours left but no win: the notice names the back step while one is owned and the restart when
// none is; the Warnings switch turns it off.
TEST(NoWinNotice, PointsAtTheWayBackAndFollowsTheWarningsSwitch) {
    // Level 3: two layers of each colour, so no bottle can ever be completed, yet pours are left.
    const Level level = board::testing::MakeLevel({"RB", "BR", ""}, 1);
    struct Case {
        int backSteps;
        int warnings;
        bool pourFirst;
        bool shown;
        int button;
    };
    for (const Case c :
         {Case{2, 1, true, true, economy::kBackStep}, Case{0, 1, true, true, economy::kRestart},
          Case{2, 1, false, true, economy::kRestart}, Case{2, 0, true, false, -1}}) {
        Board b(level, 3, [&] {
            store::Prefs::SetInt(common::keys::Bonus_3, c.backSteps);
            store::Prefs::SetInt(common::keys::Warnings_Set, c.warnings);
        });
        ClearPanels(b);
        auto* notice = b.world.FindObjectOfType<economy::NoWinNotice>();
        auto* watcher = b.world.FindObjectOfType<OutlookWatcher>();
        if (c.pourFirst) Pour(b, 0, 2);  // still no win, and a pour to step back from
        b.Seconds(1);
        EXPECT_EQ(notice->showing(), c.shown);
        EXPECT_EQ(notice->highlighted(), c.button);
        if (c.warnings == 1) {
            EXPECT_EQ(watcher->DeadEnd(), std::optional<bool>(true));
        } else {
            EXPECT_EQ(watcher->DeadEnd(), std::nullopt);  // not asked
        }
    }
}

// "dead_end" goes out once per board, with the level and the pours so far.
TEST(NoWinNotice, ReportsDeadEndOncePerBoard) {
    SavedBoard s(board::testing::MakeLevel({"RB", "BR", ""}, 1), 3);
    ClearPanels(s.board());
    s.board().Seconds(1);
    s.Pour(0, 2);
    s.board().Seconds(1);
    // (The fixture's first scene, replaced at once, may have reported its own start too.)
    const auto sent = s.analytics.Named("dead_end");
    ASSERT_GE(sent.size(), 2u);
    const auto& start = sent[sent.size() - 2];
    const auto& afterPour = sent.back();
    EXPECT_EQ(start.parameters.at("level"), "3");
    EXPECT_EQ(start.parameters.at("moves"), "0");
    EXPECT_EQ(afterPour.parameters.at("moves"), "1");
    s.board().Seconds(2);  // nothing changes: nothing more is sent
    EXPECT_EQ(s.analytics.Named("dead_end").size(), sent.size());
}

}  // namespace
}  // namespace decant::levels::testing
