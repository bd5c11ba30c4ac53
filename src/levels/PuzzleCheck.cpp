/*
 * Takes a puzzle code through decoding, the level rules and a search for a win, stopping at the
 * first step that fails and returning its reason in place of the puzzle.
 */
#include "levels/PuzzleCheck.h"

#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"

namespace decant::levels {

std::variant<common::Puzzle, std::string> CheckPuzzleCode(std::string_view code) {
    auto decoded = common::DecodePuzzle(code);
    if (auto* why = std::get_if<std::string>(&decoded)) return "puzzle code: " + *why;
    common::Puzzle puzzle = std::get<common::Puzzle>(std::move(decoded));
    if (auto problem = CheckLevelContent(puzzle.level))
        return "puzzle code: the board breaks the level rules: " +
               (problem->first.empty() ? std::string() : problem->first + ": ") + problem->second;
    SolveOptions options;
    options.maxStates = kPuzzleSearchCap;
    const SolveResult r = Solve(BoardFromLevel(puzzle.level, puzzle.hidden), options);
    if (r.status == SolveStatus::Unsolvable) return std::string("puzzle code: the board cannot be won");
    // Giving up proves nothing about the board, which may still be winnable beyond the cap; it is
    // refused all the same, with its own message.
    if (r.status == SolveStatus::GaveUp)
        return "puzzle code: no win found within " + std::to_string(kPuzzleSearchCap) + " states";
    return puzzle;
}

}  // namespace decant::levels
