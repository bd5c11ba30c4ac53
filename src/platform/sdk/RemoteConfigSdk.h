#pragma once

#include <functional>
#include <map>
#include <string>

// The remote configuration service: defaults, fetch, the last fetch's status, activation and values.
namespace decant::sdk {

// How an asynchronous task ended: `faulted` is the exception it carried (with its text).
struct TaskResult {
    bool faulted = false;
    std::string error;
};

enum class FetchStatus { Success, Failure, Pending };
enum class FetchFailure { Other, Throttled, Error };

struct FetchInfo {
    FetchStatus status = FetchStatus::Pending;
    FetchFailure failure = FetchFailure::Other;
    std::string fetchTime;  // the service's clock, as text
    std::string throttledUntil;
};

// A value as the service holds it: text, read as bool, double or text.
struct ConfigValue {
    std::string text;
    bool AsBool() const;      // "true", "1", "yes", "on" (any case) are true; anything else false
    double AsDouble() const;  // the text as a finite number; 0 when it is not one
    const std::string& AsText() const { return text; }
    // Older spelling kept while callers move to AsDouble.
    double DoubleValue() const { return AsDouble(); }
};

// A default: stored as its text form ("true"/"false" for bools).
struct ConfigDefault {
    static ConfigDefault Bool(bool v) { return {v ? "true" : "false"}; }
    static ConfigDefault Int(long long v) { return {std::to_string(v)}; }
    std::string text;
};

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;
    virtual void SetDefaults(const std::map<std::string, ConfigDefault>& defaults,
                             std::function<void(const TaskResult&)> onDone) = 0;
    // Fetches fresh values unless the cached ones are younger than `cacheExpirationSeconds`.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(const TaskResult&)> onDone) = 0;
    virtual FetchInfo LastFetch() const = 0;
    virtual void Activate(std::function<void(const TaskResult&, bool changed)> onDone) = 0;
    // The activated value, else the default, else empty.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace decant::sdk
