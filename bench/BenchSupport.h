#pragma once

// What the benchmarks share: the data folder the game ships with, loaded once, and a quiet log.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <variant>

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
