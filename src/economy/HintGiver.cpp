/*
 * Answers the hint button with the first move of the watcher's plan. Hint resolves at once when an
 * answer is there; if not, it asks and OnAnswer finishes the job. Resolve sorts the outcome into a
 * message, the no-win notice, a free hint or an offer, whose move waits in offered_ until Paid
 * shows it. Show places the glows and starts the hand, HideHint takes them away, and OnChanged
 * also forgets the paid move.
 */
#include "economy/HintGiver.h"

#include "board/BottleController.h"
#include "board/GameController.h"
#include "common/PrefKeys.h"
#include "economy/BonusOfferHolder.h"
#include "economy/BonusPanel.h"
#include "economy/NoWinNotice.h"
#include "levels/play/LevleGeneartor.h"
#include "levels/play/OutlookWatcher.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"

namespace decant::economy {

using store::Prefs;
namespace keys = common::keys;

namespace {
// From a bottle's centre to where the hand's fingertip rests, world units (the tutorial's hand does the
// same).
constexpr engine::Vector3 kHandOffset{0.25f, -2.0f, 0};
}  // namespace

void HintGiver::Start() {
    if (HintButton) HintButton->SetActive(Prefs::GetInt(keys::current_Level_Index, 0) >= kFirstLevel);
}

void HintGiver::OnAnswer() {
    if (waiting_) Resolve();
}

void HintGiver::OnChanged() {
    waiting_ = false;
    paidFor_.reset();
    HideHint();
}

void HintGiver::Hint() {
    if (shown_) {
        HideHint();
        return;
    }
    // Set before Ask, so that an answer delivered during that very call would still pass
    // OnAnswer's check.
    waiting_ = true;
    if (watcher && watcher->answer()) {
        Resolve();
        return;
    }
    if (watcher) watcher->Ask();
}

void HintGiver::Resolve() {
    waiting_ = false;
    const levels::OutlookAnswer* answer = watcher ? watcher->answer() : nullptr;
    if (!answer || answer->outlook == levels::Outlook::Undecided) {
        Say(kNoHintText);
        return;
    }
    if (answer->outlook == levels::Outlook::NoWin || answer->plan.empty()) {
        if (noWinNotice) noWinNotice->Show(*answer);
        return;
    }
    const common::Move next = answer->plan.front();
    if (paidFor_ && paidFor_->from == next.from && paidFor_->to == next.to) {
        // Already paid for on this board: shown again as it was, not used (nor reported) again.
        Show(next, nullptr);
        return;
    }
    // The stored count runs 3, 2, 1, 0, so the fourth new hint is the first to go to the offer.
    const int free = Prefs::GetInt(keys::Hints_Free, kFreeHints);
    if (free > 0) {
        Prefs::SetInt(keys::Hints_Free, free - 1);
        Show(next, "free");
        return;
    }
    offered_ = next;
    if (bonusOfferHolder) bonusOfferHolder->Check(kHintOffer);
}

void HintGiver::Paid(const char* paid) {
    // Taking the move out of offered_ makes a second call for the same offer do nothing.
    if (!offered_) return;
    const common::Move move = *offered_;
    offered_.reset();
    Show(move, paid);
}

// A null `paid` marks a repeat: the pour is drawn, but paidFor_ stays as it is and nothing is
// reported.
void HintGiver::Show(common::Move move, const char* paid) {
    if (!levleGeneartor) return;
    const int n = static_cast<int>(levleGeneartor->bottles.size());
    if (move.from < 0 || move.to < 0 || move.from >= n || move.to >= n) return;
    shown_ = move;
    // LateUpdate skips this frame, or the press that opened the hint could put it away at once.
    shownFrame_ = engine::Time::frameCount();
    const auto at = [this](int i) {
        return levleGeneartor->bottles[static_cast<std::size_t>(i)]->transform().position();
    };
    if (GlowFrom) {
        GlowFrom->transform().setPosition(at(move.from));
        GlowFrom->SetActive(true);
    }
    if (GlowTo) {
        GlowTo->transform().setPosition(at(move.to));
        GlowTo->SetActive(true);
    }
    if (Hand) {
        Hand->SetActive(true);
        hand_.Stop();
        hand_ = StartSequence(MoveHand());
    }
    if (!paid) return;
    paidFor_ = move;
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->SendEvent(
            "hint_used", {{"level", std::to_string(levleGeneartor->getCurrentLevelIndex())}, {"paid", paid}});
}

engine::Sequence HintGiver::MoveHand() {
    float t = 0;
    while (shown_ && Hand && levleGeneartor) {
        // Size and positions are read anew every frame: the hand follows bottles that move, and
        // the sequence ends when the list has become too short.
        const int n = static_cast<int>(levleGeneartor->bottles.size());
        if (shown_->from >= n || shown_->to >= n) co_return;
        const engine::Vector3 from =
            levleGeneartor->bottles[static_cast<std::size_t>(shown_->from)]->transform().position() +
            kHandOffset;
        const engine::Vector3 to =
            levleGeneartor->bottles[static_cast<std::size_t>(shown_->to)]->transform().position() +
            kHandOffset;
        // A stroke, a short rest on the target, and again.
        const float f = std::min(1.0f, t / kHandSeconds);
        // Eases in and out: a quarter of the stroke covers about 0.16 of the way, half covers 0.5.
        // After 0.9 s f stays at 1, and past 1.26 s the stroke starts over, which leaves a rest of
        // about 0.36 s.
        const float eased = f * f * (3 - 2 * f);
        Hand->transform().setPosition(from + (to - from) * eased);
        t += engine::Time::deltaTime();
        if (t > kHandSeconds * 1.4f) t = 0;
        co_await engine::NextFrame();
    }
}

// Keeps paidFor_, so the same move can be shown again at no cost. MoveHand isn't stopped here; it
// ends by itself once it finds shown_ empty.
void HintGiver::HideHint() {
    shown_.reset();
    for (engine::GameObject* o : {Hand, GlowFrom, GlowTo})
        if (o) o->SetActive(false);
}

void HintGiver::Say(const std::string& text) {
    if (!Message || !MessageBack) return;
    Message->text = text;
    MessageBack->SetActive(true);
    // The earlier timer would otherwise hide the new text before its 2.5 s are over.
    message_.Stop();
    message_ = StartSequence(HideMessage());
}

engine::Sequence HintGiver::HideMessage() {
    co_await engine::Wait(kMessageSeconds);
    if (MessageBack) MessageBack->SetActive(false);
}

void HintGiver::LateUpdate() {
    // A tap elsewhere puts the hint away; lifting the hinted source keeps it for the pour.
    if (!shown_ || !engine::Input::PressBegan() || engine::Time::frameCount() == shownFrame_) return;
    const board::BottleController* lifted = gameController ? gameController->FirstBottle : nullptr;
    const board::BottleController* source =
        levleGeneartor && shown_->from < static_cast<int>(levleGeneartor->bottles.size())
            ? levleGeneartor->bottles[static_cast<std::size_t>(shown_->from)]
            : nullptr;
    // The null check matters: with no bottle lifted and no source found, two null pointers would
    // compare equal and keep the hint.
    if (lifted && lifted == source) return;
    HideHint();
}

}  // namespace decant::economy
