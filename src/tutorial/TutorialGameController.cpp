#include "tutorial/TutorialGameController.h"

#include <algorithm>

#include "board/BottleController.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"
#include "services/audio/AudioManager.h"
#include "tutorial/TutorialBottle.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::tutorial {

using board::BottleController;

namespace {
constexpr float kHandSpeed = 2;  // hand clock per second: a move takes 0.5 s
}

int TutorialGameController::Step() const {
    return tutorialLevelInstance ? tutorialLevelInstance->getCurrentLevelIndex() : 1;
}

TutorialBottle* TutorialGameController::At(int index) const {
    if (!tutorialLevelInstance || index < 0 ||
        index >= static_cast<int>(tutorialLevelInstance->bottles.size()))
        return nullptr;
    return tutorialLevelInstance->bottles[static_cast<size_t>(index)];
}

void TutorialGameController::Mark(int index, bool good) {
    if (TutorialBottle* b = At(index)) b->ShowCheck(good);
}

void TutorialGameController::Deactive() {
    if (!tutorialLevelInstance) return;
    for (TutorialBottle* b : tutorialLevelInstance->bottles)
        b->HideChecks();
}

void TutorialGameController::ShowHand(bool shown) {
    if (AnimMover) AnimMover->SetActive(shown);
}

void TutorialGameController::Activator() {
    Selectable = true;
    ShowHand(true);
}

void TutorialGameController::MoveHandTo(int index) {
    TutorialBottle* b = At(index);
    if (!AnimMover || !b) return;
    const engine::Vector3 at = b->transform().position();
    handMove_.Stop();  // a newer move replaces one still running
    handMove_ =
        StartSequence(Mover(AnimMover->transform().position(), {at.x + Offset.x, at.y + Offset.y, 0}));
}

engine::Sequence TutorialGameController::Mover(engine::Vector3 Pos1, engine::Vector3 Pos2) {
    float t = 0;
    while (true) {
        const float f = std::clamp(t, 0.0f, 1.0f);
        if (AnimMover)
            AnimMover->transform().setPosition({Pos1.x + (Pos2.x - Pos1.x) * f,
                                                Pos1.y + (Pos2.y - Pos1.y) * f,
                                                Pos1.z + (Pos2.z - Pos1.z) * f});
        if (t > 1) break;  // the last frame lands exactly on Pos2
        t += kHandSpeed * engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
}

void TutorialGameController::Start() {
    if (Step() < 3) {
        if (TutorialBottle* b0 = At(0); b0 && AnimMover) {
            const engine::Vector3 at = b0->transform().position();
            AnimMover->transform().setPosition({at.x + Offset.x, at.y + Offset.y, 0});
        }
        SecondLevelBottle = 0;
    } else {
        ShowHand(false);
    }
    Selectable = true;
}

void TutorialGameController::Update() {
    if (!Selectable) return;
    engine::Collider2D* hit = PressedCollider();
    if (!hit) return;
    auto* b = hit->gameObject()->GetComponent<TutorialBottle>();
    if (!b || !b->bottle) return;
    if (!FirstBottle) {
        FirstTap(b);
    } else {
        SecondTap(b);
    }
}

void TutorialGameController::PutBack(BottleController* b) {
    b->bottleInselected();
    FirstBottle = nullptr;
    Deactive();
}

void TutorialGameController::FirstTap(TutorialBottle* tapped) {
    const int t = Step();
    if (t == 1 || t == 2) {
        if (!Is(tapped, 0)) return;  // the guide accepts only b0 as the first bottle
        if (t == 1) {
            MoveHandTo(1);
            Mark(0, false);
            Mark(1, true);
        } else if (SecondLevelBottle == 0) {
            MoveHandTo(2);
            Mark(0, false);
            Mark(1, false);
            Mark(2, true);
        } else {
            MoveHandTo(1);
            Mark(0, false);
            Mark(1, true);
            Mark(2, false);
        }
    }
    BottleController* b = tapped->bottle;
    FirstBottle = b;
    b->lineRenderer = lineRenderer;
    if (b->Active || b->Set) {  // a bottle in a pour stays where it is
        FirstBottle = nullptr;
        Deactive();
        return;
    }
    b->bottleSelected();
    if (!b->CanBeSource()) {  // an empty, full or completing bottle bobs and drops back
        PutBack(b);
        return;
    }
    if (t < 3) {
        services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::lift);
        return;
    }
    // Free play: while any pour runs the lift is undone, so no marks show for a board in motion.
    for (TutorialBottle* other : tutorialLevelInstance->bottles) {
        if (other->bottle->Active || other->bottle->Set) {
            PutBack(b);
            return;
        }
    }
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::lift);
    // The top colours are those last computed; a bottle shows the good mark exactly when b may pour into it
    // (b itself included, as the pour check answers for it).
    for (TutorialBottle* other : tutorialLevelInstance->bottles)
        other->ShowCheck(other->bottle->FillbottleCheck(b->topColor) && !other->bottle->Active);
}

void TutorialGameController::SecondTap(TutorialBottle* tapped) {
    const int t = Step();
    if (t == 1) {
        if (!Is(tapped, 1)) return;  // also b0 itself: the lifted bottle cannot be put back
        ShowHand(false);
        Deactive();
    } else if (t == 2 && SecondLevelBottle == 0) {
        if (!Is(tapped, 2)) return;
        Selectable = false;
        ShowHand(false);
        Deactive();
        SecondLevelBottle = 1;
        MoveHandTo(0);
        Invoke(&TutorialGameController::Activator, kActivatorDelay);
    } else if (t == 2 && SecondLevelBottle == 1) {
        if (Is(tapped, 1)) {
            // The step's last pour: no Activator follows, so taps stay ignored until the step is won.
            Selectable = false;
            ShowHand(false);
            Deactive();
            SecondLevelBottle = 2;
            MoveHandTo(0);
        } else if (!Is(tapped, 2)) {
            return;
        }
    }
    GameController::SecondTap(tapped->bottle);
    Deactive();
}

}  // namespace decant::tutorial
