// The prize wheel's spins in a real game scene: the draw, the sector under the pointer, the prizes, the
// free spin and the ad spin, and the closes that follow them.

#include <cmath>
#include <set>

#include "../support/SoundsHeard.h"
#include "economy/RewardedManager.h"
#include "wheel_support.h"

namespace decant::economy {
namespace {

using testing::WheelData;
using testing::WheelScene;
namespace keys = common::keys;
using store::Prefs;

// The caption of the sector nearest the pointer.
std::string SectorUnderThePointer(WheelScene& s) {
    // Sectors are looked up by name from WheelSector_1 up to WheelSector_NumberGift, so a renamed
    // sector object breaks this helper. It measures what is drawn on the scene and ignores the
    // index the wheel reports, which lets a test compare the two.
    const engine::Vector3 pointer = s.Object("WheelPointer")->transform().position();
    std::string best;
    float bestDistance = 1e9f;
    for (int k = 1; k <= s.wheel->NumberGift; ++k) {
        engine::GameObject* sector = s.Object("WheelSector_" + std::to_string(k));
        const engine::Vector3 d = sector->transform().position() - pointer;
        // Strictly less, so of two equally near sectors the lower number wins.
        if (d.Magnitude() < bestDistance) {
            bestDistance = d.Magnitude();
            best = sector->GetComponent<engine::Text>()->text;
        }
    }
    return best;
}

// Level 11: the panel has opened by itself.
struct OpenWheel : WheelScene {
    // The checks here are EXPECT and not ASSERT, because a fatal assertion returns from its
    // function and cannot be used in a constructor.
    explicit OpenWheel(levels::GameData data = WheelData()) : WheelScene(std::move(data), 11) {
        Seconds(0.5);
        EXPECT_TRUE(Shown("SpinPanel"));
    }
    void SpinToTheEnd() {
        // The limit follows the wheel's own TimeToRotate, so it suits shortened spins too: 0.05 s
        // gives 1.05 s. The condition also holds for a wheel at rest, so a test that must prove a
        // spin began asserts spinning() beforehand.
        EXPECT_TRUE(RunUntil([this] { return !wheel->spinning(); }, wheel->TimeToRotate + 1));
    }
};

TEST(SpinningWheel, DrawsOneToNumberGiftMinusOneAndShowsWhatItPays) {
    // The caption under the pointer must match the paid index whatever angle the wheel starts
    // from, hence a zero, a positive and a negative one.
    for (float startAngle : {0.0f, 30.0f, -100.0f}) {
        SCOPED_TRACE(startAngle);
        levels::GameData data = WheelData();
        data.settings.TimeToRotate = 0.05f;  // a few frames a spin
        data.settings.startAngle = startAngle;
        OpenWheel s(std::move(data));
        std::set<int> drawn;
        // With seven equally likely results, the chance that 150 spins miss one of them is below
        // one in a billion, so the set comparison after the loop does not fail by bad luck.
        for (int spin = 0; spin < 150; ++spin) {
            // Set before each spin so that every pass starts from the same flag, whatever the spin
            // before left in it.
            s.wheel->OnceSpin = true;
            s.wheel->RotateNow();
            s.SpinToTheEnd();
            const int k = s.wheel->lastPrizeIndex;
            drawn.insert(k);
            EXPECT_EQ(SectorUnderThePointer(s), SpinningWheel::PrizeCaption(k)) << "index " << k;
        }
        // Equality checks both directions: each of 1 to 7 came up, and nothing else did.
        EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << "never 0 nor 8 of 8 sectors";
    }
}

TEST(SpinningWheel, EachIndexPaysItsPrizeAndShowsItsPopUp) {
    // Odd indexes pay one bonus each, and even ones pay coins: 10, 35, 50 and 100. Index 8 is in
    // the table although the draw does not reach it, so it is tested by calling GetSpinReward
    // directly.
    struct Case {
        int index;
        const char* key;  // what grows, by how much
        int gain;
        const char* picture;
    };
    WheelScene s(5);
    for (const Case c : {Case{1, keys::Bonus_0, 1, "icon:extra"}, Case{2, keys::Coins, 10, "coin"},
                         Case{3, keys::Bonus_1, 1, "icon:mix"}, Case{4, keys::Coins, 35, "coin"},
                         Case{5, keys::Bonus_2, 1, "icon:restart"}, Case{6, keys::Coins, 50, "coin"},
                         Case{7, keys::Bonus_3, 1, "icon:back"}, Case{8, keys::Coins, 100, "coin"}}) {
        SCOPED_TRACE(c.index);
        // Read anew for each case, because the scene and the store are shared: index 4 starts from
        // the 10 coins that index 2 added.
        const int before = Prefs::GetInt(c.key, 0);
        // Hidden by hand, so that finding it shown below proves this call opened it and not the
        // one before.
        s.Object("WheelBonusRewImg")->SetActive(false);
        const std::uint64_t since = s.world.sounds().next();
        s.wheel->GetSpinReward(c.index);
        EXPECT_EQ(testsupport::Count(testsupport::Heard(s.world, since), "reward@reward"), 1);
        EXPECT_EQ(Prefs::GetInt(c.key, 0), before + c.gain);
        EXPECT_TRUE(s.Shown("WheelBonusRewImg"));
        // The lookup goes by child order: under the pop-up's first child, child 0 is the picture
        // and the first child of child 1 is the amount. Reordering those objects breaks these
        // checks.
        engine::Transform* content = s.Object("WheelBonusRewImg")->transform().GetChild(0);
        EXPECT_EQ(content->GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite, c.picture);
        EXPECT_EQ(content->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::Text>()->text,
                  std::to_string(c.gain));
    }
    // Nothing is paid for an index outside the table.
    const int coins = Prefs::GetInt(keys::Coins, 0);
    const std::uint64_t since = s.world.sounds().next();
    // 9 and 0 are the nearest indexes on either side of the table's 1 to 8.
    s.wheel->GetSpinReward(9);
    s.wheel->GetSpinReward(0);
    EXPECT_EQ(Prefs::GetInt(keys::Coins, 0), coins);
    EXPECT_EQ(testsupport::Count(testsupport::Heard(s.world, since), "reward@reward"), 0);
}

TEST(SpinningWheel, ClosingAfterTheFreeSpinStartsTheCooldownThen) {
    OpenWheel s;
    s.Click("SpinBtn");
    ASSERT_TRUE(s.wheel->spinning());
    EXPECT_FALSE(s.wheel->CancleBtn->interactable) << "no closing while the wheel turns";
    s.Click("CancleBtn");
    EXPECT_TRUE(s.Shown("SpinPanel"));
    s.SpinToTheEnd();
    EXPECT_FALSE(s.Shown("SpinBtn"));
    EXPECT_TRUE(s.Shown("RewardSpinBtn"));
    EXPECT_TRUE(s.wheel->CancleBtn->interactable);
    // The wait separates the end of the spin from the close. A cooldown counted from the spin's
    // end would be about 5 s off, far outside the 0.02 s tolerance below.
    s.Seconds(5);
    s.Click("CancleBtn");
    EXPECT_FALSE(s.Shown("SpinPanel"));
    EXPECT_TRUE(s.wheel->StartAwaitTrigger);
    EXPECT_NEAR(s.wheel->LastWatch, s.now(), 0.02) << "the cooldown counts from the close";
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::Timer, 0), s.wheel->LastWatch);
}

TEST(SpinningWheel, AdSpinThroughTheRewardedDispatcherAndTheCloseCountsFromItsStart) {
    OpenWheel s;
    s.Click("SpinBtn");
    s.SpinToTheEnd();
    auto* rewarded = s.world.FindObjectOfType<RewardedManager>();
    ASSERT_NE(rewarded, nullptr);
    s.Click("RewardSpinBtn");
    EXPECT_EQ(rewarded->status_reward, SpinningWheel::kRewardCode);
    if (s.Shown("NoInternetPopUp")) s.Click("ClosePopUp");  // no ad network in this test
    // Taken after the clicks, since each click runs a frame, and right before GetReward, which
    // starts the spin with no frame in between.
    const double adSpinStart = s.now();
    rewarded->GetReward();  // the ad manager reports the reward earned
    EXPECT_EQ(rewarded->status_reward, 0);
    ASSERT_TRUE(s.wheel->spinning());
    EXPECT_TRUE(s.Shown("TextSpin"));
    EXPECT_FALSE(s.Shown("RewardSpinBtn"));
    EXPECT_TRUE(s.Shown("SpinBtn"));
    EXPECT_FALSE(s.wheel->SpinBtn->interactable) << "spent";
    s.SpinToTheEnd();
    EXPECT_TRUE(s.wheel->afterReward);
    // Moves the close well away from the spin's start, so the last check can tell the two times
    // apart.
    s.Seconds(6);
    s.Click("CancleBtn");
    EXPECT_FALSE(s.Shown("SpinPanel"));
    EXPECT_TRUE(s.wheel->StartAwaitTrigger);
    EXPECT_NEAR(s.wheel->LastWatch, adSpinStart, 0.02) << "the cooldown counts from the ad spin's start";
}

TEST(SpinningWheel, PanelClosesThirtySecondsAfterTheAdSpinStarted) {
    OpenWheel s;
    s.Click("SpinBtn");
    s.SpinToTheEnd();
    s.wheel->GetRewardSpin();
    // 29.9 s and then 0.2 s more straddle the 30 s mark: the panel must be open at 29.9 and shut
    // at 30.1.
    s.Seconds(29.9);
    EXPECT_TRUE(s.Shown("SpinPanel"));
    // 180 - 29.9 leaves 150.1 s, which is 2 minutes 30 with the fraction dropped. The label
    // carries a leading "00 : " that FormatCountdown does not produce.
    EXPECT_EQ(s.TextOf("TextSpin"), "00 : 02 : 30") << "about two and a half minutes left of 180 s";
    s.Seconds(0.2);
    EXPECT_FALSE(s.Shown("SpinPanel"));
    // The default is 1, so a key that was not written fails the check.
    EXPECT_EQ(Prefs::GetInt(keys::OpenSpinAgain, 1), 0);
    EXPECT_TRUE(s.wheel->StartAwaitTrigger);
}

TEST(SpinningWheel, NoAdSpinWithoutADispatcher) {
    OpenWheel s;
    s.Click("SpinBtn");
    s.SpinToTheEnd();
    // Cleared only after the free spin, since the ad button is offered once that spin has ended.
    s.wheel->rewardedManager.RequestReward = nullptr;
    s.Click("RewardSpinBtn");
    EXPECT_TRUE(s.Shown("RewardSpinBtn")) << "the offer stays";
    EXPECT_FALSE(s.wheel->spinning());
}

TEST(SpinningWheel, CountdownFormat) {
    // Fractions are cut, not rounded: 59.99 stays at 59 seconds instead of becoming a minute, and
    // 0.5 already reads zero.
    for (auto [remaining, text] : std::vector<std::pair<float, std::string>>{
             {60, "01 : 00"}, {59.99f, "00 : 59"}, {150.02f, "02 : 30"}, {0.5f, "00 : 00"}}) {
        SCOPED_TRACE(remaining);
        EXPECT_EQ(SpinningWheel::FormatCountdown(remaining), text);
    }
}

}  // namespace
}  // namespace decant::economy
