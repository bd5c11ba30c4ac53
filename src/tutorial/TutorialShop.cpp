/*
 * Fills the shop hint whenever it is enabled, from the saved background choice and coin balance,
 * and switches off the particle objects of the level's bottles. OnEnable and SwitchBG both set the
 * picture through ShowBackground, which does nothing while a link or the list is missing.
 */
#include "tutorial/TutorialShop.h"

#include <string>

#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"

namespace decant::tutorial {

using store::Prefs;
namespace keys = common::keys;

void TutorialShop::ShowBackground(int index) {
    if (!BG || !levleGeneartor || !levleGeneartor->generalGameSettings) return;
    const auto& list = levleGeneartor->generalGameSettings->shopBackgrounds;
    if (list.empty()) return;
    // The index can come from a stored preference: with 3 backgrounds, 3 or -1 falls back to 0,
    // which exists because an empty list has already returned.
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Log::Warning("shop hint: background " + std::to_string(index) + " is outside the list (0.." +
                             std::to_string(list.size() - 1) + "); using 0");
        index = 0;
    }
    BG->sprite = levels::LevleGeneartor::Picture("background", list[static_cast<size_t>(index)].prefabSprite);
}

void TutorialShop::OnEnable() {
    ShowBackground(Prefs::GetInt(keys::Selected_Back, 0));
    if (Coin) Coin->text = std::to_string(Prefs::GetInt(keys::Coins, 0));
    if (!levleGeneartor) return;
    for (board::BottleController* b : levleGeneartor->bottles)
        for (engine::ParticleHolder* p : b->partLayer)
            p->gameObject()->SetActive(false);
}

void TutorialShop::SwitchBG() {
    ShowBackground(1);
}

}  // namespace decant::tutorial
