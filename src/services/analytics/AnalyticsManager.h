#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AnalyticsSdk.h"
#include "services/Singleton.h"

namespace decant::services::analytics {

// One parameter of an event: every value is a text.
struct EventParameter {
    EventParameter(std::string name_, std::string value_)
        : name(std::move(name_)), value(std::move(value_)) {}
    std::string name;
    std::string value;
};

// The one facade through which the game reports what happens. Every event goes, under one name and with
// the same parameters, to the primary analytics SDK (once usable), the social SDK (when it reports itself
// initialised), the tester console and the secondary analytics SDK; ad revenue goes by its own road.
// Starting the primary SDK is what starts remote configuration and push messaging.
class AnalyticsManager : public Singleton<AnalyticsManager> {
  public:
    static constexpr const char* kTypeName = "AnalyticsManager";

    // The ad life-cycle steps; the value's name is part of the event name.
    enum class EventType : std::int32_t {
        try_show = 0,
        request = 1,
        upload = 2,
        run = 3,
        error = 4,
        end = 5,
        click = 6,
        closed = 7,
        recorded = 8
    };
    // The ad formats (the ad manager's too).
    enum class AdType : std::int32_t {
        Banner = 0,
        Interstitial = 1,
        InterstitialLaunch = 2,
        RewardedInterstitial = 3,
        Rewarded = 4,
        MRec = 5
    };
    enum class RevenueSource : std::int32_t { Ad = 0 };

    // Configuration: the advertising SDK's name in revenue reports, and the revenue-tracking event token.
    static constexpr const char* kAdNetworkName = "decant_ad_network";
    static constexpr const char* kRevenueEventToken = "dq7r2x";

    std::optional<sdk::AppHandle> analyticsApp;
    bool IsAnalyticsInitialized = false;
    bool IsSocialInitialized = false;

    void Initialize();
    void InitializeAnalytics();
    void InitializeSocial();

    void app_init(const std::string& status);
    void level_X_start(int levelNumber);
    void level_X_restart(int levelNumber);
    void level_X_finish(int levelNumber);
    void level_X_fail(int levelNumber);
    void pass_X_reward(int levelNumber);
    void revival_X_reward(int levelNumber);
    void bonus_item_name_reward(const std::string& Item);
    void SendAd(AdType type, EventType step);
    void SendAd(AdType type, EventType step, const std::string& error);
    void custom_int(const std::string& name, const std::string& param, int value);
    void custom_string(const std::string& name, const std::string& param, const std::string& value);
    void custom_string(const std::string& name);
    // custom_string(name) on the instance, when the service stands.
    static void SendCustom(const std::string& name);
    void SendEvent(const std::string& name, const std::vector<EventParameter>& parameters);
    void SendRevenue(RevenueSource source, const std::string& unit, double value, AdType type);
    void SendTotal(RevenueSource source, const std::string& unit, double value);

    // "ad_reward_try_show" and the like; "Empty" for formats that are not served.
    static std::string GetEventName(AdType type, EventType step);
    static const char* StepName(EventType step);

    void OnApplicationPause(bool paused) override;

  private:
    void install_app();
    void start_app();
    void OnDependenciesChecked(sdk::DependencyStatus status);

    bool analyticsStarting_ = false;
};

}  // namespace decant::services::analytics
