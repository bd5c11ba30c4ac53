// A one-off puzzle opened from its code in a real game scene: played through taps in its own save slot, won
// on its own panel with no coins and no bar, and left back to the main level as it was.

#include <gtest/gtest.h>

#include "advice_support.h"
#include "app/GameSceneParts.h"
#include "common/PuzzleCode.h"
#include "platform/store/BackgroundWriter.h"
#include "save_support.h"

namespace decant::levels::testing {
namespace {

// One SavedBoard carries both games: the main level 12 it starts on and the puzzle scenes opened
// from it. The tests switch scenes through the session, which outlives every scene, and compare
// the main save with the copy taken before the first puzzle.
struct PuzzleRun {
    PuzzleRun()
        : s(board::testing::MakeLevel({"RRR", "R", "B", "BBB"}, 2), 12,
            [this](SavedBoard& saved) { saved.board().context.session = &session; }) {
        // R goes onto RRR and fills bottle 0, one of the two needed, so the level stays
        // unfinished. The result differs from the fresh level, which later shows whether the save
        // was really restored.
        s.Pour(1, 0);  // the main level's board in progress, saved
        mainSave = s.Contents();
    }
    Board& board() { return s.board(); }
    // Both kinds of scene have a generator, so the presence of PuzzleLeave tells them apart. The
    // fixture's cached pointers belong to the scene left behind and are looked up again here;
    // using them before this call returns true would reach into the old scene.
    bool RunUntilScene(bool puzzle) {
        const bool ok = board().RunUntil(
            [&] {
                return board().world.FindObjectOfType<LevleGeneartor>() &&
                       (board().world.Find("PuzzleLeave") != nullptr) == puzzle;
            },
            60);
        board().levle = board().world.FindObjectOfType<LevleGeneartor>();
        board().game = board().world.FindObjectOfType<board::GameController>();
        board().bonus = board().world.FindObjectOfType<economy::BonusBehuvior>();
        board().Frames(2);
        return ok;
    }
    // Goes through the screen position of the button's centre, as a finger would. A failed check
    // leaves only this function, so the calling test runs on.
    void Press(const char* name) {
        engine::GameObject* o = board().world.Find(name);
        ASSERT_TRUE(o && o->activeInHierarchy()) << name;
        board().TapAt(o->GetComponent<engine::UIRect>()->Center());
    }

    // Must stay declared before the board: the constructor hands its address to the scene, so it
    // has to be built first and destroyed last.
    app::PlaySession session;
    SavedBoard s;
    std::string mainSave;
};

TEST(PuzzleFlow, ACodeIsPlayedThroughTapsInItsOwnSlotAndWonWithoutPay) {
    PuzzleRun run;
    // Three colours over five bottles, lower layers hidden.
    const common::Level level = board::testing::MakeLevel({"RGBR", "BRGB", "GBRG", "", ""}, 3);
    const std::string code = common::PuzzleCodeOf(level, true);
    ASSERT_FALSE(code.empty());
    // Only the first and last characters are replaced, so the length stays right. A refusal is a
    // non-empty message; an empty string means the puzzle was opened.
    EXPECT_NE(app::OpenPuzzle(run.session, "1" + code.substr(1, code.size() - 2) + "0", nullptr), "");
    EXPECT_FALSE(run.session.puzzle) << "a code that fails its checks opens nothing";
    ASSERT_EQ(app::OpenPuzzle(run.session, code, &run.board().world), "");
    ASSERT_TRUE(run.RunUntilScene(true));
    EXPECT_TRUE(run.board().levle->thisHidenLevel) << "the code's hidden flag is played";
    EXPECT_FALSE(run.board().world.Find("Daily")->activeSelf());

    const SolverBoard start = CodedBoard(run.board());
    EXPECT_EQ(start.bottles, BoardFromLevel(level, true).bottles) << "the code's board, bottle for bottle";
    const SolveResult r = Solve(BoardFromLevel(level, true));
    ASSERT_EQ(r.status, SolveStatus::Solvable);
    const int coins = store::Prefs::GetInt(common::keys::Coins, 0);
    const int filled = store::Prefs::GetInt(common::keys::Filled, 0);
    // The first pour is played alone so that the puzzle's slot can be checked in mid-game, next to
    // the main save.
    run.s.Pour(r.solution.front().from, r.solution.front().to);
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Puzzle_IsSave, 0), 1);
    run.board().Frame();
    // The file is written in the background, so the pending write has to finish before its
    // existence means anything.
    store::FinishWrites(run.s.dir / "PuzzleLine.json");
    EXPECT_TRUE(std::filesystem::exists(run.s.dir / "PuzzleLine.json"));
    EXPECT_EQ(run.s.Contents(), run.mainSave) << "the main level's save is untouched";
    for (std::size_t k = 1; k < r.solution.size(); ++k)
        run.s.Pour(r.solution[k].from, r.solution[k].to);
    run.board().Seconds(3);
    ASSERT_TRUE(run.board().world.Find("PuzzlePanel")->activeSelf());
    EXPECT_FALSE(run.board().world.Find("winPanel")->activeSelf()) << "none of the main win flow";
    EXPECT_EQ(run.board().world.Find("PuzzlePours")->GetComponent<engine::Text>()->text,
              std::to_string(r.solution.size()) + " pours");
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Coins, 0), coins);
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Filled, 0), filled);
    EXPECT_EQ(store::Prefs::GetInt(common::keys::current_Level_Index, 0), 12);

    run.Press("PuzzleContinue");
    ASSERT_TRUE(run.RunUntilScene(false));
    EXPECT_FALSE(run.session.puzzle);
    // A level started afresh would show RRR here.
    EXPECT_EQ(run.board().Colors(0), "RRRR") << "the main level's board, as saved";
}

TEST(PuzzleFlow, LeaveGoesBackAndTheSlotKeepsOnlyItsOwnBoard) {
    PuzzleRun run;
    // The two puzzles have the same shape with the first two bottles swapped. The first one's
    // saved board, RBR and BRBR with B in the third, would therefore fit the second puzzle, and
    // only comparing the layers reveals a mix-up.
    const common::Level a = board::testing::MakeLevel({"RBRB", "BRBR", "", ""}, 2);
    const common::Level b = board::testing::MakeLevel({"BRBR", "RBRB", "", ""}, 2);
    ASSERT_EQ(app::OpenPuzzle(run.session, common::PuzzleCodeOf(a, false), &run.board().world), "");
    ASSERT_TRUE(run.RunUntilScene(true));
    run.s.Pour(0, 2);
    EXPECT_EQ(store::Prefs::GetInt(common::keys::Puzzle_IsSave, 0), 1);
    run.Press("PuzzleLeave");
    ASSERT_TRUE(run.RunUntilScene(false));
    // Another code: the slot holding the first one's board is not applied to it.
    ASSERT_EQ(app::OpenPuzzle(run.session, common::PuzzleCodeOf(b, false), &run.board().world), "");
    ASSERT_TRUE(run.RunUntilScene(true));
    EXPECT_EQ(CodedBoard(run.board()).bottles, BoardFromLevel(b).bottles);
}

}  // namespace
}  // namespace decant::levels::testing
