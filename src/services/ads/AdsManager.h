#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/World.h"
#include "platform/sdk/AdsSdk.h"
#include "services/Singleton.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/console/Ad_event_messager.h"

namespace decant::services::ads {

// The one service that owns advertising: a banner, an interstitial on scene changes, a launch
// interstitial once per installation and a rewarded ad. For each format it walks a short list of ad unit
// ids from the highest price tier down when a load comes back unfilled, reports every step of every ad's
// life to analytics and the tester console (posted to the main thread), and reports paid impressions.
class AdsManager : public Singleton<AdsManager> {
  public:
    static constexpr const char* kTypeName = "AdsManager";

    // The formats, as analytics reports them too.
    using AdType = analytics::AnalyticsManager::AdType;
    static const char* Name(AdType type);

    std::string ID_interstitial, ID_interstitial_Launch, ID_rewarded, ID_banner;
    // Copied onto the screen when a rewarded ad is asked for but none is ready; a built-in pop-up when
    // the scene set-up gives none.
    engine::Template NoInternetPopUp;

    std::shared_ptr<sdk::IInterstitialAd> interstitialAd, interstitialAd_Launch;
    std::shared_ptr<sdk::IRewardedAd> rewardedAd;
    std::shared_ptr<sdk::IBanner> bannerView;

    // Highest tier first (filled by the key lists before Init).
    std::vector<std::string> ID_interstitial_Remote, ID_interstitial_Launch_Remote, ID_rewarded_Remote,
        ID_banner_Remote;
    // The ids not yet tried in the current walk.
    std::deque<std::string> id_interstitial_RemoteQ, id_interstitial_Launch_RemoteQ, id_rewarded_RemoteQ,
        id_banner_RemoteQ;

    bool IsAdInit = false;
    bool isWaitingForReward = false;
    bool isBannerRequest = false, isInterstitialRequest = false, isInterstitialRequest_Launch = false,
         isRewardedRequest = false;
    bool awaitInterstitial = false;
    bool interstitial_Launch_failed = false;

    engine::Event<> OnInitialize;
    engine::Event<> OnRewarded;
    engine::Event<> OnFailReward;

    void Init();
    void RequestAndGetKey();
    void LaterFirstLoad();
    void Show(AdType type);
    void Request(AdType type);
    bool IsReady(AdType type) const;
    bool IsRequest(AdType type) const;
    void ToogleRequest(AdType type, bool value);
    void DestroyBanner();
    void RewardFail();
    void OpenInspector();

    // The id walk, public for the tester console and tests.
    void UpdateQueueKey(AdType type);
    std::string MoveKey(AdType type);

    // The built-in pop-up: a root canvas "NoInternetPopUp" with a message and an "OK" button that closes it.
    static engine::Template DefaultNoInternetPopUp();

  private:
    void CreateAdRequestInto(std::unique_ptr<sdk::AdRequest>& out);
    void RequestBanner();
    void RequestInterstitial();
    void RequestInterstitialLaunch();
    void RequestRewardedVideo();
    void OnAdLoaded(AdType type);
    void OnNullAd(AdType type, const std::string& text);
    void OnAdFailedToLoad(AdType type, const sdk::AdError& error);
    void RetryOrQueue(AdType type, const std::deque<std::string>& queue);
    void OnAdFailedToShow(AdType type, const sdk::AdError& error);
    void OnAdShow(AdType type);
    void OnAdClose(AdType type);
    void OnImressionRecorded(AdType type);
    void OnAdClicked(AdType type);
    void OnPaid(AdType type, const sdk::AdValue& value);
    void GetKeyStatus(AdType type);
    void AdEventMessage(const std::string& message);
    void AdEventMessage(const std::string& message, console::ConsoleEventType first,
                        console::ConsoleEventType second);
    void AnalyticsMessage(AdType type, analytics::AnalyticsManager::EventType step);
    void AnalyticsMessage(AdType type, analytics::AnalyticsManager::EventType step,
                          const std::string& message);
    void Revenue(double revenue, AdType type);
    void Post(std::function<void()> action);
    void SubscribeFullScreen(sdk::IFullScreenAd& ad, AdType type);
    void OnInitialized(const sdk::InitializationStatus& status);

    struct Format;
    static const Format* FormatOf(AdType type);
    template <class Ad, class Loaded>
    void RequestFullScreen(AdType type, std::shared_ptr<Ad> AdsManager::*slot,
                           void (sdk::IAdsSdk::*load)(const std::string&, const sdk::AdRequest&, Loaded));

    std::vector<std::string>* List(AdType type);
    std::deque<std::string>* Queue(AdType type);
    std::string* CurrentId(AdType type);
    bool* InFlight(AdType type);

    bool initStarted_ = false;
};

}  // namespace decant::services::ads
