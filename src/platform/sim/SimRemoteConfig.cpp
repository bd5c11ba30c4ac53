/*
 * Answers configuration lookups from two layers, activated texts over defaults. Fetch only stages
 * a set of values; Activate makes the staged set current and writes it to the file that
 * LoadActivated reads at construction. A lookup therefore sees newly fetched values only after
 * both steps, in that order. Callers get their answers later, from the context's clock.
 */
#include "platform/sim/SimRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/store/AtomicFile.h"

namespace decant::sim {

using nlohmann::json;

SimRemoteConfig::SimRemoteConfig(SimContext& context) : context_(context) {
    LoadActivated();
}

void SimRemoteConfig::LoadActivated() {
    if (context_.dataDir.empty()) return;  // no data folder: nothing was activated before
    store::RemoveStaleTemporaries(file());
    auto text = store::ReadFile(file());
    if (!text) return;  // no earlier activation
    json root = json::parse(*text, nullptr, false);
    bool good = !root.is_discarded() && root.is_object() && root.contains("activated") &&
                root["activated"].is_object();
    // Collected apart, so one member that is not a text drops the whole file and activated_ stays
    // empty rather than half filled.
    std::map<std::string, std::string> values;
    if (good) {
        for (const auto& [k, v] : root["activated"].items()) {
            if (!v.is_string()) {
                good = false;
                break;
            }
            values[k] = v.get<std::string>();
        }
    }
    if (!good) {
        engine::Log::Warning(
            "sim remote config: " + file().string() +
            " is not an object of activated texts; it is kept aside and the defaults are used");
        store::KeepAside(file());
        return;
    }
    activated_ = std::move(values);
}

// Defaults merge: keys set by an earlier call stay unless named again. They apply at once; only
// onDone waits for the clock.
void SimRemoteConfig::SetDefaults(const std::map<std::string, sdk::ConfigDefault>& defaults,
                                  std::function<void(const sdk::TaskResult&)> onDone) {
    for (const auto& [k, v] : defaults)
        defaults_[k] = v.text;
    context_.After(0, [onDone = std::move(onDone)] { onDone({}); });
}

void SimRemoteConfig::Fetch(double /*cacheExpirationSeconds*/,
                            std::function<void(const sdk::TaskResult&)> onDone) {
    ++fetches_;
    context_.After(context_.config.fetchLatency, [this, onDone = std::move(onDone)] {
        // An unreachable network overrides the configured outcome, so even Throttled becomes
        // Error. Only Exception faults the result; the other failures show in LastFetch, and none
        // of them discards values staged by an earlier success.
        FetchOutcome outcome =
            context_.NetworkReachable() ? context_.config.fetchOutcome : FetchOutcome::Error;
        sdk::TaskResult result;
        switch (outcome) {
            case FetchOutcome::Success:
                info_.status = sdk::FetchStatus::Success;
                info_.failure = sdk::FetchFailure::Other;
                info_.fetchTime = context_.ClockText();
                fetched_ = context_.config.remoteValues;
                hasFetched_ = true;
                break;
            case FetchOutcome::Throttled:
                info_.status = sdk::FetchStatus::Failure;
                info_.failure = sdk::FetchFailure::Throttled;
                // At 12.5 s with 3600 throttle seconds this reads "game clock 3612.500 s".
                info_.throttledUntil = context_.ClockText(context_.config.throttleSeconds);
                break;
            case FetchOutcome::Error:
                info_.status = sdk::FetchStatus::Failure;
                info_.failure = sdk::FetchFailure::Error;
                break;
            case FetchOutcome::Pending:
                info_.status = sdk::FetchStatus::Pending;
                break;
            case FetchOutcome::Exception:
                result.faulted = true;
                result.error = "simulated fetch exception";
                break;
        }
        onDone(result);
    });
}

void SimRemoteConfig::Activate(std::function<void(const sdk::TaskResult&, bool changed)> onDone) {
    context_.After(0, [this, onDone = std::move(onDone)] {
        // Compared before the copy below. hasFetched_ tells an empty fetched set, which clears the
        // activated texts, from no fetch at all; a second Activate without a new fetch answers
        // false.
        bool changed = hasFetched_ && fetched_ != activated_;
        if (hasFetched_) {
            activated_ = fetched_;
            hasFetched_ = false;
            json values = json::object();
            for (const auto& [k, v] : activated_)
                values[k] = v;
            json root = {{"activated", values}};
            // Without a data folder the activation lasts for this run only. The replace handler
            // keeps dump from throwing on text that is not valid UTF-8.
            if (!context_.dataDir.empty())
                store::WriteFileAtomic(file(),
                                       root.dump(2, ' ', false, json::error_handler_t::replace) + "\n");
        }
        onDone({}, changed);
    });
}

// An activated text wins even when it is empty.
sdk::ConfigValue SimRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = activated_.find(key); it != activated_.end()) return {it->second};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
    return {};
}

}  // namespace decant::sim
