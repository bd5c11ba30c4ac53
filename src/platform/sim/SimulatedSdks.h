#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/Sdks.h"
#include "platform/sim/NoAdNetwork.h"
#include "platform/sim/SimAds.h"
#include "platform/sim/SimAnalytics.h"
#include "platform/sim/SimConfig.h"
#include "platform/sim/SimContext.h"
#include "platform/sim/SimMessaging.h"
#include "platform/sim/SimRemoteConfig.h"

namespace decant::sim {

// Every simulated SDK of one run, installed as the current SDKs (sdk::Installed()) for its lifetime. It
// must not outlive the World it was made for. The network reachability of the configuration is applied
// to the built-in headless device when that is the device in use.
// A run without the simulated ad network (a player's run with none configured) installs NoAdNetwork as its
// ads.
enum class AdNetwork { Simulated, None };

class SimulatedSdks {
  public:
    SimulatedSdks(engine::World& world, SimConfig config, std::filesystem::path dataDir,
                  AdNetwork network = AdNetwork::Simulated);
    ~SimulatedSdks();
    SimulatedSdks(const SimulatedSdks&) = delete;
    SimulatedSdks& operator=(const SimulatedSdks&) = delete;

    // The driver's `push`: delivers `data` (an object of texts, pairs in their written order) as one message.
    bool DeliverPush(const nlohmann::ordered_json& data, std::string* error) {
        return messaging.Deliver(data, error);
    }
    // The driver's `events`.
    nlohmann::json Events(long long since) const { return EventsAnswer(context.dataDir, since); }

    SimContext context;
    SimAds ads;
    NoAdNetwork noAds;
    SimPrimaryAnalytics analytics;
    SimSocial social;
    SimSecondaryAnalytics secondary;
    SimRevenue revenue;
    SimRemoteConfig remoteConfig;
    SimMessaging messaging;

  private:
    sdk::SdkSet previous_;
};

// Makes the simulated SDKs of a run and installs them. Keep the answer alive for the run.
std::unique_ptr<SimulatedSdks> InstallSimulatedSdks(engine::World& world, const SimConfig& config,
                                                    const std::filesystem::path& dataDir,
                                                    AdNetwork network = AdNetwork::Simulated);

}  // namespace decant::sim
