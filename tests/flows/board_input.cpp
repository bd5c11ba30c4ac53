// The tap handler and the mix, through the real input path.

#include "../board/BoardTestSupport.h"
#include "../reliability/BoardInvariants.h"
#include "platform/engine/Physics2D.h"

namespace decant::board {
namespace {

using testing::Board;
using testing::MakeLevel;
namespace keys = common::keys;

bool AtRest(const BottleController* b) {
    return b->transform().localPosition().x == b->originalPosition.x &&
           b->transform().localPosition().y == b->originalPosition.y;
}

TEST(GameController, TappingTheLiftedBottleAgainPutsItBack) {
    Board board(MakeLevel({"RB", "RB", ""}, 1));
    board.Tap(0);
    EXPECT_EQ(board.game->FirstBottle, board.bottle(0));
    EXPECT_GT(board.bottle(0)->transform().localPosition().y, board.bottle(0)->originalPosition.y);
    board.Tap(0);
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    EXPECT_TRUE(AtRest(board.bottle(0)));
}

TEST(GameController, AnEmptyBottleTappedFirstIsNotSelected) {
    Board board(MakeLevel({"RB", ""}, 1));
    board.Tap(1);
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    EXPECT_TRUE(AtRest(board.bottle(1)));
}

TEST(GameController, AMovingOrReceivingBottleTappedFirstDoesNothing) {
    Board board(MakeLevel({"RRRB", "", "GY", "GY"}, 1));
    board.Tap(0);
    board.Tap(1);
    board.Frames(30);  // bottle 0 is tilting over bottle 1
    ASSERT_TRUE(board.bottle(0)->Active);
    board.TapAt(board.ScreenPointOf(1));  // the receiving bottle
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    board.Tap(2);  // a new pour can start while the first is still running
    EXPECT_EQ(board.game->FirstBottle, board.bottle(2));
}

// A full bottle and a pouring one take no taps at all: their tap areas are off, so a press there finds no
// bottle (whatever the controller would make of it).
TEST(GameController, FullAndPouringBottlesTakeNoTaps) {
    Board board(MakeLevel({"RRRR", "BBB", "B", "G"}, 2));
    board.Frames(2);
    auto bottleUnder = [&](int i) {
        const engine::Vector3 centre = board.bottle(i)->transform().position();
        return engine::Physics2D::OverlapPoint(board.world, {centre.x, centre.y});
    };
    EXPECT_EQ(bottleUnder(1), board.bottle(1)->collider);
    board.Tap(2);
    board.Tap(1);
    board.Frames(20);
    ASSERT_TRUE(board.bottle(2)->Active);
    EXPECT_NE(bottleUnder(2), board.bottle(2)->collider) << "the pouring bottle";
    board.Settle();
    ASSERT_TRUE(board.bottle(1)->Full);
    EXPECT_EQ(bottleUnder(1), nullptr) << "the full bottle";
    EXPECT_EQ(bottleUnder(3), board.bottle(3)->collider);
}

TEST(GameController, IgnoredTapsKeepTheLiftedBottleLifted) {
    Board board(MakeLevel({"RB", "RB", ""}, 1));
    board.Tap(0);
    board.TapAt({360, 1250});  // empty space at the bottom of the screen
    EXPECT_EQ(board.game->FirstBottle, board.bottle(0));
    board.game->setTheAbilityTrans(false);  // the gate closed: other bottles are ignored
    board.Tap(2);
    EXPECT_EQ(board.game->FirstBottle, board.bottle(0));
    EXPECT_FALSE(board.bottle(0)->Active);
    board.Tap(0);  // but the lifted one still goes back
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    EXPECT_TRUE(AtRest(board.bottle(0)));
}

TEST(GameController, APressOnAnInterfaceElementNeverReachesTheBoard) {
    Board board(MakeLevel({"RB", ""}, 1));
    board.levle->Blocked->SetActive(true);
    board.Tap(0);
    EXPECT_EQ(board.game->FirstBottle, nullptr);
    EXPECT_TRUE(AtRest(board.bottle(0)));
}

// The lifted bottle glows while it is lifted; a refusal puts it down and shows the red glow for a moment; a
// pour takes the lifted glow away in the frame it starts.
TEST(GameController, TheLiftedBottleGlowsAndARefusalFlashesRed) {
    Board board(MakeLevel({"RB", "GY", ""}, 1));
    BottleController* b0 = board.bottle(0);
    auto lifted = [](const BottleController* b) { return b->LiftedGlow->activeSelf(); };
    auto refused = [](const BottleController* b) { return b->RefusedGlow->activeSelf(); };
    EXPECT_FALSE(lifted(b0));
    board.Tap(0);
    EXPECT_TRUE(lifted(b0));
    board.Tap(0);
    EXPECT_FALSE(lifted(b0)) << "put back";

    board.Tap(0);
    board.Tap(1);  // blue onto yellow: refused
    EXPECT_FALSE(lifted(b0));
    EXPECT_TRUE(refused(b0));
    board.Seconds(BottleController::kRefusalSeconds - 0.05);
    EXPECT_TRUE(refused(b0));
    board.Seconds(0.1);
    EXPECT_FALSE(refused(b0)) << "the cue is short";

    board.Tap(0);
    board.Tap(2);  // into the empty bottle
    ASSERT_TRUE(b0->Active);
    EXPECT_FALSE(lifted(b0));
    EXPECT_FALSE(refused(b0));
    EXPECT_FALSE(lifted(board.bottle(2)));
}

TEST(GameController, RefusalShakeLastsOneFrame) {
    Board board(MakeLevel({"RB", "GY"}, 1));
    board.Tap(0);
    board.Tap(1);
    EXPECT_TRUE(board.bottle(0)->bottle_Animator->GetBool("not_the_same"));
    board.Frame();
    EXPECT_FALSE(board.bottle(0)->bottle_Animator->GetBool("not_the_same"));
}

TEST(BottleController, MixExamplesThroughTaps) {
    struct Case {
        std::string before, after;
        bool mixed;
    };
    const std::vector<Case> cases = {
        {"RGGB", "RBGG", true}, {"RRBB", "BBRR", true}, {"RGBY", "RGYB", true},
        {"RB", "BR", true},     {"R", "R", false},      {"RRR", "RRR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Board board(MakeLevel({c.before, ""}, 1));
        board.bonus->BonusActivated = true;
        board.Tap(0);
        EXPECT_EQ(board.Colors(0), c.after);
        reliability::ExpectBoardInvariants(board.world, board.data.levels.game_levels[0]);
        EXPECT_EQ(board.game->FirstBottle, nullptr);  // a mix never lifts the bottle
        EXPECT_TRUE(AtRest(board.bottle(0)));
        EXPECT_FALSE(board.bonus->BonusActivated);
        EXPECT_EQ(store::Prefs::GetInt(keys::Bonus_1, 0), c.mixed ? 0 : 1);  // a refused mix is given back
        const auto& triggers = board.bottle(0)->bottle_Animator->triggerHistory();
        EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "Switch"), c.mixed ? 1 : 0);
        EXPECT_EQ(board.bottle(0)->bottle_Animator->GetBool("not_the_same"), !c.mixed);
        if (c.mixed) {
            EXPECT_EQ(board.bottle(0)->topColor, board.bottle(0)->bottleColors[c.after.size() - 1]);
        }
    }
}

TEST(BottleController, MixTakesColoursEqualToThousandthsAsOneRun) {
    // Red, nearly red, blue: the two reds are one run for the mix, so both go on top.
    Board board(MakeLevel({"RRB", ""}, 1));
    BottleController* b = board.bottle(0);
    b->Change([](core::Bottle& s) { s.layers[1].g += 0.0001f; });
    const engine::Color nearlyRed = b->bottleColors[1];
    b->UpdtColor();
    EXPECT_EQ(b->numberOfTopColorLayers, 1);
    board.bonus->BonusActivated = true;
    board.Tap(0);
    EXPECT_EQ(board.Colors(0), "BRR");
    EXPECT_EQ(b->bottleColors[1], nearlyRed);  // the block is reversed, colours keep all four components
}

TEST(GameController, MixModeTapsOnMovingBottlesAndOtherCollidersDisarmIt) {
    Board board(MakeLevel({"RRRB", "", "GY"}, 1));
    board.Tap(0);
    board.Tap(1);
    board.Frames(5);
    board.bonus->BonusActivated = true;
    board.Tap(1);  // receiving
    EXPECT_FALSE(board.bonus->BonusActivated);
    EXPECT_EQ(store::Prefs::GetInt(keys::Bonus_1, 0), 1);
    EXPECT_EQ(board.Colors(2), "GY");
}

}  // namespace
}  // namespace decant::board
