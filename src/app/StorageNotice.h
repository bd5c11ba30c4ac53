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

class StorageNotice : public engine::Component {
  public:
    static constexpr const char* kObjectName = "StorageNotice";
    static constexpr const char* kNotLoaded =
        "Your progress could not be loaded. This game will not be saved.";
    static constexpr const char* kCannotSave = "Progress cannot be saved right now. Still trying.";
    // Failed writes of one file in a row (one try a frame at most) before the notice shows: a passing
    // failure is not news.
    static constexpr int kFailuresBeforeNotice = 30;

    // Where failures are counted: the preference store's flushes, and every file the writer takes (the
    // save files, the bests, the preferences); either may be null.
    const store::PrefStore* prefs = nullptr;
    const store::BackgroundWriter* writer = nullptr;
    // Set at start when this run keeps nothing (the file could not be read, the folder cannot be written).
    std::string permanent;

    void Update() override;
    // The text shown now; empty when the notice is hidden.
    std::string Message() const;
    // Whether saving has failed long enough to tell the player.
    static bool SavingKeepsFailing(const store::PrefStore* prefs, const store::BackgroundWriter* writer);

    engine::GameObject* strip = nullptr;
    engine::Text* text = nullptr;
};

// Builds the notice (shown while it has something to say) as an object that survives scene loads.
StorageNotice* BuildStorageNotice(engine::World& world, const store::PrefStore& prefs,
                                  const store::BackgroundWriter* writer, std::string permanent);

}  // namespace decant::app
