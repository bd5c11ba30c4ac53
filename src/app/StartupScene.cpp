#include "app/Scenes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "shell/GDRP.h"
#include "shell/Loader.h"

namespace decant::app {

// The start-up scene: the loading screen with its bar, and the loader that asks for consent on the first
// run, waits for the services and moves on to the tutorial or the game.
void BuildStartupScene(engine::World& world, const SceneContext& /*context*/) {
    GiveButtonsTheClick(world);
    auto* camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.09f, 0.11f, 0.2f, 1};

    engine::GameObject* screen = world.CreateObject("LoadingScreen");
    screen->AddComponent<engine::Canvas>()->sortingOrder = 0;
    engine::Transform* root = &screen->transform();

    // The background swallows presses: nothing under the loading screen is meant to be touched.
    UiObject(world, "LoadingBackground", root, {360, 640}, {720, 1280})
        ->AddComponent<engine::Image>()
        ->color = {0.09f, 0.11f, 0.2f, 1};
    Label(world, "LoadingTitle", root, {360, 480}, {640, 140}, "Decant", 96);

    engine::Image* bar = ProgressBar(world, "LoadingBarBack", "filled", root, {360, 900}, {520, 36},
                                     {{1, 1, 1, 0.18f}, {0.35f, 0.8f, 0.95f, 1}, 18});
    Label(world, "LoadingText", root, {360, 960}, {520, 50}, "Loading...", 30, engine::Weight::Regular);

    // A root object of its own: the loader outlives the scene until the next one has loaded.
    auto* loader = world.CreateObject("Loader")->AddComponent<shell::Loader>();
    loader->GDRP = shell::GDRP::PanelTemplate();
    loader->filled = bar;
}

}  // namespace decant::app
