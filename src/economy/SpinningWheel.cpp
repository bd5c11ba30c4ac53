/*
 * Runs the prize wheel as a cycle: wait for the cooldown, offer the icon for a limited time, open
 * the panel, spin, pay, and wait again. Update drives the waiting through two flags,
 * StartAwaitTrigger for the cooldown and StartTimer for the icon, and the cooldown is measured
 * from LastWatch, which is also stored. Spin is a sequence spread over frames that ends in
 * GetSpinReward; OnceSpin tells it whether the turn is the free one or the ad one. The stored
 * OpenSpinAgain remembers an icon offer that was neither used nor ran out.
 */
#include "economy/SpinningWheel.h"
#include "economy/WalletRange.h"

#include <cmath>
#include <cstdio>

#include "common/PrefKeys.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/remote/Remote_Base.h"
#include "services/small/DisableThis.h"

namespace decant::economy {

namespace keys = common::keys;
using store::Prefs;

namespace {
// Sector index -> prize; index 0 is unused (the draw never yields it).
constexpr std::array<SpinningWheel::Prize, 9> kPrizes = {{
    {-1, 0},
    {0, 1},    // one extra bottle
    {6, 10},   // coins
    {1, 1},    // one mix
    {6, 35},   // coins
    {2, 1},    // one restart
    {6, 50},   // coins
    {3, 1},    // one back step
    {6, 100},  // coins
}};
// Also the index of the coin picture in BonusSpriteCollections, and written as a plain 6 in the
// table above, so all three have to change together.
constexpr int kCoinsCode = 6;
constexpr float kPopUpSeconds = 2;  // a pop-up with a DisableThis hides itself after this

float Now() {
    return engine::Time::time();
}

// A countdown part as "{0:00}" formats a whole number: at least two digits, a minus sign before them.
std::string TwoDigits(float value) {
    // 5 gives "05", -1 gives "-01" and 125 stays "125"; the sign is split off so that it does not
    // use up one of the two digits.
    const long v = std::lround(value);
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, v < 0 ? "-%02ld" : "%02ld", v < 0 ? -v : v);
    return buffer;
}
}  // namespace

// [SECTION] Prize table and texts

SpinningWheel::Prize SpinningWheel::PrizeOf(int index) {
    if (index < 1 || index >= static_cast<int>(kPrizes.size())) return {};
    return kPrizes[static_cast<std::size_t>(index)];
}

std::string SpinningWheel::PrizeCaption(int index) {
    const Prize prize = PrizeOf(index);
    switch (prize.type) {
        case 0:
            return "Bottle";
        case 1:
            return "Mix";
        case 2:
            return "Restart";
        case 3:
            return "Undo";
        case kCoinsCode:
            return std::to_string(prize.count);
        default:
            return {};
    }
}

// Takes a bonus code, not a sector index: code 1 is the mix, while sector 1 pays the bottle.
std::string SpinningWheel::PrizeName(int type) {
    switch (type) {
        case 0:
            return "Extra bottle";
        case 1:
            return "Mix";
        case 2:
            return "Restart";
        case 3:
            return "Undo a pour";
        case kCoinsCode:
            return "Coins";
        default:
            return {};
    }
}

std::string SpinningWheel::FormatCountdown(float remaining) {
    // Both parts are rounded down: 125.7 gives 2 minutes and 5 seconds, "02 : 05", and 59.9 shows
    // as "00 : 59", never as 60 seconds.
    const float wholeMinutes = std::floor(remaining / 60);
    const float wholeSeconds = std::floor(std::fmod(remaining, 60.0f));
    return TwoDigits(wholeMinutes) + " : " + TwoDigits(wholeSeconds);
}

// [SECTION] Life

void SpinningWheel::Awake() {
    if (Prefs::HasKey(keys::Timer)) {
        LastWatch = Prefs::GetFloat(keys::Timer, 0);
    } else {
        LastWatch = Now();
        Prefs::SetFloat(keys::Timer, LastWatch);
    }
    if (const auto* remote = services::remote::Remote_Base::PeekInstance())
        AwaitCounter = static_cast<float>(remote->spin_time_restart);
    if (NumberGift < 1) {
        engine::Log::Warning("SpinningWheel: " + std::to_string(NumberGift) + " sectors; using 8");
        NumberGift = 8;
    }
    // Worked out once, after the check above has ruled out a division by zero. Changing NumberGift
    // later would leave this angle stale; 8 sectors give 45 degrees.
    AngleGift = CIRCLE / static_cast<float>(NumberGift);
}

void SpinningWheel::Start() {
    if (startCheckOnStart) StartCheck();
}

void SpinningWheel::StartCheck() {
    StartTimer = false;
    if (SpinIcon) SpinIcon->SetActive(false);
    if (SpinPanel) SpinPanel->SetActive(false);
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    if (level < kAutoOpenLevel) return;
    // On level 11 the panel opens whether or not StartSpin is stored; on later levels only the
    // key's absence opens it, and its value is not looked at. Otherwise, for example on level 12
    // with the key present, StartTrigger follows after 4 seconds.
    if (level == kAutoOpenLevel || !Prefs::HasKey(keys::StartSpin)) {
        Prefs::SetInt(keys::StartSpin, 1);
        Invoke(&SpinningWheel::StartOpen, 0.5);
        return;
    }
    Invoke(&SpinningWheel::StartTrigger, 4);
}

void SpinningWheel::StartTrigger() {
    // A stored 1 means an earlier icon offer was left open, for instance by PauseTrigger, so the
    // icon returns at once with its full 60 seconds. Without one the wheel goes back to waiting
    // for the cooldown.
    if (Prefs::GetInt(keys::OpenSpinAgain, 0) == 1) {
        OpenAgain = true;
        TimerStart();
    } else if (!OpenAgain) {
        StartAwaitTrigger = true;
    } else {
        TimerStart();
    }
}

void SpinningWheel::TimerStart() {
    Prefs::SetInt(keys::OpenSpinAgain, 1);
    OpenAgain = true;
    TimeToEnd = kIconSeconds;
    StartTimer = true;
    // While Hiden is set the countdown runs without its icon; ShowSpinIcon brings the icon up
    // later if time is left.
    if (SpinIcon && !Hiden) SpinIcon->SetActive(true);
}

void SpinningWheel::TimerEnd() {
    StartTimer = false;
    LastWatch = Now();
    Prefs::SetFloat(keys::Timer, LastWatch);
    StartAwaitTrigger = true;
    if (SpinIcon) SpinIcon->SetActive(false);
}

void SpinningWheel::Update() {
    const float dt = engine::Time::deltaTime();
    // With LastWatch at 100 and a cooldown of 180, this holds once the clock is past 280. Out of
    // play the flag stays set, so the icon appears on the first frame back in play.
    if (StartAwaitTrigger && Now() - LastWatch > AwaitCounter) {
        // Out of play (the win screen) nothing of this frame's step runs.
        if (!InGame()) return;
        StartAwaitTrigger = false;
        TimerStart();
    }
    if (StartTimer) {
        TimeToEnd -= dt;
        minutes = std::floor(TimeToEnd / 60);
        seconds = std::floor(std::fmod(TimeToEnd, 60.0f));
        if (Times) Times->text = TwoDigits(minutes) + " : " + TwoDigits(seconds);
        if (TimeToEnd <= 0) {
            Prefs::SetInt(keys::OpenSpinAgain, 0);
            OpenAgain = false;
            TimerEnd();
        }
    }
    // Counts the ad spin's time up in awaiter and the displayed cooldown down in AwaitCounterText,
    // both set by GetRewardSpin. The panel closes at whichever limit comes first: with a cooldown
    // of 180 after 30 seconds, with one of 20 after about 19. TimeToEnd is shared with the icon
    // countdown, which GetRewardSpin has stopped by then.
    if (TextSpin && TextSpin->gameObject()->activeInHierarchy()) {
        AwaitCounterText -= dt;
        TimeToEnd = AwaitCounterText;
        awaiter += dt;
        TextSpin->text = "00 : " + FormatCountdown(TimeToEnd);
        if (awaiter >= kAfterSpinSeconds || TimeToEnd <= 1) {
            Prefs::SetInt(keys::OpenSpinAgain, 0);
            OpenAgain = false;
            Cancle();
        }
    }
}

// Stops both waits. A running icon countdown restarts the cooldown reference but leaves
// OpenSpinAgain at 1, so StartTrigger can offer the icon again; a cooldown in progress keeps its
// LastWatch, and the time already waited still counts.
void SpinningWheel::PauseTrigger() {
    if (StartTimer) {
        LastWatch = Now();
        Prefs::SetFloat(keys::Timer, LastWatch);
        StartTimer = false;
    }
    StartAwaitTrigger = false;
    if (SpinIcon) SpinIcon->SetActive(false);
}

void SpinningWheel::HideSpinIcon() {
    if (SpinIcon) SpinIcon->SetActive(false);
    Hiden = true;
}

void SpinningWheel::ShowSpinIcon() {
    if (Hiden && StartTimer && SpinIcon) SpinIcon->SetActive(true);
    Hiden = false;
}

// [SECTION] The panel

void SpinningWheel::OpenSpinPanel() {
    // Only while the board is idle: no bottle mid-pour and the level not yet won.
    if (levleGeneartor && !levleGeneartor->BackColorCheck()) return;
    Open("spin_pan_open");
}

void SpinningWheel::StartOpen() {
    Open("spin_pan_open_start");
}

void SpinningWheel::Open(const char* event) {
    OpenAgain = false;
    Prefs::SetInt(keys::OpenSpinAgain, 0);
    Send(event);
    OnceSpin = true;
    afterReward = false;
    if (TextSpin) TextSpin->gameObject()->SetActive(false);
    SetShown(RewardSpinBtn, false);
    // Stops the icon countdown and stamps LastWatch, but also raises StartAwaitTrigger, so the
    // line that clears the flag has to come after it.
    TimerEnd();
    StartAwaitTrigger = false;  // no cooldown runs while the panel is open
    SetShown(SpinBtn, true);
    SetLook(SpinBtn, BtnSpites[0]);
    if (SpinBtn) SpinBtn->interactable = true;
    SetLook(CancleBtn, CancleSprites[0]);
    if (CancleBtn) CancleBtn->interactable = true;
    if (SpinPanel) SpinPanel->SetActive(true);
    if (SpinBtn) {
        if (auto* image = SpinBtn->gameObject()->GetComponent<engine::Image>()) image->color.a = 1;
    }
    Fire(SpinBtn, "PulseOn");
    if (Wheel) Wheel->setLocalRotationZ(startAngle);
}

void SpinningWheel::RotateNow() {
    if (spinning()) return;  // one spin at a time; the button is off while turning
    if (SpinPanel) SpinPanel->SetActive(true);
    Fire(SpinBtn, "PulseOff");
    Send("spin_button");
    spin_ = StartSequence(Spin());
}

void SpinningWheel::RewardSpin() {
    if (auto* audio = services::audio::AudioManager::GetInstance())
        audio->PlaySound(services::audio::AudioManager::SoundType::click_sound,
                         services::audio::AudioManager::Source::def);
    Send("ad_spin_button");
    if (!rewardedManager.RequestReward) {
        engine::Log::Warning("SpinningWheel: no rewarded-ad dispatcher in this scene; no ad spin");
        return;
    }
    // Only asks for the ad; the turn itself is started by GetRewardSpin.
    rewardedManager.RequestReward(kRewardCode);
}

void SpinningWheel::GetRewardSpin() {
    awaiter = 0;
    Prefs::SetInt(keys::OpenSpinAgain, 0);
    OpenAgain = false;
    AwaitCounterText = AwaitCounter;
    // If the wheel is already turning, no second sequence starts, but the counters around this
    // line are still reset. The cooldown flag stays off until Cancle sets it.
    if (!spinning()) spin_ = StartSequence(Spin());
    TimerEnd();
    if (TextSpin) TextSpin->gameObject()->SetActive(true);
    StartAwaitTrigger = false;
}

engine::Sequence SpinningWheel::Spin() {
    if (SpinBtn) SpinBtn->interactable = false;
    SetLook(CancleBtn, CancleSprites[1]);
    if (CancleBtn) CancleBtn->interactable = false;
    // GetSpinReward clears OnceSpin after the free turn, so this branch is taken by a later turn
    // of the same opening. It sets afterReward, which makes Cancle count the cooldown from the
    // moment stamped here.
    if (!OnceSpin) {
        afterReward = true;
        LastWatch = Now();
        Prefs::SetFloat(keys::Timer, LastWatch);
        if (TextSpin) TextSpin->gameObject()->SetActive(true);
        SetShown(RewardSpinBtn, false);
        if (SpinBtn) SpinBtn->interactable = false;
        SetLook(SpinBtn, BtnSpites[1]);
        SetShown(SpinBtn, true);
        if (SpinPanel) SpinPanel->SetActive(true);
        Fire(SpinBtn, "BlendOn");
    }
    if (Wheel) {
        Wheel->setLocalRotationZ(startAngle);
        startAngle = std::fmod(Wheel->localRotationZ(), CIRCLE);
        if (startAngle < 0) startAngle += CIRCLE;
    }
    timeRotation = 0;
    // The prize is fixed before the wheel moves; the animation only turns towards it, so frame
    // rate and spin time cannot change the result.
    const int k = world().random().Range(1, NumberGift);
    lastPrizeIndex = k;
    // Five full turns plus the sector's angle: with startAngle 0 and k = 3 this is 1800 + 135 =
    // 1935, which comes to rest at 135 degrees.
    const float finalAngle =
        static_cast<float>(NumberCircle) * CIRCLE + AngleGift * static_cast<float>(k) - startAngle;
    const float duration = TimeToRotate > 0 ? TimeToRotate : 0;
    while (timeRotation < duration) {
        co_await engine::EndOfFrame();
        timeRotation += engine::Time::deltaTime();
        const float t = timeRotation / duration;
        // The last frame usually overshoots, so without a curve t is capped at 1 and the wheel
        // stops exactly on finalAngle.
        const float eased = curveWheel.empty() ? std::min(t, 1.0f) : curveWheel.Evaluate(t);
        if (Wheel) Wheel->setLocalRotationZ(finalAngle * eased);
    }
    if (duration <= 0 && Wheel) Wheel->setLocalRotationZ(finalAngle);
    GetSpinReward(k);
    SetLook(CancleBtn, CancleSprites[0]);
    if (CancleBtn) CancleBtn->interactable = true;
}

void SpinningWheel::GetSpinReward(int id) {
    const Prize prize = PrizeOf(id);
    if (prize.type == kCoinsCode) {
        if (coinsBehuvior.AddCoins) {
            coinsBehuvior.AddCoins(prize.count);
        } else {
            AddToStored(keys::Coins, prize.count, kCoinsMax);
        }
        if (coinsBehuvior.GetCoins) coinsBehuvior.GetCoins();
        BonusPopUp(prize.type, prize.count);
    } else if (prize.type >= 0) {
        if (bonusBehuvior.AddBonus) {
            bonusBehuvior.AddBonus(prize.type, prize.count);
        } else {
            AddToStored(keys::BonusKey(prize.type), prize.count, kBonusCountMax);
        }
        BonusPopUp(prize.type, prize.count);
    }
    // After the free turn the spin button gives way to the ad button, even if the sector paid
    // nothing. After an ad turn OnceSpin is already false, so the ad button that Spin hid stays
    // hidden and the opening offers no further spin.
    if (OnceSpin) {
        OnceSpin = false;
        if (TextSpin) TextSpin->gameObject()->SetActive(false);
        SetShown(RewardSpinBtn, true);
        SetShown(SpinBtn, false);
        afterReward = false;
    }
}

void SpinningWheel::BonusPopUp(int type, int count) {
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::reward);
    if (!BonusRewImg) return;
    BonusRewImg->SetActive(true);
    if (auto* hide = BonusRewImg->GetComponent<services::small::DisableThis>())
        hide->DisableThisAfterTime(kPopUpSeconds);
    // The layout is found by position: under the first child, child 0 carries the picture and the
    // first child of child 1 the count. Missing parts are skipped.
    engine::Transform& root = BonusRewImg->transform();
    if (root.childCount() < 1) return;
    engine::Transform* first = root.GetChild(0);
    if (first->childCount() > 0 && type >= 0 &&
        type < static_cast<int>(bonusBehuvior.BonusSpriteCollections.size())) {
        if (auto* image = first->GetChild(0)->gameObject().GetComponent<engine::Image>())
            image->sprite = bonusBehuvior.BonusSpriteCollections[static_cast<std::size_t>(type)];
    }
    if (first->childCount() > 1 && first->GetChild(1)->childCount() > 0) {
        if (auto* text = first->GetChild(1)->GetChild(0)->gameObject().GetComponent<engine::Text>())
            text->text = std::to_string(count);
    }
    if (BonusRewName) BonusRewName->text = PrizeName(type);
}

void SpinningWheel::Cancle() {
    // With a cooldown of 180, a panel that closes 30 seconds into the ad spin leaves 150 to wait;
    // closed without an ad spin, it leaves the full 180.
    if (afterReward) {
        StartAwaitTrigger = true;  // the cooldown counts from the ad spin's start
    } else {
        TimerEnd();
    }
    if (SpinPanel) SpinPanel->SetActive(false);
}

// [SECTION] Helpers

void SpinningWheel::Send(const std::string& event) {
    services::analytics::AnalyticsManager::SendCustom(event);
}

void SpinningWheel::SetShown(engine::Button* button, bool shown) {
    if (button) button->gameObject()->SetActive(shown);
}

void SpinningWheel::SetLook(engine::Button* button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<engine::Image>()) image->sprite = sprite;
}

void SpinningWheel::Fire(engine::Button* button, const std::string& trigger) {
    if (!button) return;
    if (auto* animator = button->gameObject()->GetComponent<engine::Animator>())
        animator->SetTrigger(trigger);
}

}  // namespace decant::economy
