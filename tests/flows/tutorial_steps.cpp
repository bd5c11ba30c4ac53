// The three tutorial steps through the real tutorial scene: the guided taps of steps 1 and 2, the marks of
// free step 3, the win of a step, and the win panel's ways out.

#include "../tutorial/TutorialTestSupport.h"

namespace decant::tutorial {
namespace {

using testing::TutorialRun;
namespace keys = common::keys;

void ExpectNear(engine::Vector3 a, engine::Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
}

TEST(TutorialStep, FreshInstallShowsStepOneWithAnEmptyBarAndTheHandAtTheFirstBottle) {
    TutorialRun run(0);
    EXPECT_EQ(run.level()->TutorialText->text, "Tutorial step 0/3");
    EXPECT_EQ(run.level()->TutorialFille->fillAmount, 0);
    EXPECT_EQ(run.manager()->header->text, "Click to Pour Water");
    EXPECT_TRUE(run.Shown("AnimMover"));
    ExpectNear(run.Hand(), run.HandAt(0));
    EXPECT_FALSE(run.Shown("SkipButton"));
    EXPECT_EQ(run.Marks(), ",");
}

TEST(TutorialStep, OneIgnoresEveryTapButTheFirstBottleThenTheSecond) {
    TutorialRun run(1);
    run.Tap(1);  // not b0
    EXPECT_EQ(run.game()->FirstBottle, nullptr);
    EXPECT_TRUE(run.AtRest(1));
    EXPECT_EQ(run.Marks(), ",");

    run.Tap(0);
    EXPECT_EQ(run.game()->FirstBottle, run.b(0));
    EXPECT_EQ(run.Marks(), "false,true");
    run.Seconds(0.6);
    ExpectNear(run.Hand(), run.HandAt(1));

    run.Tap(0);  // the lifted bottle cannot be put back
    run.TapAt({360, 1100});
    EXPECT_EQ(run.game()->FirstBottle, run.b(0));
    EXPECT_FALSE(run.AtRest(0));
    EXPECT_FALSE(run.b(0)->Active);

    run.Tap(1);
    EXPECT_TRUE(run.b(0)->Active);
    EXPECT_EQ(run.game()->FirstBottle, nullptr);
    EXPECT_FALSE(run.Shown("AnimMover"));
    EXPECT_EQ(run.Marks(), ",");
    bool streamed = false;  // the pour's stream shows while the liquid runs
    for (int frame = 0; frame < 120 && !streamed; ++frame) {
        run.Frame();
        streamed = run.Shown("pouringEfectLine");
    }
    EXPECT_TRUE(streamed);
    run.Settle();
    EXPECT_TRUE(run.b(1)->Full);
    // The bottles are named by their place on the board, from 0.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(run.world.Find("Bottle_" + std::to_string(i)), run.bottle(i)->gameObject()) << i;
}

TEST(TutorialStep, WinningAStepFillsTheBarThenLoadsTheNextStep) {
    TutorialRun run(1);
    run.Tap(0);
    run.Tap(1);
    run.Settle();
    ASSERT_EQ(run.level()->bottle_fulled, 1);
    EXPECT_TRUE(run.Shown("Blocked"));
    EXPECT_EQ(run.level()->TutorialText->text, "Tutorial step 1/3");
    run.Seconds(1.05);
    EXPECT_FLOAT_EQ(run.level()->TutorialFille->fillAmount, 1.0f / 3);
    EXPECT_EQ(run.tutorialLoads, 1);

    // 2 s to the win sound, 0.25 s more to the step's end, then the 0.75 s fade.
    ASSERT_TRUE(run.RunUntil([&] { return run.tutorialLoads == 2; }, 3));
    run.Frames(2);
    EXPECT_EQ(run.step(), 2);
    EXPECT_EQ(run.manager()->header->text, "Pour Water only the same color");
    EXPECT_EQ(run.level()->TutorialText->text, "Tutorial step 1/3");
    EXPECT_FLOAT_EQ(run.level()->TutorialFille->fillAmount, 1.0f / 3);
    EXPECT_FALSE(run.Shown("Blocked"));
    ExpectNear(run.Hand(), run.HandAt(0));
}

TEST(TutorialStep, TwoWalksThroughItsTwoPoursWithAPauseBetween) {
    TutorialRun run(2);
    run.Tap(1);
    run.Tap(2);
    EXPECT_EQ(run.game()->FirstBottle, nullptr);

    run.Tap(0);
    EXPECT_EQ(run.Marks(), "false,false,true");
    run.Tap(1);  // only b2 is accepted as the first target
    EXPECT_EQ(run.game()->FirstBottle, run.b(0));
    EXPECT_FALSE(run.b(0)->Active);

    run.Tap(2);
    const double pourTap = run.world.time().time;
    ASSERT_TRUE(run.b(0)->Active);
    EXPECT_EQ(run.game()->SecondLevelBottle, 1);
    EXPECT_FALSE(run.game()->Selectable);
    EXPECT_FALSE(run.Shown("AnimMover"));
    run.Seconds(1.2);
    EXPECT_FALSE(run.game()->Selectable);
    EXPECT_FALSE(run.Shown("AnimMover"));

    ASSERT_TRUE(run.RunUntil([&] { return run.game()->Selectable; }, 0.3));
    EXPECT_NEAR(run.world.time().time - pourTap, 1.3, 1.5 / 60);
    EXPECT_TRUE(run.Shown("AnimMover"));
    // It went back to b0 while hidden: to where b0 stood when the pour began, lifted by its selection.
    EXPECT_NEAR(run.Hand().x, run.HandAt(0).x, 1e-4);
    EXPECT_NEAR(run.Hand().y, run.HandAt(0).y + 3 * testing::kStep, 1e-4);
    run.Settle();

    run.Tap(0);
    EXPECT_EQ(run.game()->FirstBottle, run.b(0));
    EXPECT_EQ(run.Marks(), "false,true,false");
    run.Seconds(0.6);
    ExpectNear(run.Hand(), run.HandAt(1));

    run.Tap(1);
    ASSERT_TRUE(run.b(0)->Active);
    EXPECT_EQ(run.game()->SecondLevelBottle, 2);
    EXPECT_FALSE(run.game()->Selectable);
    run.Settle();
    EXPECT_EQ(run.level()->bottle_fulled, 2);
    run.Seconds(1.5);
    EXPECT_FALSE(run.game()->Selectable);  // no Activator after the last pour
    ASSERT_TRUE(run.RunUntil([&] { return run.tutorialLoads == 2; }, 3));
    run.Frames(2);
    EXPECT_EQ(run.step(), 3);
    EXPECT_EQ(run.manager()->header->text, "Solve the puzzle sort 3 colors");
    EXPECT_FALSE(run.Shown("AnimMover"));
}

TEST(TutorialStep, ThreeMarksEveryBottleTheLiftedOneMayPourInto) {
    TutorialRun run(3);
    EXPECT_FALSE(run.Shown("AnimMover"));
    run.Tap(2);  // any bottle may start; b2 (yellow on top, four layers) fits only the empty ones
    EXPECT_EQ(run.game()->FirstBottle, run.b(2));
    EXPECT_EQ(run.Marks(), "false,false,false,true,true");
    run.Tap(2);  // put back
    EXPECT_EQ(run.Marks(), ",,,,");
    EXPECT_TRUE(run.AtRest(2));
}

TEST(TutorialStep, ThreeLiftDuringARunningPourIsPutStraightBack) {
    TutorialRun run(3);
    run.Tap(0);
    run.Tap(3);
    ASSERT_TRUE(run.b(0)->Active);
    run.Frames(10);
    run.Tap(1);
    EXPECT_EQ(run.game()->FirstBottle, nullptr);
    EXPECT_TRUE(run.AtRest(1));
    EXPECT_EQ(run.Marks(), ",,,,");

    run.Tap(0);  // a first tap on the pouring bottle does nothing
    EXPECT_EQ(run.game()->FirstBottle, nullptr);
    EXPECT_EQ(run.Marks(), ",,,,");

    run.Settle();
    run.Tap(1);  // once the board is still, the lift holds and the marks show
    EXPECT_EQ(run.game()->FirstBottle, run.b(1));
    EXPECT_EQ(run.Marks(), "false,false,false,false,true");
}

// Plays step 3 by its stored solution.
void SolveStepThree(TutorialRun& run) {
    const auto& solution = testing::ShippedData().tutorial.game_levels[2].solution;
    ASSERT_TRUE(solution.has_value());
    for (const common::Move& m : *solution) {
        run.Tap(m.from);
        run.Tap(m.to);
        run.Settle();
    }
}

TEST(TutorialStep, WinningStepThreeShowsTheWinPanelWithoutAReload) {
    TutorialRun run(3);
    SolveStepThree(run);
    ASSERT_EQ(run.level()->bottle_fulled, 3);
    EXPECT_TRUE(run.Shown("Blocked"));
    ASSERT_TRUE(run.RunUntil([&] { return run.Shown("WinPanel"); }, 3));
    EXPECT_FALSE(run.Shown("Blocked"));
    EXPECT_EQ(run.level()->TutorialText->text, "Tutorial step 3/3");
    run.Seconds(2);
    EXPECT_EQ(run.tutorialLoads, 1);
    EXPECT_EQ(run.gameLoads, 0);
    EXPECT_EQ(run.step(), 3);
    EXPECT_FALSE(store::Prefs::HasKey(keys::Tutorial_Complete));

    ASSERT_TRUE(run.Click("StartGame"));
    EXPECT_EQ(store::Prefs::GetInt(keys::Tutorial_Complete, 0), 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.gameLoads == 1; }, 1));
    EXPECT_EQ(run.world.activeScene(), app::kGameScene);
}

TEST(TutorialStep, RetryResetsTheStepEvenAfterTheTutorialWasCompleted) {
    TutorialRun run(3, [] {
        store::Prefs::SetInt(keys::Tutorial_Complete, 1);
        services::BuildEnvironment().Set("DEBUG", "true");  // test mode: the skip button shows
    });
    ASSERT_TRUE(run.Shown("SkipButton"));
    ASSERT_TRUE(run.Click("SkipButton"));  // at step 3 it opens the win panel
    ASSERT_TRUE(run.Shown("WinPanel"));
    ASSERT_TRUE(run.Click("RetryTutorial"));
    EXPECT_EQ(run.step(), 1);
    ASSERT_TRUE(run.RunUntil([&] { return run.tutorialLoads == 2; }, 1));
    run.Frames(2);
    EXPECT_EQ(run.manager()->header->text, "Click to Pour Water");
    EXPECT_EQ(run.level()->TutorialText->text, "Tutorial step 0/3");
    EXPECT_EQ(store::Prefs::GetInt(keys::Tutorial_Complete, 0), 1);
}

TEST(TutorialStep, AStoredStepOutsideTheTutorialIsPlayedAsTheNearestStep) {
    for (int stored : {0, 7}) {
        TutorialRun run(0, [stored] { store::Prefs::SetInt(keys::current_tutorial_Index, stored); });
        const int expected = stored == 0 ? 1 : 3;
        EXPECT_EQ(run.level()->getCurrentLevelIndex(), expected) << stored;
        EXPECT_EQ(run.level()->bottles.size(), testing::ShippedData()
                                                   .tutorial.game_levels[static_cast<size_t>(expected - 1)]
                                                   .numberOfBottlesOnlevel.size());
        int logged = 0;
        for (const auto& line : run.log.lines)
            logged += line.text.find("tutorial: stored step " + std::to_string(stored)) != std::string::npos;
        EXPECT_EQ(logged, 1) << stored;
    }
}

}  // namespace
}  // namespace decant::tutorial
