#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The primary analytics SDK: its dependency check, its default app, and event logging.
namespace decant::sdk {

enum class DependencyStatus {
    Available = 0,
    Disabled,
    Invalid,
    Missing,
    NoPermission,
    Updating,
    UpdateRequired,
    Other,
};
const char* DependencyStatusName(DependencyStatus status);

struct AppHandle {
    std::string name;
};

struct TextParameter {
    std::string name;
    std::string value;
};

// A parameter holding either a text or a double.
struct Parameter {
    std::string name;
    std::string text;
    std::optional<double> number;  // set: a double parameter (text unused)
    static Parameter Text(std::string name, std::string value) {
        return {std::move(name), std::move(value), {}};
    }
    static Parameter Number(std::string name, double value) { return {std::move(name), {}, value}; }
};

class IAnalyticsSdk {
  public:
    virtual ~IAnalyticsSdk() = default;
    // Answers on the main thread.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> onChecked) = 0;
    virtual AppHandle DefaultApp() = 0;
    virtual void LogEvent(const std::string& name, const std::vector<TextParameter>& parameters) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace decant::sdk
