// A new player's whole first run through the real scenes on the simulated SDKs: consent, loading, the three
// tutorial steps, and into level 1 of the game.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "../store/StoreTestSupport.h"
#include "../support/SceneRunner.h"
#include "app/GameApp.h"
#include "board/BottleController.h"
#include "board/GameController.h"
#include "common/PrefKeys.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"
#include "platform/sim/EventRecorder.h"
#include "tutorial/StartTutorial.h"
#include "tutorial/TutorialBottle.h"
#include "tutorial/TutorialGameController.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::tutorial {
namespace {

namespace keys = common::keys;

class FirstRun : public testsupport::SceneRunner {
  public:
    FirstRun()
        : SceneRunner([this]() -> engine::World& { return app->world(); },
                      [this](double dt) { app->Frame(dt); }) {
        app::Options o;
        o.command = "drive";
        o.scene = app::kStartupScene;
        o.dataDir = folder.path().string();
        std::string error;
        app = app::GameApp::Create(o, &error);
        EXPECT_TRUE(app) << error;
        app->Start();
        // Counts the loads of the tutorial scene, each a new step.
        context = {&app->data(), app->dataDir(), app::ContentDir(o)};
        world().RegisterScene(app::kTutorialScene, [this](engine::World& w) {
            ++tutorialLoads;
            app::BuildTutorialScene(w, context);
        });
    }

    engine::World& world() { return app->world(); }
    void TapWorld(engine::Vector3 at) { TapAt(engine::Camera::main()->WorldToScreenPoint(at)); }
    TutorialLevelInstance* level() { return world().FindObjectOfType<TutorialLevelInstance>(); }
    void TapBottle(int i) { TapWorld(level()->bottles.at(static_cast<size_t>(i))->transform().position()); }
    bool Settled() {
        for (TutorialBottle* b : level()->bottles)
            if (b->bottle->Active || b->bottle->Set || b->bottle->notsave) return false;
        return true;
    }
    // Pours i into j once taps are handled, then waits for the board to be still.
    void Pour(int i, int j) {
        ASSERT_TRUE(
            RunUntil([&] { return world().FindObjectOfType<TutorialGameController>()->Selectable; }, 3));
        TapBottle(i);
        TapBottle(j);
        ASSERT_TRUE(RunUntil([&] { return Settled(); }, 5)) << i << " into " << j;
    }
    // Waits for the tutorial scene to load for the next step.
    void NextStep(int loads) {
        ASSERT_TRUE(RunUntil([&] { return tutorialLoads == loads && level(); }, 5));
        Frame();
    }
    int Events(const std::string& name, const std::string& step) {
        int n = 0;
        for (const auto& e : sim::ReadRecordedEvents(app->dataDir(), 0).events)
            if (e.receiver == "primary" && e.name == name && !e.params.empty() && e.params[0].second == step)
                ++n;
        return n;
    }

    store::testing::LogCapture log;
    store::testing::TempDir folder;
    std::unique_ptr<app::GameApp> app;
    app::SceneContext context;
    int tutorialLoads = 0;
};

TEST(TutorialFirstRun, ConsentLoadingTheThreeStepsThenLevelOneOfTheGame) {
    FirstRun run;
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown("Accept"); }, 1));
    run.RunUntil([] { return false; }, 1);
    EXPECT_EQ(run.world().activeScene(), app::kStartupScene);  // nothing goes on before acceptance
    ASSERT_TRUE(run.Click("Accept"));

    // Loading, the launch interstitial of the first launch (closed at once), then the tutorial.
    ASSERT_TRUE(run.RunUntil(
        [&] {
            if (run.Shown("AdCloseButton")) run.Click("AdCloseButton");
            return run.world().activeScene() == app::kTutorialScene && run.level() && !run.Shown("AdOverlay");
        },
        30));
    ASSERT_EQ(run.tutorialLoads, 1);
    EXPECT_EQ(run.level()->getCurrentLevelIndex(), 1);

    run.Pour(0, 1);
    run.NextStep(2);
    ASSERT_EQ(run.level()->getCurrentLevelIndex(), 2);
    run.Pour(0, 2);
    run.Pour(0, 1);  // after the 1.3 s pause
    run.NextStep(3);
    ASSERT_EQ(run.level()->getCurrentLevelIndex(), 3);
    for (const common::Move& m : *run.app->data().tutorial.game_levels[2].solution)
        run.Pour(m.from, m.to);
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown("WinPanel"); }, 4));
    EXPECT_EQ(run.tutorialLoads, 3);

    ASSERT_TRUE(run.Click("StartGame"));
    ASSERT_TRUE(run.RunUntil([&] { return run.world().activeScene() == app::kGameScene; }, 2));
    run.Frame();
    auto* levle = run.world().FindObjectOfType<levels::LevleGeneartor>();
    ASSERT_NE(levle, nullptr);
    EXPECT_EQ(levle->currentlevelNumberTemp, 1);
    EXPECT_EQ(store::Prefs::GetInt(keys::Tutorial_Complete, 0), 1);
    EXPECT_EQ(store::Prefs::GetInt(keys::current_tutorial_Index, 1), 3);
    auto* hint = run.world().FindObjectOfType<StartTutorial>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Texts->text, "Click to Pour Water");

    // The game plays: a tap lifts the first bottle.
    run.TapWorld(levle->bottles[0]->transform().position());
    EXPECT_EQ(run.world().FindObjectOfType<board::GameController>()->FirstBottle, levle->bottles[0]);

    for (const char* step : {"1", "2", "3", "finish"})
        EXPECT_EQ(run.Events("start_tutorial", step), 1) << step;
}

}  // namespace
}  // namespace decant::tutorial
