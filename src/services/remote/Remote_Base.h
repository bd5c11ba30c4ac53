#pragma once

#include <string>

#include "platform/engine/UI.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "services/Singleton.h"

namespace decant::services::remote {

// Connects the game to the remote configuration service: once per run it registers the defaults,
// fetches fresh values (no cache allowance), activates them, has the ad unit key lists built and copies
// a few values into the fields other parts read. `fetchHasEnd` tells the start-up loader the fetch has
// ended, whatever its outcome.
class Remote_Base : public Singleton<Remote_Base> {
  public:
    static constexpr const char* kTypeName = "Remote_Base";
    static constexpr double kDefaultSpinTime = 180;  // seconds

    bool fetchHasEnd = false;
    engine::Text* Remote = nullptr;  // tester label; built under the console's overlay when unset
    double spin_time_restart = kDefaultSpinTime;
    bool panel_result_v2 = false;
    bool restart_is_bonus = true;

    void FetchThis();
    void GetData();
    // The tester label's text as GetData last wrote it.
    const std::string& labelText() const { return labelText_; }

  protected:
    void OnAwake() override;

  private:
    void GetStandart(std::function<void()> then);
    void FetchDataAsync();
    void OnFetched(const sdk::TaskResult& result);
    void EndFetch();

    std::string labelText_;
    // A label made here lives under the console's overlay and may go before this service.
    engine::Weak<engine::GameObject> builtLabel_;
    bool ownsLabel_ = false;
};

}  // namespace decant::services::remote
