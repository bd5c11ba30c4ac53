// The game scene as it runs: one frame of game logic on the largest level with four pours in flight, the
// scene load of that level, and a start-up to the first drawn frame.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "BenchSupport.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "levels/DataLoader.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace {

using namespace decant;

constexpr double kStep = engine::kFixedStep;

using bench::QuietLog;
using bench::ShippedData;

// The number (from 1) of the catalogue's level with the most bottles.
int LargestLevelNumber() {
    const auto& all = ShippedData().levels.game_levels;
    std::size_t best = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].numberOfBottlesOnlevel.size() > all[best].numberOfBottlesOnlevel.size()) best = i;
    return static_cast<int>(best) + 1;
}

// The shipped data with the largest level's bottles rearranged so that four pours can run at once: four
// bottles of two layers beside four empty ones; the others full. Same bottle count, same layout.
const levels::GameData& FourPourData() {
    static const levels::GameData data = [] {
        levels::GameData d = ShippedData();
        auto& level = d.levels.game_levels[static_cast<size_t>(LargestLevelNumber() - 1)];
        const auto& palette = d.settings.TopBaseColor;
        const std::size_t colours = palette.size() - 1;  // entry 0 matches no liquid
        std::vector<common::Bottle> bottles;
        for (std::size_t i = 0; i < level.numberOfBottlesOnlevel.size(); ++i) {
            common::Bottle b;
            b.bottleColors.fill(common::kEmptySlotColor);
            b.numberOfColorsInBottle = 0;
            if (i < 4) {
                b.bottleColors[0] = b.bottleColors[1] = palette[1 + i % colours];
                b.numberOfColorsInBottle = 2;
            } else if (i >= 8) {
                for (std::size_t k = 0; k < 4; ++k)
                    b.bottleColors[k] = palette[1 + (i + k) % colours];
                b.numberOfColorsInBottle = 4;
            }
            bottles.push_back(b);
        }
        level = common::Level(level.level_name, level.Numberofbottles_FilledToWin, std::move(bottles));
        return d;
    }();
    return data;
}

// A game scene on one level of the given data, on an in-memory store.
struct GameScene {
    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    engine::World world;
    app::SceneContext context;
    explicit GameScene(int level, const levels::GameData& data = ShippedData()) {
        store::Prefs::SetInt(common::keys::current_Level_Index, level);
        context.data = &data;
        world.RegisterScene(app::kGameScene, [this](engine::World& w) { app::BuildGameScene(w, context); });
    }
    void Load() {
        world.LoadSceneNow(app::kGameScene);
        world.Frame(kStep);
        world.Frame(kStep);
    }
    levels::LevleGeneartor* levle() { return world.FindObjectOfType<levels::LevleGeneartor>(); }
    void Tap(int bottle) {
        auto p = engine::Camera::main()->WorldToScreenPoint(
            levle()->bottles[static_cast<size_t>(bottle)]->transform().position());
        world.QueuePress(p);
        world.QueueRelease(p);
        world.Frame(kStep);
    }
};

bool Accepts(const board::BottleController& from, const board::BottleController& to) {
    if (from.numberOfColorsInBottle <= 0 || to.numberOfColorsInBottle >= common::kBottleCapacity)
        return false;
    if (from.Full || from.ItsGhostBonus || to.ItsGhostBonus) return false;
    if (to.numberOfColorsInBottle == 0) return true;
    return common::LiquidKey(from.bottleColors[static_cast<size_t>(from.numberOfColorsInBottle - 1)]) ==
           common::LiquidKey(to.bottleColors[static_cast<size_t>(to.numberOfColorsInBottle - 1)]);
}

// Starts up to four pours between distinct bottles; answers how many are running.
int StartPours(GameScene& scene) {
    auto& bottles = scene.levle()->bottles;
    std::vector<bool> used(bottles.size(), false);

    int started = 0;
    for (std::size_t a = 0; a < bottles.size() && started < 4; ++a) {
        for (std::size_t b = 0; b < bottles.size() && !used[a]; ++b) {
            if (a == b || used[b] || !Accepts(*bottles[a], *bottles[b])) continue;
            scene.Tap(static_cast<int>(a));
            scene.Tap(static_cast<int>(b));
            if (!bottles[a]->Active) continue;
            used[a] = used[b] = true;
            ++started;
        }
    }
    return started;
}

int InFlight(GameScene& scene) {
    int n = 0;
    for (auto* b : scene.levle()->bottles)
        n += b->Active ? 1 : 0;
    return n;
}

// One frame of game logic while four pours run on the largest level's layout; the scene is loaded again
// (untimed) when they have ended.
void BM_GameFrameLargestLevelFourPours(benchmark::State& state) {
    QuietLog quiet;
    GameScene scene(LargestLevelNumber(), FourPourData());
    scene.Load();
    int started = StartPours(scene);
    double inFlight = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        scene.world.Frame(kStep);
        state.PauseTiming();
        int now = InFlight(scene);
        inFlight += now;
        ++frames;
        if (now < started) {  // timed only while all of them are in flight
            scene.Load();
            started = StartPours(scene);
        }
        state.ResumeTiming();
    }
    state.counters["bottles"] = static_cast<double>(scene.levle()->bottles.size());
    state.counters["pours_started"] = started;
    state.counters["pours_in_flight"] = frames ? inFlight / static_cast<double>(frames) : 0;
    state.counters["objects"] = static_cast<double>(scene.world.liveObjectCount());
}
BENCHMARK(BM_GameFrameLargestLevelFourPours)->Unit(benchmark::kMicrosecond);

// Loading the game scene on the largest level, up to its first settled frame.
void BM_GameSceneLoadLargestLevel(benchmark::State& state) {
    QuietLog quiet;
    GameScene scene(LargestLevelNumber());
    for (auto _ : state)
        scene.Load();
    state.counters["objects"] = static_cast<double>(scene.world.liveObjectCount());
}
BENCHMARK(BM_GameSceneLoadLargestLevel)->Unit(benchmark::kMillisecond);

// A run from nothing to its first frame: the authored data read and checked, the data folder opened, the
// simulated SDKs installed, the start-up scene built and its first frame run (the loading bar's own time
// is not part of it).
void BM_StartupToFirstFrame(benchmark::State& state) {
    QuietLog quiet;
    device::ScopedHeadlessDevice device;
    auto dir =
        std::filesystem::temp_directory_path() / ("decant-bench-startup-" + std::to_string(::getpid()));
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir);
        app::Options options;
        options.command = "play";
        options.headless = true;
        options.dataDir = dir.string();
        options.sim = (std::filesystem::path(DECANT_SOURCE_DIR) / "data" / "sim.json").string();
        state.ResumeTiming();
        std::string error;
        auto game = app::GameApp::Create(options, &error);
        if (!game) {
            state.SkipWithError(error.c_str());
            break;
        }
        game->Start();
        game->Frame(kStep);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
