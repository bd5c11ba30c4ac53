/*
 * Shows an offer panel's object, then has its component fill in the offer, so its contents are set
 * at opening; an unbound panel is skipped.
 */
#include "economy/BonusOfferHolder.h"

#include "economy/BonusPanel.h"
#include "economy/CoinOfferPanel.h"
#include "platform/engine/World.h"

namespace decant::economy {

void BonusOfferHolder::Awake() {
    BonusOfferHolder* registered = instance.get();
    if (registered && registered != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = this;
}

void BonusOfferHolder::Check(int Type) {
    if (!BonusPanel) return;
    BonusPanel->SetActive(true);
    // The member BonusPanel hides the class of that name here, so the type needs its namespace.
    if (auto* panel = BonusPanel->GetComponent<economy::BonusPanel>()) panel->InitPanel(Type);
}

void BonusOfferHolder::OpenCoinOffer() {
    if (BonusPanel) BonusPanel->SetActive(false);
    if (!CoinOfferPanel) return;
    CoinOfferPanel->SetActive(true);
    if (auto* panel = CoinOfferPanel->GetComponent<economy::CoinOfferPanel>()) panel->InitPanel();
}

}  // namespace decant::economy
