// The level-numbered prompts of the game scene in a real scene, once per installation: the style grants of
// levels 3, 10 and 15 (what opens in the shop), and the prompts of levels 7 and 9 that have the player use
// the extra bottle and the mix by tapping what they point at.

#include <string>

#include "../economy/EconomyTestSupport.h"
#include "board/BottleController.h"
#include "board/GameController.h"
#include "board/GhostBottle.h"
#include "economy/ShopList.h"
#include "shell/GameScManger.h"

namespace decant::shell {

namespace keys = common::keys;
namespace {

using economy::testing::EconomyScene;
using store::Prefs;

// Level `number` of a fresh installation: no style grant given and no prompt shown yet.
EconomyScene::Options Level(int number, std::function<void()> more = {}) {
    EconomyScene::Options o;
    o.level = number;
    o.length = 20;
    o.before = [more] {
        for (const char* key : {keys::StyleGrant_3, keys::StyleGrant_10, keys::StyleGrant_15,
                                keys::BonusTutorial_7, keys::BonusTutorial_9})
            Prefs::DeleteKey(key);
        if (more) more();
    };
    return o;
}

struct GrantCase {
    int level;
    const char* counter;
    const char* prompt;
};

// Reaching level 3, 10 or 15 opens the next background, bottle style or cork (an absent counter reads as
// the shop reads it, 1) and shows its prompt; playing the level again gives nothing more.
TEST(StyleGrants, ReachingTheirLevelOpensTheNextItemOnceAndShowsItsPrompt) {
    for (const GrantCase& c :
         {GrantCase{3, keys::openBack, "TutorialShop"}, GrantCase{10, keys::openTubes, "TutorialPanel_1"},
          GrantCase{15, keys::openCork, "TutorialPanel_4"}}) {
        SCOPED_TRACE(c.level);
        EconomyScene s(Level(c.level));
        EXPECT_EQ(Prefs::GetInt(c.counter, -1), 2);
        EXPECT_TRUE(s.Shown(c.prompt));
        // The level again (a restart loads the scene afresh).
        s.world.LoadScene(app::kGameScene);
        s.Frames(3);
        s.Find();
        EXPECT_EQ(Prefs::GetInt(c.counter, -1), 2);
        EXPECT_FALSE(s.Shown(c.prompt));
    }
}

TEST(StyleGrants, APlayerPastTheirLevelsGetsNothing) {
    EconomyScene s(Level(16));
    for (const char* counter : {keys::openBack, keys::openTubes, keys::openCork})
        EXPECT_FALSE(Prefs::HasKey(counter)) << counter;
    for (const char* prompt : {"TutorialShop", "TutorialPanel_1", "TutorialPanel_4"})
        EXPECT_FALSE(s.Shown(prompt)) << prompt;
}

// The granted background is open in the shop: its list now shows the item the counter had kept locked.
TEST(StyleGrants, TheGrantedBackgroundCanBeChosenInTheShop) {
    EconomyScene s(Level(3));
    auto* shop = s.world.FindObjectOfType<economy::ShopList>();
    ASSERT_NE(shop, nullptr);
    int open = 0;
    for (int i = 0; i < 8; ++i)
        open += shop->Unlocked(economy::ShopList::Tab::back, i) ? 1 : 0;
    EXPECT_GE(open, 2);
}

// [SECTION] The bonus prompts of levels 7 and 9

// The sorting orders of a bottle's sprites, and of its extra-slot badge when `badge`.
std::vector<int> Orders(const board::BottleController* bottle, bool badge = true) {
    std::vector<int> orders;
    for (const auto* r : bottle->SortingSprite)
        orders.push_back(r->sortingOrder);
    if (badge && bottle->BonusObject)
        if (auto* ghost = bottle->BonusObject->GetComponent<board::GhostBottle>())
            for (const auto* r : ghost->SortingSprite)
                orders.push_back(r->sortingOrder);
    return orders;
}
std::string Letters(const board::BottleController* bottle) {
    std::string letters;
    for (int i = 0; i < bottle->numberOfColorsInBottle; ++i)
        letters += board::testing::Board::LetterOf(bottle->bottleColors[static_cast<size_t>(i)]);
    return letters;
}
std::vector<int> Raised(std::vector<int> orders) {
    for (int& o : orders)
        o += 20;
    return orders;
}
// Restarts the level as the restart button does: the scene again.
void Restart(EconomyScene& s) {
    s.world.LoadScene(app::kGameScene);
    s.Frames(3);
    s.Find();
}

// Level 7: the extra slot rises above the shade and only a tap on it gets through; it becomes a bottle, the
// extra bottle given for the prompt is spent, and 0.6 s later the slot is back at its own sorting orders.
TEST(BonusPrompts, LevelSevenHasTheExtraBottleTappedAndPutsItsSortingOrdersBack) {
    EconomyScene s(Level(7));
    ASSERT_TRUE(s.Shown("TutorialPanel_2"));
    EXPECT_TRUE(s.Shown("BonusPromptShade_2"));
    EXPECT_EQ(Prefs::GetInt(keys::BonusTutorial_7, 0), 1);
    board::BottleController* extra = s.levle->bottles.back();
    ASSERT_TRUE(extra->ItsGhostBonus);
    const std::vector<int> own = Orders(s.levle->bottles.front());  // a bottle the prompt leaves alone
    EXPECT_EQ(Orders(extra), Raised(own));
    // The control lies over the extra slot, and a tap elsewhere on the board lifts nothing.
    const engine::Vector2 slot = engine::Camera::main()->WorldToScreenPoint(extra->transform().position());
    const engine::Vector2 control =
        s.world.Find("AddBottleTutorial")->GetComponent<engine::UIRect>()->Center();
    EXPECT_NEAR(control.x, slot.x, 1);
    EXPECT_NEAR(control.y, slot.y, 1);
    auto* input = s.world.FindObjectOfType<board::GameController>();
    s.TapBottle(0);
    EXPECT_EQ(input->FirstBottle, nullptr);

    ASSERT_TRUE(s.Click("AddBottleTutorial"));
    EXPECT_FALSE(s.Shown("TutorialPanel_2"));
    EXPECT_FALSE(s.Shown("BonusPromptShade_2"));
    EXPECT_FALSE(extra->ItsGhostBonus);
    EXPECT_TRUE(s.levle->Add_bottle_used);
    EXPECT_EQ(s.Stored(keys::Bonus_0), 0);
    EXPECT_EQ(Orders(extra), Raised(own)) << "still up while it turns into a bottle";
    s.Run(0.6);
    EXPECT_EQ(Orders(extra), own);
    // Play goes on: the new bottle takes a pour.
    s.TapBottle(0);
    s.TapBottle(static_cast<int>(s.levle->bottles.size()) - 1);
    s.Run(2);
    EXPECT_EQ(extra->numberOfColorsInBottle, 1);

    // Shown once per installation: the level again gives the extra bottle, but no prompt and nothing lifted.
    Restart(s);
    EXPECT_FALSE(s.Shown("TutorialPanel_2"));
    EXPECT_EQ(s.Stored(keys::Bonus_0), 1);
    EXPECT_EQ(Orders(s.levle->bottles.back()), Orders(s.levle->bottles.front()));
}

// Level 9: the prompt points at the mix button, arms a mix of its own, then has bottle 1 tapped, which mixes;
// the mixes the player owns stay as they were, and bottle 1 goes back to its own sorting orders.
TEST(BonusPrompts, LevelNineHasBottleOneMixedWithAMixOfItsOwn) {
    EconomyScene s(Level(9, [] { Prefs::SetInt(keys::Bonus_1, 2); }));
    ASSERT_TRUE(s.Shown("TutorialPanel_3"));
    EXPECT_TRUE(s.Shown("TutorialSwitch"));
    EXPECT_FALSE(s.Shown("TutorialSwitchSetter"));
    const engine::Vector2 mix = s.world.Find("DelAndUseBonus_1")->GetComponent<engine::UIRect>()->Center();
    const engine::Vector2 control = s.world.Find("TutorialSwitch")->GetComponent<engine::UIRect>()->Center();
    EXPECT_NEAR(control.x, mix.x, 1);
    EXPECT_NEAR(control.y, mix.y, 1);
    board::BottleController* second = s.levle->bottles[1];
    const std::vector<int> own = Orders(second, false);
    ASSERT_EQ(Letters(s.levle->bottles[1]), "BR");

    ASSERT_TRUE(s.Click("TutorialSwitch"));
    EXPECT_TRUE(s.bonus->BonusActivated);
    EXPECT_TRUE(s.Shown("AnimSwitcher"));
    EXPECT_FALSE(s.Shown("switchButton_0"));
    EXPECT_EQ(s.Stored(keys::Bonus_1), 2);
    EXPECT_EQ(Orders(second, false), Raised(own));
    ASSERT_TRUE(s.Shown("TutorialSwitchSetter"));
    EXPECT_FALSE(s.Shown("TutorialSwitch"));
    // Only the framed bottle takes the tap: bottle 0 stays as it is.
    s.TapBottle(0);
    EXPECT_EQ(Letters(s.levle->bottles[0]), "RB");
    EXPECT_TRUE(s.bonus->BonusActivated);

    ASSERT_TRUE(s.Click("TutorialSwitchSetter"));
    EXPECT_EQ(Letters(s.levle->bottles[1]), "RB");
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_FALSE(s.Shown("AnimSwitcher"));
    EXPECT_FALSE(s.Shown("TutorialPanel_3"));
    EXPECT_EQ(s.Stored(keys::Bonus_1), 2);
    EXPECT_EQ(s.TextOf("BonusText_1"), "2");
    EXPECT_EQ(s.Events("mix_colours_press").size(), 1u);
    s.Run(0.6);
    EXPECT_EQ(Orders(second, false), own);

    Restart(s);
    EXPECT_FALSE(s.Shown("TutorialPanel_3"));
    EXPECT_FALSE(s.bonus->BonusActivated);
}

// Closed between its two taps (as a scene going away closes it), the mix prompt takes its armed mix and its
// lift with it: no mix is handed back that was never taken.
TEST(BonusPrompts, TheMixPromptClosedBetweenItsTapsLeavesNothingArmedOrLifted) {
    EconomyScene s(Level(9, [] { Prefs::SetInt(keys::Bonus_1, 1); }));
    const std::vector<int> own = Orders(s.levle->bottles[1], false);
    ASSERT_TRUE(s.Click("TutorialSwitch"));
    ASSERT_TRUE(s.bonus->BonusActivated);
    s.world.Find("TutorialPanel_3")->SetActive(false);
    EXPECT_FALSE(s.bonus->BonusActivated);
    EXPECT_FALSE(s.Shown("AnimSwitcher"));
    EXPECT_EQ(s.Stored(keys::Bonus_1), 1);
    EXPECT_EQ(Orders(s.levle->bottles[1], false), own);
    EXPECT_FALSE(s.Shown("BonusPromptShade_3"));
}

// The mix prompt needs a bottle 1 that can be mixed: without one it does not show, and stays due.
TEST(BonusPrompts, TheMixPromptWaitsForABottleOneThatMixes) {
    EconomyScene::Options o = Level(9);
    o.board = board::testing::MakeLevel({"RB", "RR", "", "BB"}, 2);
    EconomyScene s(o);
    EXPECT_FALSE(s.Shown("TutorialPanel_3"));
    EXPECT_FALSE(Prefs::HasKey(keys::BonusTutorial_9));
    EXPECT_FALSE(s.bonus->BonusActivated);
}

}  // namespace
}  // namespace decant::shell
