/*
 * Sells a bonus or a hint for an ad or for coins. InitPanel fills the panel from the row OfferFor
 * finds and binds both buttons to its counts and price. A coin tap is settled at once in
 * CoinSpendCall, while an ad tap only hands type and count to the rewarded manager, and ClosedAll
 * finishes later. Closing drops the button handlers, because InitPanel adds new ones without
 * clearing the old.
 */
#include "economy/BonusPanel.h"

#include "economy/BonusBehuvior.h"
#include "economy/BonusOfferHolder.h"
#include "economy/CoinsBehuvior.h"
#include "economy/RewardedManager.h"
#include "platform/engine/Object.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"

namespace decant::economy {

using services::audio::AudioManager;

namespace {
// The hint's row: one hint for an ad or for 25 coins. Its use is reported as "hint_used", not here.
constexpr BonusOffer kHintRow = {"More Hint", "+1 Hint", 1, "+1 Hint", 1, "25", 25, nullptr, nullptr};

void ClickSound() {
    if (auto* audio = AudioManager::GetInstance())
        audio->PlaySound(AudioManager::SoundType::click_sound, AudioManager::Source::def);
}

// The hint's row names no event, so a null name has to be accepted and sends nothing.
void Send(const char* name) {
    if (name) services::analytics::AnalyticsManager::SendCustom(name);
}
}  // namespace

// The range is checked before the cast, as a negative code would become a huge index. kHintOffer,
// 100, lies outside the table and has its own row.
const BonusOffer* OfferFor(int type) {
    if (type == kHintOffer) return &kHintRow;
    return type >= 0 && type < kButtonCount ? &common::kBonuses[static_cast<std::size_t>(type)].offer
                                            : nullptr;
}

void BonusPanel::InitPanel(int Type) {
    const BonusOffer* offer = OfferFor(Type);
    if (!offer) return;
    if (Lable) Lable->text = offer->Title;
    if (Price) Price->text = offer->PriceText;
    if (RewTxt) RewTxt->text = offer->AdText;
    if (CointTxt) CointTxt->text = offer->CoinText;
    for (engine::Image* picture : {TypeRew, TypeCoin})
        if (picture)
            picture->sprite = Type == kHintOffer ? HintSprite : TypeSprite[static_cast<size_t>(Type)];
    AddListenersRew(Type, offer->AdCount);
    // Decides only the look: the coin button is bound either way, since a tap without enough coins
    // leads to the coin offer.
    const bool affordable = coinsBehuvior && coinsBehuvior->CheckSpend(offer->Price);
    AddListenersCoin(Type, offer->CoinCount, offer->Price);
    const size_t look = affordable ? 0 : 1;
    if (Price) Price->color = CoinTextColor[look];
    if (Coin)
        if (auto* image = Coin->gameObject()->GetComponent<engine::Image>())
            image->sprite = CoinTextSprite[look];
}

void BonusPanel::AddListenersRew(int Type, int count) {
    if (Rew) Rew->onClick.Add([this, Type, count] { RewardCall(Type, count); });
}

void BonusPanel::AddListenersCoin(int Type, int count, int price) {
    if (Coin) Coin->onClick.Add([this, Type, count, price] { CoinSpendCall(Type, count, price); });
}

void BonusPanel::RemoveListeners() {
    if (Rew) Rew->onClick.Clear();
    if (Coin) Coin->onClick.Clear();
}

// Grants nothing itself and leaves the panel open with its handlers bound; ClosedAll drops them.
void BonusPanel::RewardCall(int Type, int count) {
    ClickSound();
    if (!rewardedManager) return;
    rewardedManager->status_reward =
        Type == kHintOffer ? RewardedManager::kHint : RewardedManager::kBonusOffer;
    rewardedManager->Type = Type;
    rewardedManager->Count = count;
    rewardedManager->ShowRewarded();
}

void BonusPanel::CoinSpendCall(int Type, int count, int price) {
    // Checked again because the balance may have changed since InitPanel chose the look.
    if (coinsBehuvior && coinsBehuvior->CheckSpend(price)) {
        coinsBehuvior->SpendCoins(price);
        ClickSound();
        if (Type == kHintOffer) {
            if (onHintBought) onHintBought();
        } else if (bonusBehuvior) {
            bonusBehuvior->AddBonus(Type, count);
            bonusBehuvior->AddBonusReward(Type, count);
        }
        // SpendCoins left the old balance in last_coins, so an idle counter runs down from it:
        // with 100 coins and a price of 25, from 100 to 75.
        coinsBehuvior->GetCoins();
        RemoveListeners();
        // Type is this call's own copy, so it doesn't depend on the handler just dropped.
        CalledSpend(Type);
        gameObject()->SetActive(false);
        return;
    }
    if (CoinTextMenu) CoinTextMenu->SetTrigger("NotCoins");
    ClickSound();
    if (bonusOfferHolder) bonusOfferHolder->OpenCoinOffer();
    RemoveListeners();
}

void BonusPanel::ClosedAll(int type) {
    RemoveListeners();
    CalledRew(type);
    gameObject()->SetActive(false);
}

void BonusPanel::CloseThis() {
    RemoveListeners();
    gameObject()->SetActive(false);
}

void BonusPanel::CalledRew(int Type) {
    if (const BonusOffer* offer = OfferFor(Type)) Send(offer->AdGrantEvent);
}

void BonusPanel::CalledSpend(int Type) {
    if (const BonusOffer* offer = OfferFor(Type)) Send(offer->CoinGrantEvent);
}

}  // namespace decant::economy
