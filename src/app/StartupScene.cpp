#include "app/Scenes.h"
#include "platform/engine/Camera.h"

namespace decant::app {

// The start-up scene: a camera until the loader and consent panel arrive.
void BuildStartupScene(engine::World& world, const SceneContext& /*context*/) {
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
}

}  // namespace decant::app
