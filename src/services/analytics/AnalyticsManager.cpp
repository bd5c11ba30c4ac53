/*
 * Turns game, ad and revenue happenings into named events and hands them to the SDKs installed and
 * to the tester console. Most methods only build a name and parameters for SendEvent, which does
 * the fan-out; revenue has its own two paths because its amount must stay a number. The primary
 * SDK gets events only once its asynchronous dependency check has succeeded, while the other
 * receivers do not wait for it. Events sent before that are not kept for the primary SDK.
 */
#include "services/analytics/AnalyticsManager.h"

#include <charconv>
#include <map>

#include "common/PrefKeys.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/PrefStore.h"
#include "services/console/Ad_event_messager.h"
#include "services/push/Messaging_Base.h"
#include "services/remote/Remote_Base.h"

namespace decant::services::analytics {

using console::Ad_event_messager;
using console::ConsoleEventType;
namespace Log = engine::Log;
using store::Prefs;

void AnalyticsManager::Initialize() {
    InitializeAnalytics();
    InitializeSocial();
}

void AnalyticsManager::InitializeAnalytics() {
    // Turns away a call made after success or while a check is still running, so the start-up
    // events are not sent twice.
    if (IsAnalyticsInitialized || analyticsStarting_) return;
    sdk::IAnalyticsSdk* primary = sdk::Installed().analytics;
    if (!primary) {
        Log::Error("Analytics: no primary analytics SDK in this build; it is not used in this run");
        return;
    }
    analyticsStarting_ = true;
    engine::Weak<AnalyticsManager> self(this);
    primary->CheckAndFixDependencies([self](sdk::DependencyStatus status) {
        if (AnalyticsManager* m = self.get()) m->OnDependenciesChecked(status);
    });
}

void AnalyticsManager::OnDependenciesChecked(sdk::DependencyStatus status) {
    // Cleared whatever the outcome, so after a failed check a later Initialize can try again.
    analyticsStarting_ = false;
    sdk::IAnalyticsSdk* primary = sdk::Installed().analytics;
    if (status != sdk::DependencyStatus::Available || !primary) {
        Log::Error(std::string("Analytics: could not resolve all primary analytics dependencies: ") +
                   sdk::DependencyStatusName(status));
        return;
    }
    analyticsApp = primary->DefaultApp();
    // Must be set before the events below, because SendEvent skips the primary SDK until it is.
    IsAnalyticsInitialized = true;
    if (auto* remote = remote::Remote_Base::GetInstance()) remote->FetchThis();
    if (auto* messaging = push::Messaging_Base::GetInstance()) messaging->GetToken();
    // The key's presence marks the first launch, not its value, so storing 0 is enough. On a first
    // run install_app goes out ahead of start_app; on later runs start_app goes alone. If the
    // dependency check fails, the key stays unwritten and install_app is left for a later run.
    if (!Prefs::HasKey(common::keys::FirstLaunch)) {
        Prefs::SetInt(common::keys::FirstLaunch, 0);
        install_app();
    }
    start_app();
    Log::Info("Analytics: the primary analytics SDK is initialized");
}

void AnalyticsManager::InitializeSocial() {
    sdk::ISocialSdk* social = sdk::Installed().social;
    IsSocialInitialized = true;
    if (!social) {
        Log::Error("Analytics: no social SDK in this build");
        return;
    }
    // An SDK that is already up, for example after an earlier call, is activated again but not
    // initialised twice.
    if (social->IsInitialized()) {
        social->ActivateApp();
        return;
    }
    engine::Weak<AnalyticsManager> self(this);
    social->Init(
        [self] {
            // Fetched again rather than captured, since the callback runs later. Activation does
            // not depend on the manager being alive; only the flag does.
            sdk::ISocialSdk* s = sdk::Installed().social;
            if (s && s->IsInitialized()) {
                if (AnalyticsManager* m = self.get()) m->IsSocialInitialized = true;
                s->ActivateApp();
            } else {
                Log::Error("Couldn't initialize");
            }
        },
        [](bool isGameShown) {
            // Stops game time while the SDK covers the game and sets it to 1 on return. Without a
            // current world there is no game time to set.
            if (engine::World::HasCurrent()) engine::Time::setTimeScale(isGameShown ? 1.f : 0.f);
        });
}

void AnalyticsManager::app_init(const std::string& status) {
    SendEvent("app_init", {{"status", status}});
}
// The level travels as a text parameter, not in the event name: level 7 sends level_start with
// level = "7". The other level events do the same.
void AnalyticsManager::level_X_start(int levelNumber) {
    SendEvent("level_start", {{"level", std::to_string(levelNumber)}});
}
void AnalyticsManager::level_X_restart(int levelNumber) {
    SendEvent("level_restart", {{"level", std::to_string(levelNumber)}});
}
void AnalyticsManager::level_X_finish(int levelNumber) {
    SendEvent("level_finish", {{"level", std::to_string(levelNumber)}});
}
void AnalyticsManager::level_X_fail(int levelNumber) {
    SendEvent("level_fail", {{"level", std::to_string(levelNumber)}});
}
void AnalyticsManager::pass_X_reward(int levelNumber) {
    SendEvent("pass_reward", {{"level", std::to_string(levelNumber)}});
}
void AnalyticsManager::revival_X_reward(int levelNumber) {
    SendEvent("revival_reward", {{"level", std::to_string(levelNumber)}});
}
// Here the item becomes part of the event name too: "hat" sends bonus_item_hat_reward with item =
// "hat", so each item gets an event of its own.
void AnalyticsManager::bonus_item_name_reward(const std::string& Item) {
    SendEvent("bonus_item_" + Item + "_reward", {{"item", Item}});
}
void AnalyticsManager::install_app() {
    SendEvent("install_app", {});
}
void AnalyticsManager::start_app() {
    SendEvent("start_app", {});
}

// The number is sent as text, since SendEvent carries text parameters only.
void AnalyticsManager::custom_int(const std::string& name, const std::string& param, int value) {
    SendEvent(name, {{param, std::to_string(value)}});
}
void AnalyticsManager::custom_string(const std::string& name, const std::string& param,
                                     const std::string& value) {
    SendEvent(name, {{param, value}});
}
void AnalyticsManager::custom_string(const std::string& name) {
    SendEvent(name, {});
}

// For callers without a manager at hand; the event is dropped when GetInstance gives none, as it
// does during shutdown.
void AnalyticsManager::SendCustom(const std::string& name) {
    if (auto* analytics = GetInstance()) analytics->custom_string(name);
}

// These texts end the ad event names, so changing one starts a new event in the reports instead of
// continuing the old one.
const char* AnalyticsManager::StepName(EventType step) {
    switch (step) {
        case EventType::try_show:
            return "try_show";
        case EventType::request:
            return "request";
        case EventType::upload:
            return "upload";
        case EventType::run:
            return "run";
        case EventType::error:
            return "error";
        case EventType::end:
            return "end";
        case EventType::click:
            return "click";
        case EventType::closed:
            return "closed";
        case EventType::recorded:
            return "recorded";
    }
    return "unknown";
}

// Joins a format prefix and a step: Rewarded with upload gives ad_reward_upload. Formats without a
// prefix give "Empty", which both SendAd overloads compare against to send nothing, so the three
// places must agree on that word.
std::string AnalyticsManager::GetEventName(AdType type, EventType step) {
    const char* prefix = nullptr;
    switch (type) {
        case AdType::Banner:
            prefix = "ad_banner_";
            break;
        case AdType::Interstitial:
            prefix = "ad_interstitial_";
            break;
        case AdType::InterstitialLaunch:
            prefix = "ad_interstitial_launch_";
            break;
        case AdType::Rewarded:
            prefix = "ad_reward_";
            break;
        default:
            return "Empty";
    }
    return std::string(prefix) + StepName(step);
}

void AnalyticsManager::SendAd(AdType type, EventType step) {
    std::string name = GetEventName(type, step);
    if (name == "Empty") return;
    SendEvent(name, {});
}

void AnalyticsManager::SendAd(AdType type, EventType step, const std::string& error) {
    std::string name = GetEventName(type, step);
    if (name == "Empty") return;
    SendEvent(name, {{"error", error}});
}

// Each receiver is tested by itself, so one that is absent or not ready does not keep the event
// from the rest.
void AnalyticsManager::SendEvent(const std::string& name, const std::vector<EventParameter>& parameters) {
    const sdk::SdkSet& sdks = sdk::Installed();
    if (IsAnalyticsInitialized && sdks.analytics) {
        std::vector<sdk::TextParameter> list;
        list.reserve(parameters.size());
        for (const auto& p : parameters)
            list.push_back({p.name, p.value});
        sdks.analytics->LogEvent(name, list);
    }
    // The primary SDK gets the parameters as a list in the caller's order, the others as a map
    // sorted by name. If a name occurs twice, the map keeps its first value while the list keeps
    // both.
    std::map<std::string, std::string> dictionary;
    for (const auto& p : parameters)
        dictionary.emplace(p.name, p.value);
    // The SDK itself is asked whether it is ready; the event carries no numeric value.
    if (sdks.social && sdks.social->IsInitialized()) sdks.social->LogAppEvent(name, std::nullopt, dictionary);
    if (auto* console = Ad_event_messager::GetInstance()) console->SendToLog(name);
    if (sdks.secondary) sdks.secondary->ReportEvent(name, dictionary);
}

namespace {
// Both interstitial formats are reported as one type, so the secondary SDK can tell them apart
// only by the unit name. Formats not listed become Other.
sdk::RevenueAdType SecondaryAdType(AnalyticsManager::AdType type) {
    switch (type) {
        case AnalyticsManager::AdType::Banner:
            return sdk::RevenueAdType::Banner;
        case AnalyticsManager::AdType::Interstitial:
        case AnalyticsManager::AdType::InterstitialLaunch:
            return sdk::RevenueAdType::Interstitial;
        case AnalyticsManager::AdType::Rewarded:
            return sdk::RevenueAdType::Rewarded;
        default:
            return sdk::RevenueAdType::Other;
    }
}

// Shared by both revenue events so that their fields stay alike. The value is a number parameter,
// unlike the text that SendEvent would make of it.
std::vector<sdk::Parameter> RevenueParameters(const std::string& unit, double value) {
    return {sdk::Parameter::Text("source", AnalyticsManager::kAdNetworkName),
            sdk::Parameter::Text("ad_format", unit), sdk::Parameter::Number("value", value),
            sdk::Parameter::Text("currency", "USD")};
}
}  // namespace

void AnalyticsManager::SendRevenue(RevenueSource /*source*/, const std::string& unit, double value,
                                   AdType type) {
    const sdk::SdkSet& sdks = sdk::Installed();
    // The secondary SDK gets a revenue record in place of a named event. `unit` is the format's
    // name as AdsManager passes it, not an ad unit id from its lists.
    if (sdks.secondary) {
        sdk::AdRevenue revenue;
        revenue.amount = value;
        revenue.currency = "USD";
        revenue.adType = SecondaryAdType(type);
        revenue.adNetwork = kAdNetworkName;
        revenue.adUnitId = unit;
        sdks.secondary->ReportAdRevenue(revenue);
    }
    if (IsAnalyticsInitialized && sdks.analytics)
        sdks.analytics->LogEvent("app_revenue", RevenueParameters(unit, value));
    if (auto* console = Ad_event_messager::GetInstance())
        console->AddMessage("app_revenue", ConsoleEventType::Ad);
}

// Adds nothing up itself: the value is that of the single impression, the same one SendRevenue
// gets, and it goes to the revenue SDK and out under a second event name.
void AnalyticsManager::SendTotal(RevenueSource /*source*/, const std::string& unit, double value) {
    const sdk::SdkSet& sdks = sdk::Installed();
    if (sdks.revenue) {
        sdk::RevenueRecord event(kRevenueEventToken);
        event.SetRevenue(value, "USD");
        sdks.revenue->Track(event);
    }
    if (IsAnalyticsInitialized && sdks.analytics)
        sdks.analytics->LogEvent("sum_app_revenue", RevenueParameters(unit, value));
    if (auto* console = Ad_event_messager::GetInstance())
        console->AddMessage("sum_app_revenue", ConsoleEventType::Ad);
}

void AnalyticsManager::OnApplicationPause(bool paused) {
    // Goes through SendEvent like the rest, so a pause before the dependency check is done reaches
    // the other receivers but not the primary SDK.
    SendEvent(paused ? "background_app" : "foreground_app", {});
}

}  // namespace decant::services::analytics
