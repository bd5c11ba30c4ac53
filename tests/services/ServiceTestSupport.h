#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FreshServices.h"
#include "../support/SceneRunner.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"
#include "services/console/Ad_event_messager.h"

namespace decant::services::testing {

using testsupport::kStep;

// A fresh folder under the system's temporary folder, removed at the end.
using TempFolder = store::testing::TempDir;

// Collects the engine log for its lifetime.
class LogCapture : public store::testing::LogCapture {
  public:
    bool Has(std::string_view text) const { return Count(text) > 0; }
    int Count(std::string_view text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.text.find(text) != std::string::npos;
        }));
    }
};

// A World with an empty preference store, a headless device, no services from an earlier test, an
// environment holding only what the test sets, and (on request) the simulated SDKs on a temporary folder.
class ServiceTest : public ::testing::Test, public testsupport::SceneRunner {
  protected:
    // The test's own Run, not the gtest one.
    using SceneRunner::Run;

    ServiceTest() : SceneRunner([this]() -> engine::World& { return world; }) {
        testsupport::FreshServices();
    }
    ~ServiceTest() override {
        sims.reset();
        testsupport::FreshServices();
    }

    sim::SimulatedSdks& InstallSims(const std::string& simJson = "{}") {
        sims.reset();
        sims = sim::InstallSimulatedSdks(world, sim::ParseSimConfig(simJson, "test"), folder.path());
        return *sims;
    }

    // The console (made now if there is none), stamping its lines at one fixed time of day: a line made
    // earlier compares equal to one formatted later whatever the wall clock did in between. Call it once the
    // environment holds what the test sets (the console reads it when it is made).
    console::Ad_event_messager* ConsoleAtFixedTime() {
        auto* console = console::Ad_event_messager::GetInstance();
        console->localTime = [] {
            std::tm t{};
            t.tm_hour = 14;
            t.tm_min = 5;
            t.tm_sec = 9;
            return t;
        };
        return console;
    }

    // Names of the recorded calls of one receiver, in order.
    std::vector<std::string> Recorded(const std::string& receiver, std::uint64_t since = 0) const {
        std::vector<std::string> names;
        for (const auto& e : sim::ReadRecordedEvents(folder.path(), since).events)
            if (e.receiver == receiver) names.push_back(e.name);
        return names;
    }

    TempFolder folder;
    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    engine::World world;
    std::unique_ptr<sim::SimulatedSdks> sims;
};

}  // namespace decant::services::testing
