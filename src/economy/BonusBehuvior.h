#pragma once

#include "platform/engine/Component.h"
#include "platform/store/PrefStore.h"
#include "shell/PrefKeys.h"

// The bonus inventory as the board sees it: the mix-mode flag and the calls the board and the level
// controller make. This is only the surface the board needs; the economy issue completes the inventory
// (buttons, counts, offers, the extra bottle) behind these same names.
namespace decant::economy {

class BonusBehuvior : public engine::Component {
  public:
    bool BonusActivated = false;  // the mix mode is armed
    bool bs = false;              // the next extra-bottle use was started by a tap on the placeholder

    // Leaves an armed mix mode and gives the mix back; does nothing while disarmed.
    void CancelSwitch() {
        if (!BonusActivated) return;
        BonusActivated = false;
        store::Prefs::SetInt(shell::keys::Bonus_1, store::Prefs::GetInt(shell::keys::Bonus_1, 0) + 1);
    }
    // Toggles the mix mode; the bottle calls it after a successful mix, which disarms it.
    void BonusButtonSwitch() { BonusActivated = !BonusActivated; }
    // Refreshes the bonus buttons (none yet).
    void BonusEncounter() {}
    // Prepares the extra-bottle prompt of level 7 (none yet).
    void StartTutAdd() {}
};

}  // namespace decant::economy
