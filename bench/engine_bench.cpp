// The engine's per-frame costs: hooks of many objects, and many running sequences.

#include <benchmark/benchmark.h>

#include "platform/engine/World.h"

namespace {

using namespace decant::engine;

// Each object costs two hook calls and one transform write per frame: Update only adds to the
// angle, LateUpdate applies it.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += Time::deltaTime(); }
    void LateUpdate() override { transform().setLocalRotationZ(angle); }
};

struct Ticker : Component {
    int ticks = 0;
    Sequence Run() {
        // Never returns, so the number of running sequences stays the same however many frames are
        // timed.
        for (;;) {
            ++ticks;
            co_await NextFrame();
        }
    }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i)
        world.CreateObject("o")->AddComponent<Spinner>();
    // One untimed frame first, so that any first-frame work of the new objects stays out of the
    // figure.
    world.Frame(kFixedStep);
    for (auto _ : state)
        world.Frame(kFixedStep);
}
BENCHMARK(BM_FrameOf1000Objects);

void BM_Resume1000Sequences(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        auto* t = world.CreateObject("t")->AddComponent<Ticker>();
        t->StartSequence(t->Run());
    }
    for (auto _ : state)
        world.Frame(kFixedStep);
}
BENCHMARK(BM_Resume1000Sequences);

}  // namespace
