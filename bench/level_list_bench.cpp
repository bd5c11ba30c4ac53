// Opening the level list: the frame in which 770 level buttons are made, labelled and laid out, and a frame
// of the open list afterwards (scrolling, a tap).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "shell/MainLevelListManager.h"

namespace {

using namespace decant;

common::GameLevelSettings Catalogue(int count) {
    common::GameLevelSettings catalogue;
    for (int i = 1; i <= count; ++i)
        catalogue.game_levels.emplace_back("Level " + std::to_string(i), 1, std::vector<common::Bottle>{});
    return catalogue;
}

// The level list of a 770-level catalogue, built on a canvas and shown for one frame.
struct OpenList {
    common::GameLevelSettings catalogue = Catalogue(770);
    engine::World world;
    shell::LevelListPanel list;
    OpenList() {
        auto* canvas = world.CreateObject("Canvas")->AddComponent<engine::Canvas>();
        list = shell::BuildLevelListPanel(world, &canvas->gameObject()->transform(), &catalogue);
        list.panel->SetActive(true);
        world.Frame(engine::kFixedStep);
    }
};

void BM_OpenLevelList(benchmark::State& state) {
    const auto catalogue = Catalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        auto* canvas = world->CreateObject("Canvas")->AddComponent<engine::Canvas>();
        shell::LevelListPanel list =
            shell::BuildLevelListPanel(*world, &canvas->gameObject()->transform(), &catalogue);
        world->Frame(engine::kFixedStep);
        state.ResumeTiming();

        list.panel->SetActive(true);
        world->Frame(engine::kFixedStep);
        benchmark::DoNotOptimize(list.manager->levelListButton.data());

        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["buttons"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenLevelList)->Arg(770)->Unit(benchmark::kMillisecond);

// A frame of the open list while the player drags it.
void BM_FrameOfOpenLevelListWhileScrolling(benchmark::State& state) {
    OpenList open;
    engine::World& world = open.world;
    engine::Vector2 at{360, 700};
    world.QueuePress(at);
    world.Frame(engine::kFixedStep);
    float y = at.y;
    for (auto _ : state) {
        y = y < 300 ? 1100 : y - 5;
        world.QueueMove({at.x, y});
        world.Frame(engine::kFixedStep);
    }
    benchmark::DoNotOptimize(open.list.scrollView->scrollOffset());
}
BENCHMARK(BM_FrameOfOpenLevelListWhileScrolling)->Unit(benchmark::kMicrosecond);

// A tap on the open list: the press and release raycast through every button.
void BM_TapOnOpenLevelList(benchmark::State& state) {
    OpenList open;
    engine::World& world = open.world;
    for (auto _ : state) {
        // The header has no handler: the tap is raycast and dispatched, nothing loads.
        world.QueuePress({100, 90});
        world.QueueRelease({100, 90});
        world.Frame(engine::kFixedStep);
    }
}
BENCHMARK(BM_TapOnOpenLevelList)->Unit(benchmark::kMicrosecond);

}  // namespace
