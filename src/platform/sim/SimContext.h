#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/engine/World.h"
#include "platform/sim/EventRecorder.h"
#include "platform/sim/SimClock.h"
#include "platform/sim/SimConfig.h"

namespace decant::sim {

// What every simulated SDK shares: the World it draws into, its clock, the configuration, the data folder
// and the analytics records.
struct SimContext {
    SimContext(engine::World& w, SimConfig c, std::filesystem::path dir);
    ~SimContext();
    SimContext(const SimContext&) = delete;
    SimContext& operator=(const SimContext&) = delete;

    // Runs `action` after `seconds` of the game clock (dropped when the clock's object is gone).
    void After(double seconds, std::function<void()> action);
    // The game clock as text, for the remote service's time stamps.
    std::string ClockText(double offsetSeconds = 0) const;
    bool NetworkReachable() const;

    engine::World& world;
    SimConfig config;
    std::filesystem::path dataDir;
    EventRecorder recorder;
    engine::Weak<SimClock> clock;
};

}  // namespace decant::sim
