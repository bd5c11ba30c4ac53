// Personal bests in a real game scene: finished pours (a back step takes none back, a restart starts again),
// play time without the panels over the board, the win screen's "Best: N pours", and the file's guarantees.

#include <gtest/gtest.h>

#include <fstream>

#include "levels/PersonalBests.h"
#include "levels/play/PlayTracker.h"
#include "platform/store/AtomicFile.h"
#include "save_support.h"

namespace decant::levels::testing {

using common::Level;
namespace {

// Level 3, won by two pours: R onto R, B onto B.
Level TwoPours() {
    return board::testing::MakeLevel({"RRR", "R", "B", "BBB"}, 2);
}

TEST(PersonalBests, AWinRecordsFewestPoursAndShortestTimeAndTheWinScreenShowsThem) {
    SavedBoard s(TwoPours(), 3);
    s.Pour(1, 0);
    ASSERT_TRUE(s.levle().NextStepBackColor());  // the back step does not take the pour back
    s.board().Seconds(0.5);
    // A panel over the board stops the clock.
    auto* tracker = s.board().world.FindObjectOfType<PlayTracker>();
    engine::GameObject* settings = s.board().world.Find("settings_panel");
    const double before = tracker->seconds();
    settings->SetActive(true);
    s.board().Seconds(3);
    EXPECT_NEAR(tracker->seconds(), before, 1e-6);
    settings->SetActive(false);
    s.Pour(1, 0);
    s.Pour(2, 3);
    s.board().Frame();
    EXPECT_EQ(tracker->pours(), 3);
    const double first = tracker->seconds();
    EXPECT_GT(first, 1.0);
    EXPECT_EQ(s.board().world.Find("BestText")->GetComponent<engine::Text>()->text, "Best: 3 pours");

    // A restart starts the count again; the better pours stand, the slower time does not replace the best.
    s.levle().DelSave();
    s.Restart();
    s.board().Seconds(5);
    s.Pour(1, 0);
    s.Pour(2, 3);
    s.board().Frame();
    EXPECT_EQ(s.board().world.Find("BestText")->GetComponent<engine::Text>()->text, "Best: 2 pours");
    const PersonalBests read(s.dir.path());
    ASSERT_TRUE(read.Best(3));
    EXPECT_EQ(read.Best(3)->pours, 2);
    EXPECT_NEAR(read.Best(3)->seconds, first, 0.01);

    // The level list shows it under the level's number.
    s.board().world.Find("levelListPanel")->SetActive(true);
    s.board().Frames(2);
    engine::GameObject* button = s.board().world.Find("startLevels_3");
    ASSERT_TRUE(button);
    engine::GameObject* line = nullptr;
    for (int i = 0; i < button->transform().childCount(); ++i)
        if (button->transform().GetChild(i)->gameObject().name() == "Best")
            line = &button->transform().GetChild(i)->gameObject();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetComponent<engine::Text>()->text, "2 pours");
}

// Killed with a pour made, the level comes back with its pours counted.
TEST(PersonalBests, AResumedLevelGoesOnCounting) {
    SavedBoard s(TwoPours(), 3);
    s.Pour(1, 0);
    s.board().Frame();
    s.Restart();  // the saved board is brought back, as after a kill
    s.Pour(2, 3);
    s.board().Frame();
    EXPECT_EQ(s.board().world.Find("BestText")->GetComponent<engine::Text>()->text, "Best: 2 pours");
}

TEST(PersonalBests, ATornOrForeignFileIsSetAsideAndTheBestsStartEmpty) {
    for (const char* text : {"{\"levels\":{\"3\":{\"pours\":4,\"sec", "[1,2]",
                             "{\"levels\":{\"3\":{\"pours\":-1,\"seconds\":2}}}",
                             "{\"levels\":{\"x\":{\"pours\":1,\"seconds\":2}}}"}) {
        store::testing::TempDir dir;
        std::ofstream(dir.path() / "bests.json") << text;
        PersonalBests bests(dir.path());
        EXPECT_TRUE(bests.all().empty()) << text;
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "bests.json.corrupt")) << text;
        EXPECT_TRUE(bests.Record(3, 5, 10.5));
        EXPECT_EQ(PersonalBests(dir.path()).Best(3), (LevelBest{5, 10.5})) << text;
    }
}

}  // namespace
}  // namespace decant::levels::testing
