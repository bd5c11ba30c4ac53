#pragma once

#include <memory>
#include <string>

#include "platform/sdk/AdsSdk.h"
#include "platform/sim/SimContext.h"

// The ad SDK of a run with no ad network configured: it initialises at once (with no adapters) and answers
// every load, banner or full-screen, as not filled (code 3) after a short delay, so the game takes its own
// no-fill paths and nothing is ever drawn.
namespace decant::sim {

class NoAdNetwork : public sdk::IAdsSdk {
  public:
    // How long a load takes to come back unfilled, game seconds.
    static constexpr double kNoFillDelay = 0.5;

    explicit NoAdNetwork(SimContext& context) : context_(context) {}

    void SetAdapterConsent(sdk::MediationAdapter, bool) override {}
    void SetAdapterMetaData(sdk::MediationAdapter, const std::string&, bool) override {}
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

    std::vector<std::string> loads;  // ad unit ids in request order, for tests

  private:
    template <class Loaded>
    void AnswerUnfilled(const std::string& adUnitId, Loaded onLoaded);

    SimContext& context_;
};

}  // namespace decant::sim
