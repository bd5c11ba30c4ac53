/*
 * Runs the bonus buttons of a level: spending, granting and offering more. The counts live in
 * Prefs, and BonusEncounter redraws the badges from them, so the paths that change a count end by
 * calling it. DelAndUseBonus handles a press: it offers more when the count is used up, and
 * otherwise takes one and acts if the action is possible. The mix is a mode, paid for when it is
 * armed and given back by CancelSwitch. The tutorial hooks reuse these paths with counts and
 * bottle lifts of their own.
 */
#include "economy/BonusBehuvior.h"
#include "common/Scenes.h"
#include "economy/WalletRange.h"

#include "board/BottleController.h"
#include "board/GhostBottle.h"
#include "common/PrefKeys.h"
#include "economy/BonusOfferHolder.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"

namespace decant::economy {

using services::analytics::AnalyticsManager;
using services::audio::AudioManager;
using store::Prefs;
namespace keys = common::keys;

namespace {
// Both limits are inclusive: a stored level index of 6 still hides the extra bottle button, and 7
// shows it.
constexpr int kLastLevelWithoutExtraBottle = 6;
constexpr int kLastLevelWithoutMix = 8;
constexpr int kTutorialLift = 20;            // sorting orders the tutorial lifts a bottle by
constexpr double kTutorialLowerDelay = 0.6;  // seconds before it goes back down

}  // namespace

int BonusBehuvior::Count(int type) {
    return Prefs::GetInt(CountKey(type), 0);
}

// [SECTION] Set-up and refresh

void BonusBehuvior::Start() {
    // The restart button has no level limit, unlike the two buttons hidden below.
    if (AddBottleSwitch[kRestart]) AddBottleSwitch[kRestart]->gameObject()->SetActive(true);
    BonusEncounter();
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    if (level <= kLastLevelWithoutExtraBottle && AddBottleSwitch[kExtraBottle])
        AddBottleSwitch[kExtraBottle]->gameObject()->SetActive(false);
    if (level <= kLastLevelWithoutMix && AddBottleSwitch[kMix])
        AddBottleSwitch[kMix]->gameObject()->SetActive(false);
}

// Redraws from the stored counts and changes none of them, so it can be called after any change.
// The loop treats the buttons alike; the part after it then overrides the extra bottle, which has
// a state of its own.
void BonusBehuvior::BonusEncounter() {
    if (auto* ghost = world().FindObjectOfType<board::GhostBottle>()) ghost->UpdateData();
    for (int i = 0; i < kButtonCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (AddBottleSwitch[k]) AddBottleSwitch[k]->sprite = ActiveDeactive[1];
        // While the mix is armed its button shows neither badge.
        if (i == kMix && BonusActivated) continue;
        const int n = Count(i);
        if (n <= 0) {
            SetText(BonusText[k], "+");
            SetShown(BonusTextIcon[k], false);
            SetShown(BonusRewFlapIcon[k], true);
        } else {
            SetText(BonusText[k], std::to_string(n));
            SetShown(BonusTextIcon[k], true);
            SetShown(BonusRewFlapIcon[k], false);
        }
    }
    // Three states: owned but already used in this level shows sprite 0 and the AddBottleSprite
    // mark without badges; none owned shows the offer badge; otherwise the count badge is shown.
    // This must follow the loop, which knows nothing of Add_bottle_used.
    const int extra = Count(kExtraBottle);
    const bool used = levleGeneartor && levleGeneartor->Add_bottle_used;
    engine::Image* button = AddBottleSwitch[kExtraBottle];
    if (extra > 0 && used) {
        SetShown(BonusTextIcon[kExtraBottle], false);
        SetShown(BonusRewFlapIcon[kExtraBottle], false);
        if (button) button->sprite = ActiveDeactive[0];
        SetShown(AddBottleSprite, true);
    } else if (extra <= 0) {
        if (button) button->sprite = ActiveDeactive[1];
        SetShown(BonusTextIcon[kExtraBottle], false);
        SetShown(BonusRewFlapIcon[kExtraBottle], true);
        SetShown(AddBottleSprite, false);
    } else {
        SetShown(BonusTextIcon[kExtraBottle], true);
        SetShown(BonusRewFlapIcon[kExtraBottle], false);
        SetShown(AddBottleSprite, false);
        if (button) button->sprite = ActiveDeactive[1];
    }
}

// Writes the number only; which badge is visible is left to BonusEncounter and the mix mode.
void BonusBehuvior::ShowCount(int type, int n) {
    SetText(BonusText[static_cast<size_t>(type)], std::to_string(n));
}

// `n` is the count the caller has just read and found above 0. It is not read again here, so an
// outdated value would overwrite a newer count.
void BonusBehuvior::TakeOne(int type, int n) {
    Prefs::SetInt(CountKey(type), n - 1);
    ShowCount(type, n - 1);
}

void BonusBehuvior::OfferMore(int type) {
    if (bonusOfferHolder) bonusOfferHolder->Check(type);
}

// [SECTION] Grants and the pop-up

void BonusBehuvior::AddBonus(int type, int count) {
    // Button bonuses add to their own count, while the three shop codes move an opened-items
    // counter forward. Both are limited by kBonusCountMax.
    if (type >= 0 && type < kButtonCount) {
        AddToStored(CountKey(type), count, kBonusCountMax);
    } else if (type == kNewTube || type == kNewBackground || type == kNewCork) {
        // The counter reads as the shop reads it, so the grant opens the next item the shop shows locked.
        const char* key = type == kNewTube         ? keys::openTubes
                          : type == kNewBackground ? keys::openBack
                                                   : keys::openCork;
        Prefs::SetInt(key, AddWithin(Prefs::GetInt(key, keys::kOpenedByDefault), count, kBonusCountMax));
    } else if (type < 0 || type >= kCodeCount) {
        engine::Log::Warning("bonus grant of unknown code " + std::to_string(type) + ": nothing stored");
    }
    BonusEncounter();
}

// Only shows the reward; the count passed in is displayed and not stored, so the grant itself has
// to come from AddBonus.
void BonusBehuvior::AddBonusReward(int type, int count) {
    if (BonusRewImg.build) {
        engine::GameObject* popup = world().Instantiate(BonusRewImg, BonusRewParent);
        // The template's shape: child 0 holds the picture (its child 0) and the count (child 1's child 0).
        engine::Transform& root = popup->transform();
        // Each child is checked before it is fetched, so a template with fewer parts shows a
        // pop-up without the picture or the number.
        if (root.childCount() > 0) {
            engine::Transform* body = root.GetChild(0);
            if (body->childCount() > 0) {
                if (auto* image = body->GetChild(0)->gameObject().GetComponent<engine::Image>()) {
                    if (type >= 0 && type < kCodeCount) {
                        image->sprite = BonusSpriteCollections[static_cast<size_t>(type)];
                    } else {
                        engine::Log::Warning("reward pop-up of unknown code " + std::to_string(type));
                    }
                }
            }
            if (body->childCount() > 1 && body->GetChild(1)->childCount() > 0) {
                if (auto* text = body->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::Text>())
                    text->text = std::to_string(count);
            }
        }
    }
    BonusEncounter();
}

// [SECTION] Use

bool BonusBehuvior::ExtraBottleStands() const {
    return levleGeneartor && !levleGeneartor->bottles.empty() &&
           levleGeneartor->bottles.back()->ItsGhostBonus;
}

void BonusBehuvior::DelSave() {
    if (levleGeneartor) levleGeneartor->DelSave();
}

// The count is read once and handed to TakeOne, so nothing in between may change it. Whatever the
// case did, the badges are redrawn at the end.
void BonusBehuvior::DelAndUseBonus(int type) {
    if (type < 0 || type >= kButtonCount) {
        engine::Log::Warning("no bonus button for code " + std::to_string(type));
        return;
    }
    const int n = Count(type);
    switch (type) {
        case kExtraBottle:
            if (n <= 0) {
                OfferMore(kExtraBottle);
            } else if (levleGeneartor && !levleGeneartor->Add_bottle_used && ExtraBottleStands()) {
                // UseExtraBottle sets this flag before it comes here, so a use that starts from
                // the slot sends no button event. The flag is cleared on use and holds for one
                // press.
                if (bs) {
                    bs = false;
                } else if (auto* analytics = AnalyticsManager::GetInstance()) {
                    analytics->custom_int("add_tube_press", "bottle", 2);
                }
                TakeOne(kExtraBottle, n);
                levleGeneartor->AddBottleGhost();
                board::GhostBottle* ghost = world().FindObjectOfType<board::GhostBottle>();
                // When the search of the world finds no ghost, the last bottle's own BonusObject
                // is tried.
                if (!ghost && levleGeneartor->bottles.back()->BonusObject)
                    ghost = levleGeneartor->bottles.back()->BonusObject->GetComponent<board::GhostBottle>();
                if (ghost) ghost->Pressed();
                levleGeneartor->Save();
            }
            break;
        case kMix:
            if (n <= 0) {
                OfferMore(kMix);
            } else {
                // The mix is paid for when it is armed, before a bottle has been chosen;
                // CancelSwitch gives it back if the player changes their mind.
                TakeOne(kMix, n);
                BonusButtonSwitch();
            }
            break;
        case kRestart:
            if (n <= 0) {
                OfferMore(kRestart);
            } else {
                TakeOne(kRestart, n);
                restartBtnCLikced();
            }
            DelSave();
            break;
        case kBackStep:
            if (n <= 0) {
                OfferMore(kBackStep);
            } else if (levleGeneartor && levleGeneartor->BackColorCheck() &&
                       !levleGeneartor->_TwoColorSaver.empty() && backStep.NextStepBackColor &&
                       backStep.NextStepBackColor()) {
                TakeOne(kBackStep, n);
                if (auto* audio = AudioManager::GetInstance())
                    audio->PlaySound(AudioManager::SoundType::rew_sound, AudioManager::Source::bonus);
            }
            break;
        default:
            break;
    }
    BonusEncounter();
}

// [SECTION] Mix mode

void BonusBehuvior::ShowArmed() {
    // Leaves the stored count and the switch buttons on the bottles alone. BonusButtonSwitch shows
    // those buttons itself, and the tutorial goes without them.
    BonusActivated = true;
    if (UiColorSwitch) UiColorSwitch->sprite = UiSwitherSprite[1];
    SetShown(AnimSwitcher, true);
    SetShown(BonusTextIcon[kMix], false);
    SetShown(BonusRewFlapIcon[kMix], false);
}

// Undoes both ways of arming. The number is written again from the store because the tutorial may
// have put its own "1" there. BonusEncounter has to follow, as the badges hidden by ShowArmed stay
// hidden until it runs with BonusActivated false.
void BonusBehuvior::ShowDisarmed() {
    if (UiColorSwitch) UiColorSwitch->sprite = UiSwitherSprite[0];
    BonusActivated = false;
    tutorialMix_ = false;
    SetShown(AnimSwitcher, false);
    ShowCount(kMix, Count(kMix));
    for (engine::GameObject* b : switchButton)
        SetShown(b, false);
}

// A plain toggle that neither takes nor returns a mix; the count is handled by DelAndUseBonus and
// CancelSwitch.
void BonusBehuvior::BonusButtonSwitch() {
    if (!BonusActivated) {
        ShowArmed();
        for (engine::GameObject* b : switchButton)
            SetShown(b, true);
        return;
    }
    ShowDisarmed();
    BonusEncounter();
}

void BonusBehuvior::CancelSwitch() {
    if (!BonusActivated) return;
    // The level 9 prompt's mix was never taken from the player: nothing to give back.
    if (!tutorialMix_) AddToStored(CountKey(kMix), 1, kBonusCountMax);
    ShowDisarmed();
    BonusEncounter();
}

// [SECTION] Restart

void BonusBehuvior::restartBtnCLikced() {
    Restart(false);
}

void BonusBehuvior::restartBtnCLikcedInerstitial() {
    Restart(true);
}

// The loader hook is preferred because it can pass on the interstitial request; the direct load
// has no such argument and ignores `withInterstitial`.
void BonusBehuvior::Restart(bool withInterstitial) {
    const int level =
        levleGeneartor ? levleGeneartor->getCurrentLevelIndex() : Prefs::GetInt(keys::current_Level_Index, 0);
    if (auto* analytics = AnalyticsManager::GetInstance()) analytics->level_X_restart(level);
    SetShown(gameScManger.Blocked, true);
    if (spinningWheel.PauseTrigger) spinningWheel.PauseTrigger();
    if (sceanLoader.LoadScene) {
        sceanLoader.LoadScene(common::kGameScene, withInterstitial);
    } else {
        world().LoadScene(common::kGameScene);
    }
}

// [SECTION] The extra slot's taps

void BonusBehuvior::UseExtraBottle() {
    bs = true;
    DelAndUseBonus(kExtraBottle);
}

// Looks for a holder in three places, the field, the shared instance and then the world, and does
// nothing when all three are empty.
void BonusBehuvior::OfferExtraBottle() {
    BonusOfferHolder* holder = bonusOfferHolder ? bonusOfferHolder : BonusOfferHolder::instance.get();
    if (!holder) holder = world().FindObjectOfType<BonusOfferHolder>();
    if (holder) holder->Check(kExtraBottle);
}

// [SECTION] Tutorial hooks

void BonusBehuvior::StartTutAdd() {
    Prefs::SetInt(CountKey(kExtraBottle), 1);
    SetText(BonusText[kExtraBottle], "1");
    BonusEncounter();
    if (extraLifted_ || !levleGeneartor || levleGeneartor->bottles.empty()) return;
    board::BottleController* last = levleGeneartor->bottles.back();
    last->UpLayer(kTutorialLift);
    if (last->BonusObject)
        if (auto* ghost = last->BonusObject->GetComponent<board::GhostBottle>()) ghost->UpLayer();
    extraLifted_ = true;
}

// Goes through the normal press, then sets the count to 0 even if that press took nothing. The
// bottle goes back down 0.6 seconds later.
void BonusBehuvior::AddBottleTutorial() {
    DelAndUseBonus(kExtraBottle);
    Invoke(&BonusBehuvior::awaitDisableAdd, kTutorialLowerDelay);
    Prefs::SetInt(CountKey(kExtraBottle), 0);
    SetText(BonusText[kExtraBottle], "0");
    BonusEncounter();
}

void BonusBehuvior::awaitDisableAdd() {
    // Lowers only what StartTutAdd has lifted. The last bottle is looked up again here, so it has
    // to be the same one, or the orders no longer cancel out.
    if (!extraLifted_) return;
    extraLifted_ = false;
    if (!levleGeneartor || levleGeneartor->bottles.empty()) return;
    board::BottleController* last = levleGeneartor->bottles.back();
    last->DownLayer(kTutorialLift);
    if (last->BonusObject)
        if (auto* ghost = last->BonusObject->GetComponent<board::GhostBottle>()) ghost->DownLayer();
}

// The mix tutorial works on the second bottle, index 1; null means there are fewer than two
// bottles or CheckSwitcher refuses it.
board::BottleController* BonusBehuvior::TutorialMixBottle() const {
    if (!levleGeneartor || levleGeneartor->bottles.size() < 2) return nullptr;
    board::BottleController* bottle = levleGeneartor->bottles[1];
    return bottle->CheckSwitcher() ? bottle : nullptr;
}

void BonusBehuvior::TutorialSwitch() {
    // The badge is hidden while armed; the count stays what the player owns, as the mix is the prompt's.
    SetText(BonusText[kMix], "1");
    ShowArmed();
    // Tells CancelSwitch not to give a mix back, since TakeOne was not called for this one.
    tutorialMix_ = true;
    if (mixLifted_ || !levleGeneartor || levleGeneartor->bottles.size() < 2) return;
    levleGeneartor->bottles[1]->UpLayer(kTutorialLift);
    mixLifted_ = true;
}

// If the bottle cannot be mixed, the mode is cancelled so that it does not stay armed;
// tutorialMix_ keeps that from adding a mix to the player's count.
void BonusBehuvior::TutorialSwitchSetter() {
    if (board::BottleController* bottle = TutorialMixBottle()) {
        bottle->ColorSwitcher();
    } else {
        CancelSwitch();
    }
    if (UiColorSwitch) UiColorSwitch->sprite = UiSwitherSprite[0];
    SetShown(AnimSwitcher, false);
    Invoke(&BonusBehuvior::awaitDisable, kTutorialLowerDelay);
    BonusEncounter();
}

void BonusBehuvior::awaitDisable() {
    // The flag pairs this with the lift in TutorialSwitch, so a second call does not lower the
    // bottle again.
    if (!mixLifted_) return;
    mixLifted_ = false;
    if (levleGeneartor && levleGeneartor->bottles.size() > 1)
        levleGeneartor->bottles[1]->DownLayer(kTutorialLift);
}

}  // namespace decant::economy
