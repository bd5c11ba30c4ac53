// The data the game ships with: it loads, every level can be won, and the tutorial's scripted taps win steps
// 1 and 2.

#include <gtest/gtest.h>

#include <set>

#include "../support/ShippedData.h"
#include "app/LevelsCommand.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"

namespace decant::levels {

using common::GeneralGameSettings;
using common::IsHiddenLevelNumber;
using common::Level;
using common::NumberBonus;
using common::TubeBack;
namespace {

using testsupport::ShippedData;

TEST(ShippedContent, EveryLevelIsVerified) {
    const auto& levels = ShippedData().levels.game_levels;
    ASSERT_FALSE(levels.empty());
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const app::LevelCheck c = app::VerifyLevel(levels[i], static_cast<int>(i) + 1);
        EXPECT_TRUE(c.ok()) << "level " << i + 1 << ": " << (c.failures.empty() ? "" : c.failures[0]);
        EXPECT_TRUE(levels[i].solution.has_value()) << "level " << i + 1 << " has no stored solution";
        EXPECT_TRUE(levels[i].difficulty.has_value()) << "level " << i + 1 << " has no difficulty figure";
        EXPECT_EQ(levels[i].Numberofbottles_FilledToWin, c.colours) << "level " << i + 1;
    }
}

// The stored solutions and difficulty figures are the catalogue order's: a change to that order would make
// `decant levels build-catalogue` write another catalogue. The game's own order must agree on every answer.
// A hidden level's solution is found as the level is played; its difficulty figure is its board's with every
// layer in view, the figure its candidates were chosen by.
TEST(ShippedContent, StoredSolutionsComeFromTheCatalogueOrder) {
    const auto& levels = ShippedData().levels.game_levels;
    ASSERT_FALSE(levels.empty());
    SolveOptions catalogue;
    catalogue.maxStates = 400'000;  // the builder's cap
    catalogue.order = SearchOrder::Catalogue;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const bool hidden = IsHiddenLevelNumber(static_cast<int>(i) + 1);
        const SolverBoard board = BoardFromLevel(levels[i], hidden);
        const SolveResult r = Solve(board, catalogue);
        const SolveResult open = hidden ? Solve(BoardFromLevel(levels[i]), catalogue) : r;
        ASSERT_TRUE(levels[i].solution && levels[i].difficulty) << "level " << i + 1;
        EXPECT_EQ(r.solution, *levels[i].solution) << "level " << i + 1;
        EXPECT_EQ(open.statesExplored, levels[i].difficulty->statesExplored) << "level " << i + 1;
        EXPECT_EQ(static_cast<int>(open.solution.size()), levels[i].difficulty->solutionLength) << i + 1;
        EXPECT_EQ(Solve(board).status, SolveStatus::Solvable) << "level " << i + 1;
        // Every stored solution wins through the board core's own pour, one tap pair a move.
        EXPECT_EQ(app::ReplaySolution(levels[i], *levels[i].solution, hidden), std::nullopt) << i + 1;
    }
}

// A curve a player enjoys: few colours first, the largest boards by level 100, an easier level after every
// hard one, and hidden levels kept below the largest boards.
TEST(ShippedContent, TheCurveGrowsToTheLargestBoardsWithBreathingLevels) {
    const auto& levels = ShippedData().levels.game_levels;
    ASSERT_EQ(levels.size(), 770u);
    auto colours = [&](int n) { return levels[static_cast<std::size_t>(n - 1)].Numberofbottles_FilledToWin; };
    int largestBy100 = 0;
    for (int n = 1; n <= 770; ++n) {
        const Level& l = levels[static_cast<std::size_t>(n - 1)];
        EXPECT_LE(colours(n), 14) << n;
        EXPECT_EQ(static_cast<int>(l.numberOfBottlesOnlevel.size()) - colours(n), 2) << n;  // empty bottles
        if (n <= 5) {
            EXPECT_LE(colours(n), 4) << n;
        }
        if (n <= 100) largestBy100 = std::max(largestBy100, colours(n));
        if (IsHiddenLevelNumber(n)) {
            EXPECT_LE(colours(n), 12) << n;
        }
        if (n > 3 && n % 5 == 4 && !IsHiddenLevelNumber(n) && n < 770) {
            EXPECT_LT(colours(n + 1), colours(n)) << "no breathing level after hard level " << n;
        }
    }
    EXPECT_EQ(largestBy100, 14);
}

TEST(ShippedContent, TutorialTapsWinStepsOneAndTwo) {
    const auto& steps = ShippedData().tutorial.game_levels;
    ASSERT_EQ(steps.size(), 3u);
    // Step 1: b0 into b1 wins.
    EXPECT_EQ(app::ReplaySolution(steps[0], {{0, 1}}, false), std::nullopt);
    // Step 2: b0 into b2, then b0 into b1 wins; b1 is no target for b0's first pour.
    EXPECT_EQ(app::ReplaySolution(steps[1], {{0, 2}, {0, 1}}, false), std::nullopt);
    EXPECT_NE(app::ReplaySolution(steps[1], {{0, 1}}, false), std::nullopt);
    // Step 3: a free level of three colours.
    const app::LevelCheck free = app::VerifyLevel(steps[2], 3);
    EXPECT_TRUE(free.ok()) << (free.failures.empty() ? "" : free.failures[0]);
    EXPECT_EQ(free.colours, 3);
}

TEST(ShippedContent, ShopListsUnlockOneItemAtATime) {
    const GeneralGameSettings& s = ShippedData().settings;
    for (const auto* list : {&s.shopTubes, &s.shopCork, &s.shopBackgrounds}) {
        ASSERT_GE(list->size(), 6u);
        for (std::size_t i = 0; i < list->size(); ++i)
            EXPECT_EQ((*list)[i].N_LevelToOpen, static_cast<int>(i));
    }
    for (const TubeBack& tube : s.shopTubes)
        EXPECT_TRUE(tube.objectPrefab.has_value());
}

TEST(ShippedContent, AwardSchedulesFitTheCatalogue) {
    const GeneralGameSettings& s = ShippedData().settings;
    const int length = static_cast<int>(ShippedData().levels.game_levels.size());
    ASSERT_GE(s.Number_count.size(), 3u);
    EXPECT_EQ(s.Number_count[0].N_LevelToOpen, 3);
    EXPECT_EQ(s.Number_count[1].N_LevelToOpen, 7);
    EXPECT_EQ(s.Number_count[2].N_LevelToOpen, 12);
    std::set<int> types;
    for (const NumberBonus& b : s.Number_count) {
        types.insert(static_cast<int>(b.SelectedGift));
        EXPECT_LE(b.N_LevelToOpen, length);
    }
    EXPECT_EQ(types.size(), 7u) << "every BonusType is awarded somewhere";
    ASSERT_GE(s.N_LevelToGetCoins.size(), 3u);
    EXPECT_EQ(std::vector<int>(s.N_LevelToGetCoins.begin(), s.N_LevelToGetCoins.begin() + 3),
              (std::vector<int>{8, 13, 20}));
    EXPECT_LE(s.N_LevelToGetCoins.back(), length);
    EXPECT_EQ(s.NumberGift, 8);
}

TEST(ShippedContent, LayoutsCoverEveryBottleCountFromTwo) {
    const GameData& d = ShippedData();
    int largest = 0;
    for (const Level& l : d.levels.game_levels) {
        largest = std::max(largest, static_cast<int>(l.numberOfBottlesOnlevel.size()));
    }
    for (int n = 2; n <= largest + 1; ++n) {
        ASSERT_NE(d.layouts.SlotsFor(n), nullptr) << n;
        EXPECT_EQ(d.layouts.SlotsFor(n)->size(), static_cast<std::size_t>(n));
    }
    // Room for the largest boards the catalogue may grow to: 14 colours, 2 empty bottles, the extra slot.
    EXPECT_GE(d.layouts.LargestBottleCount(), 17);
}

}  // namespace
}  // namespace decant::levels
