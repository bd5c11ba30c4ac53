#pragma once

// The player's notice that progress is not being kept: a strip at the top of every scene that never takes
// a press. It says when the preference file could not be loaded (this run is not saved), when the data
// folder cannot be written, and while saving keeps failing (the game keeps trying).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/UI.h"
#include "platform/store/BackgroundWriter.h"
#include "platform/store/PrefStore.h"

namespace decant::app {

// Counts the frames in a row that end with saving failing: the preference store's last flush, or the last
// write of any file the writer takes (the save files, the bests, the preferences). Frames are what the player
// sees pass; how many attempts the writer thread finished in that time depends on the machine.
class SaveFailureWatch {
  public:
    SaveFailureWatch(const store::PrefStore* prefs, const store::BackgroundWriter* writer)
        : prefs_(prefs), writer_(writer) {}
    // Once a frame, after the frame's flush.
    void EndOfFrame();
    int failingFrames() const { return failingFrames_; }

  private:
    const store::PrefStore* prefs_;
    const store::BackgroundWriter* writer_;
    int failingFrames_ = 0;
};

class StorageNotice : public engine::Component {
  public:
    static constexpr const char* kObjectName = "StorageNotice";
    static constexpr const char* kNotLoaded =
        "Your progress could not be loaded. This game will not be saved.";
    static constexpr const char* kPlayingPrevious =
        "Your latest progress could not be read; playing from the copy before it. This game will not be "
        "saved.";
    static constexpr const char* kCannotSave = "Progress cannot be saved right now. Still trying.";
    // Frames in a row with saving failing (tried again every frame) before the notice shows: a passing
    // failure is not news.
    static constexpr int kFailingFramesBeforeNotice = 30;

    // Where failing frames are counted (may be null: only `permanent` is shown).
    const SaveFailureWatch* watch = nullptr;
    // Set at start when this run keeps nothing (the file could not be read, the folder cannot be written).
    std::string permanent;

    void Update() override;
    // The text shown now; empty when the notice is hidden.
    std::string Message() const;
    // Whether saving has failed long enough to tell the player.
    static bool SavingKeepsFailing(const SaveFailureWatch& watch) {
        return watch.failingFrames() >= kFailingFramesBeforeNotice;
    }

    engine::GameObject* strip = nullptr;
    engine::Text* text = nullptr;
};

// Builds the notice (shown while it has something to say) as an object that survives scene loads.
StorageNotice* BuildStorageNotice(engine::World& world, const SaveFailureWatch* watch, std::string permanent);

}  // namespace decant::app
