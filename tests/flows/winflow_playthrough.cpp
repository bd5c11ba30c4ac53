// Levels 1 to 10 played through the screens around the board by clicking, as a player (or the bot) would:
// each won by a real pour, then the first shown control of a fixed list that leads on is pressed until the
// next level has loaded. On the way: the bonus cards of levels 3 and 7, the rating prompt of level 4 and the
// gift boxes of level 8.

#include "platform/engine/UI.h"
#include "winflow_support.h"

namespace decant::economy {
namespace {

namespace keys = common::keys;
using store::Prefs;
using testing::WinFlow;

// The controls that lead on from each screen, in the order they are tried.
const std::vector<std::string> kLeadOn = {
    "ClosePopUp", "NextLevelButton", "NextLevelButton2_1", "NextLevelButton2_0",
    "Claim",      "LoseIt",          "GiftSelected_0",     "Collect",
    "Cancle_1",   "Later",           "openMainMenu"};

// Presses the first control of the list that is shown, can be pressed and is not covered; false when none is.
bool PressFirstShown(WinFlow& flow, std::string& pressed) {
    for (const std::string& name : kLeadOn) {
        engine::GameObject* o = flow.Find(name);
        if (!o || !o->activeInHierarchy()) continue;
        auto* button = o->GetComponent<engine::Button>();
        if (!button || !button->interactable) continue;
        engine::GameObject* top =
            engine::UI::Raycast(flow.world(), o->GetComponent<engine::UIRect>()->Center());
        if (!top || top->GetComponentInParent<engine::Button>() != button) continue;
        pressed = name;
        return flow.Tap(name);
    }
    return false;
}

TEST(WinFlow, LevelsOneToTenThroughEveryScreenByClicking) {
    WinFlow flow(1);
    int coins = 0;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        ASSERT_EQ(flow.board().levle->currentlevelNumberTemp, level);
        flow.board().Tap(1);
        flow.board().Tap(0);
        std::vector<std::string> route;
        bool reloaded = false;
        for (int step = 0; step < 40 && !reloaded; ++step) {
            reloaded = flow.RunUntilReloaded(0.5);
            std::string pressed;
            if (!reloaded && PressFirstShown(flow, pressed)) route.push_back(pressed);
        }
        ASSERT_TRUE(reloaded) << "stuck after " << ::testing::PrintToString(route);
        EXPECT_GT(flow.Coins(), coins) << ::testing::PrintToString(route);
        coins = flow.Coins();
        const bool card = level == 3 || level == 7, prompt = level == 4, gift = level == 8;
        auto has = [&](const char* name) {
            return std::find(route.begin(), route.end(), name) != route.end();
        };
        EXPECT_EQ(has("Claim"), card) << ::testing::PrintToString(route);
        EXPECT_EQ(has("Cancle_1"), prompt) << ::testing::PrintToString(route);
        EXPECT_EQ(has("GiftSelected_0") && has("Collect"), gift) << ::testing::PrintToString(route);
        EXPECT_TRUE(has("NextLevelButton")) << ::testing::PrintToString(route);
    }
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 11);
    EXPECT_EQ(Prefs::GetInt(keys::openLevels, 0), 11);
    EXPECT_EQ(flow.interstitials, 10);
}

}  // namespace
}  // namespace decant::economy
