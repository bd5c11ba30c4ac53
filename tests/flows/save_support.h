#pragma once

// The game scene with a persistent data folder, so the save file is wired: the board's test scene, loaded
// again once the folder is set. Restart() reloads the game scene as leaving and reopening the level does.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "../store/StoreTestSupport.h"
#include "../support/RecordingAnalytics.h"
#include "platform/sdk/Sdks.h"
#include "platform/store/AtomicFile.h"
#include "services/Singleton.h"

namespace decant::levels::testing {

using board::testing::Board;
using board::testing::MakeLevel;
using testsupport::RecordingAnalytics;

class SavedBoard {
  public:
    // Plays `level` as level number `number`; `before` runs on the fresh preference store (with the data
    // folder already made) before the scene that has the save file loads.
    SavedBoard(const common::Level& level, int number, const std::function<void(SavedBoard&)>& before = {})
        : board_(std::make_unique<Board>(level, number)) {
        services::ResetAllSingletons();
        board().context.dataDir = dir.path();
        if (before) before(*this);
        Restart();
    }
    ~SavedBoard() {
        board_.reset();
        services::ResetAllSingletons();
    }
    SavedBoard(const SavedBoard&) = delete;
    SavedBoard& operator=(const SavedBoard&) = delete;

    Board& board() { return *board_; }
    LevleGeneartor& levle() { return *board_->levle; }

    // Loads the game scene afresh and runs until its bottles have started.
    void Restart() {
        board().world.LoadScene(app::kGameScene);
        board().Frame();
        Refresh();
    }
    // Frames until the game asked for has loaded the game scene again (a fade takes its time); then as
    // Restart. False when it did not within `limit` seconds.
    bool RunUntilReloaded(double limit = 5) {
        // By object id: a new level controller may take the old one's address.
        const auto idNow = [this]() -> std::uint64_t {
            auto* levle = board().world.FindObjectOfType<LevleGeneartor>();
            return levle ? levle->gameObject()->id() : 0;
        };
        const std::uint64_t before = idNow();
        const bool reloaded = board().RunUntil([&] { return idNow() != before; }, limit);
        if (reloaded) Refresh();
        return reloaded;
    }
    // A pour through taps, run until the board is idle again.
    void Pour(int from, int to) {
        board().Tap(from);
        board().Tap(to);
        board().Settle();
    }

    std::filesystem::path File() const { return dir / "SaveLine.json"; }
    std::string Contents() const { return store::ReadFile(File()).value_or("<missing>"); }
    void WriteFile(const std::string& text) const { std::ofstream(File(), std::ios::binary) << text; }
    int DataIsSave() const { return store::Prefs::GetInt(common::keys::DataIsSave, -1); }
    // Every bottle's layers, bottom first, "|" between bottles.
    std::string Layers() {
        std::string all;
        for (int i = 0; i < board().count(); ++i)
            all += (i ? "|" : "") + board().Colors(i);
        return all;
    }

    store::testing::TempDir dir;
    RecordingAnalytics analytics;
    sdk::ScopedSdks sdks{sdk::SdkSet{.secondary = &analytics}};

  private:
    void Refresh() {
        board().levle = board().world.FindObjectOfType<LevleGeneartor>();
        board().game = board().world.FindObjectOfType<board::GameController>();
        board().bonus = board().world.FindObjectOfType<economy::BonusBehuvior>();
        board().Frames(2);
    }
    std::unique_ptr<Board> board_;
};

}  // namespace decant::levels::testing
