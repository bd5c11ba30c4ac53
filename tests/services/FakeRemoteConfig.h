#pragma once

#include <map>
#include <string>

#include "platform/sdk/RemoteConfigSdk.h"

namespace decant::services::testing {

// A remote configuration service that holds the values a test gives it; its tasks complete at once.
class FakeRemoteConfig : public sdk::IRemoteConfig {
  public:
    std::map<std::string, std::string> values;
    void SetDefaults(const std::map<std::string, sdk::ConfigDefault>&,
                     std::function<void(const sdk::TaskResult&)> onDone) override {
        onDone({});
    }
    void Fetch(double, std::function<void(const sdk::TaskResult&)> onDone) override { onDone({}); }
    sdk::FetchInfo LastFetch() const override { return {sdk::FetchStatus::Success, {}, "now", {}}; }
    void Activate(std::function<void(const sdk::TaskResult&, bool)> onDone) override { onDone({}, false); }
    sdk::ConfigValue GetValue(const std::string& key) const override {
        auto it = values.find(key);
        return {it == values.end() ? std::string() : it->second};
    }
};

}  // namespace decant::services::testing
