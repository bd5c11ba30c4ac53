/*
 * Shows and hides the no-win notice and its highlight ring according to the watcher's answer.
 * OnAnswer filters the answers, Show picks the button and reports the dead end, and OnChanged
 * clears both the notice and the once-per-board flag. The stalemate panel takes precedence, both
 * when showing and afterwards in Update.
 */
#include "economy/NoWinNotice.h"

#include "common/PrefKeys.h"
#include "economy/BonusBehuvior.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/OutlookWatcher.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

using store::Prefs;
namespace keys = common::keys;

void NoWinNotice::OnChanged() {
    Hide();
    reported_ = false;
}

bool NoWinNotice::StalemateShowing() const {
    return levleGeneartor && levleGeneartor->StaleMate && levleGeneartor->StaleMate->activeSelf();
}

void NoWinNotice::OnAnswer() {
    const levels::OutlookAnswer* answer = watcher ? watcher->answer() : nullptr;
    if (!answer || answer->outlook != levels::Outlook::NoWin) return;
    // A setting that was never stored counts as 1, so warnings are on by default.
    if (Prefs::GetInt(keys::Warnings_Set, 1) != 1) return;
    Show(*answer);
}

int NoWinNotice::WayOutButton(const levels::OutlookAnswer& answer) const {
    if (answer.wayOut == levels::WayOut::ExtraBottle) return kExtraBottle;
    if (answer.wayOut == levels::WayOut::Mix) return kMix;
    const bool history = levleGeneartor && !levleGeneartor->_TwoColorSaver.empty();
    // The back step needs both a non-empty history and a stored count: with history and a count of
    // 2 it is chosen, with a count of 0 the restart is.
    return history && Prefs::GetInt(keys::Bonus_3, 0) > 0 ? kBackStep : kRestart;
}

void NoWinNotice::Show(const levels::OutlookAnswer& answer) {
    if (StalemateShowing()) return;
    highlighted_ = WayOutButton(answer);
    if (Notice) Notice->SetActive(true);
    if (Highlight && bonusBehuvior) {
        if (engine::Image* button = bonusBehuvior->AddBottleSwitch[static_cast<std::size_t>(highlighted_)]) {
            Highlight->transform().setPosition(button->transform().position());
            Highlight->SetActive(true);
        }
    }
    // Hide leaves this flag alone, so showing the notice again for the same board sends no second
    // event.
    if (reported_) return;
    reported_ = true;
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance()) {
        const int level = levleGeneartor ? levleGeneartor->getCurrentLevelIndex() : 0;
        const int moves = levleGeneartor ? levleGeneartor->pours : 0;
        analytics->SendEvent("dead_end",
                             {{"level", std::to_string(level)}, {"moves", std::to_string(moves)}});
    }
}

void NoWinNotice::Hide() {
    if (Notice) Notice->SetActive(false);
    if (Highlight) Highlight->SetActive(false);
    highlighted_ = -1;
}

void NoWinNotice::Update() {
    if (showing() && StalemateShowing()) Hide();
}

}  // namespace decant::economy
