#pragma once

#include <functional>

#include "common/Bonuses.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"

namespace decant::services::ads {
class AdsManager;
}

namespace decant::economy {

class BonusBehuvior;
class BonusPanel;
class CoinOfferPanel;
class NoStep;

// The one pending-reward slot of the game scene's rewarded ads. A screen writes a reward code (and for codes
// 5 and 7 a bonus code and count), then asks the ad manager for a rewarded ad; this carries out the code's
// reward when the ad manager reports it earned, or the code's failure path, and clears the slot either way.
class RewardedManager : public engine::Component {
  public:
    // Reward codes (3 and 4 are not used).
    enum Code : int {
        kNone = 0,
        kExtraBottleAd = common::kBonuses[common::kExtraBottle].adReward,
        kBackStepAd = common::kBonuses[common::kBackStep].adReward,
        kBonusOffer = 5,
        kEarnedPanel = 6,
        kBonusCard = 7,
        kWheelSpin = 8,
        kCoinOffer = 9,
        kGiftBox = 10,
        kStalemateSkip = 11,
        kHint = 12,  // the hint, after its free ones, for an ad
    };

    // Receivers in other parts of the scene, bound by the scene builder; each is skipped while unbound.
    struct SpinningWheelLink {
        std::function<void()> GetRewardSpin;
    };
    struct WinningLogicLink {
        std::function<void()> ClaimReward;
        std::function<void()> ClaimCardReward;
        std::function<bool()> SecondVariant;  // unbound: the first variant
        std::function<void()> StartMover;     // restarts the earned panel's needle
    };
    struct GiftLogicLink {
        std::function<void()> GiftRewarded;
    };
    struct HintLink {
        std::function<void()> HintRewarded;
    };

    SpinningWheelLink spinningWheel;
    WinningLogicLink winningLogic;
    // Looked up in the scene when a reward needs them (and remembered) unless the scene builder set them.
    BonusBehuvior* bonusBehuvior = nullptr;
    CoinOfferPanel* coinOfferPanel = nullptr;
    GiftLogicLink giftLogic;
    HintLink hint;
    BonusPanel* bonusPanel = nullptr;
    NoStep* noStep = nullptr;
    services::ads::AdsManager* adsManager = nullptr;

    int status_reward = kNone;
    int Type = 0;   // bonus code for reward codes 5 and 7
    int Count = 0;  // count for reward codes 5 and 7

    void Start() override;
    void OnDestroy() override;

    void GetReward();
    void FailRewarded();

    // What every writer does after setting the slot: the ad manager's rewarded ad.
    void ShowRewarded();

  private:
    template <typename T>
    T* Receiver(T*& field);
    // A bonus's own rewarded ad: its count grows by what the ad gives, and the reward pop-up shows it.
    void GrantByAd(int code);

    engine::Weak<services::ads::AdsManager> subscribedTo_;
    engine::Event<>::Token rewardedToken_ = 0;
    engine::Event<>::Token failToken_ = 0;
};

}  // namespace decant::economy
