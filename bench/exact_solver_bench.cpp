// The exact solver beside the yardstick: the same random deals, solved in this process. The deals come from
// the yardstick's generator (bench/solver_yardstick.sh writes them and names the file in DECANT_DEALS); the
// shipped catalogue's hardest level needs nothing else.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "levels/BoardOutlook.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"

namespace {

using namespace decant;

// Lines "<id> <b0>,<b1>,...", each bottle bottom to top as letters A..; an empty field is an empty bottle.
std::vector<levels::SolverBoard> Deals() {
    std::vector<levels::SolverBoard> boards;
    const char* file = std::getenv("DECANT_DEALS");
    if (!file) return boards;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string id, bottles;
        fields >> id >> bottles;
        levels::SolverBoard board;
        levels::SolverBottle bottle{};
        std::size_t layer = 0;
        int layers = 0;
        for (char c : bottles + ",") {
            if (c == ',') {
                board.bottles.push_back(bottle);
                bottle = {};
                layer = 0;
            } else if (layer < bottle.size()) {
                bottle[layer++] = static_cast<levels::ColorCode>(c - 'A' + 1);
                ++layers;
            }
        }
        board.filledToWin = layers / common::kBottleCapacity;
        boards.push_back(std::move(board));
    }
    return boards;
}

void SolveAll(benchmark::State& state, const std::vector<levels::SolverBoard>& boards) {
    std::int64_t states = 0, bytes = 0, solved = 0, mostStates = 0, bytesOfMost = 0;
    for (auto _ : state) {
        states = bytes = solved = mostStates = 0;
        for (const levels::SolverBoard& board : boards) {
            const levels::SolveResult r = levels::Solve(board);
            states += r.statesExplored;
            bytes += r.memoryBytes;
            solved += r.status == levels::SolveStatus::Solvable ? 1 : 0;
            if (r.statesExplored > mostStates) {
                mostStates = r.statesExplored;
                bytesOfMost = r.memoryBytes;
            }
        }
    }
    state.counters["deals"] = static_cast<double>(boards.size());
    state.counters["solved"] = static_cast<double>(solved);
    state.counters["states"] = static_cast<double>(states);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsIterationInvariantRate);
    // The whole set's memory over its states (small searches pay for their first allocations), and the
    // largest search's alone.
    state.counters["B/state"] =
        static_cast<double>(bytes) / static_cast<double>(std::max<std::int64_t>(1, states));
    state.counters["B/state_largest"] =
        static_cast<double>(bytesOfMost) / static_cast<double>(std::max<std::int64_t>(1, mostStates));
}

void BM_ExactSolverDeals(benchmark::State& state) {
    static const std::vector<levels::SolverBoard> boards = Deals();
    if (boards.empty()) {
        state.SkipWithError("no deals: set DECANT_DEALS (bench/solver_yardstick.sh does)");
        return;
    }
    SolveAll(state, boards);
}
BENCHMARK(BM_ExactSolverDeals)->Unit(benchmark::kMillisecond);

// Every position the bot passes through on the shipped levels, hidden levels hidden (its games follow the
// solver's solution from the set-up to the win), each given to `ask`, which answers what it found; the times
// go to the counters.
template <typename Ask>
void FromEveryBotPosition(benchmark::State& state, Ask ask) {
    const auto& catalogue = decant::bench::ShippedData().levels.game_levels;
    if (catalogue.empty()) {
        state.SkipWithError("no catalogue");
        return;
    }
    std::vector<double> ms;
    std::int64_t undecided = 0, noWin = 0;
    for (auto _ : state) {
        ms.clear();
        undecided = noWin = 0;
        for (std::size_t n = 1; n <= catalogue.size(); ++n) {
            const common::Level& level = catalogue[n - 1];
            levels::SolverBoard board =
                levels::BoardFromLevel(level, common::IsHiddenLevelNumber(static_cast<int>(n)));
            levels::SolveOptions bot;  // the bot plays the catalogue order's solution
            bot.order = levels::SearchOrder::Catalogue;
            const std::vector<common::Move> path = levels::Solve(board, bot).solution;
            for (std::size_t step = 0; step <= path.size(); ++step) {
                const auto t0 = std::chrono::steady_clock::now();
                const int found = ask(board);
                ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
                undecided += found == 0 ? 1 : 0;
                noWin += found < 0 ? 1 : 0;
                if (step < path.size()) levels::Pour(board, path[step].from, path[step].to);
            }
        }
    }
    decant::bench::TimeSpreadCounters(state, ms);
    state.counters["undecided"] = static_cast<double>(undecided);
    state.counters["no_win"] = static_cast<double>(noWin);  // must stay 0: the bot only wins
}

// The deciding call of the no-win notice and the hint alone: a capped exact solve. Beyond the cap the answer
// is GaveUp ("unknown"): undecided, never a wrong "no".
void BM_CappedSolveFromEveryBotPosition(benchmark::State& state) {
    levels::SolveOptions capped;
    capped.maxStates = state.range(0);
    FromEveryBotPosition(state, [&](const levels::SolverBoard& board) {
        const levels::SolveStatus s = levels::Solve(board, capped).status;
        return s == levels::SolveStatus::Solvable ? 1 : s == levels::SolveStatus::Unsolvable ? -1 : 0;
    });
}
BENCHMARK(BM_CappedSolveFromEveryBotPosition)
    ->Arg(20'000)
    ->Arg(200'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole search the game makes after a move (the board's outlook, with its default caps): the exact
// decision, then the search for a shorter solution for the hint, and the ways out when there is no win.
void BM_OutlookFromEveryBotPosition(benchmark::State& state) {
    FromEveryBotPosition(state, [](const levels::SolverBoard& board) {
        levels::OutlookQuestion question;
        question.board = board;
        for (int i = 0; i < static_cast<int>(board.bottles.size()); ++i)
            question.sceneIndex.push_back(i);
        levels::OutlookSearch search(std::move(question));
        while (!search.Advance(1 << 30)) {
        }
        const levels::Outlook o = search.answer().outlook;
        return o == levels::Outlook::Winnable ? 1 : o == levels::Outlook::NoWin ? -1 : 0;
    });
}
BENCHMARK(BM_OutlookFromEveryBotPosition)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
