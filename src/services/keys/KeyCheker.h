#pragma once

#include <array>
#include <string>
#include <utility>

#include "services/Singleton.h"

namespace decant::services::keys {

// Turns configuration into the ad manager's per-format lists of ad unit ids, highest price tier first,
// then starts the ad manager. Each tier's id comes from remote configuration, falls back to the build's
// environment settings when the service has none, and is switched off by the remote text "false".
class KeyCheker : public Singleton<KeyCheker> {
  public:
    static constexpr const char* kTypeName = "KeyCheker";

    // The twelve configuration keys in the order they are visited (the order makes each list high,
    // medium, low).
    static constexpr std::array<const char*, 12> adTypeToIdMap = {"interstitial_high",
                                                                  "interstitial_medium",
                                                                  "interstitial_low",
                                                                  "interstitial_launch_high",
                                                                  "interstitial_launch_medium",
                                                                  "interstitial_launch_low",
                                                                  "banner_high",
                                                                  "banner_medium",
                                                                  "banner_low",
                                                                  "reward_high",
                                                                  "reward_medium",
                                                                  "reward_low"};

    void Check();
    void AddIdToAdsManager(const std::string& adType, const std::string& adId);

    // A remote id fit to hand to the advertising SDK: 1 to 256 printable characters without blanks.
    static bool IsPlausibleAdUnitId(const std::string& id);
};

}  // namespace decant::services::keys
