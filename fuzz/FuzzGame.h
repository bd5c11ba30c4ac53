#pragma once

// One game for every input of a fuzz target that plays: built once, headless on the game scene in a scratch
// data folder of its own, and put back after each input from what the input may have changed (the data
// folder's files, the preferences, the daily puzzle in play, the scene). Building a whole game per input
// would cost many times the input itself.

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "FuzzSupport.h"
#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/Scenes.h"
#include "platform/device/Device.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/FolderLock.h"

namespace decant::fuzz {

class Game {
  public:
    explicit Game(const std::string& folder) {
        // A scratch folder needs no flush to the disk, and waiting for one would cost more than the input.
        store::CurrentFileCalls().fsync = [](int) { return 0; };
        app::Options options;
        options.command = "drive";
        options.headless = true;
        options.scene = app::kGameScene;
        options.dataDir = (Scratch() / folder).string();
        std::string error;
        app_ = app::GameApp::Create(options, &error);
        if (!app_) __builtin_trap();
        app_->Start();
        driver_ = std::make_unique<app::Driver>(*app_);
        Reset();
    }

    // Before each input: `prepare` puts in place what the input needs before the game scene loads
    // (preferences, a file in the data folder), then the scene loads and starts.
    template <typename Prepare>
    void Load(Prepare prepare) {
        prepare(*app_);
        app_->world().LoadSceneNow(app::kGameScene);
        app_->Frame(app_->options().step);
    }
    void Load() {
        Load([](app::GameApp&) {});
    }

    // After each input: the scene unloaded, the data folder emptied (its lock stays), the preferences and
    // the daily puzzle cleared. Every input starts from the same game and the memory it takes it gives back,
    // unless it leaks.
    void Reset() {
        app_->world().UnloadScene();
        app_->writer().Drain();  // nothing of the input still lands in the folder
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(app_->dataDir(), ec)) {
            if (entry.path().filename() != store::kLockFileName)
                std::filesystem::remove_all(entry.path(), ec);
        }
        app_->session().daily.reset();
        app_->prefs().DeleteAll();
        app_->prefs().Flush();
        app_->writer().Drain();
    }

    app::GameApp& app() { return *app_; }
    app::Driver& driver() { return *driver_; }

  private:
    device::ScopedHeadlessDevice device_;
    std::unique_ptr<app::GameApp> app_;
    std::unique_ptr<app::Driver> driver_;
};

}  // namespace decant::fuzz
