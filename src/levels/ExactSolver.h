#pragma once

// An exact solver for the pour rule, for level authoring, checks and the bot. It sees every layer (hidden
// layers included, with their true colours) and plays them as the game does: a hidden layer never joins the
// top run, the highest hidden layer shows once every layer above it has gone, and a bottle whose four slots
// agree shows all of them. It proves a board solvable or not. It is not the in-game stalemate check, which
// answers a different, bounded question.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/LevelData.h"

namespace decant::levels {

using ColorCode = std::uint8_t;  // 0 = no liquid; liquid colours are 1..255
using SolverBottle =
    std::array<ColorCode, common::kBottleCapacity>;  // bottom first, 0 at and above the layer count

// What a bottle of a board played hidden keeps beside its liquid.
struct SolverHidden {
    std::uint8_t layers = 0;  // its bottom layers still hidden; never the top one
    // The colours the slots at and above its layer count still hold (0: none), which the completion test
    // reads. Kept only where they can still matter: while a layer is hidden and the bottom two agree, and
    // only those equal to the bottom layer.
    SolverBottle above{};
    friend bool operator==(const SolverHidden&, const SolverHidden&) = default;
};

struct SolverBoard {
    std::vector<SolverBottle> bottles;
    int filledToWin = 0;               // complete bottles the level needs
    std::vector<SolverHidden> hidden;  // one a bottle on a board played hidden, else empty
    friend bool operator==(const SolverBoard&, const SolverBoard&) = default;
};

// Liquid keys (LiquidKey) to colour codes, kept across boards so that one level's colours keep their codes.
using ColourCodes = std::map<std::uint32_t, ColorCode>;

// Codes a board core's board, numbering liquid colours (red, green, blue) from 1 in order of first
// appearance (or by `codes`, which grows with new colours); the extra slot's placeholder is left out, and
// `boardIndex` (when given) maps the coded bottles back to the board's. Bottles played hidden bring their
// hidden layers. A board with more than 255 colours cannot be coded; its extra colours share code 255.
SolverBoard BoardFromCore(const core::Board& board, std::vector<int>* boardIndex = nullptr,
                          ColourCodes* codes = nullptr);
// One bottle coded as BoardFromCore codes it: its liquid's colours get codes in `codes` (new ones are
// added); when `hidden` is given, it receives the bottle's hidden part, where a slot above the liquid whose
// colour has no code codes as 0.
void CodeBottle(const core::Bottle& bottle, ColourCodes& codes, SolverBottle& layers, SolverHidden* hidden);
// The same for a level as play starts it, played hidden or not.
SolverBoard BoardFromLevel(const common::Level& level, bool hidden = false);

int LayerCount(const SolverBottle& bottle);
// Four layers of one colour. A complete bottle is corked: it is never poured from again.
bool IsComplete(const SolverBottle& bottle);
// Every bottle empty or complete, and at least filledToWin complete bottles.
bool IsSolved(const SolverBoard& board);

// The pour rule: the source's top run (its shown layers only) moves, as many layers as the target has room
// for, into an empty target or one whose top colour is the same. Answers the layers moved, 0 when the pour is
// not allowed (same bottle, index out of range, empty or complete source, full target, other top colour).
int PourAmount(const SolverBoard& board, int from, int to);
// Makes the pour when it is allowed, hidden layers shown as the game shows them; answers the layers moved as
// above.
int Pour(SolverBoard& board, int from, int to);

enum class SolveStatus {
    Solvable,    // solution holds the moves
    Unsolvable,  // every reachable state was explored
    GaveUp,      // the state budget ran out first
};

// The order a state's moves are tried in. It never changes whether a board is solvable, only the states
// explored on the way and the solution found.
enum class SearchOrder {
    Fast,       // the quickest to an answer
    Catalogue,  // the order the shipped catalogue was built with: its solutions and difficulty figures
};

struct SolveOptions {
    std::int64_t maxStates = 4'000'000;  // distinct states kept before giving up
    SearchOrder order = SearchOrder::Fast;
};

struct SolveResult {
    SolveStatus status = SolveStatus::GaveUp;
    std::vector<common::Move> solution;  // on the board's own bottle indices
    std::int64_t statesExplored = 0;     // distinct states reached
    std::int64_t memoryBytes = 0;        // what the search held at the end: its state set and its move stack
};

// Depth-first search over canonical states (the bottles as a sorted multiset) with a transposition table,
// trying each state's moves in the options' order (moves that complete a bottle first in both). The solution
// found is a valid one, not necessarily the shortest.
SolveResult Solve(const SolverBoard& board, const SolveOptions& options = {});

// Whether every board is solvable (each within options.maxStates): Solvable when all are, else the answer of
// the first that is not. Boards of one level share what their searches learn: a state on the way of an
// earlier board's solution is solvable, so a later search may stop on reaching it.
SolveStatus SolveEach(const std::vector<SolverBoard>& boards, const SolveOptions& options = {});

// Solves a board core's board; the solution names the board's own bottle indices.
SolveResult Solve(const core::Board& board, const SolveOptions& options = {});

// The same search run a slice at a time, so a caller on a frame budget never waits for a whole search: each
// Advance keeps at most `states` more distinct states (at least one), then returns. The answer, once done(),
// is exactly the one Solve would give for the same board and options.
class ExactSearch {
  public:
    ExactSearch(const SolverBoard& board, const SolveOptions& options = {});
    ~ExactSearch();
    ExactSearch(ExactSearch&&) noexcept;
    ExactSearch& operator=(ExactSearch&&) noexcept;

    // Answers whether the search has ended (then result() holds its answer).
    bool Advance(std::int64_t states);
    bool done() const;
    // The answer once done(); before that, the states kept so far (status GaveUp).
    const SolveResult& result() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Breadth-first search for a shortest solution, run a slice at a time. It keeps every board it reaches (at
// most `maxBoards`, then it stops without an answer) and finds the first shortest solution in bottle order:
// sources in order, each source's targets in order, with the same pruning as Solve.
class ShortestSearch {
  public:
    ShortestSearch(const SolverBoard& board, std::int64_t maxBoards);
    ~ShortestSearch();
    ShortestSearch(ShortestSearch&&) noexcept;
    ShortestSearch& operator=(ShortestSearch&&) noexcept;

    // Does about `work` more units of work: one a board expanded, kBoardCost a new board kept. Answers
    // whether the search has ended.
    bool Advance(std::int64_t work);
    bool done() const;
    // Once done(): a shortest solution, or nothing when the cap was reached first or there is none. A board
    // that is already solved has the empty solution.
    const std::optional<std::vector<common::Move>>& solution() const;
    // The units of work done so far.
    std::int64_t workDone() const;

    // What one new board costs beside an expansion, in the exact solver's states. It was measured on a slower
    // search and is kept, so that the game's slices, and the frames their answers land in, stay as they were.
    static constexpr std::int64_t kBoardCost = 3;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

const char* SolveStatusName(SolveStatus status);

}  // namespace decant::levels
