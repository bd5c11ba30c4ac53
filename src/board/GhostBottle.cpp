/*
 * Runs the badge that stands on the extra-bottle placeholder. Init stores the links, tints the
 * bottle's sprites and calls UpdateData, which picks the badge's look from the stored count. Press
 * spends an extra bottle or opens the offer; Pressed makes the same change of looks and state
 * without spending. SortingSprites holds the bottle's sprites and SortingSprite the badge's, so
 * the two must not be swapped.
 */
#include "board/GhostBottle.h"

#include "board/BoardLinks.h"
#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::board {

namespace {
// Looks at direct children only and takes the first with that name; null when there is none, which
// UpdateData allows for.
engine::SpriteRenderer* ChildSprite(engine::GameObject& badge, const char* name) {
    for (engine::Transform* child : badge.transform().children()) {
        if (child->gameObject().name() == name)
            return child->gameObject().GetComponent<engine::SpriteRenderer>();
    }
    return nullptr;
}
}  // namespace

void GhostBottle::Init(LevelLink* levle, BottleController* bottle, BonusLink* bonus,
                       const std::vector<engine::SpriteRenderer*>& sr) {
    levleGeneartor = levle;
    bottleController = bottle;
    bonusBehuvior = bonus;
    if (!Value) Value = ChildSprite(*gameObject(), "Value");
    if (!Plus) Plus = ChildSprite(*gameObject(), "Plus");
    SortingSprites = sr;
    for (auto* r : SortingSprites)
        r->color = color;
    UpdateData();
}

bool GhostBottle::Spent() const {
    return levleGeneartor && levleGeneartor->ExtraBottleUsed();
}

void GhostBottle::UpdateData() {
    const int n = store::Prefs::GetInt(common::keys::Bonus_0, 0);
    if (n > 0) {
        // Once this level's extra bottle is used, the badge is left as it stands even though more
        // are owned.
        if (Spent()) return;
        if (Text) Text->text = std::to_string(n);
        if (TextObject) TextObject->SetActive(true);
        if (Value) Value->sprite = Header[0];
        if (Plus) Plus->sprite = Center[0];
        return;
    }
    if (TextObject) TextObject->SetActive(false);
    if (Value) Value->sprite = Header[1];
    if (Plus) Plus->sprite = Center[1];
}

void GhostBottle::Press() {
    // The count is tested before Spent, so with none owned the tap leads to the offer and changes
    // nothing on the bottle.
    if (store::Prefs::GetInt(common::keys::Bonus_0, 0) <= 0) {
        if (bonusBehuvior) bonusBehuvior->OfferExtraBottle();
        return;
    }
    if (Spent()) return;
    for (auto* r : SortingSprites)
        r->color = defcolor;
    if (bonusBehuvior) {
        bonusBehuvior->UseExtraBottle();
    }
    if (bottleController) {
        // Clearing the placeholder flag is what makes the slot a real bottle; the tint and the
        // badge are only its looks.
        bottleController->Change([](core::Bottle& b) { b.placeholder = false; });
        if (bottleController->BonusObject) bottleController->BonusObject->SetActive(false);
    }
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_int("add_tube_press", "bottle", 1);
}

void GhostBottle::Pressed() {
    for (auto* r : SortingSprites)
        r->color = defcolor;
    if (!bottleController) return;
    bottleController->Change([](core::Bottle& b) { b.placeholder = false; });
    if (bottleController->BonusObject) bottleController->BonusObject->SetActive(false);
}

// The shift is relative, so each call needs one matching DownLayer. Value goes from 7 to 27 and
// the count from 8 to 28, keeping their order; a second call without a DownLayer would make them
// 47 and 48.
void GhostBottle::UpLayer() {
    for (auto* r : SortingSprite)
        r->sortingOrder += kLayerStep;
    if (Text) Text->sortingOrder += kLayerStep;  // the count rides on the badge
}

void GhostBottle::DownLayer() {
    for (auto* r : SortingSprite)
        r->sortingOrder -= kLayerStep;
    if (Text) Text->sortingOrder -= kLayerStep;
}

}  // namespace decant::board
