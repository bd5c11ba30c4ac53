#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/UI.h"

namespace decant::economy {

class BonusBehuvior;
class CoinsBehuvior;
class RewardedManager;

// The coin offer panel: coins for a rewarded ad, opened when an offer's price is out of reach. Its close
// control lets the player leave without watching.
class CoinOfferPanel : public engine::Component {
  public:
    static constexpr int kDefaultReward = 50;  // coins, when the remote setting is absent or unusable

    RewardedManager* rewardedManager = nullptr;
    CoinsBehuvior* coinsBehuvior = nullptr;
    BonusBehuvior* bonusBehuvior = nullptr;
    engine::Text* RewTxt = nullptr;  // the ad button's text
    int rew = kDefaultReward;        // coins given for the ad

    void InitPanel();
    void Reward();      // bound to the ad button
    void AddCoins();    // the ad reward arrived
    void CloseOffer();  // bound to the close control

    // The remote "reward_offer_coin_1" as whole coins; the default when it is absent or not a usable count.
    static int RemoteReward();
};

}  // namespace decant::economy
