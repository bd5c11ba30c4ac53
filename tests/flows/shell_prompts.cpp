// The level-numbered prompts of the game scene and the style grants that come with three of them, in a real
// scene: what opens in the shop, once per installation.

#include <string>

#include "../economy/EconomyTestSupport.h"
#include "economy/ShopList.h"
#include "shell/GameScManger.h"

namespace decant::shell {
namespace {

using economy::testing::EconomyScene;
using store::Prefs;

// Level `number` of a fresh installation: no style grant given yet.
EconomyScene::Options Level(int number) {
    EconomyScene::Options o;
    o.level = number;
    o.length = 20;
    o.before = [] {
        for (const char* key : {keys::StyleGrant_3, keys::StyleGrant_10, keys::StyleGrant_15})
            Prefs::DeleteKey(key);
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

}  // namespace
}  // namespace decant::shell
