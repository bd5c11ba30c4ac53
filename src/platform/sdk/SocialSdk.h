#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

// The social-network SDK: its start, app activation and app events.
namespace decant::sdk {

class ISocialSdk {
  public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // `onInitComplete` when the start has ended; `onGameShown(isGameShown)` when the SDK covers or
    // uncovers the game.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const std::map<std::string, std::string>& parameters) = 0;
};

}  // namespace decant::sdk
