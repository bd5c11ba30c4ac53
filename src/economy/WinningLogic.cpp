/*
 * Runs the win screen as a chain of steps that buttons, bars and ad rewards trigger from outside.
 * InitWin fixes the level and the variant, then AddActiveBonus marks a bonus card or gift boxes as
 * due, or goes straight to InitBonus, which opens the earned panel. The card and gift paths lead
 * back to InitBonus as well. EarnetCount carries the amount to pay: InitBonus sets it to 10,
 * ClaimReward may replace it, and LoadGame pays it once before the next level loads. InitBonus
 * must therefore come before ClaimReward, or the ad's amount is lost.
 */
#include "economy/WinningLogic.h"

#include <algorithm>

#include "common/LevelData.h"
#include "common/PrefKeys.h"
#include "economy/BonusBehuvior.h"
#include "economy/CoinAnimator.h"
#include "economy/CoinsBehuvior.h"
#include "economy/FilledBarContol.h"
#include "economy/MultiplHolder.h"
#include "economy/RewardedManager.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/remote/Remote_Base.h"
#include "services/settings/ExternalLinks.h"

namespace decant::economy {

namespace keys = common::keys;
using services::analytics::AnalyticsManager;
using services::audio::AudioManager;
using store::Prefs;

namespace {

bool RatePending() {
    return !Prefs::HasKey(keys::Rate) || Prefs::GetInt(keys::Rate, 0) == 0;
}

// Gives null for a null object, one without children, or a first child without a text, so callers
// test the result before writing to it.
engine::Text* FirstChildText(engine::GameObject* object) {
    if (!object || object->transform().childCount() == 0) return nullptr;
    return object->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
}

}  // namespace

int WinningLogic::BonusCodeOf(int bonusType) {
    // The range check comes before the cast, so a number outside the enum ends as code 0 instead
    // of reaching BonusKindFor.
    if (bonusType < 0 || bonusType > static_cast<int>(common::NumberBonus::BonusType::NewCork)) return 0;
    return common::BonusKindFor(static_cast<common::NumberBonus::BonusType>(bonusType));
}

void WinningLogic::ShowBackground(engine::GameObject* panel) {
    if (!panel || panel->transform().childCount() == 0) return;
    auto* image = panel->transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
    const common::GeneralGameSettings* settings = gameScManger.generalGameSettings;
    if (image && settings) {
        image->sprite = levels::LevleGeneartor::Picture(
            "background", services::settings::SelectedBackgroundSprite(&settings->shopBackgrounds));
    }
}

void WinningLogic::PlayWinSound() {
    if (auto* audio = AudioManager::GetInstance())
        audio->PlaySound(AudioManager::SoundType::win_sound, AudioManager::Source::bonus);
}

// [SECTION] Opening

void WinningLogic::InitWin() {
    // The level is kept for the whole win: ActiveBonus and Claim later compare this copy with
    // kFreeCardUpTo.
    curLvl = Prefs::GetInt(keys::current_Level_Index, 0);
    const services::remote::Remote_Base* remote = services::remote::Remote_Base::PeekInstance();
    // Without a remote configuration instance the first variant is used. The later steps read this
    // flag to choose their panel, text and amount, so it has to be settled before them.
    SecondVariant = remote && remote->panel_result_v2;

    if (SecondVariant) {
        SetShown(LevelText, false);
        SetShown(LevelTex2, true);
        if (engine::Text* word = FirstChildText(LevelTex2))
            word->text = WinText[static_cast<std::size_t>(world().random().Range(0, 10))];
        SetShown(NextLevelButton, false);
        // With nothing stored the last level counts as 2, so level 5 is the first to match (5 - 2
        // = 3). It is then stored, which makes level 8 the next.
        const int last = Prefs::GetInt(keys::lastlvlnewbutton, 2);
        if (curLvl >= kAltButtonFrom && curLvl - last == kAltButtonEvery) {
            Prefs::SetInt(keys::lastlvlnewbutton, curLvl);
            SetShown(NextLevelButton2[1], true);
        } else {
            SetShown(NextLevelButton2[0], true);
        }
    } else {
        SetShown(LevelText, true);
        SetShown(LevelTex2, false);
        SetShown(NextLevelButton, true);
        SetShown(NextLevelButton2[0], false);
        SetShown(NextLevelButton2[1], false);
    }

    PlayWinSound();
    if (filledBar) filledBar->CheckFilled();
    ShowBackground(winPanel);
    SetShown(winPanel, true);

    auto openPrompt = [](engine::GameObject* panel, int variant) {
        SetShown(panel, true);
        if (auto* analytics = AnalyticsManager::GetInstance())
            analytics->custom_int("Rating_Pan_Open", "Panel", variant);
    };
    // On a prompt level this returns before AddActiveBonus, so the card, the gifts and the earned
    // panel wait until that method is called separately. Once a non-zero rating value is stored,
    // the same levels go straight on.
    if (RatePending()) {
        switch (curLvl) {
            case 4:
            case 31:
            case 101:
                openPrompt(RatePanel, 1);
                return;
            case 21:
            case 71:
            case 131:
                openPrompt(RatePanelSecond, 2);
                return;
            default:
                break;
        }
    }
    AddActiveBonus(curLvl);
}

void WinningLogic::AddActiveBonus(int level) {
    if (filledBar) filledBar->CheckCounter();
    const common::GeneralGameSettings* settings = gameScManger.generalGameSettings;
    if (settings) {
        for (const common::NumberBonus& record : settings->Number_count) {
            // The first record for the level wins, as the loop stops after it; further records for
            // the same level are ignored.
            if (record.N_LevelToOpen != level) continue;
            TypeBonus = BonusCodeOf(static_cast<int>(record.SelectedGift));
            CountBonusInt = record.BonusCount;
            if (bonusBehuvior) {
                if (bonusBehuvior->BonusSprite)
                    bonusBehuvior->BonusSprite->sprite =
                        bonusBehuvior->BonusSpriteCollections[static_cast<std::size_t>(TypeBonus)];
                SetShown(bonusBehuvior->CountBonus, true);
                if (engine::Text* count = FirstChildText(bonusBehuvior->CountBonus))
                    count->text = "+" + std::to_string(CountBonusInt);
            }
            ActivatedBonus = true;
            break;
        }
        // Checked apart from the card, so one level can have both. HoldForGift then keeps the
        // input blocked between the two.
        const auto& gifts = settings->N_LevelToGetCoins;
        if (std::find(gifts.begin(), gifts.end(), level) != gifts.end()) ActivatedGift = true;
    }
    // With a card or gift due, the earned panel waits for the methods that finish them; opening it
    // here would let the player move on too early.
    if (!ActivatedBonus && !ActivatedGift) InitBonus();
    // Comes after the flags are set, because the bars open the card or the gift boxes by them.
    if (filledBar) filledBar->AwaitStartFilled();
}

// [SECTION] The bonus card

void WinningLogic::ActiveBonus() {
    if (!bonusBehuvior) return;
    // Level 16 still gets the free collect button; level 17 gets the ad button together with the
    // control to give the card up. Claim repeats this comparison, so the two must change together.
    const bool forAnAd = curLvl > kFreeCardUpTo;
    SetShown(bonusBehuvior->CollectButton[0], !forAnAd);
    SetShown(bonusBehuvior->CollectButton[1], forAnAd);
    SetShown(bonusBehuvior->LoseIt, forAnAd);
    SetShown(bonusBehuvior->AddBonusMenu, true);
    AudioManager::PlayEffect(AudioManager::SoundType::reward);
}

void WinningLogic::HoldForGift() {
    // The earned panel comes up with the card's end, but the gift boxes still due open only once the bars
    // have run again; until then its next-level control would skip them.
    if (ActivatedGift) SetShown(gameScManger.Blocked, true);
}

void WinningLogic::HideCard() {
    SetShown(BonusPanel, false);
    SetShown(NextBonusPanel, true);
    SetShown(BonusPanelGlobal, false);
}

void WinningLogic::Claim() {
    const bool forAnAd = curLvl > kFreeCardUpTo;
    if (forAnAd) {
        AnalyticsManager::SendCustom("gift_get_ad");
        // ShowRewarded takes no arguments, so the kind of reward, the bonus code and the count
        // have to be in place before the call.
        if (rewardedManager) {
            rewardedManager->status_reward = RewardedManager::kBonusCard;
            rewardedManager->Type = TypeBonus;
            rewardedManager->Count = CountBonusInt;
            rewardedManager->ShowRewarded();
        }
    } else if (bonusBehuvior) {
        bonusBehuvior->AddBonus(TypeBonus, CountBonusInt);
    }
    SetShown(EarnedPanel, !SecondVariant);
    SetShown(EarnedPanel2, SecondVariant);
    if (engine::Text* text = SecondVariant ? ClaimTxt2 : ClaimTxt) text->text = "+" + std::to_string(kEarned);
    // A free card is finished here at once. A card that needs an ad stays on screen, and
    // ClaimCardReward does these steps later.
    if (!forAnAd) {
        HideCard();
        EarnetCount = kEarned;
        InitBonus();
        HoldForGift();
    }
    if (filledBar) filledBar->SetProgressToZero();
}

// Finishes a card whose reward came through an ad. It adds no bonus itself; it closes the card and
// opens the earned panel as the free path of Claim does.
void WinningLogic::ClaimCardReward() {
    HideCard();
    EarnetCount = kEarned;
    InitBonus();
    HoldForGift();
    if (filledBar) filledBar->SetProgressToZero();
}

// Giving the card up takes it off the screen like the collect paths do.
void WinningLogic::LoseItLogic() {
    // No bonus is added on this path, yet InitBonus still opens the earned panel with its 10
    // coins.
    AnalyticsManager::SendCustom("Gift_lose_it");
    SetShown(BonusPanelGlobal, false);
    if (filledBar) filledBar->SetProgressToZero();
    InitBonus();
    HoldForGift();
}

// [SECTION] Gift boxes and the earned panel

void WinningLogic::SetActiveGiftPanel() {
    SetShown(GiftPanel, true);
}

void WinningLogic::GetGift(int CoinsSetter) {
    if (filledBar) filledBar->SetProgressToZero();
    if (coinsBehuvior) {
        // Gift coins are credited right away and stay out of EarnetCount: a gift of 50 adds 50
        // here, and LoadGame later adds the earned panel's own amount.
        coinsBehuvior->AddCoins(CoinsSetter);
        coinsBehuvior->GetCoins();
    }
    InitBonus();
}

void WinningLogic::InitBonus() {
    const std::string ten = "+" + std::to_string(kEarned);
    if (SecondVariant) {
        SetShown(EarnedPanel, false);
        SetShown(EarnedPanel2, true);
        if (ClaimTxt2) ClaimTxt2->text = ten;
    } else {
        SetShown(EarnedPanel, true);
        SetShown(EarnedPanel2, false);
        if (ClaimTxt) ClaimTxt->text = ten;
        if (multiplHolder) multiplHolder->StartMover();
    }
    // Resets the amount to the one paid without an ad, so a player who skips the ad gets 10.
    EarnetCount = kEarned;
}

void WinningLogic::GetRewarded() {
    // Once the pay-out has begun, an ad could no longer change the amount, so none is started.
    if (payingOut_) return;
    AnalyticsManager::SendCustom(SecondVariant ? "reward_result_ran_2" : "coin_multi_get");
    if (multiplHolder) {
        multiplHolder->move = false;
        multiplHolder->move2 = false;
    }
    if (rewardedManager) {
        rewardedManager->status_reward = RewardedManager::kEarnedPanel;
        rewardedManager->ShowRewarded();
    }
}

void WinningLogic::ClaimReward() {
    if (multiplHolder) multiplHolder->StopMover();
    // The first variant pays the needle's amount, or 10 when there is no needle. The result
    // replaces the 10 already in EarnetCount and is not added to it.
    const int target =
        SecondVariant ? kSecondVariantPay : (multiplHolder ? multiplHolder->RewAmount : kEarned);
    EarnetCount = target;
    // The count-up is for show: EarnetCount already holds the full target, so the pay-out does not
    // depend on the sequence finishing.
    if (engine::Text* text = SecondVariant ? ClaimTxt2 : ClaimTxt) StartSequence(CountClaim(text, target));
    SetShown(RewButton, false);
    SetShown(RewButton2, false);
    if (SecondVariant) {
        // Set before the delayed call, since LoadGame reads it to tell an ad's pay-out from a
        // skipped one. In the first variant LoadGame has to be called separately.
        loadAfterReward = true;
        Invoke(&WinningLogic::LoadGame, kAfterRewardDelay);
    }
}

engine::Sequence WinningLogic::CountClaim(engine::Text* text, int target) {
    float elapsed = 0;
    while (true) {
        // For a target of 160, 0.25 s gives a fraction of 0.5 and the text +85 (10 + 150 x 0.5).
        // Clamping keeps a long frame from running past the target.
        const float fraction = std::clamp(elapsed / kClaimCountSeconds, 0.0f, 1.0f);
        const int shown =
            static_cast<int>(static_cast<float>(kEarned) + static_cast<float>(target - kEarned) * fraction);
        text->text = "+" + std::to_string(shown);
        co_await engine::EndOfFrame();
        elapsed += engine::Time::deltaTime();
        // Tests the fraction just drawn, not the new elapsed time, so the loop ends only after the
        // exact target has been shown.
        if (fraction >= 1) break;
    }
}

// [SECTION] Pay-out and the next level

void WinningLogic::LoadGame() {
    if (payingOut_) return;
    // Raised before any coins are added, so a press during the second variant's 0.2 s delay pays
    // the ad's amount once and the delayed call then returns.
    payingOut_ = true;
    if (!loadAfterReward && SecondVariant) AnalyticsManager::SendCustom("skip_result_pan_2");
    if (multiplHolder) multiplHolder->StopMover();
    SetShown(EarnedPanel, false);
    SetShown(EarnedPanel2, false);
    SetShown(NexLvlButton, false);
    SetShown(RewButton, false);
    SetShown(RewButton2, false);

    engine::Transform* from = SecondVariant ? SpawnPos2 : SpawnPos;
    CoinAnimator* animator = nullptr;
    if (CoinAnimatorObj.build) {
        engine::Transform* parent = CoinAnimatorParent ? CoinAnimatorParent : &transform();
        engine::GameObject* copy = world().Instantiate(CoinAnimatorObj, parent);
        animator = copy->GetComponent<CoinAnimator>();
        if (!animator) animator = copy->AddComponent<CoinAnimator>();
        if (!animator->CoinObj.build) animator->CoinObj = CoinTemplate();
    }
    // Credited before the burst starts, so the balance does not depend on the animation.
    if (coinsBehuvior) {
        coinsBehuvior->AddCoins(EarnetCount);
        coinsBehuvior->GetCoins();
    }
    if (animator && from && TargetCoins) {
        // The animator receives the level change as a callback that captures this component, which
        // must therefore outlive the burst.
        animator->Spawn({[this] { Transition(); }}, TargetCoins, from);
    } else {
        engine::Log::Warning("win screen: no coin burst is set up; the next level loads at once");
        // Without this the player would be stuck: the panels are already hidden and payingOut_
        // turns further presses away.
        Transition();
    }
}

void WinningLogic::Transition() {
    if (levleGeneartor) levleGeneartor->loadNextLevel();
}

void WinningLogic::CompleteGame() {
    // Reads the level from the store, as curLvl is filled only by InitWin. This ending opens no
    // earned panel and pays no coins.
    if (auto* analytics = AnalyticsManager::GetInstance())
        analytics->level_X_finish(Prefs::GetInt(keys::current_Level_Index, 0));
    ShowBackground(win_all_panel);
    SetShown(win_all_panel, true);
    PlayWinSound();
}

}  // namespace decant::economy
