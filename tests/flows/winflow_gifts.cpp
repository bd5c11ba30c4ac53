// The gift-box screen of a gift level in a real game scene: reveal, shuffle, pick, one more for an ad,
// collect and the hand-back to the win screen.

#include <numeric>

#include "../support/SoundsHeard.h"
#include "economy/CoinAnimator.h"
#include "economy/GiftBoxLook.h"
#include "levels/Shaffle.h"
#include "winflow_support.h"

namespace decant::economy {
namespace {

namespace keys = common::keys;
using store::Prefs;
using testing::WinFlow;

constexpr int kGiftLevel = 8;  // the shipped first gift level

class GiftBoxes : public ::testing::Test {
  protected:
    void SetUp() override {
        levels::Shaffle::Seed(7);
        flow.Win();
        ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("GiftPanel"); }, 2));
        gift = flow.gift;
    }
    void Pickable() {
        ASSERT_TRUE(flow.RunUntil(
            [&] { return gift->BoxButton[0]->interactable || gift->BoxButton[3]->interactable; }, 4));
    }
    // One more box for a rewarded ad, the ad paying at once.
    void OneMore() {
        ASSERT_TRUE(flow.Tap("RewardButton"));
        EXPECT_EQ(flow.rewarded->status_reward, RewardedManager::kGiftBox);
        flow.CloseNoVideoNotice();
        flow.rewarded->GetReward();
    }
    bool Pick(int box) { return flow.Tap("GiftSelected_" + std::to_string(box)); }

    WinFlow flow{kGiftLevel, [] { Prefs::SetInt(keys::Coins, 100); }};
    GiftLogic* gift = nullptr;
};

TEST_F(GiftBoxes, RevealThenShuffleAfter2Point9Seconds) {
    const std::array<int, 4> shown = gift->CoinReward;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gift->CoinText[i]->text, std::to_string(shown[i]));
        EXPECT_FALSE(gift->BoxButton[i]->interactable);
        EXPECT_EQ(gift->BoxHoldersAnimator[i]->lastState(), "BoxOpen");
        EXPECT_EQ(gift->BoxHoldersAnimator[i]->triggerHistory().back(), "Closed");
    }
    EXPECT_TRUE(flow.Shown("CollectText"));
    EXPECT_FALSE(flow.Shown("Collect"));
    EXPECT_FALSE(flow.Shown("RewardButton"));
    EXPECT_EQ(flow.TextOf("GlobalCoinText"), "100");
    flow.Seconds(2.8);
    EXPECT_FALSE(gift->BoxButton[0]->interactable);
    EXPECT_TRUE(gift->BoxHolders[0]->GetComponent<GiftBoxLook>()->closed());
    flow.Seconds(0.15);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(gift->BoxButton[i]->interactable);
        EXPECT_EQ(gift->CoinText[i]->text, std::to_string(gift->CoinReward[i]));
    }
    std::array<int, 4> sortedShown = shown, sortedNow = gift->CoinReward;
    std::sort(sortedShown.begin(), sortedShown.end());
    std::sort(sortedNow.begin(), sortedNow.end());
    EXPECT_EQ(sortedShown, sortedNow);
    EXPECT_EQ(gift->GlobalBoxAmim->lastState(), "StartBoxShuffle");
    EXPECT_TRUE(gift->BoxShaffle);
    EXPECT_GE(gift->timerRandom, 1.5f);
    EXPECT_LE(gift->timerRandom, 3.0f);
    // The closed boxes wiggle within three seconds.
    ASSERT_TRUE(flow.RunUntil([&] { return gift->BoxHoldersAnimator[2]->lastState() == "BoxSuffle"; }, 3.1));
}

TEST_F(GiftBoxes, TheFourthBoxLeavesNoAdButton) {
    Pickable();
    ASSERT_TRUE(Pick(2));
    EXPECT_TRUE(flow.Shown("RewardButton"));
    EXPECT_TRUE(flow.Shown("Collect"));
    EXPECT_FALSE(flow.Shown("CollectText"));
    EXPECT_FALSE(gift->BoxShaffle);
    for (engine::Button* b : gift->BoxButton)
        EXPECT_FALSE(b->interactable);
    for (int box : {0, 3, 1}) {
        SCOPED_TRACE(box);
        OneMore();
        EXPECT_FALSE(flow.Shown("RewardButton"));
        EXPECT_FALSE(gift->BoxButton[2]->interactable);  // an open box cannot be picked again
        EXPECT_TRUE(gift->BoxButton[static_cast<std::size_t>(box)]->interactable);
        ASSERT_TRUE(Pick(box));
        EXPECT_EQ(flow.Shown("RewardButton"), box != 1);
    }
    EXPECT_EQ(flow.Events("reward_pick_one_more"), 3);
}

TEST_F(GiftBoxes, CollectPaysTheOpenBoxesOnly) {
    Pickable();
    ASSERT_TRUE(Pick(1));
    OneMore();
    ASSERT_TRUE(Pick(3));
    const int due = gift->CoinReward[1] + gift->CoinReward[3];
    gift->Collect();
    EXPECT_EQ(gift->EarnetCount, due);
    EXPECT_EQ(flow.TextOf("GlobalCoinText"), "110");  // the count starts ten above the balance
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FALSE(gift->CoinText[i]->gameObject()->activeSelf());
    // Two boxes: 22 coins, alternating between their spawn points.
    auto* burst = flow.gift->gameObject()->GetComponentInChildren<CoinAnimator>();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->transform().childCount(), 22);
    for (int k = 0; k < 22; ++k) {
        const engine::Transform* from = gift->CoinSpawn[k % 2 == 0 ? 1 : 3];
        EXPECT_EQ(burst->transform().GetChild(k)->position().x, from->position().x) << k;
        EXPECT_EQ(burst->transform().GetChild(k)->position().y, from->position().y) << k;
    }
}

TEST_F(GiftBoxes, CollectHandsTheSumToTheWinScreen) {
    Pickable();
    const std::uint64_t picked = flow.world().sounds().next();
    ASSERT_TRUE(Pick(0));
    EXPECT_EQ(testsupport::Count(testsupport::Heard(flow.world(), picked), "reward@reward"), 1);
    const int due = gift->CoinReward[0];
    ASSERT_TRUE(flow.Tap("Collect"));
    ASSERT_TRUE(flow.Tap("Collect") == false);  // hidden once pressed
    // The burst (11 coins, 0.36 s), then 0.8 s, then the sum is added and the screen closes.
    flow.Seconds(1.0);
    EXPECT_EQ(flow.Coins(), 100);
    EXPECT_TRUE(flow.Shown("GiftPanel"));
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("GiftPanel"); }, 0.5));
    EXPECT_EQ(flow.Coins(), 100 + due);
    flow.Seconds(CoinsBehuvior::kCountSeconds);
    EXPECT_GE(testsupport::Count(testsupport::Heard(flow.world(), picked), "coin@coin"), 1)
        << "the win screen's counter counts the gift in";
    EXPECT_TRUE(flow.Shown("EarnedPanel"));
    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    EXPECT_EQ(flow.Coins(), 110 + due);
}

TEST_F(GiftBoxes, CollectWhileTheBoxesArePickableAgainPaysWhatIsOpen) {
    Pickable();
    ASSERT_TRUE(Pick(0));
    OneMore();
    EXPECT_TRUE(gift->BoxButton[1]->interactable);
    ASSERT_TRUE(flow.Tap("Collect"));
    EXPECT_EQ(gift->EarnetCount, gift->CoinReward[0]);
    for (engine::Button* b : gift->BoxButton)
        EXPECT_FALSE(b->interactable);
}

// The gift's payout still counting when the next level's pay-out starts (its burst flying): the win
// screen's counter runs on from the figure it shows to the final balance, one way, frame by frame.
TEST_F(GiftBoxes, OverlappingPayoutsCountTheCounterOneWay) {
    Pickable();
    ASSERT_TRUE(Pick(0));
    const int due = gift->CoinReward[0];
    ASSERT_TRUE(flow.Tap("Collect"));
    std::vector<int> shown;
    auto record = [&] {
        const std::string text = flow.TextOf("coinTextWin");
        if (!text.empty()) shown.push_back(std::stoi(text));
    };
    ASSERT_TRUE(flow.RunUntil([&] {
        record();
        return flow.Coins() == 100 + due;
    }));
    flow.Frames(3);  // the gift's count-up is under way
    record();
    ASSERT_TRUE(flow.Tap("NextLevelButton"));
    EXPECT_EQ(flow.Coins(), 110 + due);
    for (int f = 0; f < 40; ++f) {
        record();
        flow.Frames(1);
    }
    ASSERT_FALSE(shown.empty());
    // The two pay-outs together take about 0.6 s: a coin or two a frame. A larger step skips ahead.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        ASSERT_GE(shown[i], shown[i - 1]) << "frame " << i;
        ASSERT_LE(shown[i] - shown[i - 1], 3) << "frame " << i;
    }
    EXPECT_EQ(shown.back(), 110 + due);
    EXPECT_EQ(flow.Coins(), 110 + due);
}

}  // namespace
}  // namespace decant::economy
