// The hint on real boards: followed pour by pour it wins levels of the shipped catalogue; its price after
// the free ones; what it says when there is no win or no answer.

#include <gtest/gtest.h>

#include "advice_support.h"
#include "app/BoardState.h"
#include "economy/BonusPanel.h"
#include "services/ads/AdsManager.h"
#include "winflow_support.h"

namespace decant::levels::testing {

using common::Level;
using common::Move;
namespace {

void Click(Board& b, const char* name) {
    ASSERT_TRUE(b.TapNamed(name)) << name;
}

TEST(HintGiver, FollowedPourByPourWinsASampleOfTheCatalogue) {
    // Early, middle and late levels, hidden ones (12, 100, 340) and the hardest (339) among them.
    for (int number : {3, 7, 12, 25, 49, 74, 100, 101, 199, 339, 340, 500, 650, 770}) {
        const Level& level = ShippedData().levels.game_levels[static_cast<std::size_t>(number - 1)];
        GameData data = ShippedData();
        Board b(std::move(data), number, [] { store::Prefs::SetInt(common::keys::Hints_Free, 100000); });
        auto* hint = b.world.FindObjectOfType<economy::HintGiver>();
        int pours = 0;
        while (b.levle->bottle_fulled < level.Numberofbottles_FilledToWin && pours < 150) {
            ClearPanels(b);
            Click(b, "Hint");
            ASSERT_TRUE(b.RunUntil([hint] { return hint->shown().has_value(); }, 30))
                << "level " << number << " pour " << pours;
            nlohmann::json state;
            app::DescribeBoard(b.world, state);
            ASSERT_EQ(state["hint"]["from"], hint->shown()->from);
            const Move m = *hint->shown();
            Pour(b, m.from, m.to);
            EXPECT_FALSE(hint->shown()) << "the pour puts the hint away";
            ++pours;
        }
        EXPECT_GE(b.levle->bottle_fulled, level.Numberofbottles_FilledToWin) << "level " << number;
    }
}

// Hidden levels played by their stored solutions, one tap pair a move, are won: the solver plays hidden
// layers as the game does.
TEST(HiddenLevel, StoredSolutionsWinThroughTaps) {
    for (int number : {12, 16, 20, 100}) {
        const Level& level = ShippedData().levels.game_levels[static_cast<std::size_t>(number - 1)];
        Board b(ShippedData(), number);
        ASSERT_TRUE(b.bottle(0)->HidenMode) << number;
        ASSERT_TRUE(level.solution) << number;
        for (const Move& m : *level.solution) {
            ClearPanels(b);
            Pour(b, m.from, m.to);
        }
        b.Seconds(1);
        EXPECT_EQ(b.levle->bottle_fulled, level.Numberofbottles_FilledToWin) << "level " << number;
    }
}

// Level 12 after six pours of its stored solution: four are left there, but three win, and the hints take
// those three.
TEST(HintGiver, OnAHiddenLevelTheHintIsTheShortestWay) {
    const Level& level = ShippedData().levels.game_levels[11];
    Board b(ShippedData(), 12, [] { store::Prefs::SetInt(common::keys::Hints_Free, 100); });
    auto* hint = b.world.FindObjectOfType<economy::HintGiver>();
    for (std::size_t i = 0; i < 6; ++i) {
        ClearPanels(b);
        Pour(b, (*level.solution)[i].from, (*level.solution)[i].to);
    }
    ASSERT_EQ(level.solution->size(), 10u);
    int pours = 0;
    while (b.levle->bottle_fulled < level.Numberofbottles_FilledToWin && pours < 10) {
        ClearPanels(b);
        Click(b, "Hint");
        ASSERT_TRUE(b.RunUntil([hint] { return hint->shown().has_value(); }, 30)) << "pour " << pours;
        const Move m = *hint->shown();
        Pour(b, m.from, m.to);
        ++pours;
    }
    b.Seconds(1);
    EXPECT_EQ(b.levle->bottle_fulled, level.Numberofbottles_FilledToWin);
    EXPECT_EQ(pours, 3);
}

// A tap elsewhere puts the hint away; lifting the hinted source keeps it; the board with no win gets the
// notice instead of a hint, at no cost.
TEST(HintGiver, ShowsUntilATapElsewhereAndNeverChargesForNoWin) {
    Board b(board::testing::MakeLevel({"RRR", "R", "B", "BBB"}, 2), 3);
    auto* hint = b.world.FindObjectOfType<economy::HintGiver>();
    ClearPanels(b);
    Click(b, "Hint");
    ASSERT_TRUE(b.RunUntil([hint] { return hint->shown().has_value(); }));
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Hints_Free, 3), 2);
    EXPECT_TRUE(b.world.Find("HintHand")->activeSelf());
    EXPECT_TRUE(b.world.Find("HintGlow_From")->activeSelf());
    const Move m = *hint->shown();
    b.Tap(m.from);  // lifts the hinted source: the hint stays
    EXPECT_TRUE(hint->shown());
    b.Tap(m.from);  // puts it down again: a tap that is not the hinted pour
    EXPECT_FALSE(hint->shown());
    EXPECT_FALSE(b.world.Find("HintHand")->activeSelf());

    Board dead(board::testing::MakeLevel({"RB", "BR", ""}, 1), 3);
    auto* noHint = dead.world.FindObjectOfType<economy::HintGiver>();
    ClearPanels(dead);
    Click(dead, "Hint");
    dead.Seconds(0.5);
    EXPECT_FALSE(noHint->shown());
    EXPECT_TRUE(dead.world.Find("NoWinNotice")->activeSelf());
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Hints_Free, 3), 3);
}

// A hint is paid for once per board: shown again before a pour it costs nothing and is not reported again.
TEST(HintGiver, ThreeAreFreeThenCoinsOrAnAdThroughTheOfferPanel) {
    economy::testing::WinFlow s(5, [] { store::Prefs::SetInt(common::keys::Coins, 30); });
    Board& b = s.board();
    auto* hint = b.world.FindObjectOfType<economy::HintGiver>();
    // The button, then frames until the hint or the offer shows (the board is searched after each pour).
    const auto take = [&] {
        Click(b, "Hint");
        b.RunUntil([&] { return hint->shown() || b.world.Find("BonusPanel")->activeSelf(); });
    };
    // The level is won by one pour, 1 into 0: moving the lone layer between bottles 1 and 2 changes the board
    // without winning it, so the next hint is for another board.
    int lone = 1;
    const auto pour = [&] {
        // A test's click presses and releases in one frame, so the press also reaches the bottle under a
        // panel that closes on it: put down what it lifted.
        const auto* lifted = b.world.FindObjectOfType<board::GameController>()->FirstBottle;
        for (int i = 0; i < 3; ++i)
            if (lifted && b.bottle(i) == lifted) b.Tap(i);
        b.Tap(lone);
        b.Tap(3 - lone);
        lone = 3 - lone;
        b.Seconds(2);
        ASSERT_FALSE(hint->shown());
        ASSERT_EQ(b.Colors(lone), "R");
    };
    for (int i = 0; i < 3; ++i) {
        take();
        ASSERT_TRUE(hint->shown()) << i;
        hint->HideHint();
        take();  // the same board: shown again, free
        ASSERT_TRUE(hint->shown()) << i;
        EXPECT_EQ(store::Prefs::GetInt(common::keys::Hints_Free, 3), 2 - i);
        pour();
    }
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Hints_Free, 3), 0);
    take();  // the fourth: the offer panel
    EXPECT_FALSE(hint->shown());
    ASSERT_TRUE(b.world.Find("BonusPanel")->activeSelf());
    EXPECT_EQ(b.world.Find("Lable")->GetComponent<engine::Text>()->text, "More Hint");
    EXPECT_EQ(b.world.Find("Price")->GetComponent<engine::Text>()->text, "25");
    Click(b, "CoinSpendCall");
    EXPECT_TRUE(hint->shown());
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Coins, 0), 5);
    EXPECT_FALSE(b.world.Find("BonusPanel")->activeSelf());
    hint->HideHint();
    take();  // paid for on this board: no panel, no coins
    EXPECT_TRUE(hint->shown());
    EXPECT_FALSE(b.world.Find("BonusPanel")->activeSelf());
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Coins, 0), 5);
    pour();

    take();  // 5 coins: the ad
    ASSERT_TRUE(b.world.Find("BonusPanel")->activeSelf());
    Click(b, "RewardCall");
    EXPECT_EQ(s.rewarded->status_reward, economy::RewardedManager::kHint);
    services::ads::AdsManager::GetInstance()->OnRewarded.Raise();
    b.Frame();
    EXPECT_TRUE(hint->shown());
    EXPECT_FALSE(b.world.Find("BonusPanel")->activeSelf());

    std::vector<std::string> paid;
    for (const auto& e : s.analytics.Named("hint_used")) {
        EXPECT_EQ(e.parameters.at("level"), "5");
        paid.push_back(e.parameters.at("paid"));
    }
    EXPECT_EQ(paid, (std::vector<std::string>{"free", "free", "free", "coins", "ad"}));
}

}  // namespace
}  // namespace decant::levels::testing
