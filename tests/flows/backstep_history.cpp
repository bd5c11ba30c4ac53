// The back step in the real game scene: pours through taps, undone through the bonus inventory's call.

#include "../store/StoreTestSupport.h"
#include "platform/engine/Rendering.h"
#include "save_support.h"

namespace decant::levels {
namespace {

using testing::MakeLevel;
using testing::SavedBoard;

// Layers are written bottom to top, so the last letter is poured first, and four of one colour
// fill a bottle. In the expected text bars separate the bottles and an empty one leaves nothing
// between them. There may not be more undos than pours, since the expected history size is an
// unsigned difference.
struct UndoCase {
    const char* name;
    std::vector<std::string> bottles;
    int toWin;
    std::vector<std::pair<int, int>> pours;
    int undos;
    std::string after;  // every bottle's layers after the undos
    int fullAfter;
};

TEST(LevleGeneartor, BackStepPutsTheNewestPoursBack) {
    // In the two-pour cases both B layers land in bottle 2, giving R, G, BB, YY. The first undo
    // returns one B to bottle 1, the second the other to bottle 0. In the last case both pours
    // fill a bottle, which makes two, still under the three needed to win, so the back step is
    // allowed; undoing the second leaves one.
    const std::vector<UndoCase> cases = {
        {"one undo restores both bottles and nothing else",
         {"RB", "GB", "", "YY"},
         3,
         {{0, 2}},
         1,
         "RB|GB||YY",
         0},
        {"two undos go back in reverse order",
         {"RB", "GB", "", "YY"},
         3,
         {{0, 2}, {1, 2}},
         2,
         "RB|GB||YY",
         0},
        {"one of two undos leaves the first pour",
         {"RB", "GB", "", "YY"},
         3,
         {{0, 2}, {1, 2}},
         1,
         "R|GB|B|YY",
         0},
        {"undoing the pour that filled a bottle lowers the count",
         {"RRR", "BR", "B", "G"},
         3,
         {{1, 0}},
         1,
         "RRR|BR|B|G",
         0},
        {"an earlier full bottle stays counted",
         {"RRR", "BR", "BBB", "GGGG"},
         3,
         {{1, 0}, {1, 2}},
         1,
         "RRRR|B|BBB|GGGG",
         1},
    };
    for (const UndoCase& c : cases) {
        SCOPED_TRACE(c.name);
        SavedBoard saved(MakeLevel(c.bottles, c.toWin), 3);
        // Taken before any pour, as the reference for the liquid heights once everything is
        // undone.
        const std::vector<float> fills = [&] {
            std::vector<float> f;
            for (int i = 0; i < saved.board().count(); ++i)
                f.push_back(saved.board().bottle(i)->FillAmount());
            return f;
        }();
        for (auto [from, to] : c.pours)
            saved.Pour(from, to);
        // Each pour must have left exactly one entry, otherwise the undo counts below would prove
        // nothing.
        ASSERT_EQ(saved.levle()._TwoColorSaver.size(), c.pours.size());
        for (int i = 0; i < c.undos; ++i)
            EXPECT_TRUE(saved.levle().NextStepBackColor());
        saved.board().Frames(2);
        EXPECT_EQ(saved.Layers(), c.after);
        EXPECT_EQ(saved.levle().bottle_fulled, c.fullAfter);
        EXPECT_EQ(saved.levle()._TwoColorSaver.size(), c.pours.size() - static_cast<size_t>(c.undos));
        // The heights were recorded for the starting board only, so they can be compared only when
        // no pour is left standing.
        if (static_cast<size_t>(c.undos) == c.pours.size()) {
            for (int i = 0; i < saved.board().count(); ++i)
                EXPECT_FLOAT_EQ(saved.board().bottle(i)->FillAmount(), fills[static_cast<size_t>(i)]) << i;
        }
        // Cork, collider and t_1 change when a bottle fills, so an undo has to turn them back as
        // well. Checking them against Full on every bottle also covers those the undo should not
        // have touched.
        for (int i = 0; i < saved.board().count(); ++i) {
            board::BottleController* b = saved.board().bottle(i);
            SCOPED_TRACE("bottle " + std::to_string(i));
            EXPECT_EQ(b->Cork->activeSelf(), b->Full);
            EXPECT_EQ(b->collider->enabled(), !b->Full);
            EXPECT_EQ(b->t_1, !b->Full);
        }
        EXPECT_EQ(saved.analytics.Named("backstep_used").size(), static_cast<size_t>(c.undos));
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(saved.board().warnings.empty()) << saved.board().warnings.front();
    }
}

// A refusal must leave no trace: the layers, the analytics, the save and the scene are each
// checked, because the return value alone would not show a half-done step.
TEST(LevleGeneartor, BackStepWithAnEmptyHistoryDoesNothing) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    EXPECT_FALSE(saved.levle().NextStepBackColor());
    EXPECT_EQ(saved.Layers(), "RB|GB|");
    EXPECT_TRUE(saved.analytics.Named("backstep_used").empty());
    EXPECT_EQ(saved.DataIsSave(), -1) << "nothing was saved";
    EXPECT_EQ(saved.board().world.Find("Glow"), nullptr);
}

// An undone full bottle is tappable again: it can be the source of a pour and filled again.
TEST(LevleGeneartor, UndoneFullBottlePlaysAgain) {
    SavedBoard saved(MakeLevel({"RRR", "BR", "", "G"}, 3), 3);
    saved.Pour(1, 0);
    ASSERT_TRUE(saved.board().bottle(0)->Full);
    ASSERT_EQ(saved.levle().bottle_fulled, 1);
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    saved.board().Frames(2);
    // The three reds leave together in one pour, so bottle 0 ends empty. The red from bottle 1
    // then completes bottle 2, and the count is 1 again rather than 2, because the undo had
    // lowered it to 0.
    saved.Pour(0, 2);
    EXPECT_EQ(saved.Layers(), "|BR|RRR|G");
    saved.Pour(1, 2);
    EXPECT_TRUE(saved.board().bottle(2)->Full);
    EXPECT_EQ(saved.levle().bottle_fulled, 1);
}

// The event carries the level number, and the file holds the board as the back step left it.
TEST(LevleGeneartor, BackStepReportsAndSaves) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 5);
    saved.Pour(0, 2);
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    const auto events = saved.analytics.Named("backstep_used");
    ASSERT_EQ(events.size(), 1u);
    // Comparing the whole map also rules out extra parameters.
    EXPECT_EQ(events[0].parameters, (std::map<std::string, std::string>{{"level", "5"}}));
    saved.board().Frames(2);
    saved.Restart();
    // A file still holding the pour would bring back R, GB, B.
    EXPECT_EQ(saved.Layers(), "RB|GB|");
}

// The layers come back with the pour in them, which proves the save was read, but the history does
// not come back with them. A pour made before the restart can therefore no longer be undone.
TEST(LevleGeneartor, ReopenedSavedBoardHasAnEmptyHistory) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    saved.Pour(0, 2);
    saved.Restart();
    ASSERT_EQ(saved.Layers(), "R|GB|B");
    EXPECT_TRUE(saved.levle()._TwoColorSaver.empty());
    EXPECT_FALSE(saved.levle().NextStepBackColor());
    EXPECT_EQ(saved.Layers(), "R|GB|B");
}

// The board is not idle while a pour runs or once the level is won: the back step refuses and keeps its
// entry.
TEST(LevleGeneartor, NoBackStepWhileAPourRunsOrTheLevelIsWon) {
    SavedBoard saved(MakeLevel({"RRR", "BR", "BBB", ""}, 2), 3);
    saved.Pour(1, 3);
    // The two taps are made directly, with Settle only after the checks, so that the back step is
    // asked for while the liquid is still moving.
    saved.board().Tap(3);
    saved.board().Tap(0);  // R onto the reds: fills bottle 0
    EXPECT_FALSE(saved.levle().BackColorCheck());
    EXPECT_FALSE(saved.levle().NextStepBackColor());
    saved.board().Settle();
    // The first pour and the one just finished: the refused call removed neither.
    EXPECT_EQ(saved.levle()._TwoColorSaver.size(), 2u);
    EXPECT_TRUE(saved.levle().BackColorCheck());
    saved.Pour(1, 2);  // B onto the blues: bottles 0 and 2 full, the level is won
    ASSERT_EQ(saved.levle().bottle_fulled, 2);
    saved.board().Seconds(1);
    EXPECT_FALSE(saved.levle().BackColorCheck());
    EXPECT_FALSE(saved.levle().ChekColorBack);
    EXPECT_FALSE(saved.levle().NextStepBackColor());
    EXPECT_EQ(saved.levle().bottle_fulled, 2);
    EXPECT_TRUE(saved.board().bottle(2)->Full);
}

// The glow flies from the target to the source in the poured colour and is gone after its 0.2 s.
TEST(LevleGeneartor, BackStepGlowFliesFromTheTargetToTheSource) {
    SavedBoard saved(MakeLevel({"RB", "GY", ""}, 3), 3);
    saved.Pour(0, 2);
    // Both positions are read before the back step, as the fixed ends of the flight that the later
    // frames are measured against.
    const engine::Vector3 source = saved.board().bottle(0)->transform().position();
    const engine::Vector3 target = saved.board().bottle(2)->transform().position();
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    engine::GameObject* glow = saved.board().world.Find("Glow");
    ASSERT_NE(glow, nullptr);
    EXPECT_NEAR(glow->transform().position().x, target.x, 1e-4);
    EXPECT_NEAR(glow->transform().position().y, target.y + LevleGeneartor::kGlowRise, 1e-4);
    EXPECT_EQ(board::testing::Board::LetterOf(glow->GetComponent<engine::SpriteRenderer>()->color), 'B');
    auto* trail = glow->GetComponentInChildren<engine::LineRenderer>(true);
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->gameObject()->activeSelf());
    float lastX = glow->transform().position().x;
    bool towardSource = true;
    for (int i = 0; i < 11; ++i) {
        saved.board().Frame();
        // The glow pointer must not be used once the object is gone, so the scene is asked for it
        // by name before each read.
        if (!saved.board().world.Find("Glow")) break;
        const float x = glow->transform().position().x;
        // The distance to the source may not grow from one frame to the next, apart from a small
        // rounding allowance.
        towardSource = towardSource && std::abs(x - source.x) <= std::abs(lastX - source.x) + 1e-4f;
        lastX = x;
    }
    EXPECT_TRUE(towardSource);
    // At its last sighting the glow must have covered more than three quarters of the way, so one
    // that barely moves before vanishing fails.
    EXPECT_LT(std::abs(lastX - source.x), std::abs(target.x - source.x) / 4);
    saved.board().Frames(3);
    EXPECT_EQ(saved.board().world.Find("Glow"), nullptr);
}

// A bottle lifted when the back step empties it goes back down; play goes on from the restored board.
TEST(LevleGeneartor, BackStepPutsALiftedBottleDown) {
    SavedBoard saved(MakeLevel({"RB", "GY", "", ""}, 3), 3);
    saved.Pour(0, 2);
    board::BottleController* lifted = saved.board().bottle(2);
    // Recorded before the tap, since the lift changes the bottle's local height.
    const engine::Vector3 rest = lifted->transform().localPosition();
    saved.board().Tap(2);
    saved.board().Frames(5);
    ASSERT_EQ(saved.board().game->FirstBottle, lifted);
    ASSERT_GT(lifted->transform().localPosition().y, rest.y);
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    // A selection left behind would make the next tap the second half of a pair. The pour from 0
    // into 2 below depends on starting with nothing lifted.
    EXPECT_EQ(saved.board().game->FirstBottle, nullptr);
    EXPECT_FLOAT_EQ(lifted->transform().localPosition().y, rest.y);
    saved.Pour(0, 2);
    EXPECT_EQ(saved.Layers(), "R|GY|B|");
    // The undo removed the first entry and the repeated pour added its own.
    EXPECT_EQ(saved.levle()._TwoColorSaver.size(), 1u);
}

// A style change rebuilds the bottles; the history names bottles by their place, so it still applies.
TEST(LevleGeneartor, BackStepAfterAStyleChange) {
    SavedBoard saved(MakeLevel({"RB", "GB", ""}, 3), 3);
    saved.Pour(0, 2);
    saved.levle().SwitchBottleInPlay();
    saved.board().Frames(2);
    // The new bottles must hold the same layers before the undo is tried, so that a later mismatch
    // can be blamed on the back step.
    ASSERT_EQ(saved.Layers(), "R|GB|B");
    ASSERT_TRUE(saved.levle().NextStepBackColor());
    saved.board().Frames(2);
    EXPECT_EQ(saved.Layers(), "RB|GB|");
    // Pours from a bottle the undo did not touch into the one it emptied, to show that the rebuilt
    // bottles still take taps.
    saved.Pour(1, 2);
    EXPECT_EQ(saved.Layers(), "RB|G|B");
}

}  // namespace
}  // namespace decant::levels
