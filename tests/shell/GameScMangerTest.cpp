// The game scene's interface hub in a real game scene: the scene start, the win, the scene loads it asks
// for and the panels it opens.

#include "../flows/winflow_support.h"
#include "services/BuildEnvironment.h"

namespace decant::shell {

namespace keys = common::keys;
namespace {

using economy::testing::WinFlow;
using store::Prefs;

// The default of -1 tells an unset key from a stored 0, which matters for the second half: there
// both counts are 0 but present, and the scene start must leave them alone.
TEST(GameScManger, FreshInstallationOwnsThreeBackStepsAndOneRestartOnce) {
    WinFlow flow(2, [] { Prefs::DeleteKey(keys::Bonus_3); });
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3, -1), 3);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_2, -1), 1);
    EXPECT_EQ(flow.TextOf("BonusText_3"), "3");  // shown at once on the buttons
    EXPECT_EQ(flow.TextOf("BonusText_2"), "1");

    // Both used up; the next scene start grants nothing.
    Prefs::SetInt(keys::Bonus_3, 0);
    Prefs::SetInt(keys::Bonus_2, 0);
    flow.hub->LoadSceneNew();
    ASSERT_TRUE(flow.RunUntilReloaded());
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_3, -1), 0);
    EXPECT_EQ(Prefs::GetInt(keys::Bonus_2, -1), 0);
    EXPECT_EQ(flow.interstitials, 0);
}

TEST(GameScManger, SceneStartReportsTheLevelAndShowsTheBalance) {
    WinFlow flow(5, [] {
        Prefs::SetInt(keys::Coins, 240);
        // An old value far from the balance: if the display counted up from it, the text could
        // still be short of 240 when it is read.
        Prefs::SetInt(keys::last_coins, 3);
    });
    flow.Seconds(0.6);
    ASSERT_EQ(flow.analytics.Named("level_start").size(), 1u);
    EXPECT_EQ(flow.analytics.Named("level_start")[0].parameters.at("level"), "5");
    EXPECT_TRUE(flow.hub->InGame);
    EXPECT_EQ(Prefs::GetInt(keys::last_coins, 0), 240);
    EXPECT_EQ(flow.TextOf("coinTextGame"), "240");  // no count from the old value
    EXPECT_FALSE(flow.Shown("Blocked"));
    EXPECT_FALSE(flow.Shown("Skip_Level"));  // test controls only in test mode
}

TEST(GameScManger, TestControlsShowInTestModeOnly) {
    for (bool testMode : {true, false}) {
        SCOPED_TRACE(testMode);
        // The setting is made in the preparation step, so the scene start already finds it. It is
        // cleared at the end of each pass to keep it from reaching later tests.
        WinFlow flow(5, [&] { services::BuildEnvironment().Set("DEBUG", testMode ? "true" : "false"); });
        EXPECT_EQ(flow.Shown("Skip_Level"), testMode);
        services::BuildEnvironment().Clear();
    }
}

TEST(GameScManger, TheWheelsStartCheckRunsOnceFromTheSceneStart) {
    // With the key removed, the wheel counts as not yet checked in this run, and at level 12 the
    // start check opens its panel. The event count of one shows that the check was not repeated
    // during the following second.
    WinFlow flow(12, [] { Prefs::DeleteKey(keys::StartSpin); });
    flow.Seconds(1);
    EXPECT_EQ(flow.Events("spin_pan_open_start"), 1);
    EXPECT_TRUE(flow.Shown("SpinPanel"));
}

// The count is set, not added to: 0 rises to 1 and 5 falls to 1.
TEST(GameScManger, Level7SetsTheExtraBottleCountToOne) {
    for (int before : {0, 5}) {
        SCOPED_TRACE(before);
        WinFlow flow(7, [&] { Prefs::SetInt(keys::Bonus_0, before); });
        EXPECT_EQ(Prefs::GetInt(keys::Bonus_0, -1), 1);
        EXPECT_EQ(flow.TextOf("BonusText_0"), "1");
    }
}

TEST(GameScManger, WinRaisesOpenLevelsOnlyFromTheTop) {
    struct Case {
        int stored, after;
    };
    // Winning level 5 makes level 6 available, and the stored number never drops: 3 becomes 6, 6
    // stays, and 9 stays because later levels are already open.
    for (const Case& c : {Case{3, 6}, Case{6, 6}, Case{9, 9}}) {
        SCOPED_TRACE(c.stored);
        WinFlow flow(5, [&] { Prefs::SetInt(keys::openLevels, c.stored); });
        flow.Win();
        EXPECT_EQ(Prefs::GetInt(keys::openLevels, 0), c.after);
        // Winning also blocks input and ends the running game, so nothing can be played on the
        // finished board.
        EXPECT_TRUE(flow.Shown("Blocked"));
        EXPECT_FALSE(flow.hub->InGame);
        ASSERT_EQ(flow.analytics.Named("level_finish").size(), 1u);
        EXPECT_EQ(flow.analytics.Named("level_finish")[0].parameters.at("level"), "5");
    }
}

// Leaving from level 23 stores 10 as the current level right away, before the advert and the
// reload. The board built by the reload is then asked for its level, which shows that the stored
// number was really used.
TEST(GameScManger, MainMenuResumesAtLevel10BehindAnInterstitial) {
    WinFlow flow(23);
    flow.hub->openMainMenu();
    EXPECT_EQ(Prefs::GetInt(keys::current_Level_Index, 0), 10);
    EXPECT_TRUE(flow.Shown("Blocked"));
    flow.Seconds(1.0);
    EXPECT_EQ(flow.interstitials, 1);
    ASSERT_TRUE(flow.RunUntilReloaded(0.2));
    EXPECT_EQ(flow.board().levle->currentlevelNumberTemp, 10);
}

// Unlike the way to the main menu, a restart keeps the level number and shows no interstitial.
TEST(GameScManger, RestartReloadsTheSameLevelWithAFade) {
    WinFlow flow(5);
    flow.hub->restartBtnCLikced();
    EXPECT_EQ(flow.analytics.Named("level_restart").size(), 1u);
    EXPECT_TRUE(flow.Shown("Blocked"));
    ASSERT_TRUE(flow.RunUntilReloaded(1));
    EXPECT_EQ(flow.interstitials, 0);
    EXPECT_EQ(flow.board().levle->currentlevelNumberTemp, 5);
}

TEST(GameScManger, PanelsOpenAndClose) {
    WinFlow flow(5);
    ASSERT_TRUE(flow.Tap("clickONcloseSettings"));
    EXPECT_TRUE(flow.Shown("settings_panel"));
    flow.hub->clickOffcloseSettings();
    EXPECT_FALSE(flow.Shown("settings_panel"));
    ASSERT_TRUE(flow.Tap("openLevelList"));
    EXPECT_TRUE(flow.Shown("levelListPanel"));
    // Opening the list must not leave the input blocker up, or its buttons could not be tapped.
    EXPECT_FALSE(flow.Shown("Blocked"));
    flow.hub->closeLevelButton();
    EXPECT_FALSE(flow.Shown("levelListPanel"));
}

// The code tells the reward manager which bonus a watched advert pays for, so each offer has to
// replace the one before. Going by the code written, clickOnSkipbutoon offers the back step.
TEST(GameScManger, AdvertOffersWriteTheirRewardCode) {
    WinFlow flow(5);
    flow.hub->addOneTubeBtnClicked();
    EXPECT_EQ(flow.rewarded->status_reward, economy::RewardedManager::kExtraBottleAd);
    // The first offer leaves a notice that no video is available; it is closed before the second
    // offer is made.
    flow.CloseNoVideoNotice();
    flow.hub->clickOnSkipbutoon();
    EXPECT_EQ(flow.rewarded->status_reward, economy::RewardedManager::kBackStepAd);
}

TEST(GameScManger, CheckTutorialUnlocksOnItsLevelsOnly) {
    struct Case {
        int level;
        const char* key;
    };
    // Each of the levels 3, 10 and 15 unlocks one style group, and level 4 stands for a level that
    // unlocks none.
    for (const Case& c :
         {Case{3, keys::openBack}, Case{10, keys::openTubes}, Case{15, keys::openCork}, Case{4, nullptr}}) {
        SCOPED_TRACE(c.level);
        // A fresh installation: the scene start gives the level's grant, a second call nothing more.
        WinFlow flow(c.level, [] {
            for (const char* key : {keys::StyleGrant_3, keys::StyleGrant_10, keys::StyleGrant_15})
                Prefs::DeleteKey(key);
        });
        flow.hub->checkTutorial();
        // The matching key must hold 2 and the others must stay unset, read as -1. The comparison
        // is between pointers, not texts, so the table has to use the same key constants as this
        // list; the null of level 4 matches none of them.
        for (const char* key : {keys::openBack, keys::openTubes, keys::openCork})
            EXPECT_EQ(Prefs::GetInt(key, -1), c.key == key ? 2 : -1) << key;
    }
}

}  // namespace
}  // namespace decant::shell
