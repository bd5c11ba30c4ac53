// The preference store's cost per frame: one write and the end-of-frame flush, on a store holding the keys a
// player has (every key the game uses, about forty). The flush includes the fsync, so the figure depends on
// the disk under the temporary folder; BM_PrefSerialize is the part the disk does not decide.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/PrefKeys.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/PrefStore.h"

namespace {

namespace fs = std::filesystem;
using decant::store::PrefStore;
namespace keys = decant::common::keys;

class BenchDir {
  public:
    BenchDir() : path_(fs::temp_directory_path() / ("decant-bench-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "prefs.json"; }

  private:
    fs::path path_;
};

void FillLikeAPlayer(PrefStore& store) {
    int i = 0;
    for (const char* key : keys::AllKeys)
        store.SetInt(key, 10 + i++);
    store.SetFloat(keys::Filled, 0.4f);
    store.SetFloat(keys::Filled_Gift, 0.625f);
    store.SetFloat(keys::Timer, 1234.5678f);
}

// A player's store on disk, then a change and a flush as often as the benchmark asks.
void ChangeAndFlush(benchmark::State& state, PrefStore& store) {
    FillLikeAPlayer(store);
    store.Flush();
    std::int32_t coins = 0;
    for (auto _ : state) {
        store.SetInt(keys::Coins, ++coins);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}

void BM_PrefSetAndFlush(benchmark::State& state) {
    BenchDir dir;
    PrefStore store(dir.file());
    ChangeAndFlush(state, store);
    state.counters["keys"] = static_cast<double>(store.ints().size() + store.floats().size());
}
BENCHMARK(BM_PrefSetAndFlush)->Unit(benchmark::kMicrosecond);

// The same through the writer thread, as the game runs: the frame makes the text and hands it over.
void BM_PrefSetAndFlushHandOver(benchmark::State& state) {
    BenchDir dir;
    decant::store::BackgroundWriter writer;
    PrefStore store(dir.file());
    store.WriteThrough(&writer);
    ChangeAndFlush(state, store);
    writer.Drain();
    state.counters["written"] = static_cast<double>(writer.written());
}
BENCHMARK(BM_PrefSetAndFlushHandOver)->Unit(benchmark::kMicrosecond);

// A frame that wrote nothing: the flush is a test of the dirty mark.
void BM_PrefFlushClean(benchmark::State& state) {
    BenchDir dir;
    PrefStore store(dir.file());
    FillLikeAPlayer(store);
    store.Flush();
    for (auto _ : state) {
        store.SetInt(keys::Coins, 10);  // the value already stored
        benchmark::DoNotOptimize(store.Flush());
    }
}
BENCHMARK(BM_PrefFlushClean);

void BM_PrefSerialize(benchmark::State& state) {
    PrefStore store;
    FillLikeAPlayer(store);
    for (auto _ : state) {
        std::string text = store.ToText();
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_PrefSerialize)->Unit(benchmark::kMicrosecond);

void BM_PrefOpen(benchmark::State& state) {
    BenchDir dir;
    {
        PrefStore store(dir.file());
        FillLikeAPlayer(store);
        store.Flush();
    }
    for (auto _ : state) {
        PrefStore store(dir.file());
        benchmark::DoNotOptimize(store.ints().size());
    }
}
BENCHMARK(BM_PrefOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
