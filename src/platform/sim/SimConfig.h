#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/AnalyticsSdk.h"

// How the simulated SDKs behave: data/sim.json, or the file given with --sim. Every member is optional;
// a missing one keeps its default, and the defaults fill every ad and make every service work.
//
//   {"network": {"reachable": true},
//    "analytics": {"dependency_status": "available", "latency": 0.2},
//    "social": {"init_succeeds": true, "latency": 0.2},
//    "ads": {"init_latency": 0.3,
//            "adapters": [{"name": "sim-adapter-a", "state": "ready"}, ...],
//            "defaults": {"load": "fill", "latency": 0.5, "error_code": 0, "error_message": "...",
//                         "show": "ok", "show_error_code": 0, "show_error_message": "...",
//                         "countdown": 5, "fail_chance": 0, "paid": {"micros": 1500,
//                                                  "precision": "estimated", "currency": "USD"}},
//            "units": {"<ad unit id>": {any member of "defaults"}}, "seed": 1},
//    "remote": {"outcome": "success", "latency": 0.3, "throttle_seconds": 3600,
//               "values": {"panel_result_v3": "true", ...}},
//    "push": {"token": "...", "latency": 0.2, "inbox_poll_seconds": 0.5}}
//
// "dependency_status" is "available", "disabled", "invalid", "missing", "no_permission", "updating",
// "update_required" or "other" (or those with "unavailable_" in front, "no_permission" as "permission");
// "precision" is "unknown", "estimated", "publisher" or "exact"; "load" is "fill", "no_fill" (error code 3)
// or "error" (error_code / error_message); "show" is "ok" or "fail"; "outcome" is "success", "throttled",
// "error", "pending" or "exception". Latencies and countdowns are seconds of the game clock.
// "fail_chance" (0 to 1) makes a load answer error code 0 and a show fail at random, drawn from a generator
// of the ad network's own seeded with "seed" (without one, with the game run's seed), so a run fails the same
// calls for the same seed.
namespace decant::sim {

struct AdUnitBehaviour {
    enum class Load { Fill, NoFill, Error };
    Load load = Load::Fill;
    int errorCode = 0;
    std::string errorMessage = "Internal error.";
    bool showFails = false;
    int showErrorCode = 0;
    std::string showErrorMessage = "The ad could not be shown.";
    double latency = 0.5;  // seconds from request to answer
    double countdown = 5;  // seconds an ad runs; a rewarded ad earns its reward when it ends
    std::int64_t paidMicros = 1500;
    sdk::ValuePrecision precision = sdk::ValuePrecision::Estimated;
    std::string currency = "USD";
    double failChance = 0;  // chance that a load fails, and again that a show fails
};

enum class FetchOutcome { Success, Throttled, Error, Pending, Exception };

struct SimConfig {
    bool networkReachable = true;

    sdk::DependencyStatus dependencyStatus = sdk::DependencyStatus::Available;
    double dependencyLatency = 0.2;

    bool socialInitSucceeds = true;
    double socialLatency = 0.2;

    double adsInitLatency = 0.3;
    sdk::InitializationStatus adapters = {{"sim-adapter-a", sdk::AdapterState::Ready},
                                          {"sim-adapter-b", sdk::AdapterState::Ready},
                                          {"sim-adapter-c", sdk::AdapterState::Ready}};
    AdUnitBehaviour adDefaults;
    std::map<std::string, AdUnitBehaviour> adUnits;
    std::optional<std::uint64_t> adsSeed;  // "seed"; the game's run gives its own when absent (else 1)

    FetchOutcome fetchOutcome = FetchOutcome::Success;
    double fetchLatency = 0.3;
    double throttleSeconds = 3600;
    std::map<std::string, std::string> remoteValues;

    std::string pushToken = "sim-push-token";
    double tokenLatency = 0.2;
    double inboxPollSeconds = 0.5;

    // The behaviour of one ad unit id: its own entry, else the defaults.
    const AdUnitBehaviour& Unit(const std::string& adUnitId) const;
};

// Reads the file: nothing when it cannot be read or is not a JSON object (`error` says which; the caller
// stops, as for any bad authored data). A malformed member gives one warning line and its default.
std::optional<SimConfig> LoadSimConfig(const std::filesystem::path& path, std::string* error);
SimConfig ParseSimConfig(std::string_view text, std::string_view origin);

}  // namespace decant::sim
