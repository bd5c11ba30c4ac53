// Every kind of action on a real game scene, one after another, with the board's invariants checked after
// each: pours, a back step, a mix, the extra bottle, a save and the load of a restart.

#include "../flows/save_support.h"
#include "BoardInvariants.h"

namespace decant::reliability {
namespace {

using levels::testing::MakeLevel;
using levels::testing::SavedBoard;

TEST(BoardInvariants, HoldAfterPoursBackStepsMixesTheExtraBottleSavesAndLoads) {
    // Level 8: saved, with the extra slot.
    const common::Level level = MakeLevel({"RBBG", "GRRB", "BG", "GR", ""}, 3);  // four of each colour
    SavedBoard saved(level, 8);
    auto& world = saved.board().world;
    CoinLedger coins;
    auto check = [&](const char* after) {
        SCOPED_TRACE(after);
        ExpectBoardInvariants(world, level);
        EXPECT_TRUE(coins.Check(world));
    };
    saved.Pour(0, 4);
    check("a pour into the empty bottle");
    saved.Pour(1, 0);
    check("a pour onto the same colour");
    EXPECT_EQ(saved.Layers(), "RBBB|GRR|BG|GR|G|");
    saved.board().Tap(3);
    saved.board().Tap(4);  // refused: different tops
    saved.board().Settle();
    check("a refused pour");
    ASSERT_TRUE(saved.levle().BackColor());
    saved.board().Settle();
    check("a back step");
    EXPECT_EQ(saved.Layers(), "RBB|GRRB|BG|GR|G|");
    saved.board().bonus->BonusActivated = true;
    saved.board().Tap(1);
    saved.board().Settle();
    check("a mix");
    EXPECT_EQ(saved.board().Colors(1), "GBRR");
    saved.levle().AddBottleGhost();
    check("the extra bottle");
    saved.Pour(3, 5);
    check("a pour into the extra bottle");
    saved.levle().Save();
    saved.Restart();
    check("a restart from the save");
    EXPECT_EQ(saved.Layers(), "RBB|GBRR|BG|G|G|R");
    saved.Pour(1, 5);
    check("a pour after the restart");
    EXPECT_EQ(saved.board().Colors(5), "RRR");
    // The same board whatever stage the file was written at: a second restart changes nothing.
    const std::string before = saved.Layers();
    saved.Restart();
    check("a second restart");
    EXPECT_EQ(saved.Layers(), before);
}

// A board whose layers were lost or doubled is what the check exists to catch.
TEST(BoardInvariants, ReportALayerLostOrACountOutOfRange) {
    const common::Level level = MakeLevel({"RB", "BR", ""}, 2);
    board::testing::Board board(level);
    EXPECT_TRUE(BoardInvariantsHold(board.world, level));
    const auto count = [](int n) { return [n](core::Bottle& b) { b.count = n; }; };
    board.bottle(0)->Change(count(1));
    EXPECT_FALSE(BoardInvariantsHold(board.world, level));
    board.bottle(0)->Change(count(5));
    EXPECT_FALSE(BoardInvariantsHold(board.world, level));
    board.bottle(0)->Change(count(2));
    const engine::Color red = board.bottle(0)->bottleColors[0];
    board.bottle(2)->Change([red](core::Bottle& b) {
        b.layers[0] = red;
        b.count = 1;
    });
    EXPECT_FALSE(BoardInvariantsHold(board.world, level));
}

TEST(CoinLedger, AcceptsThePaymentsAndPricesAndNothingElse) {
    store::ScopedPrefStore prefs;
    engine::World world;
    CoinLedger coins;
    for (int delta : {10, 35, 160, 27, -150}) {
        store::Prefs::SetInt(common::keys::Coins, store::Prefs::GetInt(common::keys::Coins) + delta);
        EXPECT_TRUE(coins.Check(world)) << delta;
    }
    for (int delta : {1, 11, -10, 500}) {
        store::Prefs::SetInt(common::keys::Coins, store::Prefs::GetInt(common::keys::Coins) + delta);
        EXPECT_FALSE(coins.Check(world)) << delta;
    }
}

}  // namespace
}  // namespace decant::reliability
