#pragma once

// The stalemate check: the board coded as rows of colour codes and a bounded, greedy move search on them.
// It answers whether some bottle still has a move under its own move rules, which are narrower than the
// pour rule (a top run of three needs a target with room for three, and a move carries one code). For a
// proof that a level can be solved see ExactSolver.h.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "common/LevelData.h"
#include "core/Board.h"
#include "platform/engine/Color.h"

namespace decant::levels {

// One row of the coded board, bottom first: 0 is empty, a code j >= 1 is entry j of the palette.
struct IndexColor {
    std::array<std::int32_t, common::kBottleCapacity> idColor{};
    void SetInt(const std::array<std::int32_t, common::kBottleCapacity>& n) { idColor = n; }
    friend bool operator==(const IndexColor&, const IndexColor&) = default;
};

using SolverRows = std::vector<IndexColor>;

// (row, position); (-1, -1) when nothing was found.
using RowPosition = std::pair<int, int>;
inline constexpr RowPosition kNotFound{-1, -1};

// A move of one code: (code, source row, source position, target row, target position).
struct SolverMove {
    std::int32_t code = 0;
    int fromRow = 0, fromCol = 0, targetRow = 0, targetCol = 0;
    friend bool operator==(const SolverMove&, const SolverMove&) = default;
};

// The next source: the first row from `counter` on (wrapping round) that is neither complete nor empty, with
// its highest non-zero position.
struct GetTop {
    static RowPosition GetTopNonEmptyColorIndex(const SolverRows& colors, int counter);
};

// Targets for the code `value` taken from row `bottle`; each answers the first qualifying row in index order
// with its first empty position, passing over complete rows.
struct GetLow {
    // Room for one: an empty row, or one whose top code is `value`; passes over row `bottle`.
    static RowPosition GetLowEmptyColorIndex(const SolverRows& colors, std::int32_t value, int bottle);
    // Room for two: an empty row, [value, 0, 0, .] or [., value, 0, 0]; passes over rows equal to `bottle`.
    static RowPosition GetLowEmptyColorIndexTwoColor(const SolverRows& colors, std::int32_t value,
                                                     int bottle);
    // Room for three: an empty row or [value, 0, 0, 0]; passes over rows equal to `bottle`.
    static RowPosition GetLowEmptyColorIndexTreeColor(const SolverRows& colors, std::int32_t value,
                                                      int bottle);
};

struct Mover {
    // The code at (fromRow, fromCol) goes to (targetRow, targetCol), which must be inside the board; the
    // source position becomes 0.
    static void Move(SolverRows& colors, int fromRow, int fromCol, int targetRow, int targetCol);
};

struct Checker {
    // Every row holds four equal codes or has a bottom code below 1.
    static bool CheckAll(const SolverRows& colors);
};

// The search. Its figures describe the last search; one search runs at a time (the game has one thread).
class TintoraSolver {
  public:
    static constexpr int MaxIterations = 500;

    struct Result {
        int steps = 0;       // moves made
        SolverRows board;    // the working board after the search
        bool found = false;  // a move exists, or nothing is left to move
    };

    // Empties `moves`, zeroes TotalIteration, then Solved(colors, colors).
    Result Solve(SolverRows colors);
    // Up to MaxIterations iterations on `colors` (changed in place, then answered).
    Result Solved(SolverRows colors);
    // The log line "Iteration: {TotalIteration} : Steps {steps} : Result {True|False}".
    void Messager(int steps, bool mode) const;

    int TotalIteration = 0;         // iterations of the last search
    std::vector<SolverMove> moves;  // stack of the moves made and their reverses

    // The process-wide solver the level controller uses.
    static TintoraSolver& Shared();
};

// The code of one layer colour: the first palette entry equal in red, green and blue to three decimals
// (alpha ignored), 0 when none is. Palette entry 0 therefore also codes as 0.
std::int32_t ColorCode(const engine::Color& color, std::span<const engine::Color> TopBaseColor);

// The coded board: one row per bottle that is not the extra slot awaiting its bonus, in order, with 0 at
// and above each bottle's layer count.
SolverRows CodeBoard(const core::Board& board, std::span<const engine::Color> TopBaseColor);

// The level controller's Solver(): codes the board into `index`, searches, leaves the searched board in
// `index` and answers whether a move is left.
bool SolveBoard(const core::Board& board, std::span<const engine::Color> TopBaseColor, SolverRows& index,
                TintoraSolver& solver = TintoraSolver::Shared());

}  // namespace decant::levels
