// The cost of what runs after every move: the stalemate check (the board coding and the bounded search) and
// the save of the board. Both run synchronously on the main thread, so they must stay far below one frame
// (16.7 ms). The save includes the fsync of the atomic replace, so its figure depends on the disk under the
// temporary folder; BM_SaveSerialize is the part the disk does not decide.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "BenchSupport.h"
#include "common/PrefKeys.h"
#include "levels/DataLoader.h"
#include "levels/SaveLoadData.h"
#include "levels/TintoraSolver.h"
#include "platform/engine/Log.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using decant::engine::Color;
namespace levels = decant::levels;
namespace common = decant::common;

using decant::bench::ShippedData;
// The search logs one line per call; keep the terminal out of the figures.
using decant::bench::QuietLog;

const common::Level& LargestLevel() {
    const auto& all = ShippedData().levels.game_levels;
    return *std::max_element(all.begin(), all.end(), [](const common::Level& a, const common::Level& b) {
        return a.numberOfBottlesOnlevel.size() < b.numberOfBottlesOnlevel.size();
    });
}

// The largest level as set up, with its extra slot turned into an empty bottle.
decant::core::Board LargestBoard() {
    decant::core::Board board = common::BoardOf(LargestLevel());
    decant::core::Bottle extra = decant::core::ExtraSlot();
    extra.placeholder = false;
    board.bottles.push_back(extra);
    return board;
}

void BM_SolverLargestLevel(benchmark::State& state) {
    QuietLog quiet;
    const auto board = LargestBoard();
    const auto& palette = ShippedData().settings.TopBaseColor;
    levels::TintoraSolver solver;
    levels::SolverRows index;
    for (auto _ : state) {
        benchmark::DoNotOptimize(levels::SolveBoard(board, palette, index, solver));
    }
    state.counters["bottles"] = static_cast<double>(board.bottles.size());
    state.counters["iterations"] = solver.TotalIteration;
    state.counters["moves"] = static_cast<double>(solver.moves.size() / 2);
}
BENCHMARK(BM_SolverLargestLevel)->Unit(benchmark::kMicrosecond);

// Every bottle of the largest layout full and none of one colour: no target anywhere, all 500 iterations run.
void BM_SolverFullUnsorted(benchmark::State& state) {
    QuietLog quiet;
    const auto& palette = ShippedData().settings.TopBaseColor;
    const int bottles = ShippedData().layouts.LargestBottleCount();
    const int colours = static_cast<int>(palette.size()) - 1;  // entry 0 matches no liquid
    decant::core::Board board;
    for (int i = 0; i < bottles; ++i) {
        decant::core::Bottle b;
        for (int j = 0; j < 4; ++j)
            b.layers[static_cast<std::size_t>(j)] = palette[static_cast<std::size_t>(1 + (i + j) % colours)];
        board.bottles.push_back(b);
    }
    levels::TintoraSolver solver;
    levels::SolverRows index;
    bool found = true;
    for (auto _ : state) {
        found = levels::SolveBoard(board, palette, index, solver);
        benchmark::DoNotOptimize(found);
    }
    if (found || solver.TotalIteration != levels::TintoraSolver::MaxIterations)
        state.SkipWithError("the board is not the worst case");
    state.counters["bottles"] = bottles;
    state.counters["iterations"] = solver.TotalIteration;
}
BENCHMARK(BM_SolverFullUnsorted)->Unit(benchmark::kMicrosecond);

std::vector<levels::SaveLoadData::BottleState> LargestSaveBoard() {
    std::vector<levels::SaveLoadData::BottleState> board;
    for (const decant::core::Bottle& bottle : LargestBoard().bottles) {
        levels::SaveLoadData::BottleState s;
        s.bottle = bottle;
        s.topColor = bottle.layers[static_cast<std::size_t>(std::max(0, bottle.count - 1))];
        s.fillAmount = 0.25f * static_cast<float>(bottle.count) + 0.01f;
        board.push_back(s);
    }
    return board;
}

// The board's records and their JSON text: a save without the write to disk.
void BM_SaveSerialize(benchmark::State& state) {
    const auto board = LargestSaveBoard();
    std::size_t bytes = 0;
    for (auto _ : state) {
        levels::BottleSaver saver;
        saver.bottle_fulled_temp = 3;
        for (const auto& s : board)
            saver.colorBackArr.push_back(levels::SaveLoadData::RecordOf(s));
        std::string text = levels::ToJson(saver);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bottles"] = static_cast<double>(board.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveSerialize)->Unit(benchmark::kMicrosecond);

// One whole Save: records, text, and the atomic replace with its flush to disk.
void BM_SaveToDisk(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("decant-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    decant::store::ScopedPrefStore prefs;
    decant::store::Prefs::SetInt(decant::common::keys::current_Level_Index, 30);
    const auto board = LargestSaveBoard();
    levels::SaveLoadData save;
    save.persistentDataPath = dir;
    for (auto _ : state) {
        if (!save.Save(board, 3, false)) state.SkipWithError("save failed");
    }
    state.counters["bottles"] = static_cast<double>(board.size());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMicrosecond);

// The main thread's share of a save as the game makes it: the records and their text, handed to the writer
// thread, which writes, flushes and renames meanwhile (the newest record waiting replaces an older one).
void BM_SaveHandOver(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("decant-bench-handover-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    decant::store::ScopedPrefStore prefs;
    decant::store::Prefs::SetInt(decant::common::keys::current_Level_Index, 30);
    decant::store::BackgroundWriter writer;
    decant::store::BackgroundWriter* previous = decant::store::BackgroundWriter::Install(&writer);
    const auto board = LargestSaveBoard();
    levels::SaveLoadData save;
    save.persistentDataPath = dir;
    for (auto _ : state) {
        if (!save.Save(board, 3, false)) state.SkipWithError("save failed");
    }
    writer.Drain();
    decant::store::BackgroundWriter::Install(previous);
    state.counters["bottles"] = static_cast<double>(board.size());
    state.counters["written"] = static_cast<double>(writer.written());
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_SaveHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace
