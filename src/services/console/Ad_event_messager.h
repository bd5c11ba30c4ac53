#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <set>
#include <string>

#include "platform/engine/UI.h"
#include "services/Singleton.h"

namespace decant::services::console {

// The views of the tester console.
enum class ConsoleEventType : std::int32_t { minimalAd = 0, Ad = 1, Other = 2 };

// The on-screen tester console: three short logs of recent events (a minimal ad view, a full ad view,
// everything else), one of them shown in a text panel, and a frame counter. Test mode (the environment
// setting "DEBUG") is read once, when the console comes to life; only SendToLog, the counter and the
// overlay's visibility depend on it.
class Ad_event_messager : public Singleton<Ad_event_messager> {
  public:
    static constexpr const char* kTypeName = "Ad_event_messager";

    // Scene set-up; built here (under a canvas of its own) when left unset.
    engine::GameObject* CanvasTest = nullptr;
    engine::GameObject* LogPanel = nullptr;
    engine::ScrollView* scrollRect = nullptr;
    engine::Text* consoleText = nullptr;
    engine::Text* fpsText = nullptr;  // may be absent

    bool TestMode = false;
    int maxMessages = 50;          // lines kept per view
    float _hudRefreshRate = 0.3f;  // seconds between frame-counter updates
    ConsoleEventType selectedType = ConsoleEventType::minimalAd;

    std::set<std::string> adNaming, adMinimal;
    // Newest first.
    std::deque<std::string> minimalAdMessageQueue, adMessageQueue, eventMessageQueue;

    static constexpr std::array<const char*, 32> adNamingSet = {"ad_interstitial_try_show",
                                                                "ad_interstitial_request",
                                                                "ad_interstitial_upload",
                                                                "ad_interstitial_run",
                                                                "ad_interstitial_end",
                                                                "ad_interstitial_error",
                                                                "ad_interstitial_click",
                                                                "ad_interstitial_recorded",
                                                                "ad_interstitial_launch_try_show",
                                                                "ad_interstitial_launch_request",
                                                                "ad_interstitial_launch_upload",
                                                                "ad_interstitial_launch_run",
                                                                "ad_interstitial_launch_end",
                                                                "ad_interstitial_launch_error",
                                                                "ad_interstitial_launch_click",
                                                                "ad_interstitial_launch_recorded",
                                                                "ad_reward_request",
                                                                "ad_reward_try_show",
                                                                "ad_reward_upload",
                                                                "ad_reward_run",
                                                                "ad_reward_end",
                                                                "ad_reward_error",
                                                                "ad_reward_click",
                                                                "ad_reward_recorded",
                                                                "ad_banner_click",
                                                                "ad_banner_try_show",
                                                                "ad_banner_request",
                                                                "ad_banner_upload",
                                                                "ad_banner_closed",
                                                                "ad_banner_run",
                                                                "ad_banner_error",
                                                                "ad_banner_recorded"};
    static constexpr std::array<const char*, 12> minimalAd = {"ad_interstitial_try_show",
                                                              "ad_interstitial_upload",
                                                              "ad_interstitial_error",
                                                              "ad_interstitial_launch_try_show",
                                                              "ad_interstitial_launch_upload",
                                                              "ad_interstitial_launch_error",
                                                              "ad_reward_try_show",
                                                              "ad_reward_upload",
                                                              "ad_reward_error",
                                                              "ad_banner_try_show",
                                                              "ad_banner_upload",
                                                              "ad_banner_error"};

    // The local time of day for the line stamps; the device clock unless a test sets another.
    std::function<std::tm()> localTime;

    void Update() override;

    void SendToLog(const std::string& message);
    void AddMessage(const std::string& message, ConsoleEventType type);
    void ShowPanel();
    void ToggleConsole();
    void SwitchFormat(int type);
    static ConsoleEventType GetFormat(int id);

    bool consoleOpen() const { return consoleOpen_; }
    float smoothedDeltaTime() const { return deltaTime_; }
    const std::deque<std::string>& Lines(ConsoleEventType type) const;
    // The tester overlay's root, for other services' tester labels (built in Awake when unset).
    engine::Transform* testCanvas() const { return CanvasTest ? &CanvasTest->transform() : nullptr; }
    // A service's tester readout on that canvas: a small left-aligned text centred at `at`. Nothing when
    // there is no canvas.
    engine::Text* AddReadout(const std::string& name, engine::Vector2 at, engine::Vector2 size);
    // "<color=magenta>[h:mm:ss]</color> <color=cyan>message</color>"
    std::string FormatLine(const std::string& message) const;

  protected:
    void OnAwake() override;
    void OnDestroy() override;

  private:
    void UpdateConsoleText(ConsoleEventType type);
    std::deque<std::string>& Queue(ConsoleEventType type);
    void BuildOverlay();

    float _timer = 0;
    float deltaTime_ = 0;
    float currentTime = 0;
    bool consoleOpen_ = false;
    bool ownsCanvas_ = false;
};

}  // namespace decant::services::console
