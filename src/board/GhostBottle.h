#pragma once

#include <string>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

namespace decant::levels {
class LevleGeneartor;
}
namespace decant::economy {
class BonusBehuvior;
}

namespace decant::board {

class BottleController;

// The badge of the extra-bottle slot, sitting on the placeholder bottle. Only its set-up (references and the
// tint) and the return to a real bottle's looks are here; the tap (Press) and the badge refresh come with the
// economy issue.
class GhostBottle : public engine::Component {
  public:
    BottleController* bottleController = nullptr;
    levels::LevleGeneartor* levleGeneartor = nullptr;
    economy::BonusBehuvior* bonusBehuvior = nullptr;
    std::vector<engine::SpriteRenderer*> SortingSprites;  // the bottle's own sprites: they carry the tint
    std::vector<engine::SpriteRenderer*> SortingSprite;   // the badge's own sprites
    engine::TextLabel* Text = nullptr;
    engine::GameObject* TextObject = nullptr;
    engine::Color color{1, 1, 1, 0.45f};  // the placeholder tint
    engine::Color defcolor = engine::Color::White();

    void Init(levels::LevleGeneartor* levle, BottleController* bottle, economy::BonusBehuvior* bonus,
              const std::vector<engine::SpriteRenderer*>& sr);
    void UpdateData() {}  // the badge: comes with the economy issue
    void Press() {}       // the tap on the placeholder: comes with the economy issue
    void Pressed();       // back to a real bottle's looks
};

}  // namespace decant::board
