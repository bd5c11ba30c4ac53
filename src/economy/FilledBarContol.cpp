/*
 * Turns the current level into two won/needed fractions and plays them as bar animations.
 * CheckCounter stores the stretch around the level, CheckFilled reads it back and sets labels and
 * target fills, and FilledWinBar animates the card bar, then the gift bar, and hands over.
 * CheckFilled has to run before FilledWinBar, since the animations take their targets from
 * PercentFilledCard and PercentFilledGift. Two flags in WinningLogic decide what HandOver opens.
 */
#include "economy/FilledBarContol.h"

#include <algorithm>

#include "common/PrefKeys.h"
#include "economy/WinningLogic.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::economy {

namespace keys = common::keys;
using store::Prefs;

namespace {
void SetFill(engine::Image* image, float fill) {
    if (image) image->fillAmount = fill;
}

// The stretch of `levels` (rising) that `level` lies in, stored as its first level and the next one; nothing
// stored when it lies in none.
void StoreStretch(const std::vector<int>& levels, int level, const char* fromKey, const char* toKey) {
    // A stretch includes its first level but not its end: with levels 3, 8, 13, level 7 stores 3
    // and 8, while level 8 stores 8 and 13. From the last level on, the earlier pair stays stored.
    // Comparing i + 1 keeps an empty list from underflowing.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        if (levels[i] <= level && level < levels[i + 1]) {
            Prefs::SetInt(fromKey, levels[i]);
            Prefs::SetInt(toKey, levels[i + 1]);
            return;
        }
    }
}
}  // namespace

std::vector<int> FilledBarContol::BonusLevels() const {
    std::vector<int> levels;
    const common::GeneralGameSettings* settings = gameScManger.generalGameSettings;
    if (!settings) return levels;
    for (const auto& record : settings->Number_count)
        levels.push_back(record.N_LevelToOpen);
    return levels;
}

std::vector<int> FilledBarContol::GiftLevels() const {
    const common::GeneralGameSettings* settings = gameScManger.generalGameSettings;
    return settings ? settings->N_LevelToGetCoins : std::vector<int>{};
}

// A stretch whose ends meet (only from a stored value out of step with the lists) shows a full bar rather
// than dividing by zero; a level beyond its stretch never draws past the bar's end.
float FilledBarContol::Fraction(int won, int needed, const char* bar) {
    if (needed <= 0) {
        engine::Log::Warning(std::string("progress bars: the ") + bar + " stretch is empty (" +
                             std::to_string(won) + "/" + std::to_string(needed) + "); the bar shows full");
        return 1;
    }
    // Casting before the division keeps the fraction: 2 of 5 gives 0.4, where integers would give
    // 0.
    return std::clamp(static_cast<float>(won) / static_cast<float>(needed), 0.0f, 1.0f);
}

// Moves a bar on to its next stretch, so a CheckFilled meant to show the finished one must come
// first: at level 8 the stored 3 and 8 read 5/5, and after this call 8 and 13 read 0/5.
void FilledBarContol::CheckCounter() {
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    StoreStretch(BonusLevels(), level, keys::Setter, keys::Next_Bonus);
    StoreStretch(GiftLevels(), level, keys::Setter_gift, keys::Next_Bonus_Gift);
}

void FilledBarContol::CheckFilled() {
    const int level = Prefs::GetInt(keys::current_Level_Index, 0);
    const std::vector<int> b = BonusLevels();
    if (b.empty() || b.back() < level) {
        SetShown(FilledBarCard, false);
    } else {
        SetShown(CheckMarkBarCard, false);
        SetShown(FilledBarCard, true);
        const int won = Prefs::GetInt(keys::current_Level_Index, 1);
        // The defaults describe the first stretch before anything is stored: from 0 to 3, so level
        // 2 reads 2/3.
        const int s = Prefs::GetInt(keys::Setter, 0);
        const int n = Prefs::GetInt(keys::Next_Bonus, 3);
        SetText(BarCardTxt, Counter(won - s, n - s));
        PercentFilledCard = Fraction(won - s, n - s, "card");
        SetFill(BarCardFilled, Prefs::GetFloat(keys::Filled, 0));
    }

    if (level <= kGiftBarAbove) {
        SetShown(FilledBarGift, false);
        return;
    }
    SetShown(CheckMarkaGift, false);
    SetShown(FilledBarGift, true);
    const int s = Prefs::GetInt(keys::Setter_gift, 8);
    const int n = Prefs::GetInt(keys::Next_Bonus_Gift, 13);
    SetText(BarGiftTxt, Counter(level - s, n - s));
    PercentFilledGift = Fraction(level - s, n - s, "gift");
    SetFill(BarGiftFilled, Prefs::GetFloat(keys::Filled_Gift, 0));
}

void FilledBarContol::AwaitStartFilled() {
    StartSequence(FilledWinBar());
}

engine::Sequence FilledBarContol::Animate(engine::Image* bar, const char* key, float target) {
    float t = 0;
    const float last = Prefs::GetFloat(key, 0);
    SetFill(bar, last);
    // With t at 0.5, a bar going from 0.4 to 0.6 stands at 0.5. The frame that carries t past 1 is
    // drawn with t held to 1, so a long frame can't overshoot. A target below the saved fill makes
    // the bar drain.
    while (t <= 1) {
        t += kFillRate * engine::Time::deltaTime();
        SetFill(bar, last + std::min(t, 1.0f) * (target - last));
        co_await engine::EndOfFrame();
    }
    // Saved only once the loop is done, so a run cut short leaves the old fill as the next start.
    Prefs::SetFloat(key, target);
    SetFill(bar, target);
}

engine::Sequence FilledBarContol::FilledWinBar() {
    co_await StartSequence(Animate(BarCardFilled, keys::Filled, PercentFilledCard));
    if (winningLogic && winningLogic->ActivatedBonus) SetShown(CheckMarkBarCard, true);
    co_await StartSequence(FilledGiftBar());
    HandOver();
}

engine::Sequence FilledBarContol::FilledGiftBar() {
    if (Prefs::GetInt(keys::current_Level_Index, 0) < kGiftBarAbove) co_return;
    co_await StartSequence(Animate(BarGiftFilled, keys::Filled_Gift, PercentFilledGift));
}

void FilledBarContol::HandOver() {
    // A bonus goes first: when both flags are set, ActivatedGift stays set for a later HandOver,
    // such as the one SetProgressToZero brings about. Clearing the flag before the delay keeps
    // that later pass from opening the same thing again.
    if (winningLogic && winningLogic->ActivatedBonus) {
        winningLogic->ActivatedBonus = false;
        Invoke(&FilledBarContol::ActivateInvokeBonus, kHandOverDelay);
    } else if (winningLogic && winningLogic->ActivatedGift) {
        SetShown(CheckMarkaGift, true);
        winningLogic->ActivatedGift = false;
        Invoke(&FilledBarContol::ActivateInvokeGift, kHandOverDelay);
    } else if (!IsInvoking(&FilledBarContol::ActivateInvokeGift)) {
        // A second pass (a card paid by an advert resets the bars twice) must not lift the block while the
        // first one's gift boxes are still on their way.
        SetBlocked(false);
    }
}

void FilledBarContol::SetBlocked(bool shown) {
    SetShown(gameScManger.Blocked, shown);
}

void FilledBarContol::ActivateInvokeBonus() {
    SetBlocked(false);
    if (winningLogic) winningLogic->ActiveBonus();
}

void FilledBarContol::ActivateInvokeGift() {
    SetBlocked(false);
    if (winningLogic) winningLogic->SetActiveGiftPanel();
}

void FilledBarContol::SetProgressToZero() {
    const int level = Prefs::GetInt(keys::current_Level_Index);
    const std::vector<int> b = BonusLevels();
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (b[i] != level) continue;
        SetText(BarCardTxt, Counter(0, i + 1 < b.size() ? b[i + 1] - level : 0));
        break;
    }
    const std::vector<int> g = GiftLevels();
    for (std::size_t j = 0; j < g.size(); ++j) {
        if (g[j] != level) continue;
        SetText(BarGiftTxt, Counter(0, j + 1 < g.size() ? g[j + 1] - level : 0));
        break;
    }
    // The new targets must be in place before FilledWinBar starts. With the next stretch stored,
    // they lie below the saved fills, so the bars run back down.
    CheckFilled();
    StartSequence(FilledWinBar());
}

}  // namespace decant::economy
