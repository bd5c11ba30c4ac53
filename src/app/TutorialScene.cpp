#include "app/Scenes.h"
#include "platform/engine/Camera.h"

namespace decant::app {

// The tutorial scene: a camera until the tutorial arrives.
void BuildTutorialScene(engine::World& world, const SceneContext& /*context*/) {
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
}

}  // namespace decant::app
