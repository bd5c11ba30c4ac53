// A bottle's completion against taps at every moment around it: a bottle that is being completed or is full
// is never lifted or poured from, and the count of full bottles always matches the corked, sorted ones.

#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "core/Colors.h"

namespace decant::board {
namespace {

using testing::Board;

// bottle_fulled equals the corked bottles holding four equal layers, and Full goes with the cork and four
// equal layers.
::testing::AssertionResult CompletionsAgree(const levels::LevleGeneartor& levle) {
    int corkedAndSorted = 0;
    for (std::size_t i = 0; i < levle.bottles.size(); ++i) {
        const BottleController* b = levle.bottles[i];
        bool fourEqual = b->numberOfColorsInBottle == kCapacity;
        for (int j = 1; fourEqual && j < kCapacity; ++j)
            fourEqual = core::SameExact(b->bottleColors[j], b->bottleColors[0]);
        const bool corked = b->Cork && b->Cork->activeSelf();
        if (b->Full && !fourEqual)
            return ::testing::AssertionFailure()
                   << "bottle " << i << " is Full holding " << b->numberOfColorsInBottle << " layers";
        if (b->Full != corked)
            return ::testing::AssertionFailure()
                   << "bottle " << i << (b->Full ? " is Full without its cork" : " is corked but not Full");
        if (corked && fourEqual) ++corkedAndSorted;
    }
    if (levle.bottle_fulled != corkedAndSorted)
        return ::testing::AssertionFailure() << "bottle_fulled is " << levle.bottle_fulled << " with "
                                             << corkedAndSorted << " corked sorted bottles";
    return ::testing::AssertionSuccess();
}

struct SweepCase {
    const char* name;
    std::vector<std::pair<int, int>> pours;  // the last one completes `completed`
    int completed;
    int other;  // the bottle tapped once the completion step has run
};

// Shipped level 1 ([G G W W] twice and two empty bottles, two full bottles win) at a 0.005 s step: the
// completed bottle is tapped at every frame from the completing pour's tap to well after its completion
// step, then another bottle is tapped. The completed bottle must never pour, and the level is not won.
TEST(BottleCompletion, ATapAtAnyMomentAroundACompletionNeverCountsAColourTwice) {
    constexpr double kStep = 0.005;
    constexpr double kWindow = 1.6;  // seconds after the completing tap; the completion step runs at ~1.2 s
    const common::Level& level1 = testing::ShippedData().levels.game_levels.at(0);
    const std::vector<SweepCase> cases = {
        {"the last bottle", {{0, 3}, {1, 3}}, 3, 2},
        {"the first bottle", {{0, 2}, {1, 3}, {1, 0}}, 0, 1},
    };
    for (const SweepCase& c : cases) {
        SCOPED_TRACE(c.name);
        int lifted = 0;  // sweeps where the tap on the completed bottle lifted it
        for (int frame = 0; frame * kStep <= kWindow; ++frame) {
            SCOPED_TRACE("lift tap " + std::to_string(frame) + " frames after the completing tap");
            Board board(testing::DataWith({level1}), 1, {}, kStep);
            for (std::size_t p = 0; p < c.pours.size(); ++p) {
                board.Tap(c.pours[p].first);
                board.Tap(c.pours[p].second);
                if (p + 1 < c.pours.size()) board.Settle();
            }
            board.Frames(frame);
            board.Tap(c.completed);
            if (board.game->FirstBottle == board.bottle(c.completed)) ++lifted;
            ASSERT_TRUE(CompletionsAgree(*board.levle));
            // Until the completion step has run, then the tap on the other bottle.
            while (board.bottle(c.completed)->notsave || board.bottle(c.completed)->Set) {
                board.Frame();
                ASSERT_TRUE(CompletionsAgree(*board.levle));
            }
            board.Frame();
            EXPECT_NE(board.game->FirstBottle, board.bottle(c.completed));
            board.Tap(c.other);
            for (int f = 0; f < static_cast<int>(3.0 / kStep); ++f) {
                board.Frame();
                ASSERT_TRUE(CompletionsAgree(*board.levle));
            }
            ASSERT_TRUE(board.bottle(c.completed)->Full);
            ASSERT_EQ(board.bottle(c.completed)->numberOfColorsInBottle, kCapacity);
            ASSERT_EQ(board.levle->bottle_fulled, 1);
            ASSERT_FALSE(board.levle->Blocked && board.levle->Blocked->activeSelf()) << "the level was won";
        }
        // A completed bottle is never lifted, before or after its completion step.
        EXPECT_EQ(lifted, 0);
    }
}

}  // namespace
}  // namespace decant::board
