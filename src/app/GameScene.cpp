#include "app/Scenes.h"
#include "platform/engine/Camera.h"

namespace decant::app {

// The game scene: a camera until the board arrives.
void BuildGameScene(engine::World& world, const SceneContext& /*context*/) {
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
}

}  // namespace decant::app
