// The exact solver on the shipped catalogue: verifying every level, and the hardest level alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "BenchSupport.h"
#include "app/CatalogueBuilder.h"
#include "app/LevelsCommand.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"
#include "platform/engine/Log.h"

namespace {

using namespace decant;

// Returns a reference into the shared shipped data, so nothing is copied here; a level's number is
// its index plus one.
const std::vector<common::Level>& Catalogue() {
    return bench::ShippedData().levels.game_levels;
}

// ru_maxrss is the high-water mark of the whole process and does not fall when memory is freed, so
// a benchmark also reports what earlier ones in the same run reached. A peak of 204800 kilobytes
// gives 200.
double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_VerifyCatalogue(benchmark::State& state) {
    const auto& levels = Catalogue();
    std::int64_t states = 0;
    int failed = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const app::LevelCheck c = app::VerifyLevel(levels[i], static_cast<int>(i) + 1);
            // Both sums run on over all iterations: the state total is turned into a rate below,
            // while failed stays a plain sum, so one failing level over three iterations reads 3.
            states += c.statesExplored;
            failed += c.ok() ? 0 : 1;
        }
    }
    state.counters["levels"] = static_cast<double>(levels.size());
    state.counters["failed"] = failed;
    state.counters["states/s"] = benchmark::Counter(static_cast<double>(states), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_VerifyCatalogue)->Unit(benchmark::kMillisecond);

void BM_SolveHardestLevel(benchmark::State& state) {
    const auto& levels = Catalogue();
    std::size_t hardest = 0;
    // Starts below zero so that the first level is taken even if its search explored no states;
    // the strict comparison keeps the earlier of two equal levels.
    std::int64_t most = -1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto r = levels::Solve(levels::BoardFromLevel(levels[i]));
        if (r.statesExplored > most) {
            most = r.statesExplored;
            hardest = i;
        }
    }
    // On an empty catalogue hardest is still 0, so this test must come before levels[hardest] is
    // read.
    if (levels.empty()) {
        state.SkipWithError("no catalogue");
        return;
    }
    const levels::SolverBoard board = levels::BoardFromLevel(levels[hardest]);
    for (auto _ : state)
        benchmark::DoNotOptimize(levels::Solve(board));
    state.counters["level"] = static_cast<double>(hardest + 1);
    state.counters["states"] = static_cast<double>(most);
    // most counts the states of one solve, so this rate multiplies it by the iterations before
    // dividing by the time.
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(most), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveHardestLevel)->Unit(benchmark::kMicrosecond);

// The whole catalogue made again through the authoring scene: generator passes, regenerations, the solver's
// proof of every candidate and the fairness check of the hidden levels.
void BM_BuildCatalogue(benchmark::State& state) {
    const levels::GameData& data = bench::ShippedData();
    std::size_t made = 0;
    {
        bench::QuietLog quiet;
        for (auto _ : state)
            made = app::BuildCatalogue(data).size();
    }
    state.counters["levels"] = static_cast<double>(made);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
