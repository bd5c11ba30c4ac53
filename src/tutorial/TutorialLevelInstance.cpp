/*
 * Builds one tutorial step from the stored step number and carries it to its win. Awake copies the
 * level, creates the bottles and fills the live board; LateUpdate then advances that board, and
 * completed bottles arrive in full_abottle. The winning bottle starts two sequences side by side,
 * one for the step bar and one that waits and then calls the game manager. For steps 1 and 2 the
 * manager calls back into TempLoad, which stores the next number and reloads the scene, so each
 * step starts from a fresh Awake.
 */
#include "tutorial/TutorialLevelInstance.h"

#include <algorithm>
#include <span>

#include "board/BottleController.h"
#include "common/PrefKeys.h"
#include "common/Scenes.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/audio/AudioManager.h"
#include "shell/SceanLoader.h"
#include "tutorial/TutorialBottle.h"
#include "tutorial/TutorialGameManager.h"

namespace decant::tutorial {

using store::Prefs;
namespace keys = common::keys;

namespace {}

// The 3 is part of the text and does not follow kSteps, so the two have to be changed together.
std::string TutorialLevelInstance::Caption(int n) {
    return "Tutorial step " + std::to_string(n) + "/3";
}

int TutorialLevelInstance::StepCount() const {
    return levelSettings ? static_cast<int>(levelSettings->game_levels.size()) : 0;
}

int TutorialLevelInstance::getCurrentLevelIndex() const {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs a low bound that is
    // not above the high one. With three levels a stored 5 gives 3 and a stored 0 gives 1; with no
    // levels the result is 1.
    return std::clamp(Prefs::GetInt(keys::current_tutorial_Index, 1), 1, std::max(StepCount(), 1));
}

void TutorialLevelInstance::Awake() {
    if (StepCount() == 0) {
        engine::Log::Error("tutorial: no tutorial levels; the board stays empty");
        return;
    }
    const int stored = Prefs::GetInt(keys::current_tutorial_Index, 1);
    const int t = getCurrentLevelIndex();
    if (stored != t)
        engine::Log::Warning("tutorial: stored step " + std::to_string(stored) + " is outside 1.." +
                             std::to_string(StepCount()) + "; playing step " + std::to_string(t));
    // The bar shows the steps already won: in step 2 it starts at 1/3 with the caption for 1.
    if (TutorialFille) TutorialFille->fillAmount = static_cast<float>(t - 1) / kSteps;
    if (TutorialText) TutorialText->text = Caption(t - 1);
    setupBottlle_back();

    // Steps count from 1 and the list from 0. Play works on this copy, not on the shared settings.
    m_currentLevel = common::WorkingCopy(levelSettings->game_levels[static_cast<size_t>(t - 1)]);
    const int count = static_cast<int>(m_currentLevel.numberOfBottlesOnlevel.size());
    // Must come before the loop, which reads bottlesPositions[i] unchecked; both ways through it
    // leave exactly count slots.
    SetUpPositions(count);
    live.Reset(m_currentLevel.Numberofbottles_FilledToWin);
    for (int i = 0; i < count; ++i) {
        const common::Bottle& record = m_currentLevel.numberOfBottlesOnlevel[static_cast<size_t>(i)];
        engine::GameObject* object = world().Instantiate(
            bottlePrefab, bottlesPositions[static_cast<size_t>(i)]->position(), 0, nullptr);
        object->setName("Bottle_" + std::to_string(i));
        auto* bottle = object->GetComponent<TutorialBottle>();
        if (!bottle || !bottle->bottle) {
            engine::Log::Error("tutorial: the bottle template has no tutorial bottle");
            // The bottle is left out of both bottles and live, so those two keep the same order.
            // Bottles after it then sit one index lower than the number in their name.
            world().Destroy(object);
            continue;
        }
        // Gives the game bottle its controller and completion hook before the live board receives
        // it as a target.
        bottle->Init(this, tutorialGameController, tutorialGameManager);
        object->transform().SetParent(parrentRefrence);
        board::BottleController* b = bottle->bottle;
        core::Bottle slot;
        slot.layers = record.bottleColors;
        slot.count = common::LiquidLayers(record);
        live.Add(slot, b);
        b->lineRenderer = pouringEfectLine;
        bottles.push_back(bottle);
    }
    CheckFulled();
}

void TutorialLevelInstance::SetUpPositions(int count) {
    bottlesPositions.clear();
    // Holder 0 serves two bottles, so four bottles use holder 2. A count below 2 gives a negative
    // k and takes the fallback row; a holder with spare children is accepted and its first count
    // children are used.
    const int k = count - 2;
    if (k >= 0 && k < static_cast<int>(bottlesPositionsHolder.size()) &&
        bottlesPositionsHolder[static_cast<size_t>(k)]->childCount() >= count) {
        for (int i = 0; i < count; ++i)
            bottlesPositions.push_back(bottlesPositionsHolder[static_cast<size_t>(k)]->GetChild(i));
        return;
    }
    // No layout for this count: one row across the centre, so the step still plays.
    engine::Log::Warning("tutorial: no bottle layout for " + std::to_string(count) +
                         " bottles; using one row");
    engine::GameObject* holder = world().CreateObject("bottlesPositions_fallback", parrentRefrence);
    constexpr float kSpacing = 1.9f;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* slot = world().CreateObject("Slot_" + std::to_string(i), &holder->transform());
        // Centres the row on x = 0: four bottles stand at -2.85, -0.95, 0.95 and 2.85.
        slot->transform().setPosition(
            {(static_cast<float>(i) - static_cast<float>(count - 1) / 2) * kSpacing, 0, 0});
        bottlesPositions.push_back(&slot->transform());
    }
}

void TutorialLevelInstance::setupBottlle_back() {
    if (!generalGameSettings || !BackgroundImage) return;
    // When no item comes back, the background keeps the sprite it has.
    if (const common::TubeBack* back =
            shopChoice_.Item(generalGameSettings->shopBackgrounds, keys::Selected_Back, "background"))
        BackgroundImage->sprite = levels::LevleGeneartor::Picture("background", back->prefabSprite);
}

std::string TutorialLevelInstance::CorkPicture() {
    if (!generalGameSettings) return {};
    const common::TubeBack* cork =
        shopChoice_.Item(generalGameSettings->shopCork, keys::Selected_Cork, "cork");
    return cork ? levels::LevleGeneartor::Picture("cork", cork->prefabSprite) : std::string();
}

void TutorialLevelInstance::CheckFulled() {
    // Takes the count from the board as it stands, so this must run after the last bottle is
    // added. Bottles that are full from the start then count towards the win.
    live.SetCounted(core::CountFull(live.value()));
}

void TutorialLevelInstance::LateUpdate() {
    // A target's completion hook counts it with this step; a bottle whose object is gone is counted here.
    live.Step(engine::Time::deltaTime(),
              [this](const core::StepEvent& event, board::BottleController* target) {
                  // The null check keeps one completion from reaching full_abottle twice, which
                  // could start the win sequences twice.
                  if (!target && event.completion == core::Completion::Completed) full_abottle();
              });
}

void TutorialLevelInstance::full_abottle() {
    // The board has counted the bottle; the step is won once, with the bottle that reaches its number.
    if (!core::WonByLastCount(live.value())) return;
    // Raised before the waits, so presses are swallowed until the manager or TempLoad lowers it
    // again.
    if (tutorialGameManager && tutorialGameManager->Blocked) tutorialGameManager->Blocked->SetActive(true);
    checkFilled();
    if (winCelebration) winCelebration->Play();
    // The bar needs about 1 second and this sequence waits 2.25, so the bar has filled before the
    // step is handed over.
    StartSequence(AwaitWin());
}

void TutorialLevelInstance::checkFilled() {
    StartSequence(FillStepBar(getCurrentLevelIndex()));
}

engine::Sequence TutorialLevelInstance::FillStepBar(int step) {
    if (TutorialText) TutorialText->text = Caption(step);
    // Starts from the fill on screen, so the bar does not jump; winning step 2 moves it from 1/3
    // to 2/3.
    const float from = TutorialFille ? TutorialFille->fillAmount : 0;
    const float to = static_cast<float>(step) / kSteps;
    float elapsed = 0;
    while (elapsed <= kBarSeconds) {
        // Time is added before the fill is set, so the last pass is beyond kBarSeconds and the
        // clamp brings the bar to its target without overshooting.
        elapsed += engine::Time::deltaTime();
        if (TutorialFille)
            TutorialFille->fillAmount = from + (to - from) * std::clamp(elapsed / kBarSeconds, 0.0f, 1.0f);
        co_await engine::EndOfFrame();
    }
}

engine::Sequence TutorialLevelInstance::AwaitWin() {
    co_await engine::Wait(kWinDelay);
    // Only the sound depends on the audio manager; without one, both waits and the handover still
    // take place.
    if (auto* audio = services::audio::AudioManager::GetInstance()) {
        audio->LoverSoundVolume();
        audio->PlaySound(services::audio::AudioManager::SoundType::win_sound,
                         services::audio::AudioManager::Source::bonus);
    }
    co_await engine::Wait(kAfterSound);
    GameManager();
}

void TutorialLevelInstance::GameManager() {
    if (tutorialGameManager) tutorialGameManager->winLevel();
}

void TutorialLevelInstance::TempLoad() {
    // Stored before the load, because the next Awake picks its level by this number: winning step
    // 1 stores 2.
    Prefs::SetInt(keys::current_tutorial_Index, getCurrentLevelIndex() + 1);
    if (tutorialGameManager && tutorialGameManager->Blocked) tutorialGameManager->Blocked->SetActive(false);
    if (sceanLoader) {
        sceanLoader->LoadScene(common::kTutorialScene, shell::SceanLoader::LoadMode::Fade);
    } else {
        world().LoadScene(common::kTutorialScene);
    }
}

}  // namespace decant::tutorial
