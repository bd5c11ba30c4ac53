#include "platform/sim/SimulatedSdks.h"

#include "platform/device/Device.h"

namespace decant::sim {

SimulatedSdks::SimulatedSdks(engine::World& world, SimConfig config, std::filesystem::path dataDir,
                             AdNetwork network)
    : context(world, std::move(config), std::move(dataDir)),
      ads(context),
      noAds(context),
      analytics(context),
      social(context),
      secondary(context),
      revenue(context),
      remoteConfig(context),
      messaging(context) {
    if (&device::Device::Get() == &device::Device::Headless())
        device::Device::Headless().SetNetworkReachable(context.config.networkReachable);
    sdk::IAdsSdk* installedAds = network == AdNetwork::Simulated ? static_cast<sdk::IAdsSdk*>(&ads) : &noAds;
    previous_ =
        sdk::Install({installedAds, &analytics, &social, &secondary, &revenue, &remoteConfig, &messaging});
}

SimulatedSdks::~SimulatedSdks() {
    // A set installed over this one that uses none of these SDKs stays; one that still holds any of them
    // (a test replacing a single SDK, say) goes with them.
    const sdk::SdkSet& now = sdk::Installed();
    bool holdsOurs = now.ads == &ads || now.ads == &noAds || now.analytics == &analytics ||
                     now.social == &social || now.secondary == &secondary || now.revenue == &revenue ||
                     now.remoteConfig == &remoteConfig || now.messaging == &messaging;
    if (holdsOurs) sdk::Install(previous_);
}

std::unique_ptr<SimulatedSdks> InstallSimulatedSdks(engine::World& world, const SimConfig& config,
                                                    const std::filesystem::path& dataDir, AdNetwork network) {
    return std::make_unique<SimulatedSdks>(world, config, dataDir, network);
}

}  // namespace decant::sim
