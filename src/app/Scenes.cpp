#include "app/Scenes.h"

namespace decant::app {

void RegisterScenes(engine::World& world, const SceneContext& context) {
    // The context is copied into each builder, so the scenes never point at a caller's temporary.
    world.RegisterScene(kStartupScene, [context](engine::World& w) { BuildStartupScene(w, context); });
    world.RegisterScene(kTutorialScene, [context](engine::World& w) { BuildTutorialScene(w, context); });
    world.RegisterScene(kGameScene, [context](engine::World& w) { BuildGameScene(w, context); });
    world.RegisterScene(kAuthoringScene, [context](engine::World& w) { BuildAuthoringScene(w, context); });
}

}  // namespace decant::app
