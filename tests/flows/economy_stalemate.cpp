// The stalemate panel's controls in a real game scene: close, restart for free, skip for a rewarded ad.

#include "../economy/EconomyTestSupport.h"

namespace decant::economy {
namespace {

using testing::EconomyScene;
using testing::MakeLevel;
namespace keys = common::keys;
using store::Prefs;

// Level 3 with one pour made (so a save exists), the stalemate panel raised and the level controller's win
// hook counted.
class Stalemate {
  public:
    // The win hook captures `this`, so the object has to stay at one address for as long as the
    // scene lives. The hook is replaced after the pour, before a control can be pressed.
    explicit Stalemate(const std::string& rewarded = R"({"countdown": 1})") : scene(Make(rewarded)) {
        scene.TapBottle(0);
        scene.TapBottle(1);
        scene.RunUntil([&] { return scene.levle->BackColorCheck(); });
        scene.levle->hooks.winLevel = [this] { ++wins; };
        panel = scene.levle->StaleMate;
        panel->SetActive(true);
    }
    // It is static because it runs in the constructor's initializer list, before the scene it
    // describes exists.
    static EconomyScene::Options Make(const std::string& rewarded) {
        EconomyScene::Options o;
        o.level = 3;
        o.length = 5;  // a skip opens the win screen, not the end of the game
        o.board = MakeLevel({"RB", "B", "", "RR"}, 2);
        o.rewarded = rewarded;
        o.before = [] {
            // One restart is owned, so a panel restart that charged for itself would show as 0.
            Prefs::SetInt(keys::Bonus_2, 1);
            Prefs::SetInt(keys::Bonus_3, 3);
        };
        return o;
    }
    // The scene is declared first and built from the options before the constructor's body taps
    // the bottles. The panel is a plain pointer into it and owns nothing.
    EconomyScene scene;
    engine::GameObject* panel = nullptr;
    int wins = 0;
};

TEST(NoStep, ShowingAndClosingReportAndKeepTheBoardAndItsSave) {
    Stalemate t;
    EconomyScene& s = t.scene;
    // The fixture only activates the panel, so showing it is enough to send the event, and it is
    // sent once.
    EXPECT_EQ(s.Events("stalemate_show").size(), 1u);
    ASSERT_EQ(s.Stored(keys::DataIsSave), 1);
    ASSERT_TRUE(s.Click("ClosedPanel"));
    EXPECT_FALSE(t.panel->activeSelf());
    EXPECT_EQ(s.Events("stalemate_close").size(), 1u);
    EXPECT_EQ(s.Stored(keys::DataIsSave), 1);
    // Two layers in bottle 1 are the result of the fixture's pour, so closing has not undone it.
    EXPECT_EQ(s.levle->bottles[1]->numberOfColorsInBottle, 2);
    s.Run(1.5);
    // A reload would have created a new generator, so finding the same object after 1.5 seconds
    // rules it out.
    EXPECT_EQ(s.world.FindObjectOfType<levels::LevleGeneartor>(), s.levle);  // no reload
}

TEST(NoStep, RestartIsFreeDropsTheSaveAndReloads) {
    Stalemate t;
    EconomyScene& s = t.scene;
    engine::Weak<levels::LevleGeneartor> old(s.levle);
    ASSERT_TRUE(s.Click("Restart"));
    // The count stays at 1, unlike with the bonus button's restart, which takes one.
    EXPECT_EQ(s.Stored(keys::Bonus_2), 1);
    EXPECT_EQ(s.Stored(keys::DataIsSave), 0);
    EXPECT_FALSE(t.panel->activeSelf());
    EXPECT_EQ(s.Events("stalemate_restart").size(), 1u);
    EXPECT_TRUE(s.RunUntil([&] { return !old; }, 3));
}

TEST(NoStep, SkipWinsTheLevelOnTheRewardAndAlsoWhenTheAdFails) {
    for (const char* ad : {R"({"countdown": 1})", R"({"show": "fail"})"}) {
        SCOPED_TRACE(ad);
        Stalemate t(ad);
        EconomyScene& s = t.scene;
        ASSERT_TRUE(s.Click("Skip"));
        EXPECT_EQ(s.Events("stalemate_next").size(), 1u);
        // The script's own text selects the path: a playable ad is watched to its end, while a
        // failing one only needs time to report.
        if (std::string(ad).find("fail") == std::string::npos) {
            ASSERT_TRUE(s.WatchAd());
        } else {
            s.Run(0.3);
        }
        // Both paths must reach the win hook exactly once, so a failed ad does not leave the
        // player stuck on the panel.
        EXPECT_EQ(t.wins, 1);
        const auto passed = s.Events("pass_reward");
        ASSERT_EQ(passed.size(), 1u);
        EXPECT_EQ(passed[0].params, (sim::TextPairs{{"level", "3"}}));
        EXPECT_FALSE(t.panel->activeSelf());
        // The passed level's save has to go too, or the poured board would still be kept for it.
        EXPECT_EQ(s.Stored(keys::DataIsSave), 0);
        EXPECT_EQ(s.rewarded->status_reward, 0);
    }
}

}  // namespace
}  // namespace decant::economy
