/*
 * Runs what surrounds the tutorial board: it sets up the headline and skip button at the start,
 * and on a won step either sends the level on or opens the win panel. The step number lives in the
 * preferences, so it survives the scene load between steps. Both ways out write their preference
 * first and then leave through Load.
 */
#include "tutorial/TutorialGameManager.h"

#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/console/Ad_event_messager.h"
#include "shell/SceanLoader.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::tutorial {

using store::Prefs;
namespace keys = common::keys;

namespace {}  // namespace

// The texts are literals, so the pointer stays valid and the caller frees nothing.
const char* TutorialGameManager::Headline(int step) {
    switch (step) {
        case 1:
            return "Click to Pour Water";
        case 2:
            return "Pour Water only the same color";
        case 3:
            return "Solve the puzzle sort 3 colors";
        default:
            return nullptr;
    }
}

void TutorialGameManager::Start() {
    const auto* console = services::console::Ad_event_messager::GetInstance();
    if (SkipButton) SkipButton->SetActive(console && console->TestMode);
    if (auto* audio = services::audio::AudioManager::GetInstance()) audio->PlaySound();
    // The level's index is already limited to the steps that exist. The raw stored number is used
    // only without a level and may be out of range; Headline then gives null and the header keeps
    // its text.
    const int t = tutorialLevelInstance ? tutorialLevelInstance->getCurrentLevelIndex()
                                        : Prefs::GetInt(keys::current_tutorial_Index, 1);
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_int("start_tutorial", "step", t);
    if (const char* text = Headline(t); text && header) header->text = text;
}

void TutorialGameManager::winLevel() {
    const int t = tutorialLevelInstance ? tutorialLevelInstance->getCurrentLevelIndex()
                                        : Prefs::GetInt(keys::current_tutorial_Index, 1);
    // Steps 1 and 2 go on to TempLoad, and step 3 falls through to the win panel. Without a level
    // there is no next step to load, so the panel opens whatever the number.
    if (t != TutorialLevelInstance::kSteps && tutorialLevelInstance) {
        tutorialLevelInstance->TempLoad();
        return;
    }
    // The level raised Blocked at the winning bottle. It has to go, or it would swallow the
    // presses meant for the panel's buttons.
    if (Blocked) Blocked->SetActive(false);
    if (WinPanel) WinPanel->SetActive(true);
}

void TutorialGameManager::StartGame() {
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_string("start_tutorial", "step", "finish");
    Prefs::SetInt(keys::Tutorial_Complete, 1);
    Load(common::kGameScene);
}

void TutorialGameManager::RetryTutorial() {
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_string("start_tutorial", "step", "restart");
    // Reset before the load, because the level reads this number in Awake and would otherwise
    // build the last step again.
    Prefs::SetInt(keys::current_tutorial_Index, 1);
    Load(common::kTutorialScene);
}

void TutorialGameManager::Load(int scene) {
    if (sceanLoader) {
        sceanLoader->LoadScene(scene, shell::SceanLoader::LoadMode::Fade);
    } else {
        world().LoadScene(scene);
    }
}

}  // namespace decant::tutorial
