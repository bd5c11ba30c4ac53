#include "shell/Loader.h"

#include <algorithm>
#include <string>

#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/console/Ad_event_messager.h"
#include "services/remote/Remote_Base.h"
#include "shell/GDRP.h"

namespace decant::shell {

namespace keys = common::keys;

using services::ads::AdsManager;
using services::analytics::AnalyticsManager;
using store::Prefs;

namespace {

constexpr int kTutorialLevelLimit = 10;

void SendToConsole(const std::string& message) {
    if (auto* console = services::console::Ad_event_messager::GetInstance()) console->SendToLog(message);
}

}  // namespace

void Loader::Start() {
    for (const char* key : keys::PerRunKeys) {
        if (Prefs::HasKey(key)) Prefs::DeleteKey(key);
    }
    if (Prefs::HasKey(keys::GDRP)) {
        StartLoad();
    } else {
        // A scene set-up without a panel still gets one: without it the run could never go on.
        if (!GDRP.build) GDRP = shell::GDRP::PanelTemplate();
        world().Instantiate(GDRP, {0, 0, 0}, 0, nullptr);
    }
    if (AdsManager* ads = AdsManager::GetInstance()) {
        ads_ = ads;
        engine::Weak<Loader> self(this);
        timerStartToken_ = ads->OnInitialize.Add([self] {
            if (Loader* loader = self.get()) loader->TimerStart();
        });
    }
}

void Loader::OnDestroy() {
    Unsubscribe();
}

void Loader::Unsubscribe() {
    if (AdsManager* ads = ads_.get()) ads->OnInitialize.Remove(timerStartToken_);
    ads_ = engine::Weak<AdsManager>();
}

void Loader::StartLoad() {
    if (loadStarted_) return;
    loadStarted_ = true;
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) {
        analytics->InitializeAnalytics();
        analytics->InitializeSocial();
    }
    if (!adLimitArmed_) Invoke(&Loader::StartLimit, kStartLimitSeconds);
    LoadLevel();
}

void Loader::LoadLevel() {
    CheckStatus();
    if (!barStarted_) InvokeRepeating(&Loader::CheckStatus, kPollSeconds, kPollSeconds);
}

void Loader::TimerStart() {
    // The limit that counts from the ad SDK's initialisation replaces the one that counts from the start: a
    // late SDK still gets its 10 s for the launch advert.
    adLimitArmed_ = true;
    CancelInvoke(&Loader::StartLimit);
    Invoke(&Loader::Timer, kAdInitLimitSeconds);
    SendToConsole("TimerStart");
}

bool Loader::IsAppInitCompleted() const {
    const AnalyticsManager* analytics = AnalyticsManager::GetInstance();
    const services::remote::Remote_Base* remote = services::remote::Remote_Base::GetInstance();
    AdsManager* ads = AdsManager::GetInstance();
    bool servicesReady = analytics && remote && ads && analytics->IsSocialInitialized &&
                         analytics->IsAnalyticsInitialized && remote->fetchHasEnd && ads->IsAdInit;
    if (Prefs::HasKey(keys::first_launch_interstitial)) return servicesReady;
    // First launch: the launch interstitial must have loaded or given up as well.
    if (!servicesReady) return false;
    return ads->IsReady(AdsManager::AdType::InterstitialLaunch) || ads->interstitial_Launch_failed;
}

void Loader::CheckStatus() {
    if (barStarted_ || !IsAppInitCompleted()) return;
    Timers = true;
    SendToConsole("LoadHasNormal");
    StartBar();
}

void Loader::Timer() {
    if (Timers || barStarted_) return;
    CancelInvoke(&Loader::CheckStatus);
    SendToConsole("LoadHasEndTimer");
    StartBar();
}

void Loader::StartLimit() {
    if (Timers || barStarted_) return;
    CancelInvoke(&Loader::CheckStatus);
    engine::Log::Warning("Loader: the services were not ready 15 s after the start; loading goes on");
    SendToConsole("LoadHasEndStartLimit");
    StartBar();
}

void Loader::StartBar() {
    if (barStarted_) return;
    barStarted_ = true;
    // Whichever way started the bar, no other may start it again.
    CancelInvoke(&Loader::Timer);
    CancelInvoke(&Loader::StartLimit);
    StartSequence(Filled());
}

engine::Sequence Loader::Filled() {
    CancelInvoke(&Loader::CheckStatus);
    float elapsed = 0;
    float fill = 0;
    if (filled) filled->fillAmount = fill;
    while (fill < 1) {
        elapsed += engine::Time::deltaTime();
        fill = std::clamp(elapsed / kBarSeconds, 0.0f, 1.0f);
        if (filled) filled->fillAmount = fill;
        co_await engine::EndOfFrame();
    }
    AdsManager* ads = AdsManager::GetInstance();
    bool showLaunchAd = !Prefs::HasKey(keys::first_launch_interstitial) && ads &&
                        ads->IsReady(AdsManager::AdType::InterstitialLaunch);
    // Written whether or not an advert is shown: the launch interstitial has one chance per installation.
    Prefs::SetInt(keys::first_launch_interstitial, 1);
    if (showLaunchAd) {
        ads->Show(AdsManager::AdType::InterstitialLaunch);
        Invoke(&Loader::AwaitShow, kLaunchAdSeconds);
    } else {
        AwaitShow();
    }
}

int Loader::NextScene() {
    bool tutorialDone = Prefs::GetInt(keys::Tutorial_Complete, 0) == 1;
    if (!tutorialDone && Prefs::GetInt(keys::current_Level_Index, 1) < kTutorialLevelLimit)
        return common::kTutorialScene;
    return common::kGameScene;
}

void Loader::AwaitShow() {
    if (sceneRequested_) return;
    sceneRequested_ = true;
    Unsubscribe();
    CancelInvoke();
    int scene = NextScene();
    if (!world().HasScene(scene)) {
        engine::Log::Error("Loader: no scene with build index " + std::to_string(scene) +
                           "; the game scene loads");
        scene = common::kGameScene;
    }
    std::shared_ptr<engine::AsyncOperation> load = world().LoadSceneAsync(scene);
    // The load replaces the start-up scene, this loader with it; the loader stays until it has reported
    // the load (it is a root object) and then goes. The bar goes with the scene.
    filled = nullptr;
    if (!gameObject()->transform().parent()) world().DontDestroyOnLoad(gameObject());
    StartSequence(ReportWhenLoaded(std::move(load)));
}

engine::Sequence Loader::ReportWhenLoaded(std::shared_ptr<engine::AsyncOperation> load) {
    while (!load->isDone)
        co_await engine::NextFrame();
    if (AnalyticsManager* analytics = AnalyticsManager::GetInstance()) analytics->app_init("Good");
    world().Destroy(gameObject());
}

}  // namespace decant::shell
