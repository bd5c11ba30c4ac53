/*
 * Holds one pending reward request and settles it when the ad manager reports an outcome. A caller
 * sets status_reward, and Type and Count where needed, then calls ShowRewarded; the events
 * subscribed in Start lead to GetReward or FailRewarded. Both take the code out of the slot before
 * acting on it, so a repeated report finds kNone and grants nothing.
 */
#include "economy/RewardedManager.h"
#include "economy/WalletRange.h"

#include "common/PrefKeys.h"
#include "economy/BonusBehuvior.h"
#include "economy/BonusPanel.h"
#include "economy/CoinOfferPanel.h"
#include "economy/NoStep.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

using services::ads::AdsManager;
using store::Prefs;
namespace keys = common::keys;

// Takes the field by reference so that a successful scene search is kept; a failed one leaves it
// null and the next call searches again.
template <typename T>
T* RewardedManager::Receiver(T*& field) {
    if (!field) field = world().FindObjectOfType<T>();
    return field;
}

// Updates the stored count itself, passing kBonusCountMax as the limit, so the grant does not
// depend on the scene having a BonusBehuvior to show it.
void RewardedManager::GrantByAd(int code) {
    const common::BonusRow& row = common::kBonuses[static_cast<std::size_t>(code)];
    AddToStored(row.countKey, row.adRewardCount, kBonusCountMax);
    if (auto* bonus = Receiver(bonusBehuvior)) bonus->AddBonusReward(code, row.adRewardCount);
}

void RewardedManager::Start() {
    adsManager = AdsManager::GetInstance();
    if (!adsManager) return;
    subscribedTo_ = adsManager;
    rewardedToken_ = adsManager->OnRewarded.Add([this] { GetReward(); });
    failToken_ = adsManager->OnFailReward.Add([this] { FailRewarded(); });
}

void RewardedManager::OnDestroy() {
    // The weak reference covers an ad manager destroyed first: there is then nothing to
    // unsubscribe from.
    if (AdsManager* ads = subscribedTo_.get()) {
        ads->OnRewarded.Remove(rewardedToken_);
        ads->OnFailReward.Remove(failToken_);
    }
    subscribedTo_ = engine::Weak<AdsManager>();
}

void RewardedManager::ShowRewarded() {
    if (!adsManager) adsManager = AdsManager::GetInstance();
    if (adsManager) adsManager->Show(AdsManager::AdType::Rewarded);
}

void RewardedManager::GetReward() {
    const int code = status_reward;
    status_reward = kNone;  // cleared first: a receiver may write a new request
    switch (code) {
        case kExtraBottleAd:
            GrantByAd(kExtraBottle);
            break;
        case kBackStepAd: {
            GrantByAd(kBackStep);
            auto* levle = world().FindObjectOfType<levels::LevleGeneartor>();
            const int level =
                levle ? levle->getCurrentLevelIndex() : Prefs::GetInt(keys::current_Level_Index, 0);
            if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
                analytics->custom_int("ad_backstep_used", "level", level);
            break;
        }
        case kBonusOffer: {
            // Copied and cleared before any receiver runs, so a new request written by one of them
            // is not wiped afterwards.
            const int type = Type, count = Count;
            Type = Count = 0;
            if (auto* bonus = Receiver(bonusBehuvior)) {
                bonus->AddBonus(type, count);
                bonus->AddBonusReward(type, count);
            }
            if (auto* panel = Receiver(bonusPanel)) panel->ClosedAll(type);
            break;
        }
        case kEarnedPanel:
            if (winningLogic.ClaimReward) winningLogic.ClaimReward();
            break;
        case kBonusCard: {
            // The values are taken before ClaimCardReward runs, so a callback that writes Type or
            // Count cannot change what AddBonus receives.
            const int type = Type, count = Count;
            Type = Count = 0;
            if (winningLogic.ClaimCardReward) winningLogic.ClaimCardReward();
            if (auto* bonus = Receiver(bonusBehuvior)) bonus->AddBonus(type, count);
            break;
        }
        case kWheelSpin:
            if (spinningWheel.GetRewardSpin) spinningWheel.GetRewardSpin();
            break;
        case kCoinOffer:
            if (auto* panel = Receiver(coinOfferPanel)) panel->AddCoins();
            break;
        case kGiftBox:
            if (giftLogic.GiftRewarded) giftLogic.GiftRewarded();
            break;
        case kStalemateSkip:
            if (auto* panel = Receiver(noStep)) panel->SkipRew();
            break;
        case kHint:
            if (auto* panel = Receiver(bonusPanel)) panel->ClosedAll(kHintOffer);
            if (hint.HintRewarded) hint.HintRewarded();
            break;
        default:
            break;
    }
}

void RewardedManager::FailRewarded() {
    const int code = status_reward;
    status_reward = kNone;
    Type = Count = 0;
    // With no request pending, the failure is not passed on to RewardFail.
    if (code == kNone) return;
    if (code == kStalemateSkip) {
        // The skip is granted even when the ad failed.
        if (auto* panel = Receiver(noStep)) panel->SkipRew();
        return;
    }
    if (!adsManager) adsManager = AdsManager::GetInstance();
    if (adsManager) adsManager->RewardFail();
    // Only the first variant's panel has its needle set going again, and an unbound SecondVariant
    // counts as the first.
    if (code == kEarnedPanel) {
        const bool second = winningLogic.SecondVariant && winningLogic.SecondVariant();
        if (!second && winningLogic.StartMover) winningLogic.StartMover();
    }
}

}  // namespace decant::economy
