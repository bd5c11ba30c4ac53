// The exact solver on the shipped catalogue: verifying every level, and the hardest level alone.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/CatalogueBuilder.h"
#include "app/LevelsCommand.h"
#include "levels/DataLoader.h"
#include "levels/ExactSolver.h"
#include "platform/engine/Log.h"

namespace {

using namespace decant;

const std::vector<levels::Level>& Catalogue() {
    static const std::vector<levels::Level> levels = [] {
        std::ifstream in(std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "levels.json");
        std::stringstream text;
        text << in.rdbuf();
        auto r = levels::ParseLevelCatalogue(text.str());
        if (auto* c = std::get_if<levels::GameLevelSettings>(&r)) return c->game_levels;
        return std::vector<levels::Level>{};
    }();
    return levels;
}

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
    std::int64_t most = -1;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto r = levels::Solve(levels::BoardFromLevel(levels[i]));
        if (r.statesExplored > most) {
            most = r.statesExplored;
            hardest = i;
        }
    }
    if (levels.empty()) {
        state.SkipWithError("no catalogue");
        return;
    }
    const levels::SolverBoard board = levels::BoardFromLevel(levels[hardest]);
    for (auto _ : state)
        benchmark::DoNotOptimize(levels::Solve(board));
    state.counters["level"] = static_cast<double>(hardest + 1);
    state.counters["states"] = static_cast<double>(most);
    state.counters["states/s"] =
        benchmark::Counter(static_cast<double>(most), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SolveHardestLevel)->Unit(benchmark::kMicrosecond);

// The whole catalogue made again through the authoring scene: generator passes, regenerations, the solver's
// proof of every candidate and the fairness check of the hidden levels.
void BM_BuildCatalogue(benchmark::State& state) {
    auto loaded = levels::LoadGameData(std::filesystem::path(DECANT_SOURCE_DIR) / "data");
    if (auto* e = std::get_if<levels::LoadError>(&loaded)) {
        state.SkipWithError(e->ToString().c_str());
        return;
    }
    const auto& data = std::get<levels::GameData>(loaded);
    auto previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::size_t made = 0;
    for (auto _ : state)
        made = app::BuildCatalogue(data).size();
    engine::Log::SetSink(previous);
    state.counters["levels"] = static_cast<double>(made);
    state.counters["peak_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace
