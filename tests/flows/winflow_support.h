#pragma once

// The game scene from a won level to the next: a real scene on the shipped settings (or edited ones), with
// a recording analytics receiver, the interstitial requests of every transition counted, and helpers to win
// the level, tap named controls and follow the scene reloads.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../board/BoardTestSupport.h"
#include "../support/RecordingAnalytics.h"
#include "../support/SceneRunner.h"
#include "economy/BonusBehuvior.h"
#include "economy/CoinsBehuvior.h"
#include "economy/FilledBarContol.h"
#include "economy/GiftLogic.h"
#include "economy/MultiplHolder.h"
#include "economy/RewardedManager.h"
#include "economy/WinningLogic.h"
#include "platform/sdk/Sdks.h"
#include "save_support.h"
#include "services/Singleton.h"
#include "shell/GameScManger.h"
#include "shell/SceanLoader.h"

namespace decant::economy::testing {

using board::testing::Board;
using board::testing::MakeLevel;
using testsupport::RecordingAnalytics;
namespace keys = common::keys;
using store::Prefs;

// A level won by one pour: bottle 1 into bottle 0 fills it.
inline common::Level OnePourLevel() {
    return MakeLevel({"RRR", "R", ""}, 1);
}

class WinFlow : public testsupport::SceneRunner {
  public:
    // Plays level `number` of a catalogue of `length` one-pour levels on `settings` (the shipped ones when
    // unset); `before` runs on the fresh store, inside the new World, before the scene loads. Avoid level 11:
    // the prize wheel opens over everything there.
    explicit WinFlow(int number, const std::function<void()>& before = {},
                     const std::function<void(common::GeneralGameSettings&)>& settings = {}, int length = 200)
        : SceneRunner([this]() -> engine::World& { return board_->world; }) {
        services::ResetAllSingletons();
        levels::GameData data = board::testing::DataWith(
            std::vector<common::Level>(static_cast<std::size_t>(std::max(length, number)), OnePourLevel()));
        if (settings) settings(data.settings);
        board_ = std::make_unique<Board>(std::move(data), number, [&] {
            // The prize wheel has had its launch opening already, so it stays shut on levels above 11.
            Prefs::SetInt(keys::StartSpin, 1);
            if (before) before();
        });
        Refresh();
    }
    ~WinFlow() {
        board_.reset();
        services::ResetAllSingletons();
    }
    WinFlow(const WinFlow&) = delete;
    WinFlow& operator=(const WinFlow&) = delete;

    Board& board() { return *board_; }
    engine::World& world() { return board_->world; }

    // The scene's components, looked up again after every reload.
    void Refresh() {
        engine::World& w = world();
        hub = w.FindObjectOfType<shell::GameScManger>();
        win = w.FindObjectOfType<WinningLogic>();
        rewarded = w.FindObjectOfType<RewardedManager>();
        coins = w.FindObjectOfType<CoinsBehuvior>();
        bars = win ? win->filledBar : nullptr;
        needle = win ? win->multiplHolder : nullptr;
        gift = win && win->GiftPanel ? win->GiftPanel->GetComponent<GiftLogic>() : nullptr;
        board_->levle = w.FindObjectOfType<levels::LevleGeneartor>();
        board_->bonus = w.FindObjectOfType<BonusBehuvior>();
        if (auto* loader = w.FindObjectOfType<shell::SceanLoader>())
            loader->showInterstitial = [this] { ++interstitials; };
        scene_ = SceneMark();
    }

    // The last needed bottle fills, then the level controller's 2.2 s win wait runs out.
    void Win() {
        levels::LevleGeneartor& levle = *board_->levle;
        levle.live.SetCounted(levle.Board().filledToWin);  // the board counts the last needed bottle
        levle.full_abottle();
        Seconds(levels::LevleGeneartor::kWinDelay);
        Frames(2);
    }
    // Frames until the game scene has been loaded again (then the new scene's parts are looked up).
    bool RunUntilReloaded(double limit = 5) {
        const bool reloaded = RunUntil([this] { return SceneMark() != scene_; }, limit);
        if (reloaded) {
            Frames(2);
            Refresh();
        }
        return reloaded;
    }

    engine::GameObject* Find(const std::string& name) { return world().Find(name); }
    bool Tap(const std::string& name) { return TapNamed(name); }
    // No rewarded ad is loaded in these scenes: the ad manager's notice comes up instead; close it.
    void CloseNoVideoNotice() { Tap("ClosePopUp"); }
    int Coins() const { return Prefs::GetInt(keys::Coins, 0); }
    int Events(const std::string& name) const { return static_cast<int>(analytics.Named(name).size()); }

    RecordingAnalytics analytics;
    sdk::ScopedSdks sdks{sdk::SdkSet{.secondary = &analytics}};
    int interstitials = 0;
    shell::GameScManger* hub = nullptr;
    WinningLogic* win = nullptr;
    RewardedManager* rewarded = nullptr;
    CoinsBehuvior* coins = nullptr;
    FilledBarContol* bars = nullptr;
    MultiplHolder* needle = nullptr;
    GiftLogic* gift = nullptr;

  private:
    // The level controller of the scene now loaded: a new one after every reload.
    std::uint64_t SceneMark() const {
        auto* levle = board_->world.FindObjectOfType<levels::LevleGeneartor>();
        return levle ? levle->gameObject()->id() : 0;
    }
    std::unique_ptr<Board> board_;
    std::uint64_t scene_ = 0;
};

// Settings whose bonus and gift levels are exactly these.
inline std::function<void(common::GeneralGameSettings&)> Schedule(std::vector<int> bonusLevels,
                                                                  std::vector<int> giftLevels) {
    return [bonusLevels, giftLevels](common::GeneralGameSettings& s) {
        s.Number_count.clear();
        for (int level : bonusLevels)
            s.Number_count.push_back({level, 1, common::NumberBonus::BonusType::MixColor});
        s.N_LevelToGetCoins = giftLevels;
    };
}

}  // namespace decant::economy::testing
