#include <memory>

#include "app/Scenes.h"
#include "levels/LevelCreator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"

namespace decant::app {

namespace {

// One control per public operation of the generator, named after it, in a column on the left.
void OperationButton(engine::World& world, engine::Transform* canvas, const std::string& name, float y,
                     std::function<void()> operation) {
    engine::GameObject* o = world.CreateObject(name, canvas);
    o->transform().setPosition({140, y, 0});
    o->AddComponent<engine::UIRect>()->size = {240, 80};
    o->AddComponent<engine::Image>()->color = engine::Color{0.2f, 0.25f, 0.35f, 1};
    auto* button = o->AddComponent<engine::Button>();
    button->onClick.Add([operation = std::move(operation)] { operation(); });
    engine::GameObject* label = world.CreateObject(name + "_label", &o->transform());
    label->transform().setPosition({140, y, 0});
    label->AddComponent<engine::UIRect>()->size = {240, 80};
    auto* text = label->AddComponent<engine::Text>();
    text->text = name;
    text->fontSize = 28;
}

}  // namespace

// The authoring scene: a camera, the level generator `LevelCreator` with the palette of the game settings
// (entry 0 of TopBaseColor matches no liquid and is left out) and its own copy of the catalogue, and a
// control for each of its operations. The budget, level number and bottle count are set by whoever opens
// the scene (the `decant levels` command) before its first frame.
void BuildAuthoringScene(engine::World& world, const SceneContext& context) {
    world.CreateObject("Main Camera")->AddComponent<engine::Camera>();

    auto* creator = world.CreateObject("LevelCreator")->AddComponent<levels::LevelCreator>();
    creator->GameLevelSettings = std::make_shared<common::GameLevelSettings>();
    if (const levels::GameData* data = context.data) {
        *creator->GameLevelSettings = data->levels;
        const auto& palette = data->settings.TopBaseColor;
        if (palette.size() > 1) creator->ColorsBase.assign(palette.begin() + 1, palette.end());
    }

    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Transform* c = &canvas->transform();
    engine::Weak<levels::LevelCreator> weak(creator);
    auto bind = [weak](void (*op)(levels::LevelCreator&)) {
        return [weak, op] {
            if (auto* lc = weak.get()) op(*lc);
        };
    };
    OperationButton(world, c, "LevelSetUp", 200, bind([](levels::LevelCreator& lc) { lc.LevelSetUp(); }));
    OperationButton(world, c, "RegenBottles", 300, bind([](levels::LevelCreator& lc) { lc.RegenBottles(); }));
    OperationButton(world, c, "SaveLevel", 400, bind([](levels::LevelCreator& lc) { lc.SaveLevel(); }));
    OperationButton(world, c, "SetUpColor", 500, bind([](levels::LevelCreator& lc) { lc.SetUpColor(); }));
    OperationButton(world, c, "SetUp", 600, bind([](levels::LevelCreator& lc) { lc.SetUp(); }));
}

}  // namespace decant::app
