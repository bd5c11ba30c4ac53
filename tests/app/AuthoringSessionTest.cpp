// The authoring scene, headless: its controls run the generator's operations, and it is build index 3.

#include "app/AuthoringSession.h"

#include <gtest/gtest.h>

#include "../store/StoreTestSupport.h"
#include "../support/SceneRunner.h"
#include "../support/ShippedData.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"

namespace decant::app {
namespace {

using testsupport::ShippedData;

using QuietLog = store::testing::LogCapture;

// A press and a release on the named control, a frame after each.
void Tap(engine::World& world, const std::string& name) {
    testsupport::SceneRunner scene([&world]() -> engine::World& { return world; }, AuthoringSession::kStep);
    ASSERT_TRUE(scene.Click(name)) << name;
}

TEST(AuthoringSession, ControlsRunTheGeneratorsOperations) {
    QuietLog quiet;
    AuthoringSession session(ShippedData(), 7);
    ASSERT_TRUE(session.Generate({5, 4, 6, 1, 2, 1}));
    const std::string made = levels::WriteLevelCatalogue({session.candidate()});
    EXPECT_EQ(session.candidate().numberOfBottlesOnlevel.size(), 6u);

    Tap(session.world(), "SaveLevel");
    EXPECT_EQ(levels::WriteLevelCatalogue({session.catalogue().game_levels[4]}), made);
    EXPECT_NE(levels::WriteLevelCatalogue({ShippedData().levels.game_levels[4]}), made);

    const int passes = session.creator().passes();
    Tap(session.world(), "RegenBottles");
    EXPECT_GT(session.creator().passes(), passes);

    // The palette is the game's, less entry 0, which matches no liquid.
    EXPECT_EQ(session.creator().ColorsBase.size(), ShippedData().settings.TopBaseColor.size() - 1);
}

TEST(AuthoringSession, TheSceneIsBuildIndexThree) {
    QuietLog quiet;
    engine::World world;
    SceneContext context;
    context.data = &ShippedData();
    RegisterScenes(world, context);
    world.LoadSceneNow(kAuthoringScene);
    auto* creator = world.FindObjectOfType<levels::LevelCreator>();
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GameLevelSettings->game_levels.size(), ShippedData().levels.game_levels.size());
    world.Frame(AuthoringSession::kStep);  // start-up with no settings: logged, no level, no crash
    EXPECT_FALSE(creator->hasCandidate());
}

}  // namespace
}  // namespace decant::app
