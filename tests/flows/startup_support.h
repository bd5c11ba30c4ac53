#pragma once

// The real start-up scene on the simulated SDKs, driven frame by frame at the fixed step. The tutorial and
// game scenes are stand-ins: only which one loads matters here.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FreshServices.h"
#include "../support/SceneRunner.h"
#include "app/Scenes.h"
#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "shell/Loader.h"

namespace decant::shell::testing {

using testsupport::kStep;

// Every ad unit key served remotely, so every format has ids: the launch interstitial's three tiers are
// "launch-high", "launch-medium" and "launch-low"; `units` (a JSON object) says how ids answer, `ads` adds
// members to the "ads" object and `extra` members to the whole configuration (each starting with a comma).
inline std::string SimJson(const std::string& units = "{}", const std::string& ads = "",
                           const std::string& extra = "") {
    return R"({"remote": {"values": {
        "interstitial_high": "inter-high", "interstitial_medium": "inter-medium", "interstitial_low": "inter-low",
        "interstitial_launch_high": "launch-high", "interstitial_launch_medium": "launch-medium",
        "interstitial_launch_low": "launch-low",
        "banner_high": "banner-high", "banner_medium": "banner-medium", "banner_low": "banner-low",
        "reward_high": "reward-high", "reward_medium": "reward-medium", "reward_low": "reward-low"}},
        "ads": {"units": )" +
           units + ads + "}" + extra + "}";
}

// An advertising SDK whose initialisation never completes; everything else is the simulated one.
class NeverInitialisingAds : public sim::SimAds {
  public:
    using SimAds::SimAds;
    void Initialize(std::function<void(const sdk::InitializationStatus&)> /*onComplete*/) override {
        ++initializeCalls;
    }
    int initializeCalls = 0;
};

class StartupRun : public testsupport::SceneRunner {
  public:
    explicit StartupRun(const std::string& simJson = SimJson())
        : SceneRunner([this]() -> engine::World& { return world; }) {
        testsupport::FreshServices();
        sims = sim::InstallSimulatedSdks(world, sim::ParseSimConfig(simJson, "test"), folder.path());
        context.dataDir = folder.path();
        world.RegisterScene(app::kStartupScene,
                            [this](engine::World& w) { app::BuildStartupScene(w, context); });
        world.RegisterScene(app::kTutorialScene, [](engine::World& w) { w.CreateObject("TutorialStandIn"); });
        world.RegisterScene(app::kGameScene, [](engine::World& w) { w.CreateObject("GameStandIn"); });
    }
    ~StartupRun() {
        // The services hold subscriptions to the SDKs' notifications: they go before the SDKs do.
        testsupport::DestroyRoots(world);
        Frame();
        neverAds.reset();
        sims.reset();
        testsupport::FreshServices();
    }
    StartupRun(const StartupRun&) = delete;
    StartupRun& operator=(const StartupRun&) = delete;

    // Replaces the simulated advertising SDK by one that never finishes initialising (before Start).
    void UseNeverInitialisingAds() {
        neverAds = std::make_unique<NeverInitialisingAds>(sims->context);
        sdk::SdkSet set = sdk::Installed();
        set.ads = neverAds.get();
        sdk::Install(set);
    }

    void Start() { world.LoadSceneNow(app::kStartupScene); }
    double now() const { return world.time().time; }

    // The bar's fill; none once the start-up scene is gone.
    std::optional<float> bar() const {
        engine::GameObject* o = world.Find("filled");
        if (!o) return std::nullopt;
        return o->GetComponent<engine::Image>()->fillAmount;
    }
    bool adShowing() const { return world.Find("AdOverlay") != nullptr; }
    // Frames until another scene than the start-up one is active (false: not within `limit` seconds);
    // `adShown` says whether an advert showed on the way.
    bool RunUntilStartupLeft(bool* adShown, double limit = 5) {
        return RunUntil(
            [this, adShown] {
                *adShown = *adShown || adShowing();
                return scene() != app::kStartupScene;
            },
            limit);
    }
    int scene() const { return world.activeScene(); }
    bool adsInitialised() const {
        auto* ads = services::ads::AdsManager::PeekInstance();
        return ads && ads->IsAdInit;
    }
    int Loads(const std::string& prefix) const {
        int n = 0;
        for (const auto& id : sims->ads.loads)
            n += id.rfind(prefix, 0) == 0;
        return n;
    }
    // Recorded analytics calls of one receiver with that name.
    std::vector<sim::RecordedEvent> Events(const std::string& receiver, const std::string& name) const {
        std::vector<sim::RecordedEvent> found;
        for (auto& e : sim::ReadRecordedEvents(folder.path(), 0).events)
            if (e.receiver == receiver && e.name == name) found.push_back(e);
        return found;
    }
    std::size_t EventCount() const { return sim::ReadRecordedEvents(folder.path(), 0).events.size(); }

    store::testing::LogCapture log;  // keeps the run's log lines out of the test output
    store::testing::TempDir folder;
    device::ScopedHeadlessDevice device;
    store::ScopedPrefStore prefs;
    engine::World world;
    app::SceneContext context;
    std::unique_ptr<sim::SimulatedSdks> sims;
    std::unique_ptr<NeverInitialisingAds> neverAds;
};

}  // namespace decant::shell::testing
