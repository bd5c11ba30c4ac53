#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Options.h"
#include "app/Scenes.h"
#include "app/StorageNotice.h"
#include "levels/DataLoader.h"
#include "platform/engine/World.h"
#include "platform/sim/SimulatedSdks.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/DataDir.h"
#include "platform/store/FolderLock.h"
#include "platform/store/PrefStore.h"

namespace decant::app {

// One run of the game: the authored data, the World with its scenes, the preference store of the
// data folder. `decant play`, `decant drive`, the bot and the flow tests all run the game through it.
class GameApp {
  public:
    // The exit code of a run that could not start: bad authored data, and a data folder another run holds.
    static constexpr int kExitBadData = 2;
    static constexpr int kExitFolderInUse = 3;

    // Reads the authored data and opens the data folder, taking its lock (one game per data folder). On
    // bad data answers nullptr with *error set to one line naming the file, the JSON path and what was
    // expected; when another run holds the folder, nullptr with one line saying so. `exitCode` receives the
    // matching code.
    static std::unique_ptr<GameApp> Create(const Options& options, std::string* error,
                                           int* exitCode = nullptr);
    ~GameApp();

    // Loads the first scene (--scene, default 0). Call once, before the first frame.
    void Start();
    // One frame of the given length (seconds of unscaled time).
    void Frame(double seconds) { world_.Frame(seconds); }
    // Tells the game it is quitting, flushes the store and waits for every file write handed over. Answers
    // the files whose last write failed (each logged), empty when everything is on disk; later calls answer
    // the same.
    const std::vector<std::filesystem::path>& Quit();

    engine::World& world() { return world_; }
    store::PrefStore& prefs() { return prefs_; }
    store::BackgroundWriter& writer() { return writer_; }
    const levels::GameData& data() const { return data_; }
    const Options& options() const { return options_; }
    // Empty when no folder could be chosen (no --data-dir, XDG_DATA_HOME or HOME).
    const std::filesystem::path& dataDir() const { return context_.dataDir; }
    PlaySession& session() { return session_; }

    // The level on screen is being played (not won, no panel or list over it, not paused): the front end
    // keeps the screen awake only then.
    bool LevelInPlay() const;
    // The level on screen was won (its win screen may be up).
    bool LevelWon() const;

    // The driver's `state` answer for the current frame.
    nlohmann::json State();
    // The puzzle code of the game scene's starting board (a one-off puzzle's, the daily's, the level's);
    // null outside the game scene or when the board has no code.
    nlohmann::json PuzzleCodeOfStart() const;
    // The simulated SDKs of this run (the ad network, analytics receivers, remote config, push).
    sim::SimulatedSdks& sdks() { return *sdks_; }

    // Whether this run's progress is written (false when the preference file could not be read or the data
    // folder cannot be chosen, made or written; the player is told and the run plays on in memory).
    bool keepsProgress() const { return context_.keepsProgress; }

  private:
    GameApp(Options options, levels::GameData data, SceneContext context, store::ResolvedDataDir folder,
            std::unique_ptr<store::FolderLock> lock, sim::SimConfig simConfig);
    Options options_;
    levels::GameData data_;
    PlaySession session_;
    SceneContext context_;
    engine::World world_;
    // Saves and preference flushes leave the frame here; declared before the store so it outlives it.
    store::BackgroundWriter writer_;
    store::BackgroundWriter* previousWriter_ = nullptr;
    store::PrefStore prefs_;
    store::PrefStore* previousPrefs_ = nullptr;
    SaveFailureWatch saveWatch_{&prefs_, &writer_};
    std::unique_ptr<sim::SimulatedSdks> sdks_;  // declared after the World: gone before it
    std::unique_ptr<store::FolderLock> lock_;
    std::string storageProblem_;       // why this run keeps nothing, for the player's notice
    StorageNotice* notice_ = nullptr;  // built when there is something to tell; survives scene loads
    bool quit_ = false;
    std::vector<std::filesystem::path> unwritten_;  // what the final flush could not write
};

// The authored data folder of this build: --data, else $DECANT_DATA, else the source tree's data/.
std::filesystem::path ContentDir(const Options& options);

}  // namespace decant::app
