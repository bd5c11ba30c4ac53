#pragma once

#include <map>
#include <string>

#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sim/SimContext.h"

// The simulated remote configuration service. It serves the configuration's values with the configured
// fetch outcome and latency; activated values are kept in <data-dir>/remote_config.json (atomic replace),
// so a later run starts from them.
namespace decant::sim {

class SimRemoteConfig : public sdk::IRemoteConfig {
  public:
    explicit SimRemoteConfig(SimContext& context);

    void SetDefaults(const std::map<std::string, sdk::ConfigDefault>& defaults,
                     std::function<void(const sdk::TaskResult&)> onDone) override;
    void Fetch(double cacheExpirationSeconds, std::function<void(const sdk::TaskResult&)> onDone) override;
    sdk::FetchInfo LastFetch() const override { return info_; }
    void Activate(std::function<void(const sdk::TaskResult&, bool changed)> onDone) override;
    sdk::ConfigValue GetValue(const std::string& key) const override;

    std::filesystem::path file() const { return context_.dataDir / "remote_config.json"; }
    const std::map<std::string, std::string>& activated() const { return activated_; }
    int fetches() const { return fetches_; }

  private:
    void LoadActivated();
    SimContext& context_;
    std::map<std::string, std::string> defaults_, fetched_, activated_;
    bool hasFetched_ = false;
    sdk::FetchInfo info_;
    int fetches_ = 0;
};

}  // namespace decant::sim
