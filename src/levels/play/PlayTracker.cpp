/*
 * Keeps the pour count and play time of one board and mirrors both into Prefs. Start reads them
 * back or zeroes them, and Update then adds frame time and stores whenever the count has moved.
 * Won ends the counting, stores the final figures and hands them to bests. The count itself lives
 * in levleGeneartor, while the seconds are held here.
 */
#include "levels/play/PlayTracker.h"

#include "common/PrefKeys.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"

namespace decant::levels {

using store::Prefs;

int PlayTracker::pours() const {
    return levleGeneartor ? levleGeneartor->pours : 0;
}

void PlayTracker::Start() {
    if (!levleGeneartor) return;
    // A resumed board goes on counting; a fresh one (new level, restart) starts from nothing.
    if (levleGeneartor->resumed && poursKey && timeKey) {
        // A negative stored number is raised to 0, so -3 resumes as 0 pours.
        levleGeneartor->pours = std::max(0, Prefs::GetInt(poursKey, 0));
        seconds_ = std::max(0.0f, Prefs::GetFloat(timeKey, 0));
    } else {
        levleGeneartor->pours = 0;
        seconds_ = 0;
    }
    Store();
}

bool PlayTracker::BoardCovered() const {
    if (blocked && blocked->activeInHierarchy()) return true;
    if (!panels) return false;
    // Direct children are judged by their own flag, whatever the state of panels itself.
    for (int i = 0; i < panels->childCount(); ++i)
        if (panels->GetChild(i)->gameObject().activeSelf()) return true;
    return false;
}

void PlayTracker::Update() {
    if (!levleGeneartor || won_) return;
    if (!paused_ && !BoardCovered()) seconds_ += engine::Time::deltaTime();
    // Written with each pour, not each frame: the store is flushed when it changes.
    if (pours() != storedPours_) Store();
}

void PlayTracker::Won() {
    if (!levleGeneartor || won_) return;
    // Set before the rest, so a second call stops at the guard and the board is recorded once.
    won_ = true;
    Store();
    if (!bests) return;
    bests->Record(levleGeneartor->getCurrentLevelIndex(), pours(), seconds_);
    if (auto best = bests->Best(levleGeneartor->getCurrentLevelIndex())) {
        if (BestText) BestText->text = BestPoursText(*best);
        if (BestTimeText) BestTimeText->text = levels::BestTimeText(*best);
    }
}

void PlayTracker::Store() {
    if (!levleGeneartor || !poursKey || !timeKey) return;
    // Update compares against this. Passing time alone makes it write nothing: the seconds go out
    // with the next pour, pause, quit or win.
    storedPours_ = pours();
    Prefs::SetInt(poursKey, storedPours_);
    Prefs::SetFloat(timeKey, static_cast<float>(seconds_));
}

void PlayTracker::OnApplicationPause(bool paused) {
    paused_ = paused;
    if (paused) Store();
}

void PlayTracker::OnApplicationQuit() {
    Store();
}

}  // namespace decant::levels
