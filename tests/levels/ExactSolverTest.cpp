#include "levels/ExactSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>

#include "core/Board.h"
#include "levels/BoardOutlook.h"

namespace decant::levels {

using common::BoardOf;
using common::Bottle;
using common::kEmptySlotColor;
using common::Level;
using common::Move;
using engine::Color;
namespace {

// Boards written as one string per bottle, bottom first: "ABB" is A at the bottom under two B.
SolverBoard Board(std::vector<std::string> bottles, int filledToWin) {
    SolverBoard board;
    board.filledToWin = filledToWin;
    for (const std::string& s : bottles) {
        SolverBottle b{};
        for (std::size_t i = 0; i < s.size(); ++i)
            b[i] = static_cast<ColorCode>(s[i] - 'A' + 1);
        board.bottles.push_back(b);
    }
    return board;
}

// Plays the moves with the pour rule; true when each is allowed and the board ends solved.
bool Replays(SolverBoard board, const std::vector<Move>& moves) {
    for (const Move& m : moves) {
        if (Pour(board, m.from, m.to) == 0) return false;
    }
    return IsSolved(board);
}

// A board's whole state, hidden layers included, as one comparable value.
std::vector<std::array<int, 9>> StateOf(const SolverBoard& board) {
    std::vector<std::array<int, 9>> state;
    for (std::size_t i = 0; i < board.bottles.size(); ++i) {
        std::array<int, 9> s{};
        for (std::size_t j = 0; j < 4; ++j) {
            s[j] = board.bottles[i][j];
            if (i < board.hidden.size()) s[5 + j] = board.hidden[i].above[j];
        }
        s[4] = i < board.hidden.size() ? board.hidden[i].layers : 0;
        state.push_back(s);
    }
    return state;
}

// A plain breadth-first search over raw states: no canonical form, no pruning, no move order.
bool ReferenceSolvable(const SolverBoard& start) {
    std::set<std::vector<std::array<int, 9>>> seen{StateOf(start)};
    std::vector<SolverBoard> frontier{start};
    while (!frontier.empty()) {
        std::vector<SolverBoard> next;
        for (const SolverBoard& b : frontier) {
            if (IsSolved(b)) return true;
            for (int s = 0; s < static_cast<int>(b.bottles.size()); ++s) {
                for (int t = 0; t < static_cast<int>(b.bottles.size()); ++t) {
                    SolverBoard c = b;
                    if (Pour(c, s, t) == 0) continue;
                    if (seen.insert(StateOf(c)).second) next.push_back(c);
                }
            }
        }
        frontier = std::move(next);
    }
    return false;
}

struct PourCase {
    const char* name;
    std::vector<std::string> bottles;
    int from, to;
    int moved;
};

TEST(ExactSolver, PourRule) {
    const PourCase cases[] = {
        {"whole top run into an empty bottle", {"ABBB", ""}, 0, 1, 3},
        {"all four of a uniform bottle that is not complete", {"AAA", ""}, 0, 1, 3},
        {"only as many as the target has room for", {"ABBB", "CCB"}, 0, 1, 1},
        {"onto the same colour", {"AB", "BB"}, 0, 1, 1},
        {"not onto another colour", {"AB", "BA"}, 0, 1, 0},
        {"not into a full bottle", {"AB", "ABAB"}, 0, 1, 0},
        {"not from an empty bottle", {"", "A"}, 0, 1, 0},
        {"not from a complete (corked) bottle", {"AAAA", ""}, 0, 1, 0},
        {"not into itself", {"AB", ""}, 0, 0, 0},
        {"not to a bottle out of range", {"AB", ""}, 0, 2, 0},
    };
    for (const PourCase& c : cases) {
        SolverBoard board = Board(c.bottles, 0);
        const SolverBoard before = board;
        EXPECT_EQ(PourAmount(board, c.from, c.to), c.moved) << c.name;
        EXPECT_EQ(Pour(board, c.from, c.to), c.moved) << c.name;
        if (c.moved == 0) {
            EXPECT_EQ(board.bottles, before.bottles) << c.name << ": a refused pour changes nothing";
        } else {
            EXPECT_EQ(LayerCount(board.bottles[static_cast<std::size_t>(c.to)]),
                      LayerCount(before.bottles[static_cast<std::size_t>(c.to)]) + c.moved)
                << c.name;
        }
    }
}

struct SolveCase {
    const char* name;
    std::vector<std::string> bottles;
    int filledToWin;
    SolveStatus want;
};

TEST(ExactSolver, KnownBoards) {
    const SolveCase cases[] = {
        {"already solved", {"AAAA", "", "BBBB"}, 2, SolveStatus::Solvable},
        {"one pour completes", {"AAA", "A"}, 1, SolveStatus::Solvable},
        {"swap through an empty bottle", {"BBAA", "AABB", ""}, 2, SolveStatus::Solvable},
        {"runs onto the same colour", {"ABBB", "BAA", "A"}, 2, SolveStatus::Solvable},
        {"three colours, two empties", {"ABCA", "BCAB", "CABC", "", ""}, 3, SolveStatus::Solvable},
        {"full and mixed, no room", {"ABAB", "BABA"}, 2, SolveStatus::Unsolvable},
        {"one empty is not enough", {"AABC", "BCBA", "ACCB", ""}, 3, SolveStatus::Unsolvable},
        {"one empty is enough", {"ABAB", "BABA", ""}, 2, SolveStatus::Solvable},
        {"a colour without four layers", {"AA", "A", ""}, 1, SolveStatus::Unsolvable},
        {"asks for more full bottles than colours", {"AAA", "A", ""}, 2, SolveStatus::Unsolvable},
    };
    for (const SolveCase& c : cases) {
        const SolverBoard board = Board(c.bottles, c.filledToWin);
        const SolveResult r = Solve(board);
        EXPECT_EQ(r.status, c.want) << c.name;
        EXPECT_EQ(ReferenceSolvable(board), c.want == SolveStatus::Solvable) << c.name << " (reference)";
        EXPECT_GE(r.statesExplored, 1) << c.name;
        if (r.status == SolveStatus::Solvable) {
            EXPECT_TRUE(Replays(board, r.solution)) << c.name;
        } else {
            EXPECT_TRUE(r.solution.empty()) << c.name;
        }
    }
}

// A board of more bottles than one machine word counts: the only first pour is into the last bottle.
TEST(ExactSolver, ABoardOfSixtyFiveBottlesPoursIntoItsLast) {
    SolverBoard board;
    for (int c = 0; c < 62; ++c) {
        const auto code = static_cast<ColorCode>(3 + c);
        board.bottles.push_back(SolverBottle{code, code, code, code});
    }
    board.bottles.push_back(SolverBottle{2, 0, 0, 0});  // 62: B
    board.bottles.push_back(SolverBottle{2, 2, 2, 1});  // 63: BBBA
    board.bottles.push_back(SolverBottle{1, 1, 1, 0});  // 64: AAA, the last
    board.filledToWin = 64;
    const SolveResult r = Solve(board);
    ASSERT_EQ(r.status, SolveStatus::Solvable);
    ASSERT_FALSE(r.solution.empty());
    EXPECT_EQ(r.solution.front().from, 63);
    EXPECT_EQ(r.solution.front().to, 64);
    EXPECT_TRUE(Replays(board, r.solution));
}

// A board with no win left names its way out: the extra bottle when adding it wins, else the mix of the
// bottle whose mixed layers win (reported with that bottle's scene index).
TEST(BoardOutlook, NamesTheWayOutThatWins) {
    struct Case {
        const char* name;
        std::vector<std::string> bottles;
        bool extraBottleUnused;
        std::vector<std::pair<int, std::string>> mixes;  // a bottle, and what the mix makes of it
        WayOut want;
        int mixBottle;
    };
    const Case cases[] = {
        {"extra bottle", {"ABAB", "BABA"}, true, {}, WayOut::ExtraBottle, -1},
        {"mix of bottle 0", {"AABC", "BCBA", "ACCB", ""}, false, {{0, "CBAA"}}, WayOut::Mix, 10},
        {"mix of bottle 1", {"BCBA", "AABC", "ACCB", ""}, false, {{0, "BCBA"}, {1, "CBAA"}}, WayOut::Mix, 11},
        {"neither", {"ABAB", "BABA"}, false, {{0, "AABB"}}, WayOut::None, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutlookQuestion q;
        q.board = Board(c.bottles, 3);
        q.board.filledToWin = c.bottles.size() == 2 ? 2 : 3;
        for (int i = 0; i < static_cast<int>(c.bottles.size()); ++i)
            q.sceneIndex.push_back(10 + i);
        q.extraBottleUnused = c.extraBottleUnused;
        for (const auto& [bottle, mixed] : c.mixes)
            q.mixes.emplace_back(bottle, Board({mixed}, 0));
        OutlookSearch search(q);
        while (!search.Advance(100'000)) {
        }
        EXPECT_EQ(search.answer().outlook, Outlook::NoWin);
        EXPECT_EQ(search.answer().wayOut, c.want);
        EXPECT_EQ(search.answer().mixBottle, c.mixBottle);
    }
}

// The pruning (corked bottles, uniform bottles into empties, one empty target) and the canonical states must
// never turn a solvable board unsolvable: compare with the plain search on many small random boards.
// A random deal: four layers of each colour over as many full bottles, then the empty ones.
SolverBoard RandomDeal(std::mt19937& rng, int colours, int empties) {
    std::string pool;
    for (int c = 0; c < colours; ++c)
        pool += std::string(4, static_cast<char>('A' + c));
    std::shuffle(pool.begin(), pool.end(), rng);
    std::vector<std::string> bottles;
    for (int b = 0; b < colours; ++b)
        bottles.push_back(pool.substr(static_cast<std::size_t>(4 * b), 4));
    for (int e = 0; e < empties; ++e)
        bottles.emplace_back();
    return Board(bottles, colours);
}

TEST(ExactSolver, AgreesWithPlainSearchOnRandomBoards) {
    std::mt19937 rng(7);
    int solvable = 0, unsolvable = 0;
    for (int round = 0; round < 300; ++round) {
        const int colours = 2 + static_cast<int>(rng() % 2);
        const int empties = 1 + static_cast<int>(rng() % 2);
        const SolverBoard board = RandomDeal(rng, colours, empties);
        const SolveResult r = Solve(board);
        const bool reference = ReferenceSolvable(board);
        ASSERT_NE(r.status, SolveStatus::GaveUp);
        ASSERT_EQ(r.status == SolveStatus::Solvable, reference) << "round " << round;
        if (reference) {
            ++solvable;
            ASSERT_TRUE(Replays(board, r.solution)) << "round " << round;
        } else {
            ++unsolvable;
        }
    }
    EXPECT_GT(solvable, 0);
    EXPECT_GT(unsolvable, 0);  // the table exercises both answers
}

// The same boards as a level played hidden, in the game's board core: colour code c is palette colour c.
Level LevelOf(const SolverBoard& board) {
    Level level;
    level.Numberofbottles_FilledToWin = board.filledToWin;
    for (const SolverBottle& b : board.bottles) {
        Bottle bottle;
        bottle.bottleColors.fill(kEmptySlotColor);
        bottle.numberOfColorsInBottle = LayerCount(b);
        for (int i = 0; i < bottle.numberOfColorsInBottle; ++i)
            bottle.bottleColors[static_cast<std::size_t>(i)] =
                Color{b[static_cast<std::size_t>(i)] / 16.0f, 0.5f, 0.25f, 1};
        level.numberOfBottlesOnlevel.push_back(bottle);
    }
    return level;
}

// Pours made in the solver and in the board core move the same layers and leave the same board.
void ExpectSamePour(SolverBoard& solver, core::Board& game, ColourCodes& codes, int from, int to,
                    const std::string& where) {
    const int want = PourAmount(solver, from, to);
    EXPECT_EQ(Pour(solver, from, to), want) << where;
    EXPECT_EQ(core::MakePour(game, from, to).layers, want) << where;
    EXPECT_EQ(StateOf(BoardFromCore(game, nullptr, &codes)), StateOf(solver)) << where;
}

struct HiddenCase {
    const char* name;
    std::vector<std::string> bottles;
    std::vector<Move> before;  // pours made first
    Move pour;
    int moved;
};

TEST(ExactSolver, HiddenLayersPlayAsTheGamePlaysThem) {
    const HiddenCase cases[] = {
        {"a hidden layer never joins the top run", {"BRR", ""}, {}, {0, 1}, 1},
        {"nor does the next one once the top has gone", {"BRRG", "", ""}, {{0, 1}}, {0, 2}, 1},
        {"layers poured onto hidden ones show and move together", {"GR", "RR", ""}, {{1, 0}}, {0, 2}, 2},
        {"a hidden layer shows once the layers above it have gone",
         {"RRB", "", ""},
         {{0, 1}, {0, 2}},
         {2, 0},
         1},
        // Four slots agreeing, the top one left by a pour out, show every layer.
        {"slots that agree above the liquid show the hidden layers",
         {"AABA", "", ""},
         {{0, 1}, {0, 2}, {1, 0}},
         {0, 1},
         3},
        {"slots that do not agree show nothing", {"AABC", "", "", "A"}, {{0, 1}, {0, 2}, {3, 0}}, {0, 3}, 2},
    };
    for (const HiddenCase& c : cases) {
        const Level level = LevelOf(Board(c.bottles, 0));
        core::Board game = BoardOf(level, true);
        ColourCodes codes;
        SolverBoard solver = BoardFromCore(game, nullptr, &codes);
        ASSERT_EQ(solver.hidden.size(), c.bottles.size()) << c.name;
        for (const Move& m : c.before)
            ExpectSamePour(solver, game, codes, m.from, m.to, c.name);
        EXPECT_EQ(PourAmount(solver, c.pour.from, c.pour.to), c.moved) << c.name;
        ExpectSamePour(solver, game, codes, c.pour.from, c.pour.to, c.name);
    }
}

// Random hidden deals: the search agrees with the plain one, its solutions and the shortest search's win in
// the board core pour for pour, and random play keeps the solver's board and the core's the same.
TEST(ExactSolver, HiddenBoardsAgreeWithThePlainSearchAndTheBoardCore) {
    std::mt19937 rng(13);
    int solvable = 0, unsolvable = 0;
    for (int round = 0; round < 200; ++round) {
        const int colours = 2 + static_cast<int>(rng() % 3);
        const Level level = LevelOf(RandomDeal(rng, colours, 1 + static_cast<int>(rng() % 2)));
        const SolverBoard board = BoardFromLevel(level, true);
        // A bottle complete at the start counts for the solver but not for the game (no pour completed
        // it); levels never start with one.
        if (std::any_of(board.bottles.begin(), board.bottles.end(),
                        [](const SolverBottle& b) { return IsComplete(b); }))
            continue;
        const SolveResult r = Solve(board);
        ASSERT_NE(r.status, SolveStatus::GaveUp);
        if (colours <= 3) {
            ASSERT_EQ(r.status == SolveStatus::Solvable, ReferenceSolvable(board)) << round;
        }
        ShortestSearch shortest(board, 1'000'000);
        while (!shortest.Advance(500)) {
        }
        ASSERT_EQ(shortest.solution().has_value(), r.status == SolveStatus::Solvable) << round;
        if (r.status == SolveStatus::Solvable) {
            ++solvable;
            EXPECT_LE(shortest.solution()->size(), r.solution.size()) << round;
            for (const auto* moves : {&r.solution, &*shortest.solution()}) {
                core::Board game = BoardOf(level, true);
                for (const Move& m : *moves)
                    ASSERT_TRUE(core::MakePour(game, m.from, m.to)) << round;
                EXPECT_TRUE(core::IsWon(game)) << round;
            }
        } else {
            ++unsolvable;
        }
        core::Board game = BoardOf(level, true);
        ColourCodes codes;
        SolverBoard solver = BoardFromCore(game, nullptr, &codes);
        for (int step = 0; step < 40; ++step) {
            const std::vector<core::Pour> pours = core::LegalPours(game);
            if (pours.empty()) break;
            const core::Pour p = pours[rng() % pours.size()];
            if (IsComplete(solver.bottles[static_cast<std::size_t>(p.from)]))
                continue;  // corked for the solver
            ExpectSamePour(solver, game, codes, p.from, p.to,
                           "round " + std::to_string(round) + " step " + std::to_string(step));
        }
    }
    EXPECT_GT(solvable, 0);
    EXPECT_GT(unsolvable, 0);
}

// The boards after each first move of a hidden deal, checked together, get the answer of checking each
// alone: the states a search shares with the next only ever end a search that would have ended solvable.
TEST(ExactSolver, SolveEachAnswersAsEverySearchAlone) {
    std::mt19937 rng(17);
    int all = 0, notAll = 0;
    for (int round = 0; round < 120; ++round) {
        const Level level =
            LevelOf(RandomDeal(rng, 3 + static_cast<int>(rng() % 3), 1 + static_cast<int>(rng() % 2)));
        const core::Board start = BoardOf(level, true);
        std::vector<SolverBoard> after;
        SolveStatus alone = SolveStatus::Solvable;
        for (const core::Pour& p : core::LegalPours(start)) {
            core::Board b = start;
            core::MakePour(b, p.from, p.to);
            after.push_back(BoardFromCore(b));
            const SolveStatus s = Solve(after.back()).status;
            if (alone == SolveStatus::Solvable) alone = s;
        }
        EXPECT_EQ(SolveEach(after), alone) << "round " << round;
        (alone == SolveStatus::Solvable ? all : notAll)++;
    }
    EXPECT_GT(all, 0);
    EXPECT_GT(notAll, 0);
}

// Run a slice at a time, the search reaches exactly the answer of one whole run, whatever the slice.
TEST(ExactSolver, SlicedSearchGivesTheWholeRunsAnswer) {
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        std::string pool;
        for (int c = 0; c < 4; ++c)
            pool += std::string(4, static_cast<char>('A' + c));
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<std::string> bottles;
        for (int b = 0; b < 4; ++b)
            bottles.push_back(pool.substr(static_cast<std::size_t>(4 * b), 4));
        bottles.emplace_back();
        if (round % 2) bottles.emplace_back();
        const SolverBoard board = Board(bottles, 4);
        SolveOptions options;
        options.maxStates = round % 5 == 0 ? 40 : 4'000'000;
        const SolveResult whole = Solve(board, options);
        ExactSearch search(board, options);
        int slices = 0;
        while (!search.Advance(1 + round % 7))
            ++slices;
        EXPECT_EQ(search.result().status, whole.status) << "round " << round;
        EXPECT_EQ(search.result().solution, whole.solution) << "round " << round;
        EXPECT_EQ(search.result().statesExplored, whole.statesExplored) << "round " << round;
        if (whole.statesExplored > 8) {
            EXPECT_GT(slices, 0);
        }
        EXPECT_TRUE(search.Advance(1));  // an ended search stays ended
    }
}

TEST(ExactSolver, SolutionUsesTheBoardsOwnBottleOrder) {
    // The same board with its bottles in another order: the moves name the bottles of each board.
    const SolverBoard a = Board({"", "BBAA", "AABB"}, 2);
    const SolverBoard b = Board({"AABB", "BBAA", ""}, 2);
    const SolveResult ra = Solve(a), rb = Solve(b);
    ASSERT_EQ(ra.status, SolveStatus::Solvable);
    ASSERT_EQ(rb.status, SolveStatus::Solvable);
    EXPECT_TRUE(Replays(a, ra.solution));
    EXPECT_TRUE(Replays(b, rb.solution));
}

// Boards of more than 15 colours take the wide packing: the same board with its colour codes moved up must
// give the very same search, state for state and move for move.
TEST(ExactSolver, WideColourCodesSearchTheSameAsNarrowOnes) {
    std::mt19937 rng(3);
    for (int round = 0; round < 40; ++round) {
        const SolverBoard narrow = RandomDeal(rng, 3 + static_cast<int>(rng() % 4), 2);
        SolverBoard wide = narrow;
        for (SolverBottle& b : wide.bottles)
            for (ColorCode& c : b)
                if (c != 0) c = static_cast<ColorCode>(c + 200);
        const SolveResult a = Solve(narrow), b = Solve(wide);
        ASSERT_EQ(a.status, b.status) << "round " << round;
        EXPECT_EQ(a.statesExplored, b.statesExplored) << "round " << round;
        EXPECT_EQ(a.solution, b.solution) << "round " << round;
        if (b.status == SolveStatus::Solvable) {
            EXPECT_TRUE(Replays(wide, b.solution)) << "round " << round;
        }
    }
}

TEST(ExactSolver, GivesUpWhenTheStateBudgetRunsOut) {
    const SolverBoard board = Board({"ABCD", "BCDA", "CDAB", "DABC", "", ""}, 4);
    SolveOptions options;
    options.maxStates = 3;
    const SolveResult r = Solve(board, options);
    EXPECT_EQ(r.status, SolveStatus::GaveUp);
    EXPECT_LE(r.statesExplored, 3);
    EXPECT_EQ(Solve(board).status, SolveStatus::Solvable);
}

// The search order changes the states explored and the solution, never the answer: random deals of the sizes
// the catalogue uses (6 to 14 colours, two empty bottles), and smaller ones with one empty bottle, which are
// often stuck, solved in both orders. An unsolvable board is explored to its last reachable state either
// way, so both orders count the same states.
TEST(ExactSolver, BothOrdersGiveTheSameAnswer) {
    std::mt19937 rng(7);
    int solvable = 0, unsolvable = 0;
    struct Deals {
        int colours, empties, count;
    };
    for (const Deals d :
         {Deals{6, 2, 50}, Deals{9, 2, 50}, Deals{12, 2, 50}, Deals{14, 2, 50}, Deals{5, 1, 40}}) {
        const int colours = d.colours;
        for (int round = 0; round < d.count; ++round) {
            const SolverBoard board = RandomDeal(rng, colours, d.empties);
            SolveOptions fast, catalogue;
            catalogue.order = SearchOrder::Catalogue;
            const SolveResult a = Solve(board, fast), b = Solve(board, catalogue);
            ASSERT_NE(a.status, SolveStatus::GaveUp) << colours << " colours, round " << round;
            ASSERT_EQ(a.status, b.status) << colours << " colours, round " << round;
            if (a.status == SolveStatus::Solvable) {
                ++solvable;
                EXPECT_TRUE(Replays(board, a.solution)) << colours << " colours, round " << round;
                EXPECT_TRUE(Replays(board, b.solution)) << colours << " colours, round " << round;
            } else {
                ++unsolvable;
                EXPECT_EQ(a.statesExplored, b.statesExplored) << colours << " colours, round " << round;
            }
        }
    }
    EXPECT_GT(solvable, 0);
    EXPECT_GT(unsolvable, 0);
}

// A plain breadth-first search in bottle order over canonical states (sources in order, each source's
// targets in order, the first empty target only, no bottle of one colour into an empty one): the first
// shortest solution it meets. Nothing packed, nothing shared with the solver but the pour rule.
std::optional<std::vector<Move>> ReferenceShortest(const SolverBoard& start, std::size_t maxBoards) {
    struct Node {
        SolverBoard board;
        int parent;
        Move move;
    };
    auto canonical = [](std::vector<SolverBottle> b) {
        std::sort(b.begin(), b.end());
        return b;
    };
    if (IsSolved(start)) return std::vector<Move>{};
    std::vector<Node> nodes{{start, -1, {}}};
    std::set<std::vector<SolverBottle>> seen{canonical(start.bottles)};
    for (std::size_t at = 0; at < nodes.size() && nodes.size() < maxBoards; ++at) {
        const SolverBoard parent = nodes[at].board;
        const int n = static_cast<int>(parent.bottles.size());
        for (int s = 0; s < n; ++s) {
            bool emptyTried = false;
            const SolverBottle& source = parent.bottles[static_cast<std::size_t>(s)];
            const bool oneColour = std::all_of(source.begin(), source.begin() + LayerCount(source),
                                               [&](ColorCode c) { return c == source[0]; });
            for (int t = 0; t < n; ++t) {
                if (PourAmount(parent, s, t) == 0) continue;
                if (LayerCount(parent.bottles[static_cast<std::size_t>(t)]) == 0) {
                    if (emptyTried || oneColour) continue;
                    emptyTried = true;
                }
                SolverBoard next = parent;
                Pour(next, s, t);
                if (!seen.insert(canonical(next.bottles)).second) continue;
                nodes.push_back({next, static_cast<int>(at), {s, t}});
                if (!IsSolved(next)) continue;
                std::vector<Move> path;
                for (int k = static_cast<int>(nodes.size()) - 1;
                     nodes[static_cast<std::size_t>(k)].parent >= 0;
                     k = nodes[static_cast<std::size_t>(k)].parent)
                    path.push_back(nodes[static_cast<std::size_t>(k)].move);
                std::reverse(path.begin(), path.end());
                return path;
            }
        }
    }
    return std::nullopt;
}

// The hint's search finds the very solution of the plain one, whatever the slice, and gives up at its cap.
TEST(ShortestSearch, FindsThePlainSearchsFirstShortestSolution) {
    std::mt19937 rng(5);
    int found = 0, capped = 0;
    for (int round = 0; round < 80; ++round) {
        const int colours = 3 + static_cast<int>(rng() % 3);
        const SolverBoard board = RandomDeal(rng, colours, 1 + static_cast<int>(rng() % 2));
        const std::size_t cap = round % 4 == 0 ? 50 : 20'000;
        const auto want = ReferenceShortest(board, cap);
        ShortestSearch search(board, static_cast<std::int64_t>(cap));
        while (!search.Advance(1 + round % 9)) {
        }
        EXPECT_TRUE(search.done());
        ASSERT_EQ(search.solution().has_value(), want.has_value()) << "round " << round;
        if (!want) {
            ++capped;
            continue;
        }
        ++found;
        EXPECT_EQ(*search.solution(), *want) << "round " << round;
        EXPECT_TRUE(Replays(board, *search.solution())) << "round " << round;
        const SolveResult exact = Solve(board);
        ASSERT_EQ(exact.status, SolveStatus::Solvable);
        EXPECT_LE(search.solution()->size(), exact.solution.size()) << "round " << round;
    }
    EXPECT_GT(found, 0);
    EXPECT_GT(capped, 0);
}

TEST(ShortestSearch, ASolvedBoardNeedsNoMoveAndANoWinBoardHasNoSolution) {
    ShortestSearch solved(Board({"AAAA", "", "BBBB"}, 2), 100);
    EXPECT_TRUE(solved.done());
    ASSERT_TRUE(solved.solution().has_value());
    EXPECT_TRUE(solved.solution()->empty());

    ShortestSearch stuck(Board({"AABC", "BCBA", "ACCB", ""}, 3), 100'000);
    while (!stuck.Advance(1000)) {
    }
    EXPECT_FALSE(stuck.solution().has_value());
    EXPECT_GT(stuck.workDone(), 0);
}

TEST(ExactSolver, BoardFromLevelCodesColoursAndIgnoresSlotsAboveTheLiquid) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    Level level("test", 2,
                {Bottle{"a", {red, blue, red, blue}, 2},  // slots 2 and 3 are stale
                 Bottle{"b", {blue, blue, red, red}, 4}, Bottle{"c", {red, red, red, red}, 0}});
    const SolverBoard board = BoardFromLevel(level);
    ASSERT_EQ(board.bottles.size(), 3u);
    EXPECT_EQ(board.filledToWin, 2);
    EXPECT_EQ(board.bottles[0], (SolverBottle{1, 2, 0, 0}));
    EXPECT_EQ(board.bottles[1], (SolverBottle{2, 2, 1, 1}));
    EXPECT_EQ(board.bottles[2], (SolverBottle{0, 0, 0, 0}));
    // Alpha does not tell liquids apart (the board forces it on).
    level.numberOfBottlesOnlevel[1].bottleColors[0].a = 0.5f;
    EXPECT_EQ(BoardFromLevel(level).bottles[1], (SolverBottle{2, 2, 1, 1}));
}

}  // namespace
}  // namespace decant::levels
