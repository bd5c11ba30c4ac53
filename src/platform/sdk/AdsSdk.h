#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"

// The advertising SDK as the ad manager uses it: mediation consent, initialisation, banner views,
// interstitial and rewarded ads, paid values and the ad inspector.
namespace decant::sdk {

struct AdError {
    int code = 0;
    std::string message;
};
using AdError = AdError;

enum class ValuePrecision { Unknown, Estimated, Publisher, Exact };
const char* PrecisionName(ValuePrecision precision);

// The value of one paid impression.
struct AdValue {
    std::int64_t valueMicros = 0;  // millionths of the currency unit
    ValuePrecision precision = ValuePrecision::Unknown;
    std::string currencyCode;
};

enum class AdapterState { NotReady, Ready };
// Each mediation adapter's name and state, in the SDK's order.
using InitializationStatus = std::vector<std::pair<std::string, AdapterState>>;

// A plain ad request (no targeting).
struct AdRequest {};

enum class BannerSize { Standard };
enum class BannerPosition { Bottom };

struct Reward {
    std::string type;
    double amount = 0;
};

// The three mediation adapters that receive consent.
enum class MediationAdapter { First, Second, Third };

// A loaded full-screen ad and its notifications.
class IFullScreenAd {
  public:
    virtual ~IFullScreenAd() = default;
    virtual bool CanShow() const = 0;
    // The handle's text form (names the ad network adapter that served it).
    virtual std::string ToString() const = 0;

    engine::Event<> Opened;
    engine::Event<> Closed;
    engine::Event<> ImpressionRecorded;
    engine::Event<> Clicked;
    engine::Event<AdError> FailedToShow;
    engine::Event<AdValue> Paid;
};

class IInterstitialAd : public IFullScreenAd {
  public:
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IRewardedAd : public IFullScreenAd {
  public:
    // `onReward` fires when the player has earned the reward.
    virtual void Show(std::function<void(const Reward&)> onReward) = 0;
};

class IBanner {
  public:
    virtual ~IBanner() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;

    engine::Event<> Loaded;
    engine::Event<AdError> LoadFailed;
    engine::Event<> Opened;
    engine::Event<> Closed;
    engine::Event<> ImpressionRecorded;
    engine::Event<> Clicked;
    engine::Event<AdValue> Paid;
};

class IAdsSdk {
  public:
    virtual ~IAdsSdk() = default;

    virtual void SetAdapterConsent(MediationAdapter adapter, bool consentGiven) = 0;
    virtual void SetAdapterMetaData(MediationAdapter adapter, const std::string& key, bool value) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // May answer none (the ad manager reports that as an internal error).
    virtual std::unique_ptr<AdRequest> CreateAdRequest() = 0;
    virtual std::shared_ptr<IBanner> CreateBanner(const std::string& adUnitId, BannerSize size,
                                                  BannerPosition position) = 0;
    // The completion gets the ad, or an error (pointer valid only during the call), or neither.
    using InterstitialLoaded = std::function<void(std::shared_ptr<IInterstitialAd>, const AdError*)>;
    using RewardedLoaded = std::function<void(std::shared_ptr<IRewardedAd>, const AdError*)>;
    virtual void LoadInterstitial(const std::string& adUnitId, const AdRequest& request,
                                  InterstitialLoaded onLoaded) = 0;
    virtual void LoadRewarded(const std::string& adUnitId, const AdRequest& request,
                              RewardedLoaded onLoaded) = 0;
    // The completion gets an error when the inspector could not open (pointer valid only during the call).
    virtual void OpenAdInspector(std::function<void(const AdError*)> onClosed) = 0;
    // Runs the action on the main thread during the next frame's update.
    virtual void PostToMainThread(std::function<void()> action) = 0;
};

}  // namespace decant::sdk
