#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../support/SceneRunner.h"
#include "platform/device/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"

namespace decant::services::testing {

using testsupport::kStep;

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
  public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("decant-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Collects the engine log for its lifetime.
class LogCapture {
  public:
    LogCapture() {
        previous_ = engine::Log::SetSink(
            [this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    bool Has(std::string_view text) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }
    int Count(std::string_view text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }
    std::vector<std::string> lines;

  private:
    engine::Log::Sink previous_;
};

// A World with an empty preference store, a headless device, no services from an earlier test, an
// environment holding only what the test sets, and (on request) the simulated SDKs on a temporary folder.
class ServiceTest : public ::testing::Test, public testsupport::SceneRunner {
  protected:
    // The test's own Run, not the gtest one.
    using SceneRunner::Run;

    ServiceTest() : SceneRunner([this]() -> engine::World& { return world; }) {
        ResetAllSingletons();
        BuildEnvironment().Clear();
    }
    ~ServiceTest() override {
        sims.reset();
        ResetAllSingletons();
        BuildEnvironment().Clear();
    }

    sim::SimulatedSdks& InstallSims(const std::string& simJson = "{}") {
        sims.reset();
        sims = sim::InstallSimulatedSdks(world, sim::ParseSimConfig(simJson, "test"), folder.path());
        return *sims;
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
