#include "app/Scenes.h"

#include "platform/engine/UI.h"
#include "services/small/ButtonClick.h"

namespace decant::app {

void GiveButtonsTheClick(engine::World& world) {
    world.onButtonAdded = [](engine::Button& button) {
        button.gameObject()->AddComponent<services::small::ButtonClick>();
    };
}

void RegisterScenes(engine::World& world, const SceneContext& context) {
    // The context is copied into each builder, so the scenes never point at a caller's temporary.
    world.RegisterScene(kStartupScene, [context](engine::World& w) { BuildStartupScene(w, context); });
    world.RegisterScene(kTutorialScene, [context](engine::World& w) { BuildTutorialScene(w, context); });
    world.RegisterScene(kGameScene, [context](engine::World& w) { BuildGameScene(w, context); });
    world.RegisterScene(kAuthoringScene, [context](engine::World& w) { BuildAuthoringScene(w, context); });
}

}  // namespace decant::app
