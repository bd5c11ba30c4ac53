// The win screen's two progress bars in a real game scene: the stretches stored across wins, the texts and
// fills, the animation and what opens after it.

#include "../support/SoundsHeard.h"
#include "winflow_support.h"

namespace decant::economy {
namespace {

namespace keys = common::keys;
using store::Prefs;
using testing::Schedule;
using testing::WinFlow;

float Fill(WinFlow& flow, const std::string& name) {
    return flow.Find(name)->GetComponent<engine::Image>()->fillAmount;
}

// B = 3, 7, 12 and G = 8, 13, 20: level 7 won after levels 3 to 6 (stretch 3-7 stored, the bar at 3/4), and
// the card collected.
TEST(FilledBarContol, WorkedExample) {
    WinFlow flow(
        7,
        [] {
            Prefs::SetInt(keys::Setter, 3);
            Prefs::SetInt(keys::Next_Bonus, 7);
            Prefs::SetFloat(keys::Filled, 0.75f);
        },
        Schedule({3, 7, 12}, {8, 13, 20}));
    flow.Win();
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "4/4");
    EXPECT_FLOAT_EQ(flow.bars->PercentFilledCard, 1);
    EXPECT_EQ(Prefs::GetInt(keys::Setter, -1), 7);  // the stretch for this win, stored at once
    EXPECT_EQ(Prefs::GetInt(keys::Next_Bonus, -1), 12);
    EXPECT_FALSE(flow.Shown("FilledBarGift"));
    EXPECT_FALSE(flow.Shown("EarnedPanel"));  // the card comes first

    // The card bar fills in about half a second; the check mark shows; the card opens 0.5 s later.
    // From the stored 0.75, a few frames in; a quarter second later about halfway to 1.
    EXPECT_GE(Fill(flow, "BarCardFilled"), 0.75f);
    EXPECT_LT(Fill(flow, "BarCardFilled"), 0.8f);
    flow.Seconds(0.2);
    EXPECT_NEAR(Fill(flow, "BarCardFilled"), 0.875f, 0.04f);
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("CheckMarkBarCard"); }, 0.5));
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::Filled, 0), 1);
    EXPECT_FLOAT_EQ(Fill(flow, "BarCardFilled"), 1);
    flow.Seconds(0.45);
    EXPECT_FALSE(flow.Shown("AddBonusMenu"));
    EXPECT_TRUE(flow.Shown("Blocked"));
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 0.2));
    EXPECT_FALSE(flow.Shown("Blocked"));
    // The card's fanfare on its own channel: the win sound before it is the last the bonus channel played.
    const std::vector<std::string> heard = testsupport::Heard(flow.world());
    EXPECT_EQ(testsupport::Count(heard, "reward@reward"), 1);
    std::vector<std::string> onBonus;
    std::copy_if(heard.begin(), heard.end(), std::back_inserter(onBonus),
                 [](const std::string& h) { return h.ends_with("@bonus"); });
    ASSERT_FALSE(onBonus.empty());
    EXPECT_EQ(onBonus.back(), "win_sound@bonus");

    // Collecting resets: 0 of the new stretch, and the bar drains to 0.
    ASSERT_TRUE(flow.Tap("Claim"));
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "0/5");
    EXPECT_FALSE(flow.Shown("CheckMarkBarCard"));
    ASSERT_TRUE(flow.RunUntil([&] { return Prefs::GetFloat(keys::Filled, 1) == 0; }, 1));
    EXPECT_FLOAT_EQ(Fill(flow, "BarCardFilled"), 0);
}

// Each bar starts from its own stored fill: the gift bar waits at its value while the card bar fills.
TEST(FilledBarContol, TheGiftBarStartsFromItsOwnStoredFill) {
    WinFlow flow(
        10,
        [] {
            Prefs::SetInt(keys::Setter, 7);
            Prefs::SetInt(keys::Next_Bonus, 12);
            Prefs::SetFloat(keys::Filled, 0.4f);
            Prefs::SetInt(keys::Setter_gift, 8);
            Prefs::SetInt(keys::Next_Bonus_Gift, 13);
            Prefs::SetFloat(keys::Filled_Gift, 0.2f);
        },
        Schedule({3, 7, 12}, {8, 13, 20}));
    flow.Win();
    ASSERT_TRUE(flow.Shown("FilledBarGift"));
    EXPECT_FLOAT_EQ(Fill(flow, "BarGiftFilled"), 0.2f);
    EXPECT_GE(Fill(flow, "BarCardFilled"), 0.4f);
}

TEST(FilledBarContol, FreshInstallWinningLevel1ShowsAThird) {
    WinFlow flow(1);
    flow.Win();
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "1/3");
    flow.Seconds(0.25);
    const float halfway = Fill(flow, "BarCardFilled");
    EXPECT_GT(halfway, 0.1f);
    EXPECT_LT(halfway, 0.25f);
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 1));
    EXPECT_NEAR(Fill(flow, "BarCardFilled"), 1.0f / 3, 1e-6);
}

TEST(FilledBarContol, GiftBarHiddenUpToLevel8) {
    struct Case {
        int level;
        bool shown;
        const char* text;
    };
    for (const Case& c :
         {Case{7, false, ""}, Case{8, false, ""}, Case{9, true, "1/5"}, Case{12, true, "4/5"}}) {
        SCOPED_TRACE(c.level);
        WinFlow flow(c.level, [] { Prefs::SetInt(keys::Rate, 1); });
        flow.Win();
        EXPECT_EQ(flow.Shown("FilledBarGift"), c.shown);
        if (c.shown) {
            EXPECT_EQ(flow.TextOf("BarGiftTxt"), c.text);
        }
    }
}

TEST(FilledBarContol, PastTheLastBonusLevelTheCardBarIsHidden) {
    WinFlow flow(13, {}, Schedule({3, 7, 12}, {8, 13, 20}));
    flow.Win();
    EXPECT_FALSE(flow.Shown("FilledBarCard"));
}

TEST(FilledBarContol, WinningTheLastBonusLevelLeavesTheCardBarFullAfterTheReset) {
    WinFlow flow(
        12,
        [] {
            Prefs::SetInt(keys::Setter, 7);
            Prefs::SetInt(keys::Next_Bonus, 12);
        },
        Schedule({3, 7, 12}, {}));
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
    ASSERT_TRUE(flow.Tap("Claim"));
    EXPECT_EQ(flow.TextOf("BarCardTxt"), "5/5");
    flow.Seconds(1);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::Filled, 0), 1);
}

TEST(FilledBarContol, ABonusAndGiftLevelShowsTheCardThenTheGiftBoxes) {
    WinFlow flow(
        13,
        [] {
            Prefs::SetInt(keys::Setter, 7);
            Prefs::SetInt(keys::Next_Bonus, 13);
            Prefs::SetInt(keys::Setter_gift, 8);
            Prefs::SetInt(keys::Next_Bonus_Gift, 13);
        },
        Schedule({7, 13, 20}, {8, 13, 20}));
    flow.Win();
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
    EXPECT_FALSE(flow.Shown("GiftPanel"));
    EXPECT_FALSE(flow.Shown("CheckMarkaGift"));
    ASSERT_TRUE(flow.Tap("Claim"));
    ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("GiftPanel"); }, 2));
    EXPECT_FALSE(flow.Shown("AddBonusMenu"));
}

struct CardThenGiftCase {
    const char* name;
    int level;  // 13: the card is free; 20: it takes an advert or is given up
    const char* control;
    bool adPays;  // the advert the control asks for pays
};

// Once the card has been dealt with, the earned panel is up while the bars run again towards the gift boxes:
// the input block stays until the boxes open, so its next-level control cannot skip them.
TEST(FilledBarContol, TheCardsEndKeepsTheBlockUntilTheGiftBoxesOpen) {
    const std::vector<CardThenGiftCase> cases = {
        {"claimed free", 13, "Claim", false},
        {"given up", 20, "LoseIt", false},
        {"claimed for an advert", 20, "Claim_1", true},
    };
    for (const CardThenGiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stretches that lead to the level, as the wins before it stored them.
        const bool first = c.level == 13;
        WinFlow flow(
            c.level,
            [&] {
                Prefs::SetInt(keys::Setter, first ? 7 : 13);
                Prefs::SetInt(keys::Next_Bonus, c.level);
                Prefs::SetInt(keys::Setter_gift, first ? 8 : 13);
                Prefs::SetInt(keys::Next_Bonus_Gift, c.level);
            },
            Schedule({7, 13, 20}, {8, 13, 20}));
        flow.Win();
        ASSERT_TRUE(flow.RunUntil([&] { return flow.Shown("AddBonusMenu"); }, 2));
        ASSERT_TRUE(flow.Tap(c.control));
        if (c.adPays) {
            flow.CloseNoVideoNotice();
            flow.rewarded->GetReward();
        }
        ASSERT_TRUE(flow.Shown("EarnedPanel"));
        EXPECT_TRUE(flow.Shown("Blocked"));
        // The next-level control pressed in every frame until the boxes open.
        const int coins = flow.Coins();
        ASSERT_TRUE(flow.RunUntil(
            [&] {
                flow.Tap("NextLevelButton");
                return flow.Shown("GiftPanel");
            },
            3));
        EXPECT_FALSE(flow.win->payingOut());
        EXPECT_EQ(flow.Coins(), coins);
        EXPECT_FALSE(flow.Shown("Blocked"));  // the boxes are for picking
    }
}

TEST(FilledBarContol, StoredStretchesOutOfStepNeverOverfillOrDivideByZero) {
    WinFlow flow(50, [] {
        Prefs::SetInt(keys::Setter, 3);
        Prefs::SetInt(keys::Next_Bonus, 3);  // a torn pair
    });
    flow.Win();
    EXPECT_FLOAT_EQ(flow.bars->PercentFilledCard, 1);
    ASSERT_TRUE(flow.RunUntil([&] { return !flow.Shown("Blocked"); }, 2));
    EXPECT_LE(Prefs::GetFloat(keys::Filled, 0), 1);
    EXPECT_GE(Prefs::GetFloat(keys::Filled_Gift, 0), 0);
    EXPECT_LE(Prefs::GetFloat(keys::Filled_Gift, 0), 1);
}

}  // namespace
}  // namespace decant::economy
