// The fairness check of hidden levels: at the start only top layers show, so a first pour moves one layer
// into an empty bottle; a level where one such pour loses must be told apart from one where none does.

#include "app/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "levels/ExactSolver.h"

namespace decant::app {
namespace {

common::Bottle Make(const std::string& layers) {
    static const std::map<char, const char*> hex{{'R', "E53935FF"}, {'G', "43A047FF"}, {'B', "1E88E5FF"}};
    common::Bottle b;
    b.bottleColors.fill(common::kEmptySlotColor);
    b.numberOfColorsInBottle = static_cast<int>(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i)
        b.bottleColors[i] = *engine::Color::FromHex(hex.at(layers[i]));
    return b;
}

TEST(CatalogueBuilder, AFatalFirstMoveMakesAHiddenLevelUnfair) {
    struct Case {
        int empties;
        bool fair;
    };
    // Bottles bottom first. With one empty bottle, pouring bottle 1's top (blue) first cannot be undone into
    // a win; pouring bottle 0's or bottle 2's can. With two empty bottles every first pour is safe.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        std::vector<common::Bottle> bottles{Make("BBGR"), Make("RRGB"), Make("BGRG")};
        for (int i = 0; i < c.empties; ++i)
            bottles.push_back(Make(""));
        const common::Level level("fairness", 3, bottles);
        ASSERT_EQ(levels::Solve(levels::BoardFromLevel(level)).status, levels::SolveStatus::Solvable);
        EXPECT_EQ(EveryFirstMoveKeepsItSolvable(level, 100'000), c.fair) << c.empties << " empty bottles";
    }
}

}  // namespace
}  // namespace decant::app
