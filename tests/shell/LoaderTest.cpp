// The loader's choice of the next scene and its clean-up of the per-run keys, through the real start-up
// scene on the simulated SDKs.

#include "../flows/startup_support.h"

namespace decant::shell {

namespace keys = common::keys;
namespace {

using testing::StartupRun;

struct SceneChoiceCase {
    const char* name;
    std::optional<int> tutorialComplete;  // none: unset
    std::optional<int> currentLevel;
    int expected;
};

TEST(Loader, ChoosesTheTutorialUntilItIsCompleteOrLevel10IsReached) {
    const std::vector<SceneChoiceCase> cases = {
        {"fresh install", std::nullopt, std::nullopt, app::kTutorialScene},
        {"tutorial unfinished, level 9", std::nullopt, 9, app::kTutorialScene},
        {"tutorial unfinished, level 10", std::nullopt, 10, app::kGameScene},
        {"tutorial flag 0, level 10", 0, 10, app::kGameScene},
        {"tutorial complete, level unset", 1, std::nullopt, app::kGameScene},
        {"tutorial flag other than 1, level 3", 2, 3, app::kTutorialScene},
    };
    for (const SceneChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartupRun run;
        store::Prefs::SetInt(keys::GDRP, 1);
        store::Prefs::SetInt(keys::first_launch_interstitial, 1);
        if (c.tutorialComplete) store::Prefs::SetInt(keys::Tutorial_Complete, *c.tutorialComplete);
        if (c.currentLevel) store::Prefs::SetInt(keys::current_Level_Index, *c.currentLevel);
        run.Start();
        ASSERT_TRUE(run.RunUntil([&] { return run.scene() != app::kStartupScene; }, 20));
        EXPECT_EQ(run.scene(), c.expected);
        // The choice reads the progress only: nothing is written to it.
        EXPECT_EQ(store::Prefs::HasKey(keys::Tutorial_Complete), c.tutorialComplete.has_value());
        EXPECT_EQ(store::Prefs::HasKey(keys::current_Level_Index), c.currentLevel.has_value());
    }
}

TEST(Loader, DeletesThePerRunKeysBeforeAnythingElseRuns) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "consent given" : "first run");
        StartupRun run;
        if (consent) store::Prefs::SetInt(keys::GDRP, 1);
        store::Prefs::SetInt(keys::StartSpin, 1);
        store::Prefs::SetInt(keys::GetKey, 1);
        store::Prefs::SetFloat(keys::Timer, 42.5f);
        store::Prefs::SetInt(keys::Coins, 40);
        store::Prefs::SetInt(keys::OpenSpinAgain, 1);
        run.Start();
        run.Frame();
        EXPECT_FALSE(store::Prefs::HasKey(keys::StartSpin));
        EXPECT_FALSE(store::Prefs::HasKey(keys::Timer));
        EXPECT_FALSE(store::Prefs::HasKey(keys::GetKey));
        EXPECT_EQ(store::Prefs::GetInt(keys::Coins), 40);
        EXPECT_EQ(store::Prefs::GetInt(keys::OpenSpinAgain), 1);
        // With "GetKey" gone, this run's first fetch builds the ad key lists and starts the ad SDK.
        run.Run(3);
        EXPECT_EQ(store::Prefs::HasKey(keys::GetKey), consent);
        EXPECT_EQ(run.adsInitialised(), consent);
    }
}

}  // namespace
}  // namespace decant::shell
