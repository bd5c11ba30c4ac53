#pragma once

// The prize wheel and the shop in a real game scene: the board's scene helper with lookups by object name,
// clicks through the UI at an element's centre, and a reload of the scene as a restart or the next level
// makes it (the preference store and the game clock go on).

#include <optional>
#include <string>

#include "../board/BoardTestSupport.h"
#include "economy/ShopList.h"
#include "economy/SpinningWheel.h"
#include "platform/engine/UI.h"

namespace decant::economy::testing {

using board::testing::CatalogueWith;
using board::testing::DataWith;
using board::testing::MakeLevel;

// A level that stays in play: no pour completes a bottle by accident.
inline const common::Level kOpenLevel = MakeLevel({"RB", "BR", "", "RB"}, 2);

// Game data whose catalogue has `length` levels (at least 20) of kOpenLevel.
inline levels::GameData WheelData(int length = 20) {
    return DataWith(CatalogueWith(kOpenLevel, 1, length));
}

class WheelScene : public board::testing::Board {
    // The board fixture keeps the wheel shut ("StartSpin" stored); the wheel's own tests start as a
    // fresh launch, where the wheel may open by itself.
    static std::function<void()> FreshLaunch(const std::function<void()>& before) {
        return [before] {
            store::Prefs::DeleteKey(common::keys::StartSpin);
            if (before) before();
        };
    }

  public:
    WheelScene(levels::GameData data, int level, const std::function<void()>& before = {})
        : Board(std::move(data), level, FreshLaunch(before)) {
        Find();
    }
    explicit WheelScene(int level, const std::function<void()>& before = {})
        : WheelScene(WheelData(), level, before) {}

    engine::GameObject* Object(const std::string& name) const { return world.Find(name); }
    // A press and a release at the element's centre, shown or hidden, then one frame (what lies on top
    // takes it).
    void Click(const std::string& name) {
        const std::optional<engine::Vector2> at = CentreOf(name);
        ASSERT_TRUE(at) << name;
        TapAt(*at);
    }
    // The game scene loaded afresh, as a restart or going on does.
    void Reload() {
        world.LoadSceneNow(app::kGameScene);
        levle = world.FindObjectOfType<levels::LevleGeneartor>();
        bonus = world.FindObjectOfType<economy::BonusBehuvior>();
        Find();
        Frames(2);
    }
    double now() const { return world.time().time; }

    SpinningWheel* wheel = nullptr;
    ShopList* shop = nullptr;

  private:
    void Find() {
        wheel = world.FindObjectOfType<SpinningWheel>();
        shop = world.FindObjectOfType<ShopList>();
    }
};

}  // namespace decant::economy::testing
