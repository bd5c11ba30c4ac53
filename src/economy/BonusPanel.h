#pragma once

#include <array>
#include <functional>
#include <string>

#include "common/Bonuses.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"

namespace decant::economy {

class BonusBehuvior;
class BonusOfferHolder;
class CoinsBehuvior;
class RewardedManager;

// One row of the offer table: what the bonus offer panel shows and gives for a code 0..3.
using common::BonusOffer;
using common::kButtonCount;
// The offer panel's type for the hint: not a bonus code, since a hint is shown, not kept.
inline constexpr int kHintOffer = 100;
// Codes 0..3 and kHintOffer; nullptr for any other code.
const BonusOffer* OfferFor(int type);

// The bonus offer panel: one more of a bonus for a rewarded ad or for coins.
class BonusPanel : public engine::Component {
  public:
    RewardedManager* rewardedManager = nullptr;
    CoinsBehuvior* coinsBehuvior = nullptr;
    BonusBehuvior* bonusBehuvior = nullptr;
    BonusOfferHolder* bonusOfferHolder = nullptr;
    engine::Image* TypeRew = nullptr;   // the bonus picture on the ad button
    engine::Image* TypeCoin = nullptr;  // the bonus picture on the coin button
    std::array<std::string, kButtonCount> TypeSprite = common::ButtonIcons();
    engine::Text* CointTxt = nullptr;  // the coin button's amount
    engine::Text* RewTxt = nullptr;    // the ad button's amount
    engine::Text* Lable = nullptr;     // the title
    engine::Text* Price = nullptr;
    engine::Button* Rew = nullptr;   // the ad button
    engine::Button* Coin = nullptr;  // the coin button
    // [0] affordable, [1] not affordable.
    std::array<engine::Color, 2> CoinTextColor{engine::Color::White(), engine::Color{1, 0.35f, 0.3f, 1}};
    std::array<std::string, 2> CoinTextSprite{"rrect:coin_on", "rrect:coin_off"};
    engine::Animator* CoinTextMenu = nullptr;  // plays "NotCoins"
    std::string HintSprite = "icon:hint";
    // The hint was bought with coins (the coins are spent already); unbound: nothing is shown.
    std::function<void()> onHintBought;

    void InitPanel(int Type);
    void CloseThis();
    // The ad reward arrived: drops the handlers, reports the grant, hides the panel.
    void ClosedAll(int type);
    void CalledRew(int Type);
    void CalledSpend(int Type);

  private:
    void RewardCall(int Type, int count);
    void CoinSpendCall(int Type, int count, int price);
    void AddListenersRew(int Type, int count);
    void AddListenersCoin(int Type, int count, int price);
    void RemoveListeners();
};

}  // namespace decant::economy
