#pragma once

#include "board/BoardLinks.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

namespace decant::engine {
class Collider2D;
}

namespace decant::board {

class BottleController;

// The tap handler of the game scene: once a frame it turns a new press on a bottle into a lift, a put-back,
// a pour from the lifted bottle into the tapped one, or (with the mix armed) a mix.
class GameController : public engine::Component {
  public:
    BonusLink* bonusBehuvior = nullptr;
    BottleController* FirstBottle = nullptr;   // the lifted source, from the first tap to the second
    BottleController* SecondBottle = nullptr;  // the target, only while the second tap is handled
    engine::LineRenderer* lineRenderer = nullptr;
    bool is_transform_avilibal = true;  // while false, a second tap on another bottle is ignored

    void setTheAbilityTrans(bool b1) { is_transform_avilibal = b1; }
    bool IsPointerOverUIObject() const;

    void Update() override;

  protected:
    // The collider under a press that began this frame off the interface, or null.
    engine::Collider2D* PressedCollider() const;
    // The second tap on b with FirstBottle lifted: put back, refuse or pour (no back-step record or save
    // where the bottles have no level controller).
    void SecondTap(BottleController* b);

  private:
    void FirstTap(BottleController* b);
    bool MixArmed() const;
};

}  // namespace decant::board
