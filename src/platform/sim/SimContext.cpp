/*
 * Gives the simulated SDKs one shared clock in the World: the constructor puts it on an object
 * kept across scene loads, and After hands it delayed work until that object is gone.
 */
#include "platform/sim/SimContext.h"

#include <cstdio>

#include "platform/device/Device.h"

namespace decant::sim {

// `recorder` takes the member dataDir, declared before it, since `dir` is already moved from.
SimContext::SimContext(engine::World& w, SimConfig c, std::filesystem::path dir)
    : world(w), config(std::move(c)), dataDir(std::move(dir)), recorder(dataDir) {
    engine::GameObject* object = world.CreateObject("SimulatedSdks");
    clock = object->AddComponent<SimClock>();
    world.DontDestroyOnLoad(object);
}

SimContext::~SimContext() {
    if (SimClock* c = clock.get()) world.Destroy(c->gameObject());
}

void SimContext::After(double seconds, std::function<void()> action) {
    if (SimClock* c = clock.get()) c->After(seconds, std::move(action));
}

std::string SimContext::ClockText(double offsetSeconds) const {
    char text[64];
    std::snprintf(text, sizeof text, "game clock %.3f s", world.time().unscaledTime + offsetSeconds);
    return text;
}

bool SimContext::NetworkReachable() const {
    return device::Device::Get().IsNetworkReachable();
}

}  // namespace decant::sim
