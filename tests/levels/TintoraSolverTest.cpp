#include "levels/TintoraSolver.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"

namespace decant::levels {

using engine::Color;
namespace {

using store::testing::LogCapture;

IndexColor Row(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
    IndexColor row;
    row.SetInt({a, b, c, d});
    return row;
}

struct SearchCase {
    const char* name;
    SolverRows board;
    bool found;
    int iterations;
    int steps;
};

class TintoraSolverSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(TintoraSolverSearch, AnswersWhetherAMoveIsLeft) {
    const SearchCase& c = GetParam();
    TintoraSolver solver;
    LogCapture log;
    const TintoraSolver::Result result = solver.Solve(c.board);
    EXPECT_EQ(result.found, c.found);
    EXPECT_EQ(solver.TotalIteration, c.iterations);
    EXPECT_EQ(result.steps, c.steps);
    EXPECT_EQ(solver.moves.size(), static_cast<std::size_t>(2 * c.steps));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "Iteration: " + std::to_string(c.iterations) + " : Steps " +
                                     std::to_string(c.steps) + " : Result " + (c.found ? "True" : "False"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Boards, TintoraSolverSearch, ::testing::Values(
    // Nothing to move: the first iteration finds no source.
    SearchCase{"AllCompleteOrEmpty", {Row(1, 1, 1, 1), Row(0, 0, 0, 0), Row(2, 2, 2, 2)}, true, 1, 0},
    SearchCase{"NoBottles", {}, true, 1, 0},
    // An empty bottle takes the first move (then the greedy search goes on to its bound).
    SearchCase{"EmptyBottlePresent", {Row(1, 2, 1, 2), Row(0, 0, 0, 0)}, true, 500, 1},
    // Every bottle full, none of one colour: no target anywhere.
    SearchCase{"AllFullUnsorted", {Row(1, 2, 1, 2), Row(2, 1, 2, 1), Row(3, 3, 1, 2), Row(2, 1, 3, 3)},
               false, 500, 0},
    // A top run of three finds only room for one: no move from that bottle; the other has no target.
    SearchCase{"RunOfThreeWithRoomForOne", {Row(1, 2, 2, 2), Row(3, 1, 2, 0)}, false, 500, 0},
    SearchCase{"RunOfThreeWithRoomForTwo", {Row(1, 2, 2, 2), Row(3, 2, 0, 0)}, false, 500, 0},
    // With room for three the run moves, one code per move, until that bottle is complete.
    SearchCase{"RunOfThreeWithRoomForThree", {Row(1, 2, 2, 2), Row(2, 0, 0, 0)}, true, 500, 3},
    // A top run of two takes room for two, not room for one; a single top layer takes either.
    SearchCase{"RunOfTwoWithRoomForTwo", {Row(1, 3, 2, 2), Row(4, 2, 0, 0)}, true, 500, 2},
    SearchCase{"RunOfTwoWithRoomForOne", {Row(1, 3, 2, 2), Row(4, 4, 2, 0)}, false, 500, 0},
    SearchCase{"SingleTopWithRoomForOne", {Row(1, 3, 4, 2), Row(4, 4, 2, 0)}, true, 500, 1},
    // Having moved one layer onto the other, the search does not move it back, and stops at that one move.
    SearchCase{"NoMoveBack", {Row(2, 0, 0, 0), Row(2, 0, 0, 0)}, true, 500, 1},
    // A run of two goes one code at a time into the empty bottle; the complete bottle is never touched.
    SearchCase{"MovesOneCodeAtATime", {Row(1, 1, 1, 1), Row(3, 2, 2, 0), Row(0, 0, 0, 0)}, true, 500, 2}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TintoraSolver, KeepsTheSearchedBoardAndItsMoves) {
    TintoraSolver solver;
    LogCapture log;
    const TintoraSolver::Result result = solver.Solve({Row(2, 0, 0, 0), Row(2, 0, 0, 0)});
    EXPECT_EQ(result.board, (SolverRows{Row(0, 0, 0, 0), Row(2, 2, 0, 0)}));
    EXPECT_EQ(solver.moves, (std::vector<SolverMove>{{2, 0, 0, 1, 1}, {2, 1, 1, 0, 0}}));
}

TEST(TintoraSolver, StartsEverySearchAfresh) {
    TintoraSolver solver;
    LogCapture log;
    solver.Solve({Row(2, 0, 0, 0), Row(2, 0, 0, 0)});
    const TintoraSolver::Result again = solver.Solve({Row(1, 1, 1, 1)});
    EXPECT_TRUE(again.found);
    EXPECT_EQ(solver.TotalIteration, 1);
    EXPECT_TRUE(solver.moves.empty());
}

TEST(TintoraSolverFinders, AnswerNotFoundWithMinusOnes) {
    const SolverRows full = {Row(1, 2, 1, 2), Row(2, 1, 2, 1)};
    EXPECT_EQ(GetLow::GetLowEmptyColorIndex(full, 2, 0), kNotFound);
    EXPECT_EQ(GetLow::GetLowEmptyColorIndexTwoColor(full, 2, 0), kNotFound);
    EXPECT_EQ(GetLow::GetLowEmptyColorIndexTreeColor(full, 2, 0), kNotFound);
    EXPECT_EQ(GetTop::GetTopNonEmptyColorIndex({Row(1, 1, 1, 1), Row(0, 0, 0, 0)}, 0), kNotFound);
}

TEST(TintoraSolverFinders, SourceStartsAtTheCounterAndWraps) {
    const SolverRows rows = {Row(1, 2, 0, 0), Row(3, 3, 3, 3), Row(0, 0, 0, 0), Row(4, 0, 0, 0)};
    EXPECT_EQ(GetTop::GetTopNonEmptyColorIndex(rows, 0), (RowPosition{0, 1}));
    EXPECT_EQ(GetTop::GetTopNonEmptyColorIndex(rows, 1), (RowPosition{3, 0}));
    EXPECT_EQ(GetTop::GetTopNonEmptyColorIndex(rows, 3), (RowPosition{3, 0}));
    EXPECT_EQ(GetTop::GetTopNonEmptyColorIndex(rows, 4), (RowPosition{0, 1}));
}

TEST(TintoraSolverFinders, TargetsPassOverCompleteRowsAndTheSource) {
    // Row 1 is complete, row 2 equals the source row 0: both passed over by the room-for-two finder.
    const SolverRows rows = {Row(5, 2, 0, 0), Row(2, 2, 2, 2), Row(5, 2, 0, 0), Row(2, 0, 0, 0)};
    EXPECT_EQ(GetLow::GetLowEmptyColorIndexTwoColor(rows, 2, 0), (RowPosition{3, 1}));
    EXPECT_EQ(GetLow::GetLowEmptyColorIndexTreeColor(rows, 2, 0), (RowPosition{3, 1}));
    // The room-for-one finder passes over the source row only, so its twin qualifies.
    EXPECT_EQ(GetLow::GetLowEmptyColorIndex(rows, 2, 0), (RowPosition{2, 2}));
}

TEST(TintoraSolverChecker, CheckAll) {
    EXPECT_TRUE(Checker::CheckAll({Row(1, 1, 1, 1), Row(0, 0, 0, 0), Row(0, 3, 0, 0)}));
    EXPECT_FALSE(Checker::CheckAll({Row(1, 1, 1, 1), Row(2, 3, 0, 0)}));
}

// [SECTION] The coding of the board

const std::vector<Color> kPalette = {
    {0.0f, 0.0f, 0.0f, 1.0f},  // 0: matches no liquid
    {1.0f, 0.0f, 0.0f, 1.0f},  // 1
    {0.0f, 1.0f, 0.0f, 1.0f},  // 2
    {0.2f, 0.4f, 0.6f, 1.0f},  // 3
    {0.0f, 0.0f, 1.0f, 1.0f},  // 4
};
constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Color kUnknown{0.5f, 0.5f, 0.5f, 1};

TEST(TintoraSolverCoding, LayerCodes) {
    EXPECT_EQ(ColorCode(kRed, kPalette), 1);
    EXPECT_EQ(ColorCode(kBlue, kPalette), 4);
    EXPECT_EQ(ColorCode(kUnknown, kPalette), 0) << "a colour in no palette entry codes as empty";
    EXPECT_EQ(ColorCode({0, 0, 0, 1}, kPalette), 0) << "palette entry 0 codes as empty";
    // Alpha is ignored; red, green and blue compare to three decimals (truncated).
    EXPECT_EQ(ColorCode({1, 0, 0, 0}, kPalette), 1);
    EXPECT_EQ(ColorCode({0.2004f, 0.4009f, 0.6f, 1}, kPalette), 3);
    EXPECT_EQ(ColorCode({0.2f, 0.399f, 0.6f, 1}, kPalette), 0);
    // A channel that does not fit converts like any other out-of-range product and matches nothing here.
    EXPECT_EQ(ColorCode({std::numeric_limits<float>::infinity(), 0, 0, 1}, kPalette), 0);
}

// Bottles as (layers, count, placeholder).
core::Board Bottles(std::initializer_list<std::tuple<std::array<Color, 4>, int, bool>> list) {
    core::Board board;
    for (const auto& [layers, count, placeholder] : list) {
        core::Bottle b;
        b.layers = layers;
        b.count = count;
        b.placeholder = placeholder;
        board.bottles.push_back(b);
    }
    return board;
}

TEST(TintoraSolverCoding, RowsPerBottleWithEmptyAboveTheCount) {
    const core::Board bottles = Bottles({
        {{kRed, kGreen, kBlue, kRed}, 4, false},
        {{kRed, kGreen, kBlue, kRed}, 2, false},  // stale slots above the count
        {{kUnknown, kGreen, kRed, kRed}, 4, false},
        {{kRed, kRed, kRed, kRed}, 0, false},
    });
    EXPECT_EQ(CodeBoard(bottles, kPalette),
              (SolverRows{Row(1, 2, 4, 1), Row(1, 2, 0, 0), Row(0, 2, 1, 1), Row(0, 0, 0, 0)}));
}

// The extra slot counts as room only once its bonus has turned it into a bottle.
TEST(TintoraSolverCoding, ExtraSlotLeftOutWhileItWaits) {
    core::Board bottles = Bottles({
        {{kRed, kGreen, kRed, kGreen}, 4, false},
        {{kGreen, kRed, kGreen, kRed}, 4, false},
        {{Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}}, 0, true},
    });
    TintoraSolver solver;
    LogCapture log;
    SolverRows index;
    EXPECT_FALSE(SolveBoard(bottles, kPalette, index, solver));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(solver.TotalIteration, TintoraSolver::MaxIterations);

    bottles.bottles[2].placeholder = false;
    EXPECT_TRUE(SolveBoard(bottles, kPalette, index, solver));
    ASSERT_EQ(index.size(), 3u);
    EXPECT_NE(index, CodeBoard(bottles, kPalette)) << "index keeps the searched board";
}

}  // namespace
}  // namespace decant::levels
