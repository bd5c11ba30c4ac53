// The board's outlook (can it still be won, and the hint's pour) at every position the bot meets on the
// shipped levels: each level's stored solution played with the game's rule (hidden levels hidden), the
// outlook searched to its end at each position. Reports the median and the 99th percentile of one search, and
// the states it keeps; the game runs these as jobs (a worker thread, or 1,000 states a frame), so no figure
// here holds a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <variant>
#include <vector>

#include "BenchSupport.h"
#include "levels/BoardOutlook.h"
#include "levels/DataLoader.h"

namespace {

namespace levels = decant::levels;
namespace common = decant::common;

std::vector<levels::SolverBoard> Positions(int firstLevel, int lastLevel) {
    std::vector<levels::SolverBoard> positions;
    const auto& catalogue = decant::bench::ShippedData().levels.game_levels;
    for (int n = firstLevel; n <= lastLevel && n <= static_cast<int>(catalogue.size()); ++n) {
        const common::Level& level = catalogue[static_cast<std::size_t>(n - 1)];
        levels::SolverBoard board = levels::BoardFromLevel(level, common::IsHiddenLevelNumber(n));
        if (!level.solution) continue;
        for (const common::Move& m : *level.solution) {
            positions.push_back(board);
            levels::Pour(board, m.from, m.to);
        }
    }
    return positions;
}

void Outlook(benchmark::State& state, int first, int last) {
    const std::vector<levels::SolverBoard> positions = Positions(first, last);
    std::vector<double> ms;
    std::int64_t states = 0, undecided = 0;
    for (auto _ : state) {
        ms.clear();
        states = undecided = 0;
        for (const levels::SolverBoard& board : positions) {
            levels::OutlookQuestion q;
            q.board = board;
            const auto start = std::chrono::steady_clock::now();
            levels::OutlookSearch search(q);
            while (!search.Advance(levels::SearchJobs::kWorkerSlice)) {
            }
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            states += search.answer().statesExplored;
            if (search.answer().outlook == levels::Outlook::Undecided) ++undecided;
        }
    }
    decant::bench::TimeSpreadCounters(state, ms);
    state.counters["states_per_search"] =
        positions.empty() ? 0.0 : static_cast<double>(states) / positions.size();
    state.counters["undecided"] = static_cast<double>(undecided);
}

BENCHMARK_CAPTURE(Outlook, levels_1_to_100, 1, 100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(Outlook, levels_101_to_300, 101, 300)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
