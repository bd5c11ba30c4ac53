#pragma once

// A real game scene for flow tests: the shipped settings and layouts with levels made in code, driven frame
// by frame at the fixed step, with taps through the input path at a bottle's screen point.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../support/SceneRunner.h"
#include "../support/ShippedData.h"
#include "app/Scenes.h"
#include "board/BottleController.h"
#include "board/GameController.h"
#include "common/PrefKeys.h"
#include "economy/BonusBehuvior.h"
#include "levels/DataLoader.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::board::testing {

using testsupport::kStep;
using testsupport::ShippedData;

// Palette colours by letter (entries of the shipped palette).
inline engine::Color Paint(char letter) {
    const char* hex = "00000000";
    switch (letter) {
        case 'R':
            hex = "E53935FF";
            break;
        case 'O':
            hex = "FB8C00FF";
            break;
        case 'Y':
            hex = "FDD835FF";
            break;
        case 'G':
            hex = "43A047FF";
            break;
        case 'B':
            hex = "1E88E5FF";
            break;
        case 'P':
            hex = "8E24AAFF";
            break;
        default:
            break;
    }
    return *engine::Color::FromHex(hex);
}

// "RBB" is three layers, bottom first; letters after a '.' fill the slots above the layers ("BB.BB": two
// layers, four blue slots). Unfilled slots are blank (black).
inline common::Bottle MakeBottle(std::string_view layout) {
    common::Bottle b;
    b.bottleColors.fill(common::kEmptySlotColor);
    int slot = 0;
    int layers = -1;
    for (char c : layout) {
        if (c == '.') {
            layers = slot;
            continue;
        }
        b.bottleColors[static_cast<size_t>(slot++)] = Paint(c);
    }
    b.numberOfColorsInBottle = layers >= 0 ? layers : slot;
    return b;
}

inline common::Level MakeLevel(const std::vector<std::string>& bottles, int toWin) {
    std::vector<common::Bottle> list;
    for (const auto& s : bottles)
        list.push_back(MakeBottle(s));
    return common::Level("test", toWin, std::move(list));
}

// The shipped settings and layouts, with the given catalogue.
inline levels::GameData DataWith(std::vector<common::Level> catalogue) {
    levels::GameData data = ShippedData();
    data.levels.game_levels = std::move(catalogue);
    return data;
}

// A catalogue of `length` levels whose level number `number` is `level` (the others are a small filler).
inline std::vector<common::Level> CatalogueWith(const common::Level& level, int number, int length = 0) {
    if (length < number) length = number;
    std::vector<common::Level> catalogue(static_cast<size_t>(length), MakeLevel({"RB", "BR", ""}, 2));
    catalogue[static_cast<size_t>(number - 1)] = level;
    return catalogue;
}

// The style grants of levels 3, 10 and 15 as already given and the bonus prompts of levels 7 and 9 as
// already shown, so none of their prompts covers the board.
inline void MarkLevelPromptsSeen() {
    for (const char* key :
         {common::keys::StyleGrant_3, common::keys::StyleGrant_10, common::keys::StyleGrant_15,
          common::keys::BonusTutorial_7, common::keys::BonusTutorial_9})
        store::Prefs::SetInt(key, 1);
}

class Board : public testsupport::SceneRunner {
  public:
    // Plays level number `number` of `data`; `before` runs on the fresh preference store before the scene
    // loads. Every frame lasts `frameStep` seconds.
    Board(levels::GameData gameData, int number, const std::function<void()>& before = {},
          double frameStep = kStep)
        : SceneRunner([this]() -> engine::World& { return world; }, frameStep), data(std::move(gameData)) {
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            if (level != engine::LogLevel::Info) warnings.emplace_back(line);
        });
        if (number != 0) store::Prefs::SetInt(common::keys::current_Level_Index, number);  // 0: not stored
        // The prize wheel opens by itself once per launch from level 11 and would cover the board; so do the
        // level-numbered prompts of levels 3, 7, 9, 10 and 15 (their tests delete these keys).
        store::Prefs::SetInt(common::keys::StartSpin, 1);
        MarkLevelPromptsSeen();
        if (before) before();
        context.data = &data;
        world.RegisterScene(app::kGameScene, [this](engine::World& w) { app::BuildGameScene(w, context); });
        world.LoadSceneNow(app::kGameScene);
        levle = world.FindObjectOfType<levels::LevleGeneartor>();
        game = world.FindObjectOfType<GameController>();
        bonus = world.FindObjectOfType<economy::BonusBehuvior>();
        Frames(2);  // the level controller sets up, then the bottles start
    }
    // Plays `level` as level number `number` of a catalogue of at least that length.
    explicit Board(const common::Level& level, int number = 1, const std::function<void()>& before = {})
        : Board(DataWith(CatalogueWith(level, number)), number, before) {}
    ~Board() { engine::Log::SetSink(previousSink_); }
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    BottleController* bottle(int i) const { return levle->bottles.at(static_cast<size_t>(i)); }
    int count() const { return static_cast<int>(levle->bottles.size()); }

    engine::Vector2 ScreenPointOf(int i) const {
        return engine::Camera::main()->WorldToScreenPoint(bottle(i)->transform().position());
    }
    // A press and release at the bottle's screen point, then one frame.
    void Tap(int i) { TapAt(ScreenPointOf(i)); }
    // Frames until no bottle is moving, receiving or waiting for its completion step.
    void Settle() {
        RunUntil([this] {
            for (auto* b : levle->bottles)
                if (b->Active || b->Set || b->notsave) return false;
            return true;
        });
    }
    std::string Colors(int i) const {
        std::string s;
        for (int j = 0; j < bottle(i)->numberOfColorsInBottle; ++j)
            s += LetterOf(bottle(i)->bottleColors[j]);
        return s;
    }
    static char LetterOf(const engine::Color& c) {
        for (char l : std::string("ROYGBP")) {
            if (common::LiquidKey(Paint(l)) == common::LiquidKey(c)) return l;
        }
        return '?';
    }

    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    std::vector<std::string> warnings;
    engine::World world;
    levels::GameData data;
    app::SceneContext context;
    levels::LevleGeneartor* levle = nullptr;
    GameController* game = nullptr;
    economy::BonusBehuvior* bonus = nullptr;

  private:
    engine::Log::Sink previousSink_;
};

}  // namespace decant::board::testing
