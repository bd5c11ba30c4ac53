/*
 * Codes a board as rows of integers and moves single codes between them greedily to learn whether
 * a move is left. Solved takes a source from GetTop, a target from GetLow, and lets Mover carry
 * out the move on its own copy of the rows; `moves` keeps it from repeating or undoing a step.
 * `counter` is how it gets past a source with no usable target. SolveBoard joins the coding and
 * the search for the caller.
 */
#include "levels/TintoraSolver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Log.h"

namespace decant::levels {

using common::kBottleCapacity;

namespace {

// The non-zero test keeps an empty row, whose four codes are equal too, from passing as complete.
bool IsComplete(const IndexColor& row) {
    const auto& c = row.idColor;
    return c[0] != 0 && c[0] == c[1] && c[1] == c[2] && c[2] == c[3];
}

bool IsEmpty(const IndexColor& row) {
    return std::all_of(row.idColor.begin(), row.idColor.end(), [](std::int32_t c) { return c == 0; });
}

// A row without a zero gives kBottleCapacity, which is no column: callers must test for it before
// using the answer as an index.
int FirstEmpty(const IndexColor& row) {
    for (int i = 0; i < kBottleCapacity; ++i)
        if (row.idColor[i] == 0) return i;
    return kBottleCapacity;
}

bool InRange(const SolverRows& colors, int row, int col) {
    return row >= 0 && row < static_cast<int>(colors.size()) && col >= 0 && col < kBottleCapacity;
}

}  // namespace

RowPosition GetTop::GetTopNonEmptyColorIndex(const SolverRows& colors, int counter) {
    const int n = static_cast<int>(colors.size());
    if (n == 0) return kNotFound;
    // Brings a negative counter into range as well, since % keeps the sign: -1 with 5 rows gives
    // -1, then 4.
    const int start = ((counter % n) + n) % n;
    for (int i = 0; i < n; ++i) {
        const int r = (start + i) % n;
        const IndexColor& row = colors[r];
        if (IsComplete(row) || IsEmpty(row)) continue;
        for (int p = kBottleCapacity - 1; p >= 0; --p)
            if (row.idColor[p] != 0) return {r, p};
    }
    return kNotFound;
}

RowPosition GetLow::GetLowEmptyColorIndex(const SolverRows& colors, std::int32_t value, int bottle) {
    for (int r = 0; r < static_cast<int>(colors.size()); ++r) {
        const IndexColor& row = colors[r];
        if (r == bottle || IsComplete(row)) continue;
        const int q = FirstEmpty(row);
        // Tested first, so that q - 1 in the next test cannot fall below 0.
        if (q == 0) return {r, 0};
        if (q < kBottleCapacity && row.idColor[q - 1] == value) return {r, q};
    }
    return kNotFound;
}

namespace {

// The first row, other than the complete ones and those equal to the source bottle's, where `fit` finds a
// place (its column, or -1).
template <class Fit>
RowPosition FirstRowPlace(const SolverRows& colors, int bottle, Fit fit) {
    // Rows are compared by content, so a twin of the source row is passed over with it. A `bottle`
    // outside the board leaves this null, and then no row is passed over as the source.
    const IndexColor* source =
        bottle >= 0 && bottle < static_cast<int>(colors.size()) ? &colors[bottle] : nullptr;
    for (int r = 0; r < static_cast<int>(colors.size()); ++r) {
        const IndexColor& row = colors[r];
        if (IsComplete(row) || (source && row == *source)) continue;
        if (const int col = fit(row.idColor); col >= 0) return {r, col};
    }
    return kNotFound;
}

}  // namespace

RowPosition GetLow::GetLowEmptyColorIndexTwoColor(const SolverRows& colors, std::int32_t value, int bottle) {
    return FirstRowPlace(colors, bottle, [value](const auto& c) {
        if (c[0] == 0) return 0;
        // For value 7, [7, 0, 0, 0] gives column 1, while [7, 7, 0, 0] and [3, 7, 0, 0] fall
        // through to the next test and give column 2.
        if (c[0] == value && c[1] == 0 && c[2] == 0) return 1;
        if (c[1] == value && c[2] == 0 && c[3] == 0) return 2;
        return -1;
    });
}

RowPosition GetLow::GetLowEmptyColorIndexTreeColor(const SolverRows& colors, std::int32_t value, int bottle) {
    return FirstRowPlace(colors, bottle, [value](const auto& c) {
        if (c[0] == 0) return 0;
        if (c[0] == value && c[1] == 0 && c[2] == 0 && c[3] == 0) return 1;
        return -1;
    });
}

void Mover::Move(SolverRows& colors, int fromRow, int fromCol, int targetRow, int targetCol) {
    if (!InRange(colors, fromRow, fromCol) || !InRange(colors, targetRow, targetCol)) return;
    colors[targetRow].idColor[targetCol] = colors[fromRow].idColor[fromCol];
    colors[fromRow].idColor[fromCol] = 0;
}

bool Checker::CheckAll(const SolverRows& colors) {
    for (const IndexColor& row : colors) {
        const auto& c = row.idColor;
        // [0, 0, 0, 0] passes as four equal codes, but [2, 2, 0, 0] fails: one colour alone is not
        // enough, the row must be filled.
        const bool allEqual = c[0] == c[1] && c[1] == c[2] && c[2] == c[3];
        if (!allEqual && c[0] >= 1) return false;
    }
    return true;
}

TintoraSolver::Result TintoraSolver::Solve(SolverRows colors) {
    moves.clear();
    TotalIteration = 0;
    return Solved(std::move(colors));
}

TintoraSolver::Result TintoraSolver::Solved(SolverRows colors) {
    int counter = 0;
    int steps = 0;
    bool nothingToMove = false;
    // Each pass counts towards the limit, whether it moves a code or only raises `counter`. This
    // ends the loop when every source is a dead end, as the scan would otherwise go round the same
    // rows for good.
    for (int iteration = 0; iteration < MaxIterations; ++iteration) {
        ++TotalIteration;
        const auto [s, p] = GetTop::GetTopNonEmptyColorIndex(colors, counter);
        // Every row is complete or empty, which counts as found even with no step made.
        if (s < 0) {
            nothingToMove = true;
            break;
        }
        const auto& row = colors[s].idColor;
        // A copy, because `row` refers into `colors` and the move below sets this position to 0.
        const std::int32_t v = row[p];

        // A top run of three moves only where there is room for three; the target itself is then chosen by
        // the room-for-two rule below, as the run's top two layers match.
        bool deadEnd = p == 3 && row[2] == v && row[1] == v &&
                       GetLow::GetLowEmptyColorIndexTreeColor(colors, v, s) == kNotFound;
        RowPosition target = kNotFound;
        if (!deadEnd) {
            // Asks for room for two when the top two codes match, though one pass moves one code.
            // [5, 7, 7, 0] has p = 2 and takes this rule; [7, 7, 0, 0] has p = 1 and needs room
            // for one only.
            target = p >= 2 && row[p - 1] == v ? GetLow::GetLowEmptyColorIndexTwoColor(colors, v, s)
                                               : GetLow::GetLowEmptyColorIndex(colors, v, s);
            deadEnd = target == kNotFound;
        }
        if (deadEnd) {
            ++counter;
            continue;
        }

        const SolverMove m{v, s, p, target.first, target.second};
        // The list holds each move made and its reverse, so a code is neither sent straight back
        // nor moved the same way twice. The comparison covers code and both positions, not the
        // rest of the board.
        if (std::find(moves.begin(), moves.end(), m) != moves.end()) {
            ++counter;
            continue;
        }
        moves.push_back(m);
        moves.push_back({v, target.first, target.second, s, p});
        ++steps;
        Mover::Move(colors, s, p, target.first, target.second);
        // The move may have opened a place for a row passed over before, so the scan starts again
        // from the first row.
        counter = 0;
    }
    // One move is enough, even if the search stuck later. False needs a row still to be moved and
    // not a single step.
    const bool found = nothingToMove || steps >= 1;
    Messager(steps, found);
    return {steps, std::move(colors), found};
}

void TintoraSolver::Messager(int steps, bool mode) const {
    engine::Log::Info("Iteration: " + std::to_string(TotalIteration) + " : Steps " + std::to_string(steps) +
                      " : Result " + (mode ? "True" : "False"));
}

TintoraSolver& TintoraSolver::Shared() {
    static TintoraSolver solver;
    return solver;
}

std::int32_t ColorCode(const engine::Color& color, std::span<const engine::Color> TopBaseColor) {
    for (std::size_t j = 0; j < TopBaseColor.size(); ++j)
        if (core::SameThousandths(TopBaseColor[j], color)) return static_cast<std::int32_t>(j);
    return 0;
}

SolverRows CodeBoard(const core::Board& board, std::span<const engine::Color> TopBaseColor) {
    SolverRows index;
    index.reserve(board.bottles.size());
    for (const core::Bottle& bottle : board.bottles) {
        // Rows after a skipped bottle move down by one, so a row number is not a bottle index
        // there.
        if (bottle.placeholder) continue;
        IndexColor row;
        for (int i = 0; i < kBottleCapacity; ++i)
            row.idColor[i] = i < bottle.count ? ColorCode(bottle.layers[i], TopBaseColor) : 0;
        index.push_back(row);
    }
    return index;
}

bool SolveBoard(const core::Board& board, std::span<const engine::Color> TopBaseColor, SolverRows& index,
                TintoraSolver& solver) {
    index = CodeBoard(board, TopBaseColor);
    // The rows are moved into the search and come back from its result, so `index` is filled
    // whether or not a move was found.
    TintoraSolver::Result result = solver.Solve(std::move(index));
    index = std::move(result.board);
    return result.found;
}

}  // namespace decant::levels
