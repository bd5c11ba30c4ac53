/*
 * Runs the gift boxes from reveal to payout. OnEnable shows the amounts and schedules StartSuffle,
 * which mixes them and makes the boxes pickable; GiftSelected opens one and locks the rest until
 * GiftRewarded frees another pick. Collect adds up the open boxes and starts the counter and the
 * coin burst, whose end leads through EndChoose to BackToMenu, where the sum is handed over.
 * BoxOpen carries the picks from step to step, and collecting_ shuts out further picks once
 * Collect has run.
 */
#include "economy/GiftLogic.h"

#include <algorithm>
#include <string>

#include "economy/CoinAnimator.h"
#include "economy/CoinsBehuvior.h"
#include "economy/RewardedManager.h"
#include "economy/WinningLogic.h"
#include "levels/Shaffle.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/settings/ExternalLinks.h"

namespace decant::economy {

namespace {
void SetInteractable(engine::Button* button, bool on) {
    if (button) button->interactable = on;
}
void PlayState(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state);
}
}  // namespace

float GiftLogic::DrawWait() {
    return world().random().Range(kWiggleMin, kWiggleMax);
}

void GiftLogic::OnEnable() {
    const common::GeneralGameSettings* settings = gameScManger.generalGameSettings;
    if (Bg && settings) {
        Bg->sprite = levels::LevleGeneartor::Picture(
            "background", services::settings::SelectedBackgroundSprite(&settings->shopBackgrounds));
    }
    if (GlobalCoinText && coinsBehuvior) GlobalCoinText->text = std::to_string(coinsBehuvior->CoinsValue());
    SetShown(RewardButton, false);
    SetShown(CollectButton, false);
    SetShown(CollectText, true);
    for (std::size_t i = 0; i < kBoxes; ++i) {
        BoxHoldersAnimator[i] = BoxHolders[i] ? BoxHolders[i]->GetComponent<engine::Animator>() : nullptr;
        if (engine::Animator* animator = BoxHoldersAnimator[i]) {
            animator->Play("BoxOpen");
            animator->SetTrigger("Closed");
        }
        if (CoinText[i]) CoinText[i]->text = std::to_string(CoinReward[i]);
        SetInteractable(BoxButton[i], false);
    }
    Invoke(&GiftLogic::StartSuffle, kRevealSeconds);
}

void GiftLogic::StartSuffle() {
    // GiftBoxLook brings the lids down 1.2 s after the "Closed" trigger and this runs 2.9 s after
    // it, so the amounts change places unseen.
    levels::Shaffle::Shuffle(CoinReward);
    for (std::size_t i = 0; i < kBoxes; ++i) {
        if (CoinText[i]) CoinText[i]->text = std::to_string(CoinReward[i]);
        if (engine::Button* button = BoxButton[i]) {
            // One handler per box, however often the screen is shown.
            if (pickTokens_[i] != 0) button->onClick.Remove(pickTokens_[i]);
            const int box = static_cast<int>(i);
            pickTokens_[i] = button->onClick.Add([this, box] { GiftSelected(box); });
            button->interactable = true;
        }
    }
    PlayState(GlobalBoxAmim, "StartBoxShuffle");
    BoxShaffle = true;
    timerRandom = DrawWait();
}

void GiftLogic::Update() {
    if (!BoxShaffle) return;
    timer += engine::Time::deltaTime();
    // The timer grows until the drawn wait of 1.5 to 3 s is reached; then the closed boxes wiggle
    // together and a new wait is drawn.
    if (timer < timerRandom) return;
    for (std::size_t i = 0; i < kBoxes; ++i) {
        if (BoxOpen[i]) continue;
        PlayState(BoxHoldersAnimator[i], "BoxSuffle");
        timer = 0;
        timerRandom = DrawWait();
    }
}

// Opens one box per permitted pick: all buttons are disabled at the end, and SetBoxesPickable,
// reached through GiftRewarded, enables the closed ones again. The coins are not counted here but
// in Collect.
void GiftLogic::GiftSelected(int selected) {
    if (selected < 0 || selected >= kBoxes) {
        engine::Log::Warning("gift boxes: there is no box " + std::to_string(selected));
        return;
    }
    const auto box = static_cast<std::size_t>(selected);
    if (BoxOpen[box] || collecting_) return;
    BoxShaffle = false;
    SpawnPoints.push_back(CoinSpawn[box]);
    PlayState(BoxHoldersAnimator[box], "BoxOpen");
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::reward);
    BoxOpen[box] = true;
    const bool allOpen = std::all_of(BoxOpen.begin(), BoxOpen.end(), [](bool open) { return open; });
    // With the fourth box open there is nothing left to watch an ad for.
    if (!allOpen) SetShown(RewardButton, true);
    SetShown(CollectButton, true);
    SetShown(CollectText, false);
    for (engine::Button* button : BoxButton)
        SetInteractable(button, false);
}

void GiftLogic::MoreButtons() {
    if (!rewardedManager || collecting_) return;
    rewardedManager->status_reward = RewardedManager::kGiftBox;
    rewardedManager->ShowRewarded();
}

void GiftLogic::GiftRewarded() {
    services::analytics::AnalyticsManager::SendCustom("reward_pick_one_more");
    // A reward that arrives after Collect is reported but frees no box, as the sum is already
    // fixed.
    if (collecting_) return;
    BoxShaffle = true;
    timerRandom = DrawWait();
    SetShown(RewardButton, false);
    SetBoxesPickable();
}

void GiftLogic::SetBoxesPickable() {
    for (std::size_t i = 0; i < kBoxes; ++i)
        SetInteractable(BoxButton[i], !BoxOpen[i]);
}

// Adds up the open boxes: amounts of 20 and 40 give 60. The wallet is not written here;
// EarnetCount keeps the sum until BackToMenu passes it to GetGift.
void GiftLogic::Collect() {
    if (collecting_) return;
    collecting_ = true;
    EarnetCount = 0;
    for (std::size_t i = 0; i < kBoxes; ++i) {
        if (CoinText[i]) CoinText[i]->gameObject()->SetActive(false);
        SetShown(CoinGraphics[i], false);
        if (BoxOpen[i]) EarnetCount += CoinReward[i];
    }
    // Nothing on the screen takes a press any more: the sum is fixed.
    BoxShaffle = false;
    for (engine::Button* button : BoxButton)
        SetInteractable(button, false);
    SetShown(CollectButton, false);
    SetShown(RewardButton, false);

    const int balance = coinsBehuvior ? coinsBehuvior->CoinsValue() : 0;
    // This count is display only: with a balance of 100 and 60 earned it runs from 110 to 160, and
    // with 10 earned it stands still at 110.
    if (GlobalCoinText) StartSequence(CountCoins(balance + kCountHead, balance + EarnetCount));

    CoinAnimator* animator = nullptr;
    if (CoinMover.build) {
        engine::GameObject* copy = world().Instantiate(CoinMover, &transform());
        animator = copy->GetComponent<CoinAnimator>();
        if (!animator) animator = copy->AddComponent<CoinAnimator>();
        if (!animator->CoinObj.build) animator->CoinObj = CoinTemplate();
    }
    if (animator && CoinTarget) {
        animator->Spawn(CoinAnimator::GiftLogicLink{[this] { EndChoose(); }}, CoinTarget, SpawnPoints);
    } else {
        engine::Log::Warning("gift boxes: no coin burst is set up; the screen closes at once");
        // Without a burst no callback would come, so the closing is started from here; otherwise
        // the screen would stay up with its buttons gone.
        EndChoose();
    }
}

engine::Sequence GiftLogic::CountCoins(int from, int to) {
    float elapsed = 0;
    float fraction = 0;
    while (fraction < 1) {
        // Clamping makes the last pass land exactly on `to`, even after a long frame. Going from
        // 110 to 160, the counter shows 135 at 0.25 s.
        fraction = std::clamp(elapsed / kCountSeconds, 0.0f, 1.0f);
        const int shown =
            static_cast<int>(static_cast<float>(from) + static_cast<float>(to - from) * fraction);
        GlobalCoinText->text = std::to_string(shown);
        elapsed += engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
}

void GiftLogic::EndChoose() {
    Invoke(&GiftLogic::BackToMenu, kCloseDelay);
}

void GiftLogic::BackToMenu() {
    if (winningLogic) winningLogic->GetGift(EarnetCount);
    gameObject()->SetActive(false);
}

}  // namespace decant::economy
