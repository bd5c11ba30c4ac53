#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/UI.h"

namespace decant::economy {
class BonusBehuvior;
}
namespace decant::levels {
class LevleGeneartor;
}

namespace decant::tutorial {

// A prompt of the game scene that teaches a bonus by having the player use it once. The board dims under a
// shade that the lifted bottles rise above, what to tap is framed, and only that tap gets through: the
// panel swallows every other press. The extra-bottle prompt (level 7) is one step, a tap on the extra slot;
// the mix prompt (level 9) two: the mix button, then the bottle that gets mixed.
class BonusPrompt : public engine::Component {
  public:
    enum class Kind { ExtraBottle, Mix };
    static constexpr float kFrameMargin = 24;  // design pixels the frame stands out around what it covers
    struct Step {
        engine::GameObject* control = nullptr;  // a clear button laid over what to tap, shown in its step
        std::string message;
    };

    Kind kind = Kind::ExtraBottle;
    economy::BonusBehuvior* bonusBehuvior = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    engine::GameObject* Shade = nullptr;      // a board sprite above the bottles, below the lifted ones
    engine::GameObject* MixButton = nullptr;  // the bonus button the mix prompt points at first
    engine::Text* Message = nullptr;
    std::vector<Step> Steps;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;  // the controls follow what they cover (bottles settle, the screen turns)
    // Bound to every step's control.
    void Press();

  private:
    void ShowStep(std::size_t index);
    void Follow();
    std::size_t step_ = 0;
    bool done_ = false;
};

}  // namespace decant::tutorial
