#include "board/GhostBottle.h"

#include "board/BottleController.h"

namespace decant::board {

void GhostBottle::Init(levels::LevleGeneartor* levle, BottleController* bottle, economy::BonusBehuvior* bonus,
                       const std::vector<engine::SpriteRenderer*>& sr) {
    levleGeneartor = levle;
    bottleController = bottle;
    bonusBehuvior = bonus;
    SortingSprites = sr;
    for (auto* r : SortingSprites)
        r->color = color;
    UpdateData();
}

void GhostBottle::Pressed() {
    for (auto* r : SortingSprites)
        r->color = defcolor;
    if (!bottleController) return;
    bottleController->ItsGhostBonus = false;
    if (bottleController->BonusObject) bottleController->BonusObject->SetActive(false);
}

}  // namespace decant::board
