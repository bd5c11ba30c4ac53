#pragma once

#include <memory>
#include <string>

#include "platform/engine/Random.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sim/SimContext.h"

// The simulated ad network. Each ad unit id answers as the configuration says (fill, no fill = code 3,
// another error, failure to show, latency, paid value). Full-screen ads draw as a root UI overlay
// "AdOverlay" (a canvas above everything, a full-screen image that swallows presses, a countdown text
// "AdCountdown" and a close button "AdCloseButton"); a rewarded ad earns its reward when its countdown
// ends. The banner is a strip "AdBanner" along the bottom of the screen.
namespace decant::sim {

class SimAds : public sdk::IAdsSdk {
  public:
    static constexpr int kOverlaySortingOrder = 32000;
    static constexpr int kBannerSortingOrder = 31000;

    explicit SimAds(SimContext& context) : context_(context), random_(context.config.adsSeed.value_or(1)) {}

    void SetAdapterConsent(sdk::MediationAdapter adapter, bool consentGiven) override;
    void SetAdapterMetaData(sdk::MediationAdapter adapter, const std::string& key, bool value) override;
    void Initialize(std::function<void(const sdk::InitializationStatus&)> onComplete) override;
    std::unique_ptr<sdk::AdRequest> CreateAdRequest() override { return std::make_unique<sdk::AdRequest>(); }
    std::shared_ptr<sdk::IBanner> CreateBanner(const std::string& adUnitId, sdk::BannerSize size,
                                               sdk::BannerPosition position) override;
    void LoadInterstitial(const std::string& adUnitId, const sdk::AdRequest& request,
                          InterstitialLoaded onLoaded) override;
    void LoadRewarded(const std::string& adUnitId, const sdk::AdRequest& request,
                      RewardedLoaded onLoaded) override;
    void OpenAdInspector(std::function<void(const sdk::AdError*)> onClosed) override;
    void PostToMainThread(std::function<void()> action) override;

    // What was asked, for tests and tools.
    struct Consent {
        bool first = false, second = false, thirdMetaData = false;
        std::string thirdKey;
    } consent;
    std::vector<std::string> loads;  // ad unit ids in request order (banners, interstitials, rewarded)

    SimContext& context() { return context_; }

    // The answer of a load for that id: none (fill) or the error; a unit's fail chance draws here.
    std::optional<sdk::AdError> LoadAnswer(const std::string& adUnitId);
    // True at random with the unit's fail chance.
    bool DrawFailure(const AdUnitBehaviour& unit);

  private:
    template <class Ad, class Loaded>
    void LoadFullScreen(const std::string& adUnitId, Loaded onLoaded, bool rewarded);

    SimContext& context_;
    engine::Random random_;  // the network's own, so the game's draws stay as they are
};

}  // namespace decant::sim
