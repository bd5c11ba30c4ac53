#include "app/BoardStage.h"
#include "app/GameSceneParts.h"
#include "board/GameController.h"
#include "economy/BonusBehuvior.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UI.h"
#include "platform/engine/UiBuild.h"

namespace decant::app {

namespace {
using engine::kDesignHeight;
using engine::kDesignWidth;
constexpr float kLevelRowY = 180;  // the level numbers and their bar, below the top row of controls

}  // namespace

// The board's part: camera and background, the layout holders, the bottles' parent, the pouring line, the
// input controller, the bonus inventory, the level controller, and the level labels with the progress bar.
void BuildGameSceneBoard(GameSceneParts& parts) {
    engine::World& world = parts.world;
    const levels::GameData* data = parts.context.data;
    const float unitsAcross = data ? data->layouts.worldUnitsAcross : 10.0f;
    const float unitsHigh = unitsAcross * kDesignHeight / kDesignWidth;

    auto* camera = world.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->orthographicSize = unitsHigh / 2;
    parts.camera = camera;
    if (!data) return;

    BoardStage stage = BuildBoardStage(world, *data, unitsAcross, unitsHigh);
    engine::LineRenderer* line = stage.line;

    auto* bonus = world.CreateObject("BonusBehuvior")->AddComponent<economy::BonusBehuvior>();
    auto* game = world.CreateObject("GameController")->AddComponent<board::GameController>();
    game->bonusBehuvior = bonus;
    game->lineRenderer = line;

    engine::GameObject* hud = world.CreateObject("Canvas");
    hud->AddComponent<engine::Canvas>()->sortingOrder = 0;
    engine::Transform* hudT = &hud->transform();
    parts.hud = hudT;
    // The top rows stay clear of the top 4% of the screen (cut-outs and rounded corners live there).
    auto* levelNumber = Label(world, "levelNumber", hudT, {150, kLevelRowY}, {200, 60}, "", 44);
    auto* levelNumberLast = Label(world, "levelNumberLast", hudT, {570, kLevelRowY}, {200, 60}, "", 44);
    engine::Image* bar =
        ProgressBar(world, "FilledBack", "Filled", hudT, {360, kLevelRowY}, {300, 26}, {{1, 1, 1, 0.25f}});
    engine::Text* winButton =
        Label(world, "levelNumber_winPanel_button", hudT, {360, 900}, {200, 60}, "", 40);
    winButton->gameObject()->SetActive(false);  // the win flow moves it onto its next-level button

    engine::GameObject* blocked = BuildBlockedOverlay(world);
    parts.blocked = blocked;

    engine::GameObject* panels = world.CreateObject("PanelsCanvas");
    panels->AddComponent<engine::Canvas>()->sortingOrder = 200;
    parts.panels = &panels->transform();

    auto* levle = world.CreateObject("LevleGeneartor")->AddComponent<levels::LevleGeneartor>();
    levle->bonusBehuvior = bonus;
    levle->gameController = game;
    levle->generalGameSettings = &data->settings;
    levle->levelSettings = &data->levels;
    levle->TopBaseColor = data->settings.TopBaseColor;
    levle->Blocked = blocked;
    GiveStage(*levle, std::move(stage));
    levle->levelNumber = levelNumber;
    levle->levelNumberLast = levelNumberLast;
    levle->levelNumber_winPanel_button = winButton;
    levle->Filled = bar;
    parts.levle = levle;
    parts.game = game;
    parts.bonus = bonus;
}

// The game scene, part by part. The board's part comes first: the others wire into what it made.
void BuildGameScene(engine::World& world, const SceneContext& context) {
    GiveButtonsTheClick(world);
    GameSceneParts parts{world, context};
    BuildGameSceneBoard(parts);
    if (!parts.levle) return;  // no authored data: a bare scene
    BuildGameSceneShell(parts);
    BuildGameSceneSave(parts);
    BuildGameSceneEconomy(parts);
    BuildGameSceneWinFlow(parts);
    BuildGameSceneWheelShop(parts);
    BuildGameSceneTutorial(parts);
    BuildGameSceneAdvice(parts);
    BuildGameSceneDaily(parts);
    BuildGameScenePuzzle(parts);
}

}  // namespace decant::app
