#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/UI.h"

namespace decant::levels {
class LevleGeneartor;
}

namespace decant::tutorial {

// The shop hint of the game scene: while shown it previews the chosen background and the coin balance, and
// keeps the bottles' effects from showing through.
class TutorialShop : public engine::Component {
  public:
    levels::LevleGeneartor* levleGeneartor = nullptr;
    engine::Image* BG = nullptr;   // the background preview
    engine::Text* Coin = nullptr;  // the coin balance

    void OnEnable() override;
    // Previews the second background of the list.
    void SwitchBG();

  private:
    void ShowBackground(int index);
};

}  // namespace decant::tutorial
