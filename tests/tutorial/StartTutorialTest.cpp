// The game scene's hint overlay of the first two levels and the shop hint, in the real game scene.

#include "../board/BoardTestSupport.h"
#include "shell/GameScManger.h"
#include "tutorial/StartTutorial.h"
#include "tutorial/TutorialShop.h"

namespace decant::tutorial {
namespace {

using board::testing::Board;
namespace keys = common::keys;

using board::testing::ShippedData;

// Only x and y are compared, to within 1e-4, so the hand's depth may differ. AnimationObj must
// still exist when this is called, since the lookup is dereferenced directly.
void ExpectAt(const Board& board, engine::Vector3 p) {
    const engine::Vector3 at = board.world.Find("AnimationObj")->transform().position();
    EXPECT_NEAR(at.x, p.x, 1e-4);
    EXPECT_NEAR(at.y, p.y, 1e-4);
}

// Follows the hand through PosOne: entry 0 on load, entry 1 once the first bottle is lifted. The
// pour then takes the hint, its hand and its text out of the world instead of hiding them, so the
// end looks for null and not for inactive objects.
TEST(StartTutorial, LevelOnePointsFromTheFirstBottleOnThenGoesWithThePour) {
    Board board(ShippedData(), 1);
    StartTutorial* hint = board.world.FindObjectOfType<StartTutorial>();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(board.Shown("Texts"));
    EXPECT_EQ(hint->Texts->text, "Click to Pour Water");
    EXPECT_FALSE(board.Shown("StartTutorialPanel_0"));
    EXPECT_TRUE(board.Shown("AnimationObj"));
    ExpectAt(board, hint->PosOne[0]);
    EXPECT_EQ(hint->Anim->triggerHistory().back(), "Tap");
    const engine::Vector3 b0 = board.bottle(0)->transform().position();
    EXPECT_NEAR(hint->PosOne[0].x, b0.x + 0.25f, 1e-4);  // under the first bottle

    board.Tap(0);
    EXPECT_TRUE(hint->TapAgain);
    // The hand's move has to be over before its position is compared.
    board.Seconds(0.55);
    ExpectAt(board, hint->PosOne[1]);

    board.Tap(2);  // the pour: the hint has served
    ASSERT_TRUE(board.bottle(0)->Active);
    // The pour has begun once bottle 0 is Active; the lookups below allow one more frame for the
    // hint to go.
    board.Frame();
    EXPECT_EQ(board.world.Find("StartTutorial"), nullptr);
    EXPECT_EQ(board.world.Find("AnimationObj"), nullptr);
    EXPECT_EQ(board.world.Find("Texts"), nullptr);
}

// The hand starts at PosOne[2]. Lifting bottle 1 first sends it to PosOne[3], while lifting bottle
// 0 or 2 first hides it.
TEST(StartTutorial, LevelTwoSendsTheHandOnOnlyFromTheSecondBottle) {
    struct Case {
        int lifted;
        bool handStays;
    };
    // Each case gets its own board, because the first lift settles what the hand does and would
    // carry over into the next case.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        Board board(ShippedData(), 2);
        StartTutorial* hint = board.world.FindObjectOfType<StartTutorial>();
        EXPECT_EQ(hint->Texts->text, "Only pour water into the same color");
        EXPECT_TRUE(board.Shown("StartTutorialPanel_0"));
        ExpectAt(board, hint->PosOne[2]);
        board.Tap(c.lifted);
        board.Seconds(0.55);
        EXPECT_EQ(board.Shown("AnimationObj"), c.handStays) << c.lifted;
        if (c.handStays) ExpectAt(board, hint->PosOne[3]);
        // The next tap lifts bottle 1. In the first case that is its second lift, and the hand
        // must still be at PosOne[3]; the other two cases check nothing more here.
        board.Tap(c.lifted);  // put back: the hand does not move again
        board.Tap(1);
        board.Seconds(0.55);
        if (c.handStays) ExpectAt(board, hint->PosOne[3]);
    }
}

// The StartTutorial component is still in the scene on these levels, so the last check can read
// it: a tap must leave TapAgain false.
TEST(StartTutorial, DoesNothingFromLevelThreeOn) {
    for (int level : {3, 4}) {
        Board board(ShippedData(), level);
        EXPECT_FALSE(board.Shown("Texts")) << level;
        EXPECT_FALSE(board.Shown("AnimationObj")) << level;
        EXPECT_FALSE(board.Shown("StartTutorialPanel_0")) << level;
        board.Tap(0);
        board.Seconds(0.55);
        EXPECT_FALSE(board.Shown("AnimationObj")) << level;
        EXPECT_FALSE(board.world.FindObjectOfType<StartTutorial>()->TapAgain);
    }
}

TEST(TutorialShop, ShowsTheChosenBackgroundAndCoinsAndHidesTheBottleEffects) {
    Board board(ShippedData(), 3, [] {
        store::Prefs::SetInt(keys::Selected_Back, 0);
        store::Prefs::SetInt(keys::Coins, 120);
    });
    engine::GameObject* panel = board.world.Find("TutorialShop");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    // Switched on by hand, so that finding it off later shows that opening the panel hid it.
    board.bottle(0)->bottleFull_Effects->SetActive(true);
    panel->SetActive(true);
    auto* shop = panel->GetComponent<TutorialShop>();
    const auto& backs = board.data.settings.shopBackgrounds;
    // Entries 0 and 1 are both read below, so the test stops here if the list is shorter.
    ASSERT_GE(backs.size(), 2u);
    EXPECT_EQ(shop->BG->sprite, "background:" + backs[0].prefabSprite);
    EXPECT_EQ(shop->Coin->text, "120");
    EXPECT_FALSE(board.bottle(0)->bottleFull_Effects->activeSelf());

    // Its control previews the second background and chooses it in the shop.
    board.world.Find("SwitchBG")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(shop->BG->sprite, "background:" + backs[1].prefabSprite);
    // The fallback is 0, so a 1 can only come from the stored choice.
    EXPECT_EQ(store::Prefs::GetInt(keys::Selected_Back, 0), 1);
    EXPECT_EQ(board.levle->BackgroundImage->sprite, "background:" + backs[1].prefabSprite);

    // The hub shows it as its level 3 prompt.
    auto* hub = board.world.FindObjectOfType<shell::GameScManger>();
    ASSERT_NE(hub, nullptr);
    ASSERT_FALSE(hub->TutorialPanel.empty());
    EXPECT_EQ(hub->TutorialPanel[0], panel);
}

// Index 99 stands for a stored choice past the end of the list; the panel is expected to fall back
// to entry 0.
TEST(TutorialShop, AStoredBackgroundOutsideTheListShowsTheFirst) {
    Board board(ShippedData(), 3, [] { store::Prefs::SetInt(keys::Selected_Back, 99); });
    engine::GameObject* panel = board.world.Find("TutorialShop");
    panel->SetActive(true);
    EXPECT_EQ(panel->GetComponent<TutorialShop>()->BG->sprite,
              "background:" + board.data.settings.shopBackgrounds[0].prefabSprite);
}

}  // namespace
}  // namespace decant::tutorial
