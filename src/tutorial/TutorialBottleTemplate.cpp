/*
 * Builds the tutorial bottle by wrapping the game's own template: the new build function runs the
 * game's build on the root, then adds the TutorialBottle and its two hidden marks.
 */
#include "tutorial/TutorialBottleTemplate.h"

#include <string>

#include "board/BottleController.h"
#include "board/BottleTemplate.h"
#include "platform/engine/Rendering.h"
#include "tutorial/TutorialBottle.h"

namespace decant::tutorial {

namespace {
constexpr float kCheckSize = 0.7f;                           // world units
// Measured from the bottle's origin. A 0.7 mark centred here has its lower edge 0.4 units above
// half the bottle's height.
constexpr float kCheckY = board::kBottleHeight / 2 + 0.75f;  // above the cork
constexpr int kCheckOrder = 12;                              // above the bottle, also while it pours

// Makes the mark a child of the bottle, so it follows every move, and leaves it inactive until
// ShowCheck turns it on.
engine::GameObject* Mark(engine::GameObject& root, const std::string& name, const std::string& sprite,
                         engine::Color color, float size) {
    engine::GameObject* o = root.world().CreateObject(name, &root.transform());
    o->transform().setLocalPosition({0, kCheckY, 0});
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->color = color;
    sr->size = {size, size};
    sr->sortingOrder = kCheckOrder;
    o->SetActive(false);
    return o;
}
}  // namespace

engine::Template MakeTutorialBottleTemplate(const common::BottleStyle& style,
                                            const std::vector<engine::Color>& topBaseColor,
                                            const std::vector<engine::Color>& topElipseColor) {
    engine::Template game = board::MakeBottleTemplate(style, topBaseColor, topElipseColor);
    engine::Template t;
    t.name = "TutorialBottle";
    // The game template is captured by value, since the function object outlives this call.
    t.build = [game](engine::GameObject& root) {
        // Has to run first, because the GetComponent below looks for the BottleController that
        // this build adds.
        game.build(root);
        auto* tutorial = root.AddComponent<TutorialBottle>();
        tutorial->bottle = root.GetComponent<board::BottleController>();
        // The pictures carry their own green and red.
        tutorial->trueCheck = Mark(root, "trueCheck", "check", engine::Color::White(), kCheckSize);
        tutorial->falseCheck = Mark(root, "falseCheck", "cross", engine::Color::White(), kCheckSize);
    };
    return t;
}

}  // namespace decant::tutorial
