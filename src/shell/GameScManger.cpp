#include "shell/GameScManger.h"

#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "economy/BonusBehuvior.h"
#include "economy/CoinsBehuvior.h"
#include "economy/RewardedManager.h"
#include "economy/SpinningWheel.h"
#include "economy/WinningLogic.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/ads/AdsManager.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/console/Ad_event_messager.h"
#include "shell/SceanLoader.h"

namespace decant::shell {

namespace keys = common::keys;

using services::analytics::AnalyticsManager;
using store::Prefs;

// Every part of the scene is built by now and nothing has started: the wheel's start check is taken over
// here, so it runs once, in the scene start's order.
void GameScManger::Awake() {
    if (!spinningWheel) spinningWheel = world().FindObjectOfType<economy::SpinningWheel>();
    if (spinningWheel) {
        spinningWheel->startCheckOnStart = false;
        if (!spinningWheel->gameScManger.InGame)
            spinningWheel->gameScManger.InGame = [this] { return InGame; };
    }
}

void GameScManger::Start() {
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    // The daily puzzle reports its own start; the main level has not started again.
    if (auto* analytics = AnalyticsManager::GetInstance(); analytics && !dailyGame)
        analytics->level_X_start(level);
    // The screen is portrait by design: the front end never turns it.
    InGame = true;
    if (!Prefs::HasKey(keys::Bonus_3)) {
        Prefs::SetInt(keys::Bonus_3, kFirstBackSteps);
        Prefs::SetInt(keys::Bonus_2, kFirstRestarts);
        // The bonus buttons were set up before this start; show the grant at once.
        if (bonusBehuvior) bonusBehuvior->BonusEncounter();
    }
    if (auto* audio = services::audio::AudioManager::GetInstance()) audio->PlaySound();
    InitScene();
    if (spinningWheel) spinningWheel->StartCheck();
    Coin = Prefs::GetInt(keys::Coins, 0);
    Prefs::SetInt(keys::last_coins, Coin);
    if (coinsBehuvior) coinsBehuvior->GetCoins();
    for (engine::GameObject* button : TestButton)
        SetShown(button, false);
    const auto* console = services::console::Ad_event_messager::GetInstance();
    const bool testMode = console && console->TestMode;
    for (engine::GameObject* button : TestButton)
        SetShown(button, testMode);
}

void GameScManger::InitScene() {
    using services::ads::AdsManager;
    if (AdsManager* ads = AdsManager::GetInstance(); ads && ads->IsAdInit)
        ads->Request(AdsManager::AdType::Banner);
    SetShown(pausePanel, false);
    SetShown(levelListPanel, false);
    SetShown(Blocked, false);
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    if (level == 7) {
        Prefs::SetInt(keys::Bonus_0, 1);
        if (bonusBehuvior && bonusBehuvior->BonusText[0]) bonusBehuvior->BonusText[0]->text = "1";
        const bool waiting = bonusBehuvior && bonusBehuvior->ExtraBottleStands();
        // Without its prompt the extra slot has nothing to rise above.
        if (!ShowPromptOnce(keys::BonusTutorial_7, kExtraBottlePrompt, waiting) && bonusBehuvior)
            bonusBehuvior->awaitDisableAdd();
    }
    if (level == 9)
        ShowPromptOnce(keys::BonusTutorial_9, kMixPrompt,
                       bonusBehuvior && bonusBehuvior->TutorialMixBottle());
    checkTutorial();
}

void GameScManger::ShowTutorialPanel(std::size_t index) {
    if (index < TutorialPanel.size()) SetShown(TutorialPanel[index], true);
}

// A prompt that teaches a bonus shows once per installation, on the main level only, and only while the
// board has what it points at; until then it stays due.
bool GameScManger::ShowPromptOnce(const char* shownKey, std::size_t index, bool applies) {
    if (!applies || dailyGame || Prefs::GetInt(shownKey, 0) == 1) return false;
    if (index >= TutorialPanel.size() || !TutorialPanel[index]) return false;
    Prefs::SetInt(shownKey, 1);
    SetShown(TutorialPanel[index], true);
    return true;
}

void GameScManger::checkTutorial() {
    struct Prompt {
        int level;
        std::size_t panel;
        int code;
        const char* givenKey;  // once per installation, however often the level is played
    };
    static constexpr Prompt kPrompts[] = {{3, 0, economy::kNewBackground, keys::StyleGrant_3},
                                          {10, 1, economy::kNewTube, keys::StyleGrant_10},
                                          {15, 4, economy::kNewCork, keys::StyleGrant_15}};
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    for (const Prompt& p : kPrompts) {
        if (p.level != level || Prefs::GetInt(p.givenKey, 0) == 1 || !bonusBehuvior) continue;
        Prefs::SetInt(p.givenKey, 1);
        bonusBehuvior->AddBonus(p.code, 1);
        ShowTutorialPanel(p.panel);
    }
}

// [SECTION] Panels

void GameScManger::clickONcloseSettings() {
    SetShown(settings_panel, true);
}
void GameScManger::clickOffcloseSettings() {
    SetShown(settings_panel, false);
}
void GameScManger::pausebutotnclicked() {
    SetShown(pausePanel, true);
}
void GameScManger::resumeGameBtnclicked() {
    SetShown(pausePanel, false);
}
void GameScManger::closePausePanel() {
    SetShown(pausePanel, false);
}
void GameScManger::openLevelList() {
    SetShown(Blocked, true);
    OpenList();
}
void GameScManger::OpenList() {
    SetShown(Blocked, false);
    SetShown(levelListPanel, true);
}
void GameScManger::closeLevelButton() {
    SetShown(levelListPanel, false);
}

// [SECTION] Scene loads and advert offers

void GameScManger::LoadGameScene(int mode) {
    if (sceanLoader) {
        sceanLoader->LoadScene(common::kGameScene, static_cast<std::int32_t>(mode));
    } else {
        world().LoadScene(common::kGameScene);
    }
}

void GameScManger::openMainMenu() {
    // The saved board is the level being left's, not level 10's.
    if (Prefs::GetInt(keys::current_Level_Index, 1) != kMainMenuLevel && deleteSave) deleteSave();
    Prefs::SetInt(keys::current_Level_Index, kMainMenuLevel);
    SetShown(Blocked, true);
    LoadGameScene(static_cast<int>(SceanLoader::LoadMode::FadeWithInterstitial));
}

void GameScManger::restartBtnCLikced() {
    if (auto* analytics = AnalyticsManager::GetInstance())
        analytics->level_X_restart(Prefs::GetInt(keys::current_Level_Index, 0));
    SetShown(Blocked, true);
    LoadGameScene(static_cast<int>(SceanLoader::LoadMode::Fade));
}

void GameScManger::LoadSceneNew() {
    LoadGameScene(static_cast<int>(SceanLoader::LoadMode::Fade));
}

void GameScManger::AskRewarded(int code) {
    if (!rewardedManager) return;
    rewardedManager->status_reward = code;
    rewardedManager->ShowRewarded();
}

void GameScManger::addOneTubeBtnClicked() {
    AskRewarded(economy::RewardedManager::kExtraBottleAd);
}

void GameScManger::clickOnSkipbutoon() {
    AskRewarded(economy::RewardedManager::kBackStepAd);
}

// [SECTION] The win

void GameScManger::win_level() {
    if (spinningWheel) spinningWheel->PauseTrigger();
    SetShown(Blocked, true);
    InGame = false;
    Coin = Prefs::GetInt(keys::Coins, 0);
    Prefs::SetInt(keys::last_coins, Coin);
    if (coinsBehuvior) coinsBehuvior->GetCoins();
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    if (level >= Prefs::GetInt(keys::openLevels, 0)) Prefs::SetInt(keys::openLevels, level + 1);
    if (auto* analytics = AnalyticsManager::GetInstance()) analytics->level_X_finish(level);
    if (winningLogic) winningLogic->InitWin();
}

}  // namespace decant::shell
