/*
 * Turns presses into bottle actions as a two-step state machine held in FirstBottle. With no
 * bottle lifted, a tap goes to FirstTap, which lifts a source, uses the extra slot or runs a mix;
 * with one lifted, it goes to SecondTap, which puts back, refuses or pours. FirstBottle stays set
 * between frames only while a bottle is lifted and waiting.
 */
#include "board/GameController.h"

#include "board/BoardLinks.h"
#include "board/BottleController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/UI.h"
#include "platform/engine/World.h"
#include "services/audio/AudioManager.h"

namespace decant::board {

namespace {
void Hear(services::audio::AudioManager::SoundType type) {
    services::audio::AudioManager::PlayEffect(type);
}
using Sound = services::audio::AudioManager::SoundType;
}  // namespace

bool GameController::IsPointerOverUIObject() const {
    return engine::UI::IsPointerOverUIObject(world());
}

bool GameController::MixArmed() const {
    return bonusBehuvior && bonusBehuvior->MixArmed();
}

// The checks run from cheapest to dearest, and a press over the interface stops here, so it cannot
// also act on a bottle behind it.
engine::Collider2D* GameController::PressedCollider() const {
    if (!engine::Input::PressBegan()) return nullptr;
    if (IsPointerOverUIObject()) return nullptr;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    const engine::Vector3 point = camera->ScreenToWorldPoint(engine::Input::PointerPosition());
    return engine::Physics2D::OverlapPoint(world(), {point.x, point.y});
}

void GameController::Update() {
    engine::Collider2D* hit = PressedCollider();
    if (!hit) return;
    auto* bottle = hit->gameObject()->GetComponent<BottleController>();
    if (!bottle) {
        // A press on a collider that is no bottle disarms the mix but leaves a lifted bottle
        // lifted.
        if (MixArmed()) bonusBehuvior->CancelSwitch();
        return;
    }
    if (!FirstBottle) {
        FirstTap(bottle);
    } else {
        SecondTap(bottle);
    }
}

void GameController::FirstTap(BottleController* b) {
    FirstBottle = b;
    b->lineRenderer = lineRenderer;
    if (b->ItsGhostBonus) {
        b->UseBonus();
        b->bottleInselected();
    } else if (MixArmed()) {
        // A busy bottle cannot be mixed, so the tap drops the armed mix instead.
        if (b->Active || b->Set) {
            bonusBehuvior->CancelSwitch();
        } else {
            b->ColorSwitcher();
            b->bottleInselected();
        }
    } else if (!b->Active && !b->Set) {
        b->bottleSelected();
        if (b->CanBeSource()) {  // lifted: wait for the second tap
            Hear(Sound::lift);
            return;
        }
        b->bottleInselected();  // an empty, full or completing bottle bobs and drops back at once
    }
    // Reached by each path except a successful lift, so the next tap is again a first tap.
    FirstBottle = nullptr;
}

void GameController::SecondTap(BottleController* b) {
    BottleController* f = FirstBottle;
    if (b == f) {
        Hear(Sound::put_down);
        f->bottleInselected();
        FirstBottle = nullptr;
        return;
    }
    // Tested after the put-back, so a lifted bottle can still be put down while pours are barred.
    // Returning here keeps FirstBottle, and the player can tap again.
    if (!is_transform_avilibal || f->Active) return;
    if (!f->CanBeSource()) {  // it has been completed or emptied while lifted
        Hear(Sound::put_down);
        f->bottleInselected();
        FirstBottle = nullptr;
        return;
    }
    SecondBottle = b;
    f->bottleControllerRef = b;
    if (b->ItsGhostBonus) {
        Hear(Sound::refuse);
        f->playNot_mus_anime();
        f->bottleInselected();
    } else {
        // Both ends refresh their top values before PlanPour judges the two states.
        f->UpadateTopColorValues();
        b->UpadateTopColorValues();
        if (!core::PlanPour(f->state, b->state)) {
            Hear(Sound::refuse);
            f->playNot_mus_anime();
            f->bottleInselected();
        } else {
            // SaveColor comes first, while the pour has not yet begun.
            f->SaveColor();
            f->startColorTransfer();
        }
    }
    FirstBottle = nullptr;
    SecondBottle = nullptr;
}

}  // namespace decant::board
