#pragma once

// The real tutorial scene (and the real game scene behind it) on the shipped data, driven frame by frame at
// the fixed step, with taps through the input path at a bottle's screen point.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../store/StoreTestSupport.h"
#include "../support/FreshServices.h"
#include "../support/SceneRunner.h"
#include "../support/ShippedData.h"
#include "app/Scenes.h"
#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "levels/DataLoader.h"
#include "platform/device/Device.h"
#include "platform/engine/Camera.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"
#include "tutorial/TutorialBottle.h"
#include "tutorial/TutorialGameController.h"
#include "tutorial/TutorialGameManager.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::tutorial::testing {

using testsupport::kStep;
using testsupport::ShippedData;

class TutorialRun : public testsupport::SceneRunner {
  public:
    // Opens the tutorial scene at `step` (0: the key not stored); `before` runs on the fresh store first.
    // RunUntil waits 6 s unless told.
    explicit TutorialRun(int step, const std::function<void()>& before = {})
        : SceneRunner([this]() -> engine::World& { return world; }, kStep, 6) {
        testsupport::FreshServices();
        if (step != 0) store::Prefs::SetInt(common::keys::current_tutorial_Index, step);
        if (before) before();
        context.data = &ShippedData();
        app::RegisterScenes(world, context);
        world.RegisterScene(app::kTutorialScene, [this](engine::World& w) {
            ++tutorialLoads;
            app::BuildTutorialScene(w, context);
        });
        world.RegisterScene(app::kGameScene, [this](engine::World& w) {
            ++gameLoads;
            app::BuildGameScene(w, context);
        });
        world.LoadSceneNow(app::kTutorialScene);
        Frames(2);
    }
    ~TutorialRun() {
        world.DestroyAllObjects();
        testsupport::FreshServices();
    }
    TutorialRun(const TutorialRun&) = delete;
    TutorialRun& operator=(const TutorialRun&) = delete;

    // The scene's pieces, looked up afresh: every step is a new load of the scene.
    TutorialLevelInstance* level() const { return world.FindObjectOfType<TutorialLevelInstance>(); }
    TutorialGameController* game() const { return world.FindObjectOfType<TutorialGameController>(); }
    TutorialGameManager* manager() const { return world.FindObjectOfType<TutorialGameManager>(); }
    TutorialBottle* bottle(int i) const { return level()->bottles.at(static_cast<size_t>(i)); }
    board::BottleController* b(int i) const { return bottle(i)->bottle; }
    int step() const { return store::Prefs::GetInt(common::keys::current_tutorial_Index, 1); }

    engine::Vector2 ScreenPointOf(int i) const {
        return engine::Camera::main()->WorldToScreenPoint(b(i)->transform().position());
    }
    void Tap(int i) { TapAt(ScreenPointOf(i)); }
    // Frames until no bottle is moving, receiving or waiting for its completion step.
    void Settle() {
        RunUntil([this] {
            for (TutorialBottle* t : level()->bottles)
                if (t->bottle->Active || t->bottle->Set || t->bottle->notsave) return false;
            return true;
        });
    }
    bool AtRest(int i) const {
        const engine::Vector3 p = b(i)->transform().localPosition();
        return p.x == b(i)->originalPosition.x && p.y == b(i)->originalPosition.y;
    }
    // Which marks show on bottle i: "true", "false", "" (none) or "both".
    std::string MarkOf(int i) const {
        const bool good = bottle(i)->trueCheck->activeSelf();
        const bool bad = bottle(i)->falseCheck->activeSelf();
        return good && bad ? "both" : good ? "true" : bad ? "false" : "";
    }
    std::string Marks() const {
        std::string s;
        for (size_t i = 0; i < level()->bottles.size(); ++i)
            s += (i ? "," : "") + MarkOf(static_cast<int>(i));
        return s;
    }
    // Where the hand rests when it points at bottle i.
    engine::Vector3 HandAt(int i) const {
        const engine::Vector3 p = b(i)->transform().position();
        return {p.x + game()->Offset.x, p.y + game()->Offset.y, 0};
    }
    engine::Vector3 Hand() const { return game()->AnimMover->transform().position(); }

    store::testing::LogCapture log;
    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    engine::World world;
    app::SceneContext context;
    int tutorialLoads = 0;
    int gameLoads = 0;
};

}  // namespace decant::tutorial::testing
