// The bonus buttons in a real game scene: which show by level, carrying each bonus out, the mix mode, the
// offers and the coin offer's close control.

#include "../economy/EconomyTestSupport.h"
#include "economy/WalletRange.h"

namespace decant::economy {
namespace {

using testing::EconomyScene;
using testing::MakeLevel;
namespace keys = common::keys;
using store::Prefs;

// Seeds go in through `before` because the start of the scene already reads the stored values: the
// badges are drawn from them, and a first-start grant depends on whether a key is present. Without
// a second argument the function is empty and the case seeds nothing.
EconomyScene::Options AtLevel(int level, std::function<void()> before = {}) {
    EconomyScene::Options o;
    o.level = level;
    o.before = std::move(before);
    return o;
}

// Levels 6 to 9 lie on both sides of the two thresholds: the extra bottle's button appears from 7
// and the mix button from 9. Buttons 2 and 3 are expected at all four levels.
TEST(BonusBehuvior, ButtonsShowByLevel) {
    struct Case {
        int level;
        bool extra, mix;
    };
    for (const Case c :
         {Case{6, false, false}, Case{7, true, false}, Case{8, true, false}, Case{9, true, true}}) {
        SCOPED_TRACE(c.level);
        EconomyScene s(AtLevel(c.level));
        EXPECT_EQ(s.Shown("DelAndUseBonus_0"), c.extra);
        EXPECT_EQ(s.Shown("DelAndUseBonus_1"), c.mix);
        EXPECT_TRUE(s.Shown("DelAndUseBonus_2"));
        EXPECT_TRUE(s.Shown("DelAndUseBonus_3"));
    }
}

TEST(BonusBehuvior, BadgesShowTheCountOrThePlus) {
    // One type is owned and one stands at zero, so a single scene shows both looks of a badge.
    // Level 9 is used because the mix button, which carries badge 1, is hidden below it.
    EconomyScene s(AtLevel(9, [] {
        Prefs::SetInt(keys::Bonus_1, 2);
        Prefs::SetInt(keys::Bonus_3, 0);
    }));
    EXPECT_TRUE(s.Shown("BonusTextIcon_1"));
    EXPECT_FALSE(s.Shown("BonusRewFlapIcon_1"));
    EXPECT_EQ(s.TextOf("BonusText_1"), "2");
    EXPECT_FALSE(s.Shown("BonusTextIcon_3"));
    EXPECT_TRUE(s.Shown("BonusRewFlapIcon_3"));
    EXPECT_EQ(s.TextOf("BonusText_3"), "+");
    // No frame is run between the grant and the checks, so AddBonus itself has to redraw the
    // badge: 0 + 3 turns "+" into "3" and brings the count icon back.
    s.bonus->AddBonus(kBackStep, 3);
    EXPECT_EQ(s.TextOf("BonusText_3"), "3");
    EXPECT_TRUE(s.Shown("BonusTextIcon_3"));
}

TEST(BonusBehuvior, AddBonusStoresOnlyWhereTheCodeHasACount) {
    EconomyScene s(AtLevel(2));
    // Beside the real keys the list holds the names that joining "Bonus_" to types 6, 8 and -1
    // would give, so a write under a made-up key is caught too.
    const std::vector<std::string> every = {keys::Bonus_0,   keys::Bonus_1,  keys::Bonus_2,  keys::Bonus_3,
                                            keys::openTubes, keys::openBack, keys::openCork, "Bonus_6",
                                            "Bonus_8",       "Bonus_-1"};
    // The keys must be absent, not zero: the checks below read with a default of -1 and take that
    // as "nothing was written".
    for (const std::string& k : every)
        Prefs::DeleteKey(k.c_str());
    struct Case {
        int type;
        const char* key;  // nullptr: nothing stored anywhere
    };
    // Types 4, 5 and 7 are stored under keys with names of their own. Type 6 lies between them yet
    // has no count, and 8 and -1 lie just outside the range on either side.
    for (const Case c :
         {Case{0, keys::Bonus_0}, Case{3, keys::Bonus_3}, Case{4, keys::openTubes}, Case{5, keys::openBack},
          Case{7, keys::openCork}, Case{6, nullptr}, Case{8, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE(c.type);
        // Two grants show that amounts add up and do not replace each other: a bonus count goes 0,
        // 2, 3 and a style counter 1, 3, 4.
        s.bonus->AddBonus(c.type, 2);
        s.bonus->AddBonus(c.type, 1);
        // A style counter starts from 1, as the shop reads it absent; a bonus count from 0.
        const int expected = 3 + (c.type >= 4 ? 1 : 0);
        // The whole list is read for each type, so a grant that also landed on a second key would
        // fail. The null test comes first because comparing a std::string with a null pointer is
        // undefined.
        for (const std::string& k : every)
            EXPECT_EQ(Prefs::GetInt(k.c_str(), -1), c.key && k == c.key ? expected : -1) << k;
        // The next type expects -1 under this key, so the count may not outlive its own round.
        if (c.key) Prefs::DeleteKey(c.key);
    }
}

// A grant never overflows a count: it saturates at kBonusCountMax.
TEST(BonusBehuvior, GrantsSaturateAtTheCountRange) {
    // The seed is one below the largest int, so a plain sum with the 5 granted below would
    // overflow, which is undefined for signed values.
    EconomyScene s(AtLevel(2, [] { Prefs::SetInt(keys::Bonus_3, 2147483647 - 1); }));
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3), 2147483647 - 1) << "clamped only at start-up";
    s.bonus->AddBonus(kBackStep, 5);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3), kBonusCountMax);
    // Here the count already stands at the cap and the grant is the largest int. The bound has to
    // be applied before or while adding, since an int sum would already have overflowed.
    s.bonus->AddBonus(kBackStep, 2147483647);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3), kBonusCountMax);
    // Type 4 is a style counter stored in openTubes, so the cap holds for that kind of count as
    // well.
    s.bonus->AddBonus(4, 2147483647);
    EXPECT_EQ(Prefs::GetInt(keys::openTubes), kBonusCountMax);
}

// The bonus is taken when the mix is armed, and the press that disarms it takes another, so the
// count goes 3, 2, 1. Giving one back is left to the cancel control, which the next case presses.
TEST(BonusBehuvior, MixPressedTwiceTakesTwoAndDisarmsWithoutMixing) {
    EconomyScene::Options o = AtLevel(9, [] { Prefs::SetInt(keys::Bonus_1, 3); });
    // Index 0 of the first bottle holds 'R'. A mix would turn "RB" into "BR" and put 'B' there,
    // which is how the last check can tell that nothing was mixed.
    o.board = MakeLevel({"RB", "BR", "", "RB"}, 2);
    EconomyScene s(o);
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    EXPECT_TRUE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 2);
    EXPECT_TRUE(s.Shown("AnimSwitcher"));
    EXPECT_TRUE(s.Shown("switchButton_0"));
    // While the mix is armed neither look of the badge is shown, although 2 are still owned. The
    // count returns once it is disarmed.
    EXPECT_FALSE(s.Shown("BonusTextIcon_1"));
    EXPECT_FALSE(s.Shown("BonusRewFlapIcon_1"));
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 1);
    EXPECT_FALSE(s.Shown("AnimSwitcher"));
    EXPECT_FALSE(s.Shown("switchButton_1"));
    EXPECT_EQ(s.TextOf("BonusText_1"), "1");
    // No bottle was mixed.
    EXPECT_EQ(board::testing::Board::LetterOf(s.levle->bottles[0]->bottleColors[0]), 'R');
}

TEST(BonusBehuvior, AnArmedMixMixesTheNextTappedBottleAndACancelGivesItBack) {
    EconomyScene s(AtLevel(9, [] { Prefs::SetInt(keys::Bonus_1, 1); }));
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    // The charge falls at arming, before a bottle is chosen, so the tap that mixes must leave the
    // count at 0 and not take a second one.
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);
    s.TapBottle(0);  // "RB" becomes "BR"
    EXPECT_EQ(board::testing::Board::LetterOf(s.levle->bottles[0]->bottleColors[0]), 'B');
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);
    EXPECT_TRUE(s.Shown("BonusRewFlapIcon_1"));

    // The count goes from 0 to 1 by the grant, back to 0 by arming, and to 1 again when
    // switchButton_0 cancels.
    s.bonus->AddBonus(kMix, 1);
    ASSERT_TRUE(s.Click("DelAndUseBonus_1"));
    ASSERT_TRUE(s.Click("switchButton_0"));
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 1);
    s.bonus->CancelSwitch();  // disarmed: nothing given
    EXPECT_EQ(s.Stored(keys::Bonus_1), 1);
}

TEST(BonusBehuvior, BackStepTakesOneOnlyWhenAPourCanBeUndone) {
    EconomyScene::Options o = AtLevel(1, [] { Prefs::SetInt(keys::Bonus_3, 2); });
    // The last letter is the top layer, so the B of "RB" can go onto "B": bottle 0 falls from 2
    // layers to 1 and bottle 1 rises from 1 to 2.
    o.board = MakeLevel({"RB", "B", "", "RR"}, 2);
    EconomyScene s(o);
    // Click succeeds even when the press has no effect, so the stored count is what tells whether
    // a back step was taken.
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));  // empty history
    EXPECT_EQ(s.Stored(keys::Bonus_3), 2);
    s.TapBottle(0);
    s.TapBottle(1);
    // This makes sure the pour is still running. Without it the next press could come after the
    // pour and would no longer check the busy board.
    ASSERT_TRUE(s.levle->bottles[0]->Active);
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));  // mid-pour: the board is busy
    EXPECT_EQ(s.Stored(keys::Bonus_3), 2);
    // The pour can be undone once BackColorCheck turns true, so the press below is the first one
    // that may cost a bonus.
    ASSERT_TRUE(s.RunUntil([&] { return s.levle->BackColorCheck(); }));
    EXPECT_EQ(s.levle->bottles[1]->numberOfColorsInBottle, 2);
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));
    EXPECT_EQ(s.Stored(keys::Bonus_3), 1);
    EXPECT_EQ(s.levle->bottles[1]->numberOfColorsInBottle, 1);
    EXPECT_EQ(s.levle->bottles[0]->numberOfColorsInBottle, 2);
    EXPECT_EQ(s.TextOf("BonusText_3"), "1");
}

TEST(BonusBehuvior, TheExtraBottleIsUsedOncePerLevelFromTheButton) {
    // Two are owned, so when the second press takes nothing the reason cannot be an empty count.
    EconomyScene s(AtLevel(8, [] { Prefs::SetInt(keys::Bonus_0, 2); }));
    board::BottleController* extra = s.levle->bottles.back();
    // The placeholder is the last bottle of the list. Using the bonus clears its ghost flag in
    // place, so this pointer stays good for the checks after the press.
    ASSERT_TRUE(extra->ItsGhostBonus);
    ASSERT_TRUE(s.Click("DelAndUseBonus_0"));
    EXPECT_EQ(s.Stored(keys::Bonus_0), 1);
    EXPECT_FALSE(extra->ItsGhostBonus);
    EXPECT_FALSE(extra->BonusObject->activeSelf());
    EXPECT_TRUE(s.levle->Add_bottle_used);
    EXPECT_TRUE(s.Shown("AddBottleSprite"));
    EXPECT_FALSE(s.Shown("BonusTextIcon_0"));
    ASSERT_TRUE(s.Click("DelAndUseBonus_0"));
    EXPECT_EQ(s.Stored(keys::Bonus_0), 1);
    // Two presses leave one event. Its parameter is the count owned before the bonus was taken, 2,
    // while 1 is stored afterwards.
    const auto presses = s.Events("add_tube_press");
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].params, (sim::TextPairs{{"bottle", "2"}}));
}

TEST(BonusBehuvior, RestartTakesOneAndReloadsWithoutOneOpensTheOfferAndBothDropTheSave) {
    for (int owned : {1, 0}) {
        SCOPED_TRACE(owned);
        EconomyScene::Options o = AtLevel(3, [owned] {
            Prefs::SetInt(keys::Bonus_2, owned);
            Prefs::SetInt(keys::Bonus_3, 0);  // present: no first-start grant
        });
        o.board = MakeLevel({"RB", "B", "", "RR"}, 2);
        EconomyScene s(o);
        s.TapBottle(0);
        s.TapBottle(1);
        ASSERT_TRUE(s.RunUntil([&] { return s.levle->BackColorCheck(); }));
        // A save must exist before the press, or finding 0 after it would prove nothing.
        ASSERT_EQ(s.Stored(keys::DataIsSave), 1);
        ASSERT_TRUE(s.Click("DelAndUseBonus_2"));
        EXPECT_EQ(s.Stored(keys::DataIsSave), 0);
        // Both rounds end at 0, by 1 - 1 with one owned and by an untouched 0 with none, so the
        // checks below are what tell the two paths apart.
        EXPECT_EQ(s.Stored(keys::Bonus_2), 0);
        EXPECT_EQ(s.bonusPanel->activeSelf(), owned == 0);
        EXPECT_EQ(s.bonus->gameScManger.Blocked->activeSelf(), owned == 1);
        const auto restarts = s.Events("level_restart");
        ASSERT_EQ(restarts.size(), owned == 1 ? 1u : 0u);
        if (owned == 1) {
            EXPECT_EQ(restarts[0].params, (sim::TextPairs{{"level", "3"}}));
        }
        // The restart is not immediate, so time has to pass before the board is read. Find then
        // looks the objects up again, because the reload replaces those the fixture pointed to.
        s.Run(1.5);
        // The reload brings the level back from the catalogue.
        s.Find();
        // One layer means the pour is gone with the reload; two means the old board still stands
        // behind the offer.
        EXPECT_EQ(s.levle->bottles[1]->numberOfColorsInBottle, owned == 1 ? 1 : 2);
    }
}

TEST(BonusPanel, TheTubeOfferWith150CoinsShowsItsTextsAndSendsThePlayerToTheCoinOffer) {
    EconomyScene s(AtLevel(8, [] { Prefs::SetInt(keys::Coins, 150); }));
    ASSERT_TRUE(s.Click("DelAndUseBonus_0"));  // none owned
    ASSERT_TRUE(s.bonusPanel->activeSelf());
    auto* panel = s.bonusPanel->GetComponent<BonusPanel>();
    EXPECT_EQ(panel->Lable->text, "More Tube");
    EXPECT_EQ(panel->RewTxt->text, "+1 Tube");
    EXPECT_EQ(panel->CointTxt->text, "+1 Tube");
    EXPECT_EQ(panel->Price->text, "200");
    // Index 1 of the colours and pictures is the look for a price the player cannot pay: 200
    // against 150 coins.
    EXPECT_EQ(panel->Price->color, panel->CoinTextColor[1]);
    EXPECT_EQ(panel->Coin->gameObject()->GetComponent<engine::Image>()->sprite, panel->CoinTextSprite[1]);
    ASSERT_TRUE(s.Click("CoinSpendCall"));
    EXPECT_EQ(s.Stored(keys::Coins), 150);
    EXPECT_EQ(s.Stored(keys::Bonus_0), 0);
    EXPECT_FALSE(s.bonusPanel->activeSelf());
    EXPECT_TRUE(s.coinOffer->activeSelf());
    // The amount is the offer's own, not the 200 - 150 that happens to be missing: with 20 coins
    // the offer's ad also pays 50.
    EXPECT_EQ(s.coinOffer->GetComponent<CoinOfferPanel>()->RewTxt->text, "+ 50");
    EXPECT_EQ(panel->CoinTextMenu->triggerHistory().back(), "NotCoins");
    EXPECT_EQ(s.Events("open_offer_coin_1").size(), 1u);
    EXPECT_EQ(panel->Rew->onClick.size(), 0u);
    EXPECT_EQ(panel->Coin->onClick.size(), 0u);
    // The close control leaves without an ad.
    ASSERT_TRUE(s.Click("CloseOffer"));
    EXPECT_FALSE(s.coinOffer->activeSelf());
    // No overlay and an empty reward slot together show that closing did not ask for an ad.
    EXPECT_EQ(s.world.Find("AdOverlay"), nullptr);
    EXPECT_EQ(s.rewarded->status_reward, 0);
}

TEST(BonusPanel, BuyingForCoinsSpendsThePriceGrantsTheCountAndCountsDown) {
    struct Case {
        int type;
        int price, count;
        const char* event;
    };
    for (const Case c : {Case{0, 200, 1, "add_ tube_buy"}, Case{1, 150, 2, "mix_color_buy"},
                         Case{2, 100, 2, "restart_bons_buy"}, Case{3, 150, 5, "Backstep_Coin_buy"}}) {
        SCOPED_TRACE(c.type);
        // All four counts start at zero, so a press opens the offer instead of using a bonus, and
        // the count stored afterwards equals the amount granted.
        EconomyScene s(AtLevel(9, [] {
            Prefs::SetInt(keys::Coins, 250);
            Prefs::SetInt(keys::Bonus_0, 0);
            Prefs::SetInt(keys::Bonus_1, 0);
            Prefs::SetInt(keys::Bonus_2, 0);
            Prefs::SetInt(keys::Bonus_3, 0);
        }));
        ASSERT_TRUE(s.Click("DelAndUseBonus_" + std::to_string(c.type)));
        EXPECT_EQ(s.bonusPanel->GetComponent<BonusPanel>()->Price->text, std::to_string(c.price));
        ASSERT_TRUE(s.Click("CoinSpendCall"));
        // The stored balance changes at once, for example 250 - 200 = 50 for type 0, while the
        // coin text needs the 0.6 seconds below to count down to it.
        EXPECT_EQ(s.Stored(keys::Coins), 250 - c.price);
        EXPECT_EQ(s.Stored(BonusBehuvior::CountKey(c.type).c_str()), c.count);
        EXPECT_FALSE(s.bonusPanel->activeSelf());
        EXPECT_EQ(s.Events(c.event).size(), 1u);
        EXPECT_EQ(s.RewardPopUps().size(), 1u);
        s.Run(0.6);
        EXPECT_EQ(s.TextOf("coinTextGame"), std::to_string(250 - c.price));
        EXPECT_EQ(s.TextOf("BonusText_" + std::to_string(c.type)), std::to_string(c.count));
    }
}

TEST(BonusPanel, ClosingDropsTheHandlers) {
    EconomyScene s;
    // The zero is written once the scene is up, so a grant made at its start cannot fill the count
    // again before the press.
    Prefs::SetInt(keys::Bonus_3, 0);
    ASSERT_TRUE(s.Click("DelAndUseBonus_3"));
    EXPECT_EQ(s.bonusPanel->GetComponent<BonusPanel>()->Lable->text, "More Backstep");
    ASSERT_TRUE(s.Click("CloseThis"));
    EXPECT_FALSE(s.bonusPanel->activeSelf());
    auto* panel = s.bonusPanel->GetComponent<BonusPanel>();
    // Sizes cannot be negative, so a sum of 0 means both lists are empty. Handlers left behind
    // would run again, beside the new ones, after the next opening.
    EXPECT_EQ(panel->Rew->onClick.size() + panel->Coin->onClick.size(), 0u);
}

}  // namespace
}  // namespace decant::economy

namespace decant::economy {
namespace {

// The first sorting sprite stands for the whole bottle, so orders can be compared between bottles.
int OrderOf(board::BottleController* b) {
    return b->SortingSprite[0]->sortingOrder;
}

TEST(BonusBehuvior, TheExtraBottleTutorialOfLevelSevenGrantsOneSpendsItAndLowersTheBottleAgain) {
    testing::EconomyScene s(AtLevel(7, [] {
        Prefs::SetInt(keys::Bonus_0, 0);
        Prefs::DeleteKey(keys::BonusTutorial_7);  // its prompt is due: the extra slot is lifted for it
    }));
    board::BottleController* last = s.levle->bottles.back();
    const int normal = OrderOf(s.levle->bottles[0]);
    // The seed was 0, so this 1 was granted by the scene for the tutorial, and the call below
    // spends it.
    EXPECT_EQ(s.Stored(keys::Bonus_0), 1);
    EXPECT_EQ(OrderOf(last), normal + 20);
    s.bonus->AddBottleTutorial();
    EXPECT_FALSE(last->ItsGhostBonus);
    EXPECT_EQ(s.Stored(keys::Bonus_0), 0);
    EXPECT_EQ(s.TextOf("BonusText_0"), "+");
    // The bottle comes down with a delay: it is still 20 above the others after 0.5 seconds and
    // back in line by 0.7.
    s.Run(0.5);
    EXPECT_EQ(OrderOf(last), normal + 20);
    s.Run(0.2);
    EXPECT_EQ(OrderOf(last), normal);
}

TEST(BonusBehuvior, TheMixTutorialArmsWithoutTakingAndMixesTheSecondBottle) {
    testing::EconomyScene s(AtLevel(9, [] { Prefs::SetInt(keys::Bonus_1, 0); }));
    board::BottleController* second = s.levle->bottles[1];  // "BR"
    const int normal = OrderOf(second);
    s.bonus->TutorialSwitch();
    EXPECT_TRUE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);  // the armed mix is the prompt's own
    EXPECT_TRUE(s.Shown("AnimSwitcher"));
    // The cancel control stays hidden here. In the ordinary mix it hands one bonus back, and this
    // time none was taken.
    EXPECT_FALSE(s.Shown("switchButton_0"));
    EXPECT_EQ(OrderOf(second), normal + 20);
    s.bonus->TutorialSwitchSetter();
    // The mix turned "BR" into "RB", so index 0 now holds 'R'.
    EXPECT_EQ(board::testing::Board::LetterOf(second->bottleColors[0]), 'R');
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_EQ(s.Stored(keys::Bonus_1), 0);
    EXPECT_FALSE(s.Shown("AnimSwitcher"));
    s.Run(0.7);
    EXPECT_EQ(OrderOf(second), normal);
}

}  // namespace
}  // namespace decant::economy
