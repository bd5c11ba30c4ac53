#pragma once

// What the shell and service panel tests share: a World with a fresh preference store, a headless device
// and a recording analytics receiver, and taps on named UI objects.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../support/RecordingAnalytics.h"
#include "../support/SceneRunner.h"
#include "platform/device/Device.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"
#include "services/Singleton.h"

namespace decant::testing {

using testsupport::kStep;

using testsupport::RecordingAnalytics;

inline sdk::SdkSet WithSecondary(sdk::ISecondaryAnalyticsSdk* secondary) {
    sdk::SdkSet set;
    set.secondary = secondary;
    return set;
}

// Members are destroyed in reverse order: the world goes first, while the store and device still stand.
class ServiceWorldTest : public ::testing::Test, public testsupport::SceneRunner {
  protected:
    ServiceWorldTest() : SceneRunner([this]() -> engine::World& { return world; }) {
        services::ResetAllSingletons();
    }
    ~ServiceWorldTest() override = default;

    using SceneRunner::Run;  // not the gtest one

    // A press and release at the centre of the named UI object, shown or hidden, then one frame.
    void Tap(const std::string& name) {
        const std::optional<engine::Vector2> at = CentreOf(name);
        ASSERT_TRUE(at) << name;
        TapAt(*at);
    }
    engine::Canvas* MakeCanvas(const std::string& name = "Canvas") {
        return world.CreateObject(name)->AddComponent<engine::Canvas>();
    }

    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    RecordingAnalytics analytics;
    sdk::ScopedSdks sdks{WithSecondary(&analytics)};
    engine::World world;
};

}  // namespace decant::testing
