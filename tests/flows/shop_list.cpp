// The cosmetics shop in a real game scene: unlocks by counter, when it opens, the choices applied to the
// board at once, the tabs, the tutorial choices and the bottles' effects while it is open.

#include <map>
#include <vector>

#include "../support/RecordingAnalytics.h"
#include "board/BottleController.h"
#include "economy/BonusBehuvior.h"
#include "platform/sdk/Sdks.h"
#include "wheel_support.h"

namespace decant::economy {
namespace {

using testing::CatalogueWith;
using testing::DataWith;
using testing::MakeLevel;
using testing::WheelScene;
namespace keys = common::keys;
using store::Prefs;
using Tab = ShopList::Tab;

// Positions of the unlocked items of a tab's list, as its buttons show them.
std::vector<int> UnlockedButtons(const ShopList& shop, Tab tab) {
    // Also checks every item on the way: a button is either clickable or shows its lock, never
    // both or neither. Child 1 of an item's button is the lock and child 2, read by ChosenShown(),
    // the chosen marker, so a change in child order breaks both helpers.
    std::vector<int> open;
    const auto& buttons = shop.buttons(tab);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool clickable = buttons[i]->GetComponent<engine::Button>()->interactable;
        const bool lockShown = buttons[i]->transform().GetChild(1)->gameObject().activeSelf();
        EXPECT_NE(clickable, lockShown) << "item " << i;
        if (clickable) open.push_back(static_cast<int>(i));
    }
    return open;
}

bool ChosenShown(const ShopList& shop, Tab tab, int i) {
    return shop.buttons(tab).at(static_cast<size_t>(i))->transform().GetChild(2)->gameObject().activeSelf();
}

// A tab that is neither tube nor back gets the cork button.
const char* TabButton(Tab tab) {
    return tab == Tab::tube ? "tube_btn_shop" : tab == Tab::back ? "back_btn_shop" : "cork_btn_shop";
}

// With no counter stored the shop reads 1, and an item opens when the counter is above its own
// number, so just the item at 0 is open. With no choice stored either, item 0 also carries the
// marker.
TEST(ShopList, WithNoCounterStoredExactlyTheItemsAtZeroAreUnlocked) {
    WheelScene s(5);
    s.Click("clickOnShopbtn");
    ASSERT_TRUE(s.Shown("shop_panel"));
    for (Tab tab : {Tab::tube, Tab::back, Tab::cork}) {
        s.Click(TabButton(tab));
        ASSERT_EQ(s.shop->selectedTab(), tab);
        EXPECT_EQ(UnlockedButtons(*s.shop, tab), std::vector<int>{0});
        EXPECT_TRUE(ChosenShown(*s.shop, tab, 0));
    }
}

TEST(ShopList, LockedItemsSayHowManyPrizesUnlockThemAndATapOnOneAnswers) {
    WheelScene s(5);
    s.Click("clickOnShopbtn");
    const auto& buttons = s.shop->buttons(Tab::tube);
    ASSERT_GE(buttons.size(), 3u);
    auto caption = [&](size_t i) {
        return buttons[i]
            ->transform()
            .GetChild(1)
            ->gameObject()
            .GetComponentInChildren<engine::Text>(true)
            ->text;
    };
    // The shipped tubes open at 0, 1, 2 ... with the counter at 1: the second needs the next prize.
    EXPECT_EQ(caption(1), "Next prize");
    // Item 2 opens when the counter reaches 3, two prizes on from 1.
    EXPECT_EQ(caption(2), "In 2 prizes");
    EXPECT_EQ(UnlockCaption(5), "Unlocks after 5 prizes");

    // A tap on a locked item says what it needs, for a moment; the item stays unchosen.
    engine::GameObject* message = s.Object("LockedMessage");
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->activeSelf());
    // A tap at the button's place on the screen, because a locked button is not interactable and
    // the message has to come up all the same.
    s.TapAt(buttons[2]->GetComponent<engine::UIRect>()->Center());
    ASSERT_TRUE(message->activeSelf());
    EXPECT_EQ(s.Object("LockedMessageText")->GetComponent<engine::Text>()->text,
              "Locked: Unlocks after 2 prizes.");
    EXPECT_FALSE(ChosenShown(*s.shop, Tab::tube, 2));
    EXPECT_TRUE(ChosenShown(*s.shop, Tab::tube, 0));
    s.Run(ShopList::kLockedMessageSeconds + 0.1);
    EXPECT_FALSE(message->activeSelf());
}

// An absent counter reads as 1 in the shop and in the grant alike: every grant opens the next item.
TEST(ShopList, EachGrantOpensTheNextItem) {
    // `code` is the bonus number handed to AddBonus(), `counter` the preference it raises and
    // `tab` the list that shows the result.
    struct Case {
        int code;
        const char* counter;
        Tab tab;
    };
    for (const Case c : {Case{4, keys::openTubes, Tab::tube}, Case{5, keys::openBack, Tab::back},
                         Case{7, keys::openCork, Tab::cork}}) {
        SCOPED_TRACE(c.counter);
        WheelScene s(5);
        s.Click("clickOnShopbtn");
        // Leaves this tab selected when the shop closes, so that the later openings come back to
        // it without a click.
        s.Click(TabButton(c.tab));
        s.Click("closeSHopPanel");
        s.bonus->AddBonus(c.code, 1);  // a bonus card of the win screen
        // The absent counter counts as 1, so one grant stores 2 and opens items 0 and 1. The
        // default of -1 would show up a counter that was never written.
        EXPECT_EQ(Prefs::GetInt(c.counter, -1), 2);
        s.Click("clickOnShopbtn");
        EXPECT_EQ(UnlockedButtons(*s.shop, c.tab), (std::vector<int>{0, 1}));
        s.Click("closeSHopPanel");
        s.bonus->AddBonus(c.code, 1);
        EXPECT_EQ(Prefs::GetInt(c.counter, -1), 3);
        // Reopened on the same tab, the list already shows the new item.
        s.Click("clickOnShopbtn");
        EXPECT_EQ(s.shop->selectedTab(), c.tab);
        EXPECT_EQ(UnlockedButtons(*s.shop, c.tab), (std::vector<int>{0, 1, 2}));
    }
}

TEST(ShopList, OpensOnlyWhileTheBoardIsIdleOrTheWinPanelShows) {
    // Pouring the single R of bottle 1 onto RRR fills bottle 0 and wins, which leads through the
    // states in turn: pouring, won but without its screen, and win panel.
    WheelScene s(DataWith(CatalogueWith(MakeLevel({"RRR", "R", ""}, 1), 5, 20)), 5);
    s.Tap(1);
    s.Tap(0);  // the pour that wins the level
    ASSERT_TRUE(s.bottle(1)->Active);
    // Calls the handler itself, so the refusal is the shop's own and does not depend on whether
    // the button could be pressed.
    s.shop->clickOnShopbtn();
    EXPECT_FALSE(s.Shown("shop_panel")) << "not during a pour";
    s.Settle();
    // The pour is over and the bottle counted as full, but the win panel is not up yet; an idle
    // board alone must not open the shop.
    ASSERT_EQ(s.levle->bottle_fulled, 1);
    s.shop->clickOnShopbtn();
    EXPECT_FALSE(s.Shown("shop_panel")) << "not between the win and its screen";
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("winPanel"); }, 5));
    ASSERT_TRUE(s.RunUntil([&] { return !s.Shown("Blocked"); }, 3));  // the win screen takes presses
    s.Click("clickOnShopbtn_win");
    EXPECT_TRUE(s.Shown("shop_panel"));
    s.Click("closeSHopPanel");
    EXPECT_TRUE(s.Shown("winPanel"));
}

TEST(ShopList, ChoicesApplyToTheBoardAtOnce) {
    testsupport::RecordingAnalytics analytics;
    // Declared before the scene, so the recorder and the installed SDKs outlive it: locals are
    // destroyed in reverse order.
    sdk::SdkSet sdks;
    sdks.secondary = &analytics;
    sdk::ScopedSdks installed(sdks);
    WheelScene s(5, [] {
        // Counters of 3, 3 and 4 open items 0 to 2 of the tubes and backgrounds and 0 to 3 of the
        // corks, which leaves the cork at 4 locked for the check below.
        Prefs::SetInt(keys::openTubes, 3);
        Prefs::SetInt(keys::openBack, 3);
        Prefs::SetInt(keys::openCork, 4);
        Prefs::SetInt(keys::Coins, 42);
    });
    const common::GeneralGameSettings& settings = s.data.settings;
    s.Click("clickOnShopbtn");
    EXPECT_EQ(s.shop->CoinText->text, "42");

    // Button names count from 1 and stored choices from 0: the button ending in 2 stores 1.
    s.Click("selectItem_tube_2");
    EXPECT_EQ(Prefs::GetInt(keys::Selected_tube, 0), 1);
    EXPECT_FALSE(ChosenShown(*s.shop, Tab::tube, 0));
    EXPECT_TRUE(ChosenShown(*s.shop, Tab::tube, 1));
    const std::string style = "bottle:" + settings.shopTubes[1].objectPrefab->name;
    for (board::BottleController* b : s.levle->bottles)
        EXPECT_EQ(b->SortingSprite[1]->sprite, style);

    s.Click("back_btn_shop");
    s.Click("selectBack_tube_3");
    EXPECT_EQ(Prefs::GetInt(keys::Selected_Back, 0), 2);
    const std::string back = "background:" + settings.shopBackgrounds[2].prefabSprite;
    EXPECT_EQ(s.levle->BackgroundImage->sprite, back);
    EXPECT_EQ(s.Object("ShopBg")->GetComponent<engine::Image>()->sprite, back);

    s.Click("cork_btn_shop");
    s.Click("selectCork_tube_4");
    EXPECT_EQ(Prefs::GetInt(keys::Selected_Cork, 0), 3);
    const std::string cork = "cork:" + settings.shopCork[3].prefabSprite;
    for (board::BottleController* b : s.levle->bottles)
        EXPECT_EQ(b->Cork->GetComponent<engine::SpriteRenderer>()->sprite, cork);
    // The chosen item again keeps its marker; a locked one cannot be chosen.
    s.Click("selectCork_tube_4");
    EXPECT_TRUE(ChosenShown(*s.shop, Tab::cork, 3));
    // Button 5 is item 4, which needs a counter of 5, so the stored choice stays at 3.
    s.Click("selectCork_tube_5");
    EXPECT_EQ(Prefs::GetInt(keys::Selected_Cork, 0), 3);
    EXPECT_FALSE(ChosenShown(*s.shop, Tab::cork, 4));

    s.Click("tube_btn_shop");
    // One event for opening the shop, then one for each tab visited: backgrounds, corks, tubes.
    // Choosing items adds none of these names. The cork tab's event lacks the press_ prefix, so
    // the filter below names it separately.
    const std::vector<std::string> expected = {"press_shop", "press_shop_themes", "plug_press_button",
                                               "press_shop_tubes"};
    std::vector<std::string> shopEvents;
    for (const auto& e : analytics.events)
        if (e.name.rfind("press_", 0) == 0 || e.name == "plug_press_button") shopEvents.push_back(e.name);
    EXPECT_EQ(shopEvents, expected);
    // The board plays on after the rebuilds.
    s.Click("closeSHopPanel");
    s.Tap(0);
    s.Tap(2);
    s.Settle();
    EXPECT_EQ(s.Colors(2), "B");
}

TEST(ShopList, TutorialChoicesStoreWithoutTouchingTheMarkers) {
    WheelScene s(5);
    const common::GeneralGameSettings& settings = s.data.settings;
    const std::string styleBefore = s.bottle(0)->SortingSprite[1]->sprite;
    // The argument counts from 1, like the button names, so 3 stores 2. The tube is only stored,
    // while the background and cork below also change on the board at once.
    s.shop->SelectedTutorialTube(3);
    EXPECT_EQ(Prefs::GetInt(keys::Selected_tube, 0), 2);
    EXPECT_EQ(s.bottle(0)->SortingSprite[1]->sprite, styleBefore) << "stored only";
    s.shop->TutBackSelected(2);
    EXPECT_EQ(Prefs::GetInt(keys::Selected_Back, 0), 1);
    EXPECT_EQ(s.levle->BackgroundImage->sprite, "background:" + settings.shopBackgrounds[1].prefabSprite);
    s.shop->TutCorkSelected(2);
    EXPECT_EQ(Prefs::GetInt(keys::Selected_Cork, 0), 1);
    EXPECT_EQ(s.bottle(0)->Cork->GetComponent<engine::SpriteRenderer>()->sprite,
              "cork:" + settings.shopCork[1].prefabSprite);
    EXPECT_TRUE(ChosenShown(*s.shop, Tab::tube, 0));
    EXPECT_FALSE(ChosenShown(*s.shop, Tab::tube, 2));
}

TEST(ShopList, BottleEffectsHideWhileOpenAndOnlyThoseComeBack) {
    WheelScene s(5);
    board::BottleController* b = s.bottle(0);
    // One effect on and one off before opening: the shop has to bring back what it hid, not switch
    // on both when it closes.
    b->bottleFull_Effects->SetActive(true);
    ASSERT_FALSE(b->Particle->activeSelf());
    s.Click("clickOnShopbtn");
    EXPECT_FALSE(b->bottleFull_Effects->activeSelf());
    s.Click("closeSHopPanel");
    EXPECT_TRUE(b->bottleFull_Effects->activeSelf());
    EXPECT_FALSE(b->Particle->activeSelf()) << "an effect that was off stays off";
}

}  // namespace
}  // namespace decant::economy
