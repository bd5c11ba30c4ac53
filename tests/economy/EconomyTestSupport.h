#pragma once

// The real game scene on the simulated SDKs, for the economy's flow tests: levels made in code, the shipped
// settings and layouts, an ad manager whose rewarded ad comes from the simulated network, and clicks on the
// scene's buttons by name.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "../store/StoreTestSupport.h"
#include "../support/FreshServices.h"
#include "../support/SceneRunner.h"
#include "economy/BonusBehuvior.h"
#include "economy/BonusOfferHolder.h"
#include "economy/BonusPanel.h"
#include "economy/CoinOfferPanel.h"
#include "economy/CoinsBehuvior.h"
#include "economy/NoStep.h"
#include "economy/RewardedManager.h"
#include "platform/engine/UI.h"
#include "platform/sim/SimulatedSdks.h"
#include "services/BuildEnvironment.h"
#include "services/Singleton.h"
#include "services/ads/AdsManager.h"
#include "services/small/PopUp.h"

namespace decant::economy::testing {

using board::testing::CatalogueWith;
using board::testing::DataWith;
using board::testing::MakeLevel;
using services::ads::AdsManager;
using testsupport::kStep;

// What scene to play: the level number stored before the load (0: none), the board played as that level, how
// the simulated network answers for the one rewarded id "r" (a JSON object: "show", "countdown", "load" ...),
// and what to store before the load.
struct SceneOptions {
    int level = 1;
    int length = 0;  // of the catalogue; at least the level number
    common::Level board = MakeLevel({"RB", "BR", "", "RB"}, 2);
    std::string rewarded = R"({"countdown": 1})";
    std::function<void()> before;
};

class EconomyScene : public testsupport::SceneRunner {
  public:
    using Options = SceneOptions;

    explicit EconomyScene(Options o = Options())
        : SceneRunner([this]() -> engine::World& { return world; }),
          data(DataWith(CatalogueWith(o.board, std::max(o.level, 1), o.length))) {
        testsupport::FreshServices();
        sims = sim::InstallSimulatedSdks(
            world,
            sim::ParseSimConfig(
                R"({"ads": {"init_latency": 0, "defaults": {"latency": 0.05}, "units": {"r": )" + o.rewarded +
                    "}}}",
                "test"),
            folder.path());
        AdsManager* ads = AdsManager::GetInstance();
        ads->ID_rewarded_Remote = {"r"};
        ads->UpdateQueueKey(AdsManager::AdType::Rewarded);
        ads->Request(AdsManager::AdType::Rewarded);
        for (int i = 0; i < 30 && !ads->IsReady(AdsManager::AdType::Rewarded); ++i)
            Frame();
        if (o.level != 0) store::Prefs::SetInt(common::keys::current_Level_Index, o.level);
        board::testing::MarkLevelPromptsSeen();
        if (o.before) o.before();
        context.data = &data;
        context.dataDir = folder.path();  // a save file, so its deletion shows
        world.RegisterScene(app::kGameScene, [this](engine::World& w) { app::BuildGameScene(w, context); });
        world.LoadSceneNow(app::kGameScene);
        Find();
        Frames(2);
    }
    ~EconomyScene() {
        // The scene's objects and the services go before the simulated SDKs they talk to.
        testsupport::DestroyRoots(world);
        Frame();
        sims.reset();
        testsupport::FreshServices();
    }
    EconomyScene(const EconomyScene&) = delete;
    EconomyScene& operator=(const EconomyScene&) = delete;

    // The scene's components (again after a reload).
    void Find() {
        levle = world.FindObjectOfType<levels::LevleGeneartor>();
        bonus = world.FindObjectOfType<BonusBehuvior>();
        coins = world.FindObjectOfType<CoinsBehuvior>();
        rewarded = world.FindObjectOfType<RewardedManager>();
        holder = world.FindObjectOfType<BonusOfferHolder>();
        bonusPanel = holder ? holder->BonusPanel : nullptr;
        coinOffer = holder ? holder->CoinOfferPanel : nullptr;
    }

    // The bottle's tap through the input path.
    void TapBottle(int i) {
        TapAt(engine::Camera::main()->WorldToScreenPoint(
            levle->bottles.at(static_cast<size_t>(i))->transform().position()));
    }
    // Watches the rewarded ad through to its reward: waits for the countdown, then closes it.
    bool WatchAd() {
        if (!RunUntil([this] { return world.Find("AdOverlay") != nullptr; }, 2)) return false;
        Run(1.2);
        return Click("AdCloseButton");
    }
    // The names (and parameters) the analytics facade sent, read from the secondary receiver.
    std::vector<sim::RecordedEvent> Events(const std::string& name) const {
        std::vector<sim::RecordedEvent> found;
        for (auto& e : sim::ReadRecordedEvents(folder.path(), 0).events)
            if (e.receiver == "secondary" && e.name == name) found.push_back(e);
        return found;
    }
    // The reward pop-ups on screen (the prize wheel has an object of the same name of its own).
    std::vector<engine::GameObject*> RewardPopUps() const {
        std::vector<engine::GameObject*> found;
        for (const auto& obj : world.objects())
            if (obj->name() == "BonusRewImg" && !obj->destroyed() &&
                obj->GetComponent<services::small::PopUp>())
                found.push_back(obj.get());
        return found;
    }
    static int Stored(const char* key) { return store::Prefs::GetInt(key, 0); }

    store::testing::LogCapture log;
    store::testing::TempDir folder;
    store::ScopedPrefStore prefs;
    device::ScopedHeadlessDevice device;
    engine::World world;
    levels::GameData data;
    app::SceneContext context;
    std::unique_ptr<sim::SimulatedSdks> sims;
    levels::LevleGeneartor* levle = nullptr;
    BonusBehuvior* bonus = nullptr;
    CoinsBehuvior* coins = nullptr;
    RewardedManager* rewarded = nullptr;
    BonusOfferHolder* holder = nullptr;
    engine::GameObject* bonusPanel = nullptr;
    engine::GameObject* coinOffer = nullptr;
};

}  // namespace decant::economy::testing
