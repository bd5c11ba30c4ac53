#pragma once

#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MessagingSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/RevenueSdk.h"
#include "platform/sdk/SecondaryAnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace decant::sdk {

// The SDKs of this run (not owned). A service finding none of its SDK carries on without it.
struct SdkSet {
    IAdsSdk* ads = nullptr;
    IAnalyticsSdk* analytics = nullptr;
    ISocialSdk* social = nullptr;
    ISecondaryAnalyticsSdk* secondary = nullptr;
    IRevenueSdk* revenue = nullptr;
    IRemoteConfig* remoteConfig = nullptr;
    IMessagingSdk* messaging = nullptr;
};

const SdkSet& Installed();
// Makes `sdks` current; answers the set installed before.
SdkSet Install(const SdkSet& sdks);

// For tests: installs a set for its lifetime, then puts back the previous one.
class ScopedSdks {
  public:
    explicit ScopedSdks(const SdkSet& sdks) : previous_(Install(sdks)) {}
    ~ScopedSdks() { Install(previous_); }
    ScopedSdks(const ScopedSdks&) = delete;
    ScopedSdks& operator=(const ScopedSdks&) = delete;

  private:
    SdkSet previous_;
};

}  // namespace decant::sdk
