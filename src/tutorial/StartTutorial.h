#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/UI.h"

namespace decant::levels {
class LevleGeneartor;
}

namespace decant::tutorial {

// The hint overlay of the game scene's first two levels: a pointing hand and a hint text (level 1: "Click
// to Pour Water", level 2: "Only pour water into the same color"); from level 3 on it shows nothing. Next,
// SecondSwitch and DestroyThis are the overlay's scene events (StartTutorialEvents raises them).
class StartTutorial : public engine::Component {
  public:
    levels::LevleGeneartor* levleGeneartor = nullptr;
    engine::Animator* Anim = nullptr;            // the hint's animation, trigger "Tap"
    std::vector<engine::GameObject*> Panel;      // hint panels
    engine::GameObject* AnimationObj = nullptr;  // the pointing hand, hidden until a hint level shows it
    engine::Text* Texts = nullptr;               // the hint text, hidden until a hint level shows it
    std::array<engine::Vector3, 4> PosOne{};     // hand points (world units)
    bool TapAgain = false;

    // The overlay registered first and still alive.
    static inline engine::Weak<StartTutorial> instance;

    void OnEnable() override;
    void Start() override;
    // Level 1: the first lift sends the hand on to PosOne[1].
    void Next();
    // Level 2: the first lifted bottle; the second bottle of the level sends the hand to PosOne[3], any
    // other hides it.
    void SecondSwitch(engine::GameObject* obj);
    void DestroyThis();

    // The hand move to P, running while its clock (2 a second) is at most `until`.
    engine::Sequence MoveHand(engine::Vector3 P, float until);

  private:
    bool IsBottle(const engine::GameObject* obj, int index) const;
};

}  // namespace decant::tutorial
