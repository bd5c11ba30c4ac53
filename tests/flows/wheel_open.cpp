// The prize wheel's openings in a real game scene: by itself by level and launch, the icon after the
// cooldown while in play, its countdown, its resumption after a level end, and the covers of other panels.

#include "services/remote/Remote_Base.h"
#include "services/settings/ProfilePan.h"
#include "wheel_support.h"

namespace decant::economy {
namespace {

using testing::WheelScene;
namespace keys = common::keys;
using store::Prefs;

TEST(SpinningWheel, OpensByItselfOnLevel11EachTimeAndFrom12OncePerLaunch) {
    struct Case {
        int level;
        bool first, second;  // opened by itself in the first scene, in the reloaded one
    };
    for (const Case c :
         {Case{10, false, false}, Case{11, true, true}, Case{12, true, false}, Case{20, true, false}}) {
        SCOPED_TRACE(c.level);
        WheelScene s(c.level);
        EXPECT_FALSE(s.Shown("SpinPanel"));
        s.Seconds(0.5);
        EXPECT_EQ(s.Shown("SpinPanel"), c.first);
        EXPECT_EQ(Prefs::HasKey(keys::StartSpin), c.level >= 11);
        s.Reload();  // a restart of the same level in the same launch
        s.Seconds(0.5);
        EXPECT_EQ(s.Shown("SpinPanel"), c.second);
        s.Seconds(4);
        EXPECT_EQ(s.wheel->StartAwaitTrigger, c.level >= 12) << "waiting for the cooldown from 4 s in";
        EXPECT_FALSE(s.Shown("SpinIcon"));
    }
}

// The cooldown comes from the remote values once they are there.
TEST(SpinningWheel, TakesItsCooldownFromTheRemoteValues) {
    WheelScene s(12, [] { services::remote::Remote_Base::GetInstance()->spin_time_restart = 42; });
    EXPECT_EQ(s.wheel->AwaitCounter, 42.f);
}

TEST(SpinningWheel, IconAfterTheCooldownOnlyWhileInPlay) {
    bool inGame = false;
    WheelScene s(12, [] { Prefs::SetInt(keys::StartSpin, 1); });
    s.wheel->AwaitCounter = 10;
    s.wheel->gameScManger.InGame = [&inGame] { return inGame; };
    s.Seconds(15);  // waiting from 4 s; the reference time is the scene's start
    EXPECT_FALSE(s.Shown("SpinIcon"));
    EXPECT_FALSE(s.wheel->StartTimer);
    EXPECT_TRUE(s.wheel->StartAwaitTrigger);
    inGame = true;
    s.Frame();
    EXPECT_TRUE(s.Shown("SpinIcon"));
    EXPECT_EQ(Prefs::GetInt(keys::OpenSpinAgain, 0), 1);
    EXPECT_EQ(s.TextOf("Times"), "00 : 59");
    s.Seconds(30);
    EXPECT_EQ(s.TextOf("Times"), "00 : 29");
    s.Seconds(30);
    EXPECT_FALSE(s.Shown("SpinIcon")) << "gone when its 60 s are over";
    EXPECT_EQ(Prefs::GetInt(keys::OpenSpinAgain, 1), 0);
    EXPECT_TRUE(s.wheel->StartAwaitTrigger);
    EXPECT_NEAR(Prefs::GetFloat(keys::Timer, 0), s.now(), 0.02);
}

TEST(SpinningWheel, IconCutShortByALevelEndResumesFourSecondsIntoTheNextScene) {
    WheelScene s(12, [] { Prefs::SetInt(keys::StartSpin, 1); });
    s.wheel->AwaitCounter = 1;
    s.Seconds(5);
    ASSERT_TRUE(s.Shown("SpinIcon"));
    s.Seconds(20);
    // The restart bonus pauses the wheel and reloads the level.
    s.bonus->restartBtnCLikced();
    EXPECT_FALSE(s.Shown("SpinIcon"));
    EXPECT_FALSE(s.wheel->StartTimer);
    EXPECT_EQ(Prefs::GetInt(keys::OpenSpinAgain, 0), 1) << "kept for the next scene";
    const std::uint64_t old = s.wheel->gameObject()->id();
    ASSERT_TRUE(s.RunUntil(
        [&] {
            auto* now = s.world.FindObjectOfType<SpinningWheel>();
            return now && now->gameObject()->id() != old;
        },
        5));
    s.wheel = s.world.FindObjectOfType<SpinningWheel>();
    s.Seconds(3.8);
    EXPECT_FALSE(s.Shown("SpinIcon"));
    ASSERT_TRUE(s.RunUntil([&] { return s.Shown("SpinIcon"); }, 0.5));
    EXPECT_NEAR(s.wheel->TimeToEnd, 60, 0.05) << "a fresh countdown";
}

TEST(SpinningWheel, ShopAndSettingsCoverTheIcon) {
    WheelScene s(12, [] { Prefs::SetInt(keys::StartSpin, 1); });
    s.wheel->AwaitCounter = 1;
    s.Seconds(5);
    ASSERT_TRUE(s.Shown("SpinIcon"));
    s.Click("clickOnShopbtn");
    ASSERT_TRUE(s.Shown("shop_panel"));
    EXPECT_FALSE(s.Shown("SpinIcon"));
    s.Click("closeSHopPanel");
    EXPECT_FALSE(s.Shown("shop_panel"));
    EXPECT_TRUE(s.Shown("SpinIcon")) << "its countdown still runs";

    s.wheel->AwaitCounter = 1000;
    s.shop->clickOnShopbtn();
    s.Seconds(61);  // the countdown ends under the shop
    s.shop->closeSHopPanel();
    EXPECT_FALSE(s.Shown("SpinIcon"));

    // The settings panel covers it the same way.
    s.wheel->TimerStart();
    ASSERT_TRUE(s.Shown("SpinIcon"));
    s.Object("settings_panel")->SetActive(true);
    s.Frame();
    EXPECT_FALSE(s.Shown("SpinIcon"));
    s.Object("settings_panel")->GetComponent<services::settings::ProfilePan>()->Close();
    EXPECT_TRUE(s.Shown("SpinIcon"));
}

TEST(SpinningWheel, IconOpensThePanelOnlyWhileTheBoardIsIdle) {
    WheelScene s(12, [] { Prefs::SetInt(keys::StartSpin, 1); });
    s.wheel->AwaitCounter = 1;
    s.Seconds(5);
    ASSERT_TRUE(s.Shown("SpinIcon"));
    s.Tap(0);
    s.Tap(2);  // a pour starts
    ASSERT_TRUE(s.bottle(0)->Active);
    s.Click("SpinIcon");
    EXPECT_FALSE(s.Shown("SpinPanel"));
    s.Settle();
    s.Click("SpinIcon");
    EXPECT_TRUE(s.Shown("SpinPanel"));
    EXPECT_FALSE(s.Shown("SpinIcon"));
    EXPECT_EQ(Prefs::GetInt(keys::OpenSpinAgain, 1), 0);
    EXPECT_FALSE(s.wheel->StartAwaitTrigger) << "no cooldown runs while the panel is open";
    EXPECT_TRUE(s.Shown("SpinBtn"));
    EXPECT_FALSE(s.Shown("RewardSpinBtn"));
}

}  // namespace
}  // namespace decant::economy
