#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"

namespace decant::services::ads {
class AdsManager;
}

namespace decant::shell {

// The start-up scene's loader. It asks for consent on the first run (the consent panel), starts the
// analytics facade (which starts remote configuration and through it the advertising SDK), fills the
// loading bar once the services are ready or a time limit has passed, shows the launch interstitial on
// the very first launch, then loads the tutorial scene or the game scene.
//
// Two ways start the bar, whichever comes first: every service ready (polled each second), or a time limit.
// The limit is 15 s after StartLoad whatever the services say (so a player is never stuck on the loading
// screen when the advertising SDK never initialises) until the advertising SDK initialises; from then on it
// is 10 s after that, however late it came.
class Loader : public engine::Component {
  public:
    static constexpr double kPollSeconds = 1.0;          // CheckStatus period
    static constexpr double kAdInitLimitSeconds = 10.0;  // from the ad SDK's OnInitialize to Timer
    static constexpr double kStartLimitSeconds = 15.0;   // from StartLoad to StartLimit
    static constexpr float kBarSeconds = 1.5f;           // time to fill the bar
    static constexpr double kLaunchAdSeconds = 0.3;      // from showing the launch interstitial to the load

    // The consent panel, spawned at the origin when consent has not been given (the built-in one when unset).
    engine::Template GDRP;
    // The loading bar (fill 0..1); may be absent.
    engine::Image* filled = nullptr;
    // The ready path has started the bar, so the time limit must not start it again.
    bool Timers = false;

    void Start() override;
    void OnDestroy() override;

    // Starts the analytics facade, then LoadLevel. Runs once; later calls are ignored.
    void StartLoad();
    // Runs CheckStatus at once and then every second.
    void LoadLevel();
    // The ad manager's OnInitialize: arms Timer for 10 s later, and the 15 s limit stands down.
    void TimerStart();
    void CheckStatus();
    void Timer();
    // The limit armed by StartLoad: starts the bar 15 s later unless something else already has or the ad
    // SDK has initialised meanwhile.
    void StartLimit();
    // Every service is ready (and, on the first launch, the launch interstitial has loaded or given up).
    bool IsAppInitCompleted() const;
    // Chooses and loads the next scene, then reports "app_init" once the load is done.
    void AwaitShow();

    // The scene AwaitShow loads for the stored progress: the tutorial until it is complete, unless the
    // player is already at level 10 or beyond.
    static int NextScene();

    bool barStarted() const { return barStarted_; }
    bool loadStarted() const { return loadStarted_; }
    bool sceneRequested() const { return sceneRequested_; }

  private:
    engine::Sequence Filled();
    engine::Sequence ReportWhenLoaded(std::shared_ptr<engine::AsyncOperation> load);
    void StartBar();
    void Unsubscribe();

    bool loadStarted_ = false;
    bool barStarted_ = false;
    bool sceneRequested_ = false;
    bool adLimitArmed_ = false;  // TimerStart ran: the 10 s limit from the ad SDK's initialisation stands
    engine::Weak<services::ads::AdsManager> ads_;  // whose OnInitialize carries TimerStart
    engine::Event<>::Token timerStartToken_ = 0;
};

}  // namespace decant::shell
