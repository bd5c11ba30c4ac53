// The stalemate check after a move in the real game scene: the solver's answer raises the stalemate panel,
// at most once per level load.

#include "levels/TintoraSolver.h"
#include "platform/engine/UI.h"
#include "save_support.h"

namespace decant::levels {
namespace {

using testing::MakeLevel;
using testing::SavedBoard;

// Bottle 3's green onto bottle 2 leaves every bottle full but 3, whose top green has nowhere to go.
const std::vector<std::string> kLastMove = {"RBRB", "BRBR", "RBG", "BRGG"};
constexpr int kToWin = 4;

engine::GameObject* ChildNamed(engine::GameObject* parent, const std::string& name) {
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

struct StalemateCase {
    const char* name;
    int level;
    bool useExtraSlot;
    bool panel;
    size_t rows;  // of the coded board
};

TEST(LevleGeneartor, StalemateAfterAMoveRaisesThePanel) {
    const std::vector<StalemateCase> cases = {
        {"no move left", 3, false, true, 4},
        {"the waiting extra slot is no room", 8, false, true, 4},
        {"the extra slot turned into a bottle is room", 8, true, false, 5},
    };
    for (const StalemateCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(MakeLevel(kLastMove, kToWin), c.level);
        engine::GameObject* panel = saved.levle().StaleMate;
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->activeSelf());
        if (c.useExtraSlot) saved.levle().AddBottleGhost();
        saved.Pour(3, 2);
        ASSERT_EQ(saved.Layers().substr(0, 18), "RBRB|BRBR|RBGG|BRG");
        EXPECT_EQ(panel->activeSelf(), c.panel);
        EXPECT_EQ(saved.levle().ShowingNoStep, c.panel);
        EXPECT_EQ(saved.levle().index.size(), c.rows);
        if (c.panel) {
            saved.board().Tap(0);
            EXPECT_EQ(saved.board().game->FirstBottle, nullptr) << "the panel keeps taps off the board";
        }
    }
}

// Closed and played on, the same level load never raises the panel again; a new load can.
TEST(LevleGeneartor, StalematePanelOncePerLevelLoad) {
    SavedBoard saved(MakeLevel(kLastMove, kToWin), 3);
    engine::GameObject* panel = saved.levle().StaleMate;
    saved.Pour(3, 2);
    ASSERT_TRUE(panel->activeSelf());
    panel->SetActive(false);
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    saved.Pour(3, 2);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(saved.levle().ShowingNoStep);

    // A new load of the level from its set-up (a restored board is checked as it is restored; by the check's
    // narrow rules, a run of two needs room for two, the board before the last move counts as stuck).
    saved.levle().DelSave();
    saved.Restart();
    panel = saved.levle().StaleMate;
    EXPECT_FALSE(saved.levle().ShowingNoStep);
    saved.Pour(3, 2);
    EXPECT_TRUE(panel->activeSelf());
}

// Reopened on a saved board with no move left (the panel closed with "Keep trying" before), the level shows
// the stalemate panel at once, not only after a move that cannot be made; a board with a move left does not.
TEST(LevleGeneartor, ReopenedBoardWithNoMoveLeftRaisesThePanel) {
    SavedBoard saved(MakeLevel(kLastMove, kToWin), 3);
    EXPECT_FALSE(saved.levle().StaleMate->activeSelf());  // at its set-up the last move is still there
    saved.Pour(3, 2);
    ASSERT_TRUE(saved.levle().StaleMate->activeSelf());
    ASSERT_TRUE(saved.board().TapNamed("ClosedPanel"));
    ASSERT_FALSE(saved.levle().StaleMate->activeSelf());
    ASSERT_EQ(saved.DataIsSave(), 1);

    saved.Restart();
    ASSERT_EQ(saved.Layers().substr(0, 18), "RBRB|BRBR|RBGG|BRG");
    EXPECT_TRUE(saved.levle().StaleMate->activeSelf());
    EXPECT_TRUE(saved.levle().ShowingNoStep);
    EXPECT_EQ(saved.analytics.Named("stalemate_show").size(), 2u);
    saved.board().Tap(0);
    EXPECT_EQ(saved.board().game->FirstBottle, nullptr) << "the panel keeps taps off the board";
    // Its way out works on the restored board: the restart brings back the level's set-up.
    ASSERT_TRUE(saved.board().TapNamed("Restart"));
    ASSERT_TRUE(saved.RunUntilReloaded());
    EXPECT_EQ(saved.Layers().substr(0, 19), "RBRB|BRBR|RBG|BRGG");
    EXPECT_FALSE(saved.levle().StaleMate->activeSelf());
}

TEST(LevleGeneartor, StalematePanelLooksPlain) {
    SavedBoard saved(MakeLevel({"RB", "BR", ""}, 2), 3);
    engine::GameObject* panel = saved.levle().StaleMate;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "StaleMate");
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NE(panel->GetComponent<engine::Image>(), nullptr);
    engine::GameObject* title = ChildNamed(panel, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Stuck?");
}

}  // namespace
}  // namespace decant::levels
