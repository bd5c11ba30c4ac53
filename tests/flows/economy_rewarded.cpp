// Rewarded-ad rewards in a real game scene on the simulated ad network: the offers' ads, the slot, the
// failure paths and the subscription's life.

#include "../economy/EconomyTestSupport.h"

namespace decant::economy {
namespace {

using testing::AdsManager;
using testing::EconomyScene;
namespace keys = common::keys;
using store::Prefs;

// `rewarded` is the script for the simulated ad network. The default lets an ad play through,
// while other cases pass one that fails on showing or one that never fills.
EconomyScene::Options Options(int level, std::function<void()> before,
                              std::string rewarded = R"({"countdown": 1})") {
    EconomyScene::Options o;
    o.level = level;
    o.before = std::move(before);
    o.rewarded = std::move(rewarded);
    return o;
}

TEST(RewardedManager, TheOfferAdGrantsTheAdCountAndClosesThePanel) {
    EconomyScene s(Options(9, [] { Prefs::SetInt(keys::Bonus_3, 0); }));
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));
    ASSERT_TRUE(s.Click("RewardCall"));
    // The request is kept in three fields until the ad ends: what it is for, which bonus, and how
    // many. An ad gives 2 back steps, where the coin purchase gives 5.
    EXPECT_EQ(s.rewarded->status_reward, RewardedManager::kBonusOffer);
    EXPECT_EQ(s.rewarded->Type, kBackStep);
    EXPECT_EQ(s.rewarded->Count, 2);
    ASSERT_TRUE(s.WatchAd());
    EXPECT_EQ(s.Stored(keys::Bonus_3), 2);
    EXPECT_FALSE(s.bonusPanel->activeSelf());
    EXPECT_EQ(s.Events("Backstep_Coin_ad").size(), 1u);
    const auto popUps = s.RewardPopUps();
    ASSERT_EQ(popUps.size(), 1u);
    // The checks depend on the pop-up's child order: the picture is the body's first child, and
    // the amount is the first child of the second.
    engine::Transform* body = popUps[0]->transform().GetChild(0);
    EXPECT_EQ(body->GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite,
              s.bonus->BonusSpriteCollections[kBackStep]);
    EXPECT_EQ(body->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::Text>()->text, "2");
    s.Run(2);
    EXPECT_TRUE(s.RewardPopUps().empty());  // it removes itself
    EXPECT_EQ(s.rewarded->status_reward, 0);
    // After the payout the type and count are cleared along with the status, so a later reward
    // cannot pay this one again.
    EXPECT_EQ(s.rewarded->Type + s.rewarded->Count, 0);
}

TEST(RewardedManager, AFailedOfferAdLeavesThePanelOpenWithItsButtons) {
    EconomyScene s(Options(
        9, [] { Prefs::SetInt(keys::Bonus_1, 0); }, R"({"show": "fail"})"));
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    ASSERT_TRUE(s.Click("RewardCall"));
    // The failure arrives after a short delay, so the scene has to run before the slot and the
    // panel are looked at.
    s.Run(0.3);
    EXPECT_EQ(s.rewarded->status_reward, 0);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);
    // A failed ad clears the request but leaves the offer usable, so the player can try again or
    // pay with coins.
    EXPECT_TRUE(s.bonusPanel->activeSelf());
    EXPECT_NE(s.world.Find("NoInternetPopUp"), nullptr);  // the ad manager's failure notice
    auto* panel = s.bonusPanel->GetComponent<BonusPanel>();
    // Its own handler and the click behaviour's, each once.
    EXPECT_EQ(panel->Rew->onClick.size(), 2u);
    EXPECT_EQ(panel->Coin->onClick.size(), 2u);
}

TEST(RewardedManager, TheAdControlsOfTheSceneAddToTheCountsDirectly) {
    struct Case {
        int code;
        const char* key;
        int added;
    };
    for (const Case c : {Case{RewardedManager::kExtraBottleAd, keys::Bonus_0, 1},
                         Case{RewardedManager::kBackStepAd, keys::Bonus_3, 2}}) {
        SCOPED_TRACE(c.code);
        EconomyScene s(Options(5, [] {
            Prefs::SetInt(keys::Bonus_0, 1);
            Prefs::SetInt(keys::Bonus_3, 1);
        }));
        // Writing the code and raising the event by hand stands in for the scene's ad control, so
        // the payout is checked without playing an ad.
        s.rewarded->status_reward = c.code;
        AdsManager::GetInstance()->OnRewarded.Raise();
        // Both counts start at 1, which shows that the reward is added to what is owned: 1 + 1 = 2
        // for the extra bottle and 1 + 2 = 3 for the back step.
        EXPECT_EQ(s.Stored(c.key), 1 + c.added);
        EXPECT_EQ(s.RewardPopUps().size(), 1u);
        EXPECT_EQ(s.rewarded->status_reward, 0);
        const auto used = s.Events("ad_backstep_used");
        ASSERT_EQ(used.size(), c.code == RewardedManager::kBackStepAd ? 1u : 0u);
        // The event belongs to the back-step ad alone, and reading the first element of an empty
        // vector would be undefined.
        if (!used.empty()) {
            EXPECT_EQ(used[0].params, (sim::TextPairs{{"level", "5"}}));
        }
    }
}

TEST(RewardedManager, ARewardWithNothingPendingDoesNothing) {
    // Counts of 1 would reveal a stray grant as well as a stray reset.
    EconomyScene s(Options(9, [] {
        for (const char* k : {keys::Bonus_0, keys::Bonus_1, keys::Bonus_2, keys::Bonus_3})
            Prefs::SetInt(k, 1);
    }));
    AdsManager* ads = AdsManager::GetInstance();
    ads->OnRewarded.Raise();
    ads->OnFailReward.Raise();
    // A failure notice would need a frame to turn up, so two are run before its absence is
    // checked. With a request pending, the same failure event does bring the notice.
    s.Frames(2);
    for (const char* k : {keys::Bonus_0, keys::Bonus_1, keys::Bonus_2, keys::Bonus_3})
        EXPECT_EQ(s.Stored(k), 1) << k;
    EXPECT_EQ(s.Stored(keys::Coins), 0);
    EXPECT_TRUE(s.RewardPopUps().empty());
    EXPECT_EQ(s.world.Find("NoInternetPopUp"), nullptr);
}

TEST(RewardedManager, ANewerRequestOverwritesTheSlot) {
    // No rewarded ad is ready: the offer's request stays pending behind the ad manager's notice.
    EconomyScene s(Options(
        9, [] { Prefs::SetInt(keys::Bonus_1, 0); }, R"({"load": "nofill"})"));
    int spins = 0;
    s.rewarded->spinningWheel.GetRewardSpin = [&] { ++spins; };
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    ASSERT_TRUE(s.Click("RewardCall"));
    ASSERT_EQ(s.rewarded->status_reward, RewardedManager::kBonusOffer);
    // There is one slot for all requests, so this write discards the offer's pending one. The
    // reward then reaches the wheel once, the mix count stays 0 and the offer's panel stays open.
    s.rewarded->status_reward = RewardedManager::kWheelSpin;  // the wheel's ad spin
    AdsManager::GetInstance()->OnRewarded.Raise();
    EXPECT_EQ(spins, 1);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);
    EXPECT_TRUE(s.bonusPanel->activeSelf());
    EXPECT_TRUE(s.Events("mix_color_ad").empty());
}

TEST(RewardedManager, TheEarnedPanelsFailedAdRestartsTheNeedleOnlyInTheFirstVariant) {
    for (bool second : {false, true}) {
        SCOPED_TRACE(second);
        EconomyScene s;
        int starts = 0, claims = 0;
        // The callbacks are replaced by counters and a fixed variant, so the case needs no real
        // earned panel. They capture locals by reference and may not be called after this round.
        s.rewarded->winningLogic.SecondVariant = [second] { return second; };
        s.rewarded->winningLogic.StartMover = [&] { ++starts; };
        s.rewarded->winningLogic.ClaimReward = [&] { ++claims; };
        s.rewarded->status_reward = RewardedManager::kEarnedPanel;
        AdsManager::GetInstance()->OnFailReward.Raise();
        // Restarting the needle depends on the variant, but clearing the slot and showing the
        // notice do not.
        EXPECT_EQ(starts, second ? 0 : 1);
        EXPECT_EQ(claims, 0);
        EXPECT_EQ(s.rewarded->status_reward, 0);
        s.Frame();
        EXPECT_NE(s.world.Find("NoInternetPopUp"), nullptr);
    }
}

TEST(RewardedManager, TheCoinOfferAdPaysTheRemoteAmount) {
    // With 20 coins the tube's price of 200 is out of reach, so the attempt to buy leads on to the
    // coin offer.
    EconomyScene s(Options(8, [] { Prefs::SetInt(keys::Coins, 20); }));
    ASSERT_TRUE(s.Click("DelAndUseBonus_0"));
    ASSERT_TRUE(s.Click("CoinSpendCall"));
    ASSERT_TRUE(s.coinOffer->activeSelf());
    ASSERT_TRUE(s.Click("Reward"));
    EXPECT_EQ(s.rewarded->status_reward, RewardedManager::kCoinOffer);
    ASSERT_TRUE(s.WatchAd());
    // The ad adds 50 to the 20 owned, and last_coins keeps the balance from before the payment.
    EXPECT_EQ(s.Stored(keys::Coins), 70);
    EXPECT_EQ(s.Stored(keys::last_coins), 20);
    EXPECT_FALSE(s.coinOffer->activeSelf());
    EXPECT_EQ(s.Events("offer_coin_1_reward").size(), 1u);
    s.Run(0.6);
    EXPECT_EQ(s.TextOf("coinTextGame"), "70");
}

TEST(RewardedManager, AfterAReloadOnlyTheNewScenesManagerReacts) {
    EconomyScene s(Options(9, [] {
        Prefs::SetInt(keys::Bonus_0, 0);
        Prefs::SetInt(keys::Bonus_2, 1);
        Prefs::SetInt(keys::Bonus_3, 0);
    }));
    AdsManager* ads = AdsManager::GetInstance();
    // The ad manager outlives the reload while the scene's manager does not. An unchanged number
    // of handlers means the old one left both events and the new one joined them.
    const std::size_t subscribers = ads->OnRewarded.size();
    // The weak reference turns empty when the old manager is destroyed, which gives the wait below
    // a sure sign that the reload has happened.
    engine::Weak<RewardedManager> old(s.rewarded);
    ASSERT_TRUE(s.Click("DelAndUseBonus_2"));  // restart
    ASSERT_TRUE(s.RunUntil([&] { return !old; }, 3));
    s.Frames(2);
    // The fixture still holds pointers into the destroyed scene, so they must be looked up again
    // before the new manager's slot is set.
    s.Find();
    ASSERT_NE(s.rewarded, nullptr);
    EXPECT_EQ(ads->OnRewarded.size(), subscribers);
    EXPECT_EQ(ads->OnFailReward.size(), subscribers);
    s.rewarded->status_reward = RewardedManager::kExtraBottleAd;
    ads->OnRewarded.Raise();
    EXPECT_EQ(s.Stored(keys::Bonus_0), 1);
    // The new scene's offer holder is the registered one and opens its own panel.
    EXPECT_EQ(BonusOfferHolder::instance.get(), s.holder);
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));
    EXPECT_TRUE(s.bonusPanel->activeSelf());
}

}  // namespace
}  // namespace decant::economy
