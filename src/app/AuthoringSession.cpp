#include "app/AuthoringSession.h"

#include "app/RunSeed.h"
#include "platform/engine/Log.h"

namespace decant::app {

AuthoringSession::AuthoringSession(levels::GameData data, std::uint64_t seed) : data_(std::move(data)) {
    SceneContext context;
    context.data = &data_;
    world_.RegisterScene(kAuthoringScene, [context](engine::World& w) { BuildAuthoringScene(w, context); });
    SeedRun(world_, seed);
    world_.LoadSceneNow(kAuthoringScene);
    creator_ = world_.FindObjectOfType<levels::LevelCreator>();
}

bool AuthoringSession::Generate(const GeneratorSettings& s) {
    if (creator_ == nullptr) return false;
    levels::LevelCreator& lc = *creator_;
    lc.Levels = s.level;
    lc.CountColor = s.colours;
    lc.BottleCount = s.bottles;
    lc.twoSegments = s.twoRuns;
    lc.ThreeSegments = s.threeRuns;
    lc.FourSegments = s.fourRuns;
    if (!started_) {
        started_ = true;
        world_.Frame(kStep);  // Start: the generator's start-up pass
    } else {
        lc.RegenBottles();
    }
    const double until = world_.time().time + kSettleLimitSeconds;
    while (lc.pendingRegenerations() > 0 && world_.time().time < until)
        world_.Frame(kStep);
    if (lc.pendingRegenerations() > 0) {
        engine::Log::Error("levels: the generator was still regenerating after " +
                           std::to_string(static_cast<int>(kSettleLimitSeconds)) + " s of game time");
        return false;
    }
    return lc.hasCandidate();
}

}  // namespace decant::app
