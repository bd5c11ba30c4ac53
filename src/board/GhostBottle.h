#pragma once

#include <array>
#include <string>
#include <vector>

#include "board/BoardLinks.h"
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rendering.h"

namespace decant::board {

class BottleController;

// The badge of the extra-bottle slot, sitting on the placeholder bottle (its BonusObject): it tints the
// bottle, shows how many extra bottles are owned (or an offer picture when none), and a tap on the
// placeholder spends one, turning it into an ordinary empty bottle for the rest of the level.
class GhostBottle : public engine::Component {
  public:
    static constexpr int kLayerStep = 20;  // sorting orders UpLayer/DownLayer move the badge by

    BottleController* bottleController = nullptr;
    LevelLink* levleGeneartor = nullptr;
    BonusLink* bonusBehuvior = nullptr;                   // also offers an extra bottle when none is owned
    std::vector<engine::SpriteRenderer*> SortingSprites;  // the bottle's own sprites: they carry the tint
    std::vector<engine::SpriteRenderer*> SortingSprite;   // the badge's own sprites
    engine::TextLabel* Text = nullptr;
    engine::GameObject* TextObject = nullptr;
    engine::SpriteRenderer* Value = nullptr;  // the badge's children "Value" and "Plus" when left unset
    engine::SpriteRenderer* Plus = nullptr;
    // Pictures for Value and Plus: [0] an extra bottle is owned, [1] none is (the offer).
    std::array<std::string, 2> Header{"icon:extra", "icon:extra"};
    std::array<std::string, 2> Center{"check", "icon:ad"};
    engine::Color color{1, 1, 1, 0.45f};  // the placeholder tint
    engine::Color defcolor = engine::Color::White();

    void Init(LevelLink* levle, BottleController* bottle, BonusLink* bonus,
              const std::vector<engine::SpriteRenderer*>& sr);
    // Refreshes the badge from the owned count "Bonus_0".
    void UpdateData();
    // The tap on the placeholder: spends an extra bottle, or opens its offer when none is owned.
    void Press();
    // Back to a real bottle's looks.
    void Pressed();
    void UpLayer();
    void DownLayer();

  private:
    bool Spent() const;
};

}  // namespace decant::board
