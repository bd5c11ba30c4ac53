/*
 * Offers coins for a rewarded ad. InitPanel fixes the amount in rew, Reward asks for the ad
 * without paying, and AddCoins pays rew, so the payout matches the amount shown even if the remote
 * setting changes in between.
 */
#include "economy/CoinOfferPanel.h"
#include "economy/WalletRange.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "economy/BonusBehuvior.h"
#include "economy/CoinsBehuvior.h"
#include "economy/RewardedManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/sdk/Sdks.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"

namespace decant::economy {

using services::analytics::AnalyticsManager;

using services::audio::AudioManager;

int CoinOfferPanel::RemoteReward() {
    const sdk::IRemoteConfig* remote = sdk::Installed().remoteConfig;
    if (!remote) return kDefaultReward;
    const std::string text = remote->GetValue("reward_offer_coin_1").text;
    if (text.empty()) return kDefaultReward;
    char* end = nullptr;
    // strtod stops at the first character it can't use, and end marks that place: "80abc" leaves
    // it on the "a", so the text is refused and the default of 50 is given.
    const double coins = std::strtod(text.c_str(), &end);
    // Only a whole text that is a finite, sane count of coins is taken.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(coins) || coins < 0 ||
        coins > kRemoteCoinOfferMax) {
        engine::Log::Warning("remote \"reward_offer_coin_1\" = \"" + text +
                             "\" is not a coin count of 0 to " + std::to_string(kRemoteCoinOfferMax) +
                             "; the coin offer gives " + std::to_string(kDefaultReward));
        return kDefaultReward;
    }
    // The bounds are tested before this conversion because a double outside int's range would make
    // it undefined.
    return static_cast<int>(coins);  // truncated toward zero
}

void CoinOfferPanel::InitPanel() {
    AnalyticsManager::SendCustom("open_offer_coin_1");
    rew = RemoteReward();
    if (RewTxt) RewTxt->text = "+ " + std::to_string(rew);
}

void CoinOfferPanel::Reward() {
    if (auto* audio = AudioManager::GetInstance())
        audio->PlaySound(AudioManager::SoundType::click_sound, AudioManager::Source::def);
    if (!rewardedManager) return;
    rewardedManager->status_reward = RewardedManager::kCoinOffer;
    rewardedManager->ShowRewarded();
}

void CoinOfferPanel::AddCoins() {
    AnalyticsManager::SendCustom("offer_coin_1_reward");
    // Keeps the balance before the payout in last_coins, where GetCoins below starts an idle
    // counter: 120 coins and a reward of 50 run it from 120 to 170.
    if (coinsBehuvior) coinsBehuvior->AddCoins(rew);
    if (bonusBehuvior) bonusBehuvior->AddBonusReward(kCoins, rew);
    if (coinsBehuvior) coinsBehuvior->GetCoins();
    gameObject()->SetActive(false);
}

// InitPanel binds no handlers here, so hiding the panel is enough.
void CoinOfferPanel::CloseOffer() {
    gameObject()->SetActive(false);
}

}  // namespace decant::economy
