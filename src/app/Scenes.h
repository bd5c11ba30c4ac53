#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "common/PuzzleCode.h"
#include "common/Scenes.h"
#include "levels/DailyRecipe.h"
#include "levels/DataLoader.h"
#include "platform/engine/World.h"

namespace decant::app {

using common::kAuthoringScene;
using common::kGameScene;
using common::kStartupScene;
using common::kTutorialScene;

// What one run carries from a game scene to the next beyond the preference store.
struct PlaySession {
    // Set while the game scenes play the daily puzzle: its board and its date.
    std::optional<common::Level> daily;
    levels::CivilDate dailyDate;
    // Set while the game scenes play a one-off puzzle opened from a code: its board and its code.
    std::optional<common::Puzzle> puzzle;
    std::string puzzleCode;
    // The device's local date (a run may fix it); unbound: no daily puzzle.
    std::function<levels::CivilDate()> today;
};

// What the scene builders wire into the scenes they build: the authored data (read-only, shared by
// every scene) and the run's folders. It outlives the World.
struct SceneContext {
    const levels::GameData* data = nullptr;
    std::filesystem::path dataDir;     // persistent data folder of this run
    std::filesystem::path contentDir;  // the authored data folder (data/)
    // False when nothing of this run may be written over the data folder's progress (its preference file
    // could not be read) or the folder cannot be written: the game scene then keeps no save file.
    bool keepsProgress = true;
    // The board's searches on a worker thread (a desktop window); otherwise a fixed number of states a
    // frame, so headless runs, the driver and the tests are the same frame by frame.
    bool searchOnWorker = false;
    PlaySession* session = nullptr;  // owned by the run; null in a bare test scene
};

void BuildStartupScene(engine::World& world, const SceneContext& context);
void BuildTutorialScene(engine::World& world, const SceneContext& context);
void BuildGameScene(engine::World& world, const SceneContext& context);
void BuildAuthoringScene(engine::World& world, const SceneContext& context);

// Every button made in `world` from now on carries the click behaviour (ButtonClick). Each builder of a
// game scene calls it first.
void GiveButtonsTheClick(engine::World& world);

// Registers the builders above under their build indices.
void RegisterScenes(engine::World& world, const SceneContext& context);

}  // namespace decant::app
