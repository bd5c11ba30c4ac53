#include <string>
#include <vector>

#include "app/BoardStage.h"
#include "app/Scenes.h"
#include "app/TurnPhoneHint.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"
#include "services/small/CameraConstantWidth.h"
#include "shell/SceanLoader.h"
#include "tutorial/TutorialBottleTemplate.h"
#include "tutorial/TutorialGameController.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::app {

namespace {
using engine::kDesignHeight;
using engine::kDesignWidth;
constexpr int kHandOrder = 30;  // above the bottles and their marks

engine::Button* TextButton(engine::World& world, const std::string& name, engine::Transform* parent,
                           engine::Vector2 centre, engine::Vector2 size, const std::string& text,
                           engine::Color color) {
    engine::GameObject* o = UiObject(world, name, parent, centre, size);
    auto* image = o->AddComponent<engine::Image>();
    image->color = color;
    image->cornerRadius = 24;
    Label(world, name + "Label", &o->transform(), centre, size, text, 40);
    return o->AddComponent<engine::Button>();
}
}  // namespace

// The tutorial scene: the board of the current step with its guide (hand and check marks), the step bar and
// headline, the input-blocking overlay, the win panel after step 3, and the transitions behind the fade.
void BuildTutorialScene(engine::World& world, const SceneContext& context) {
    GiveButtonsTheClick(world);
    const levels::GameData* data = context.data;
    const float unitsAcross = data ? data->layouts.worldUnitsAcross : 10.0f;
    const float unitsHigh = unitsAcross * kDesignHeight / kDesignWidth;
    engine::GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = unitsHigh / 2;
    cameraObject->AddComponent<services::small::CameraConstantWidth>();
    if (!data) return;

    BoardStage stage = BuildBoardStage(world, *data, unitsAcross, unitsHigh);
    engine::LineRenderer* line = stage.line;

    // The guiding hand points up at a bottle from below its base.
    engine::GameObject* hand = world.CreateObject("AnimMover");
    auto* handSprite = hand->AddComponent<engine::SpriteRenderer>();
    handSprite->sprite = "hand";
    handSprite->size = {1.1f, 1.1f};
    handSprite->sortingOrder = kHandOrder;

    // The step bar, its caption and the headline; nothing here takes presses.
    engine::GameObject* hud = world.CreateObject("Canvas");
    hud->AddComponent<engine::Canvas>()->sortingOrder = 0;
    engine::Transform* hudT = &hud->transform();
    engine::Image* bar = ProgressBar(world, "TutorialFilleBack", "TutorialFille", hudT, {360, 130}, {420, 30},
                                     {{1, 1, 1, 0.25f}, {0.35f, 0.8f, 0.95f, 1}, 15});
    engine::Text* caption = Label(world, "TutorialText", hudT, {360, 180}, {420, 50}, "", 30);
    engine::Text* header = Label(world, "header", hudT, {360, 290}, {680, 90}, "", 48);

    auto* game =
        world.CreateObject("TutorialGameController")->AddComponent<tutorial::TutorialGameController>();
    game->lineRenderer = line;
    game->AnimMover = hand;
    game->Offset = {0.25f, -2.0f};

    BuildTurnPhoneHint(world);
    shell::SceanLoader* loader = shell::BuildSceanLoader(world, stage.background);

    auto* manager = world.CreateObject("TutorialGameManager")->AddComponent<tutorial::TutorialGameManager>();
    manager->sceanLoader = loader;
    manager->header = header;

    // The tester's skip button wins the step at once.
    engine::Button* skip =
        TextButton(world, "SkipButton", hudT, {600, 1200}, {200, 80}, "Skip", {0.5f, 0.5f, 0.55f, 1});
    skip->onClick.Add([manager] { manager->winLevel(); });
    skip->gameObject()->SetActive(false);
    manager->SkipButton = skip->gameObject();

    engine::GameObject* blocked = BuildBlockedOverlay(world);
    manager->Blocked = blocked;

    engine::GameObject* panels = world.CreateObject("PanelsCanvas");
    panels->AddComponent<engine::Canvas>()->sortingOrder = 200;
    engine::GameObject* winPanel =
        UiObject(world, "WinPanel", &panels->transform(), {kDesignWidth / 2, kDesignHeight / 2},
                 {kDesignWidth, kDesignHeight});
    winPanel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.7f};
    engine::Transform* winT = &winPanel->transform();
    // The title and the buttons on a card of their own, clear of the board.
    // As wide as the screen's margins allow: the board's outer bottles stay under it.
    auto* card = UiObject(world, "WinCard", winT, {360, 670}, {700, 560})->AddComponent<engine::Image>();
    card->color = {0.16f, 0.18f, 0.3f, 1};
    card->cornerRadius = 32;
    card->raycastTarget = false;
    Label(world, "WinTitle", winT, {360, 480}, {540, 120}, "Well done!", 64);
    TextButton(world, "StartGame", winT, {360, 700}, {440, 120}, "Play", {0.1f, 0.5f, 0.27f, 1})
        ->onClick.Add([manager] { manager->StartGame(); });
    TextButton(world, "RetryTutorial", winT, {360, 860}, {440, 100}, "Again", {0.3f, 0.45f, 0.8f, 1})
        ->onClick.Add([manager] { manager->RetryTutorial(); });
    winPanel->SetActive(false);
    manager->WinPanel = winPanel;

    auto* level =
        world.CreateObject("TutorialLevelInstance")->AddComponent<tutorial::TutorialLevelInstance>();
    level->tutorialGameManager = manager;
    level->sceanLoader = loader;
    level->tutorialGameController = game;
    level->generalGameSettings = &data->settings;
    level->levelSettings = &data->tutorial;
    // The tutorial plays in the first bottle style, whatever the player chose in the shop.
    const common::BottleStyle style =
        !data->settings.shopTubes.empty() && data->settings.shopTubes[0].objectPrefab
            ? *data->settings.shopTubes[0].objectPrefab
            : common::BottleStyle{};
    level->bottlePrefab = tutorial::MakeTutorialBottleTemplate(style, data->settings.TopBaseColor,
                                                               data->settings.TopElipseColor);
    GiveStage(*level, std::move(stage));
    level->TutorialFille = bar;
    level->TutorialText = caption;
    manager->tutorialLevelInstance = level;
    game->tutorialLevelInstance = level;
}

}  // namespace decant::app
