#pragma once

#include "platform/engine/Component.h"

namespace decant::levels {
class LevleGeneartor;
}

namespace decant::economy {

class BonusBehuvior;
class RewardedManager;

// The stalemate panel, raised by the level controller when no pour can help: close and keep trying, restart
// for free, or skip the level for a rewarded ad (the skip is granted even when the ad fails).
class NoStep : public engine::Component {
  public:
    levels::LevleGeneartor* levleGeneartor = nullptr;
    RewardedManager* rewardedManager = nullptr;
    BonusBehuvior* bonusBehuvior = nullptr;

    void OnEnable() override;  // the panel is shown
    void ClosedPanel();
    void Skip();
    void Restart();  // takes no restart bonus
    void SkipRew();
};

}  // namespace decant::economy
