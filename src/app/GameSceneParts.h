#pragma once

#include <functional>
#include <string>

#include "app/Scenes.h"
#include "platform/engine/Camera.h"
#include "platform/engine/World.h"

namespace decant::board {
class GameController;
}
namespace decant::economy {
class BonusBehuvior;
class WinningLogic;
}  // namespace decant::economy
namespace decant::levels {
class LevleGeneartor;
}
namespace decant::shell {
class GameScManger;
class SceanLoader;
}  // namespace decant::shell

namespace decant::app {

// The top row of controls (settings, level list, hint, daily) and the coin counter, design pixels.
inline constexpr float kTopRowY = 110;

// The game scene is built in parts, one per subsystem, each in its own file. The board part runs
// first and makes what the others wire into; then each part adds its objects and sets the peers'
// fields and hooks. Everything runs inside the scene's build, so no component has woken yet.
struct GameSceneParts {
    engine::World& world;
    const SceneContext& context;
    engine::Camera* camera = nullptr;
    levels::LevleGeneartor* levle = nullptr;
    board::GameController* game = nullptr;
    economy::BonusBehuvior* bonus = nullptr;
    engine::Transform* hud = nullptr;       // the board's own interface (labels, bar, bonus buttons), order 0
    engine::Transform* panels = nullptr;    // panels over the board (win screen, shop, prompts), order 200
    engine::GameObject* blocked = nullptr;  // swallows every press while shown (order 100)
    shell::SceanLoader* sceanLoader = nullptr;
    // Hidden panels that the game scene manager opens.
    engine::GameObject* levelListPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::GameObject* ratePanel = nullptr;
    engine::GameObject* ratePanelSecond = nullptr;
    // Made by the save part: deletes the main level's saved board whichever slot the scene plays in; empty
    // when the scene keeps no save file.
    std::function<void()> deleteMainSave = {};
    // Made by the win flow's part: the interface hub and the win screen.
    shell::GameScManger* gameScManger = nullptr;
    economy::WinningLogic* winningLogic = nullptr;
};

void BuildGameSceneBoard(GameSceneParts& parts);  // camera, layouts, bottles' parent, input, level controller
void BuildGameSceneShell(GameSceneParts& parts);  // transitions, camera fit, level list, settings, prompts
void BuildGameSceneSave(GameSceneParts& parts);   // the save file and the stalemate check
void BuildGameSceneEconomy(GameSceneParts& parts);    // wallet, bonuses, rewards, stalemate panel
void BuildGameSceneWinFlow(GameSceneParts& parts);    // interface hub, win screen, bars, gift boxes
void BuildGameSceneWheelShop(GameSceneParts& parts);  // prize wheel, cosmetics shop
void BuildGameSceneTutorial(GameSceneParts& parts);   // hint overlays of the first levels and the shop
void BuildGameSceneAdvice(GameSceneParts& parts);     // the board's searches, no-win notice, hint, bests
void BuildGameSceneDaily(GameSceneParts& parts);      // the daily puzzle: its button, its game, its panel
void BuildGameScenePuzzle(GameSceneParts& parts);     // a one-off puzzle from a code: its game, its panel

// Loads the game scene afresh, through the scene loader's fade when there is one.
void LoadGameScene(engine::World& world);

// Checks a puzzle code and, when it passes, sets the session to play it (and loads the game scene into
// `world` when given). Answers the failed check's one line, or nothing.
std::string OpenPuzzle(PlaySession& session, const std::string& code, engine::World* world);
// The same for a puzzle already checked.
void PlayPuzzle(PlaySession& session, common::Puzzle puzzle, engine::World* world);

}  // namespace decant::app
