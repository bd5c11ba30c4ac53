#pragma once

// What the benchmarks share: the data folder the game ships with, loaded once, the spread of timed calls,
// and a quiet log.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>
#include <vector>

#include "levels/DataLoader.h"
#include "platform/engine/Log.h"

namespace decant::bench {

// Stops the run when the shipped data does not load: no figure is worth taking without it.
inline const levels::GameData& ShippedData() {
    static const levels::GameData data = [] {
        auto loaded = levels::LoadGameData(std::filesystem::path(DECANT_SOURCE_DIR) / "data");
        if (auto* error = std::get_if<levels::LoadError>(&loaded)) {
            std::fprintf(stderr, "cannot load the shipped data: %s\n", error->ToString().c_str());
            std::abort();
        }
        return std::get<levels::GameData>(std::move(loaded));
    }();
    return data;
}

// The spread of one timed call per position, in milliseconds: the counters "positions", "median_ms",
// "p99_ms" and "max_ms".
inline void TimeSpreadCounters(benchmark::State& state, std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
        return ms.empty() ? 0.0 : ms[static_cast<std::size_t>(q * static_cast<double>(ms.size() - 1))];
    };
    state.counters["positions"] = static_cast<double>(ms.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
}

// Drops the log lines while it lives (the game's own lines would cost time and flood the output).
class QuietLog {
  public:
    QuietLog() : previous_(engine::Log::SetSink([](engine::LogLevel, std::string_view) {})) {}
    ~QuietLog() { engine::Log::SetSink(std::move(previous_)); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;

  private:
    engine::Log::Sink previous_;
};

}  // namespace decant::bench
