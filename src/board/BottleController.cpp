/*
 * Runs one bottle on screen: its colours, the start of a pour, completion, the mix, and lift and
 * refusal feedback. Edits to the bottle's state go through Change, and the refresh methods then
 * carry the result to the material and the cached top colour. A pour starts in startColorTransfer,
 * which has the shared board plan it and then launches the animation; is_ref_full handles what a
 * completion means for this bottle. Init comes before Start, since it supplies the material and
 * the level and bonus links that later calls use when present.
 */
#include "board/BottleController.h"

#include <algorithm>

#include "board/GameController.h"
#include "board/GhostBottle.h"
#include "common/PrefKeys.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"

namespace decant::board {

using core::kBlankSlot;

// The links may be null, as their users test them first. The cork takes its picture here but stays
// hidden until the bottle is completed or marked full.
void BottleController::Init(LevelLink* levle, GameController* game, BonusLink* bonus) {
    levleGeneartor = levle;
    gameController = game;
    bonusBehuvior = bonus;
    if (bottleMaskSR) ShaderMat = &bottleMaskSR->EnsureMaterial("BottleLiquid");
    if (Cork) {
        if (auto* sr = Cork->GetComponent<engine::SpriteRenderer>(); sr && levleGeneartor)
            sr->sprite = levleGeneartor->CorkPicture();
        Cork->SetActive(false);
    }
}

void BottleController::Change(const std::function<void(core::Bottle&)>& change) {
    // The board is edited only while it has this very bottle at Pos. Otherwise the edit goes to
    // the bottle's own shown_, so a detached bottle can't alter another's slot.
    if (liveBoard && liveBoard->Look(Pos) == this) {
        liveBoard->Change(Pos, change);
    } else {
        change(shown_);
    }
}

bool BottleController::IsHiddenSlot(int j) const {
    return core::IsHiddenSlot(state, j);
}

void BottleController::LowerUnlockedColor() {
    Change(core::Reveal);
}

// [SECTION] Top colour and top run

void BottleController::UpdateTop() {
    // With no top colour to read, topColor keeps its last value and the material is still
    // refreshed.
    if (auto top = core::TopColor(state)) topColor = *top;
    UpdateTopMaterial();
}

void BottleController::UpadateTopColorValues() {
    CircleEmpty();
    // An empty bottle keeps the top it showed last.
    if (auto top = core::TopColor(state)) {
        topColor = *top;
        numberOfTopColorLayers = core::TopRun(state);
    }
}

bool BottleController::FillbottleCheck(const Color& colorToCheck) const {
    return core::Accepts(state, colorToCheck);
}

// [SECTION] Transfer

void BottleController::CalculateRotationIndex(int numberOfEmptySpaceInSecondBottle) {
    // With 2 free layers in the target, a top run of 1 and 3 colours held, this gives min(2, 1) -
    // 3 + 3 = 1.
    rotationIndex =
        std::min(numberOfEmptySpaceInSecondBottle, numberOfTopColorLayers) - numberOfColorsInBottle + 3;
}

void BottleController::SaveColor() {
    if (levleGeneartor) levleGeneartor->AddColor(this, bottleControllerRef);
}

void BottleController::startColorTransfer() {
    BottleController* target = bottleControllerRef;
    // A pour runs on a board: both bottles must draw slots of the same one.
    if (!target || !liveBoard || target->liveBoard != liveBoard || liveBoard->Look(Pos) != this ||
        liveBoard->Look(target->Pos) != target)
        return;
    // The dry plan comes first, so a refused pour returns before either bottle is changed.
    const core::Pour pour = core::PlanPour(liveBoard->value(), Pos, target->Pos);
    if (!pour) return;
    ChooseRoatationAndDirection();
    numberOfColorsToTransfer = pour.layers;
    // Same formula as CalculateRotationIndex, with the planned layer count: pouring 1 of 4 layers
    // gives 0, 2 of 4 gives 1, and pouring out everything held gives 3.
    rotationIndex = pour.layers - numberOfColorsInBottle + 3;
    // The target's hidden layers are revealed by what it held before the pour, as its material shows them.
    target->Change(core::Reveal);
    // The board plans the whole pour and writes the target's new layers at once; it steps the rest.
    const float dt = engine::Time::deltaTime();
    // A zero frame time, as before the first frame, is replaced by the fixed step so that the plan
    // gets a positive one.
    const core::PourPlan plan = liveBoard->Begin(Pos, target->Pos, TiltPaceFor(),
                                                 dt > 0 ? dt : static_cast<float>(engine::kFixedStep));
    if (!plan.pour) return;
    // The serial ties this bottle to its pour: Animates, RunningPour and LateFul compare or look
    // it up to tell this pour from a newer one.
    pourSerial_ = plan.serial;
    ++target->inflows_;
    target->topColor = pour.color;
    target->UpdateColorsOnShader();
    StartSequence(MoveBottle(target));
}

// True for both ends of a pour: the source by its own serial, the target by finding the source
// through the board and checking that it still points here.
bool BottleController::Animates(int serial) const {
    if (pourSerial_ == serial) return true;
    const core::PourPlan* plan = liveBoard ? core::FindPour(liveBoard->value(), serial) : nullptr;
    if (!plan) return false;
    const BottleController* source = liveBoard->Look(plan->pour.from);
    return source && source->pourSerial_ == serial && source->bottleControllerRef == this;
}

void BottleController::ShowSettled(bool streamDone) {
    SnapFill();
    UpdtColor();
    if (streamDone && lineRenderer) lineRenderer->gameObject()->SetActive(false);
}

// Null without a board, before a first positive serial, or when the board finds no pour under that
// serial.
const core::PourPlan* BottleController::RunningPour() const {
    return liveBoard && pourSerial_ > 0 ? core::FindPour(liveBoard->value(), pourSerial_) : nullptr;
}

// [SECTION] Becoming empty and completion

// The material of a bottle whose count has just dropped (the core has blanked an emptied bottle's slots).
void BottleController::SecondUpdate() {
    if (!ShaderMat) return;
    // The slot just above the count keeps its colour: at 2 only _C4 is blanked and _C3 stays, and
    // at 3 nothing changes.
    switch (numberOfColorsInBottle) {
        case 0:
            for (const char* p : {"_C1", "_C2", "_C3", "_C4"})
                ShaderMat->SetColor(p, kBlankSlot);
            break;
        case 1:
            ShaderMat->SetColor("_C3", kBlankSlot);
            ShaderMat->SetColor("_C4", kBlankSlot);
            break;
        case 2:
            ShaderMat->SetColor("_C4", kBlankSlot);
            break;
        default:
            break;
    }
}

bool BottleController::testMuchColors() {
    // Not a pure test: a hidden-mode bottle that holds one colour also has its revealed value set
    // to 0.
    const bool same = HoldsOneColour();
    if (same && HidenMode) Change([](core::Bottle& b) { b.revealed = 0; });
    return same;
}

void BottleController::MarkFull(bool full) {
    // This stops every sequence on the bottle, not just the confetti, so unmarking a bottle also
    // ends a pour animation it is running.
    if (!full) CancleConfetti();
    if (Cork) Cork->SetActive(full);
    if (bottleFull_Effects) bottleFull_Effects->SetActive(full);
    if (collider) collider->setEnabled(!full);
    Change([full](core::Bottle& b) { b.full = full; });
    t_1 = !full;
}

// Runs the completion effects only for Completed, but refreshes t_1 and the restyle snapshot for
// any result.
void BottleController::is_ref_full(core::Completion completion) {
    t_1 = !Full;
    if (completion == core::Completion::Completed) {
        // A lifted bottle being completed goes back down: a full bottle is never a source.
        if (gameController && gameController->FirstBottle == this) {
            // Put down before FirstBottle is cleared, so the next tap doesn't find a completed
            // bottle still selected.
            bottleInselected();
            gameController->FirstBottle = nullptr;
        }
        if (Cork) Cork->SetActive(true);
        RaiseFlag("full_bottle");
        if (collider) collider->setEnabled(false);
        if (levleGeneartor) levleGeneartor->full_abottle();
        if (onCompleted) onCompleted();
        UpdateColorsOnShader();
        StartSequence(Confeti());
    }
    if (levleGeneartor) levleGeneartor->UpdateTempColorToSwitcBottle();
}

void BottleController::LateFul(int serial, const BottleController* target) {
    // A newer pour from this bottle owns bottleControllerRef now; only the pour whose step ran may clear it.
    if (pourSerial_ == serial && bottleControllerRef == target) bottleControllerRef = nullptr;
}

// [SECTION] Mix

bool BottleController::CheckSwitcher() const {
    return core::CanMix(state) && !ItsFilling;
}

void BottleController::ColorSwitcher() {
    // A refused mix also disarms the bonus; BonusButtonSwitch is reached only once the colours
    // have been mixed.
    if (!CheckSwitcher()) {
        RaiseFlag("not_the_same");
        if (bonusBehuvior) bonusBehuvior->CancelSwitch();
        return;
    }
    Change([](core::Bottle& b) { core::Mix(b); });
    UpdateColorsOnShader();
    UpadateTopColorValues();
    UpdateTop();
    if (bonusBehuvior) bonusBehuvior->BonusButtonSwitch();
    if (bottle_Animator) bottle_Animator->SetTrigger("Switch");
    if (auto* analytics = services::analytics::AnalyticsManager::GetInstance())
        analytics->custom_int("mix_colours_press", "level",
                              store::Prefs::GetInt(common::keys::current_Level_Index, 0));
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::switch_sound);
    // Saved last, so the save sees the mixed colours.
    if (levleGeneartor) levleGeneartor->Save();
}

// [SECTION] Refreshes called by the level controller and the save file

void BottleController::UpdtColor() {
    // The top values are recomputed before UpdateTop, which then pushes the top to the material.
    UpdateColorsOnShader();
    UpadateTopColorValues();
    UpdateTop();
}

void BottleController::Load(int uk) {
    Change([uk](core::Bottle& b) { b.revealed = uk; });
    ShowExtraSlot();
    UpdtColor();
}

void BottleController::CancleConfetti() {
    StopAllSequences();
}

void BottleController::ShowExtraSlot() {
    if (!BonusObject) return;
    if (ItsGhostBonus) {
        BonusObject->SetActive(true);
        if (auto* ghost = BonusObject->GetComponent<GhostBottle>())
            ghost->Init(levleGeneartor, this, bonusBehuvior, SortingSprite);
    } else {
        BonusObject->SetActive(false);
    }
}

// [SECTION] Selection feedback

void BottleController::bottleSelected() {
    Vector3 p = transform().localPosition();
    // The lift scales with the frame time: at 0.02 s it is 0.06 units, and the clamp limits one
    // call to 3.
    const float f = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
    Vector3 lifted{p.x, p.y + 3.0f * f, 0};
    transform().setLocalPosition(lifted);
    if (LiftedGlow) LiftedGlow->SetActive(true);
}

void BottleController::bottleInselected() {
    // Returns to the position Start stored, however far the bottle was lifted.
    transform().setLocalPosition(originalPosition);
    if (LiftedGlow) LiftedGlow->SetActive(false);
}

void BottleController::playNot_mus_anime() {
    RaiseFlag("not_the_same");
    if (!RefusedGlow) return;
    RefusedGlow->SetActive(true);
    // Drops the pending hide, so a second refusal shows the glow for its full time instead of
    // being cut short by the first one's timer.
    CancelInvoke(&BottleController::HideRefusal);
    Invoke(&BottleController::HideRefusal, kRefusalSeconds);
}

void BottleController::HideRefusal() {
    if (RefusedGlow) RefusedGlow->SetActive(false);
}

void BottleController::UseBonus() {
    if (!ItsGhostBonus || !BonusObject) return;
    if (auto* ghost = BonusObject->GetComponent<GhostBottle>()) ghost->Press();
}

// [SECTION] Life

void BottleController::Start() {
    ShowExtraSlot();
    if (QuestionSign) {
        QuestionSign->SetActive(HidenMode);
        if (HidenMode) {
            for (engine::Transform* child : QuestionSign->transform().children())
                child->gameObject().SetActive(true);
            QuestionSignHiden();
        }
    }
    SetPos();
    ItsFilling = false;
    if (Particle) Particle->SetActive(false);
    // Read after SetPos, so the resting place includes any move made there.
    originalPosition = transform().localPosition();
    if (ShaderMat) {
        // The clamp keeps the index within entries 0 to 4 whatever the count says.
        ShaderMat->SetFloat("_FillAmount",
                            fillamounts[static_cast<size_t>(std::clamp(numberOfColorsInBottle, 0, 4))]);
        ShaderMat->SetFloat("_down_size", downSize);
        // Reads back the fill just written, so _splash is 1 only for a bottle that starts at fill
        // 0.
        ShaderMat->SetInt("_splash", ShaderMat->GetFloat("_FillAmount") == 0 ? 1 : 0);
    }
    // Must precede the refreshes below, which draw from the state it leaves.
    Change(core::StartPlay);
    UpdateColorsOnShader();
    UpadateTopColorValues();
    UpdateTop();
    if (ShaderMat) {
        const float level = FillAmount();
        ShaderMat->SetFloat("_elipse_size", TopElipseSize.Evaluate(level));
        ShaderMat->SetFloat("_elipse_height", TopElipseHeight.Evaluate(level));
    }
}

void BottleController::Update() {
    // While this bottle is Active or Set, its partner's top is refreshed each frame too.
    if (Active || Set) {
        UpdateTop();
        if (bottleControllerRef) bottleControllerRef->UpdateTop();
    }
    // Acts only when the two differ, so Play and Stop are called once per change, not every frame.
    if (Particle && Particle->activeSelf() != ItsFilling) {
        Particle->SetActive(ItsFilling);
        if (auto* splash = Particle->GetComponent<engine::ParticleHolder>()) {
            if (ItsFilling) {
                splash->Play();
            } else {
                splash->Stop();
            }
        }
    }
}

}  // namespace decant::board
