#include "board/BottleController.h"

#include <algorithm>

#include "board/ColorCompare.h"
#include "board/GameController.h"
#include "board/GhostBottle.h"
#include "economy/BonusBehuvior.h"
#include "levels/LevleGeneartor.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "shell/PrefKeys.h"

namespace decant::board {

namespace {
// Layer colours carry alpha 255 (not 1) once a bottle is live: the exact tests compare alpha too, so every
// colour written into a slot by play has it as well.
constexpr float kLayerAlpha = 255;
constexpr Color kBlankSlot{0, 0, 0, 1};

Color WithLayerAlpha(Color c) {
    c.a = kLayerAlpha;
    return c;
}
}  // namespace

void BottleController::Init(levels::LevleGeneartor* levle, GameController* game,
                            economy::BonusBehuvior* bonus, shell::GameScManger* manager) {
    levleGeneartor = levle;
    gameController = game;
    bonusBehuvior = bonus;
    gameScManger = manager;
    if (bottleMaskSR) ShaderMat = &bottleMaskSR->EnsureMaterial("BottleLiquid");
    if (Cork) {
        if (auto* sr = Cork->GetComponent<engine::SpriteRenderer>(); sr && levleGeneartor)
            sr->sprite = levleGeneartor->CorkPicture();
        Cork->SetActive(false);
    }
    if (HidenMode) unlockedColor = 4;
}

bool BottleController::IsHiddenSlot(int j) const {
    return HidenMode && j < unlockedColor - 1;
}

void BottleController::LowerUnlockedColor() {
    if (numberOfColorsInBottle < unlockedColor)
        unlockedColor = numberOfColorsInBottle == 1 ? 0 : numberOfColorsInBottle;
}

// [SECTION] Top colour and top run

void BottleController::UpdateTop() {
    if (numberOfColorsInBottle > 0) topColor = WithLayerAlpha(bottleColors[numberOfColorsInBottle - 1]);
    UpdateTopMaterial();
}

void BottleController::UpadateTopColorValues() {
    CircleEmpty();
    const int n = numberOfColorsInBottle;
    if (n <= 0) return;
    int t = 1;
    topColor = WithLayerAlpha(bottleColors[n - 1]);
    for (int j = n - 2; j >= 0; --j) {
        if (SameExact(bottleColors[j], bottleColors[j + 1]) && !IsHiddenSlot(j)) {
            t = n - j;
        } else {
            break;
        }
    }
    numberOfTopColorLayers = t;
}

bool BottleController::FillbottleCheck(const Color& colorToCheck) const {
    if (numberOfColorsInBottle == 0) return true;
    if (numberOfColorsInBottle >= kCapacity) return false;
    return SameExact(topColor, colorToCheck);
}

// [SECTION] Transfer

void BottleController::CalculateRotationIndex(int numberOfEmptySpaceInSecondBottle) {
    rotationIndex =
        std::min(numberOfEmptySpaceInSecondBottle, numberOfTopColorLayers) - numberOfColorsInBottle + 3;
}

void BottleController::SaveColor() {
    if (levleGeneartor) levleGeneartor->AddColor(this, bottleControllerRef);
}

void BottleController::startColorTransfer() {
    BottleController* target = bottleControllerRef;
    if (!target || numberOfColorsInBottle <= 0) return;
    if (target->numberOfColorsInBottle == 0) {
        target->bottleColors[0] = bottleColors[numberOfColorsInBottle - 1];
        if (target->ShaderMat) target->ShaderMat->SetColor("_C1", target->bottleColors[0]);
    }
    target->topColor = topColor;
    target->UpdateTop();
    ChooseRoatationAndDirection();
    const int k = std::min(numberOfTopColorLayers, kCapacity - target->numberOfColorsInBottle);
    numberOfColorsToTransfer = k;
    for (int i = 0; i < k; ++i)
        target->bottleColors[target->numberOfColorsInBottle + i] = WithLayerAlpha(topColor);
    target->UpdateColorsOnShader();
    rotationIndex = k - numberOfColorsInBottle + 3;
    ++pourSerial_;
    StartSequence(MoveBottle(target));
}

// [SECTION] Becoming empty and completion

void BottleController::SecondUpdate() {
    if (numberOfColorsInBottle == 0) {
        for (auto& c : bottleColors)
            c = kBlankSlot;
    }
    if (!ShaderMat) return;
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

bool BottleController::HoldsOneColour() const {
    return SameNear(bottleColors[0], bottleColors[1]) && SameNear(bottleColors[1], bottleColors[2]) &&
           SameNear(bottleColors[2], bottleColors[3]);
}

bool BottleController::testMuchColors() {
    const bool same = HoldsOneColour();
    if (same && HidenMode) unlockedColor = 0;
    return same;
}

bool BottleController::BeingCompleted() const {
    return notsave && t_1 && numberOfColorsInBottle == kCapacity && HoldsOneColour();
}

bool BottleController::CanBeSource() const {
    return numberOfColorsInBottle >= 1 && !Full && !Active && !Set && !ItsGhostBonus && !BeingCompleted();
}

void BottleController::is_ref_full() {
    // A bottle that an earlier pour's step has already completed stays completed: a second pour into it ends
    // with its own step, which must neither count it again nor take its completion away.
    if (Full && !t_1) {
        testMuchColors();
    } else if (testMuchColors() && t_1 && numberOfColorsInBottle == kCapacity && !Set && !Active) {
        // Not Active: a bottle that has meanwhile become the source of a new pour is never completed.
        t_1 = false;
        Full = true;
        // A lifted bottle being completed goes back down: a full bottle is never a source.
        if (gameController && gameController->FirstBottle == this) {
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
    } else {
        t_1 = true;
        Full = false;
    }
    notsave = false;
    if (levleGeneartor) levleGeneartor->UpdateTempColorToSwitcBottle();
}

void BottleController::LateFul() {
    if (BottleController* target = lateFulTarget_.get()) {
        target->is_ref_full();
        // A newer pour from this bottle owns bottleControllerRef now; only the pour that scheduled this step
        // may clear it.
        if (pourSerial_ == lateFulSerial_ && bottleControllerRef == target) bottleControllerRef = nullptr;
    }
    lateFulTarget_ = {};
    if (levleGeneartor) levleGeneartor->Save();
}

// [SECTION] Mix

bool BottleController::CheckSwitcher() const {
    const int n = numberOfColorsInBottle;
    if (n < 2 || Active || Set || ItsFilling) return false;
    for (int j = 0; j + 1 < n; ++j) {
        if (!SameExact(bottleColors[j], bottleColors[j + 1])) return true;
    }
    return false;
}

void BottleController::ColorSwitcher() {
    if (!CheckSwitcher()) {
        RaiseFlag("not_the_same");
        if (bonusBehuvior) bonusBehuvior->CancelSwitch();
        return;
    }
    const int n = numberOfColorsInBottle;
    // Run A: the top layer and the equal layers under it, never slot 0.
    int aLow = n - 1;
    while (aLow - 1 >= 1 && SameThousandths(bottleColors[aLow - 1], bottleColors[aLow]))
        --aLow;
    // Run B: the layer under A and the equal layers under it, down to slot 0.
    int bLow = aLow - 1;
    while (bLow - 1 >= 0 && SameThousandths(bottleColors[bLow - 1], bottleColors[bLow]))
        --bLow;
    std::reverse(bottleColors.begin() + bLow, bottleColors.begin() + n);
    UpdateColorsOnShader();
    UpadateTopColorValues();
    UpdateTop();
    if (bonusBehuvior) bonusBehuvior->BonusButtonSwitch();
    if (bottle_Animator) bottle_Animator->SetTrigger("Switch");
    // The "mix_colours_press" analytics event and the switch sound come with the analytics and audio
    // services.
    if (levleGeneartor) levleGeneartor->Save();
}

// [SECTION] Refreshes called by the level controller and the save file

void BottleController::UpdtColor() {
    UpdateColorsOnShader();
    UpadateTopColorValues();
    UpdateTop();
}

void BottleController::Load(int uk) {
    unlockedColor = uk;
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
    const float f = std::clamp(engine::Time::deltaTime(), 0.0f, 1.0f);
    Vector3 lifted{p.x, p.y + 3.0f * f, 0};
    transform().setLocalPosition(lifted);
}

void BottleController::bottleInselected() {
    transform().setLocalPosition(originalPosition);
}

void BottleController::playNot_mus_anime() {
    RaiseFlag("not_the_same");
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
    originalPosition = transform().localPosition();
    if (ShaderMat) {
        ShaderMat->SetFloat("_FillAmount",
                            fillamounts[static_cast<size_t>(std::clamp(numberOfColorsInBottle, 0, 4))]);
        ShaderMat->SetFloat("_down_size", downSize);
        ShaderMat->SetInt("_splash", ShaderMat->GetFloat("_FillAmount") == 0 ? 1 : 0);
    }
    if (numberOfColorsInBottle != 0) {
        for (auto& c : bottleColors)
            c.a = kLayerAlpha;
    } else {
        for (auto& c : bottleColors)
            c = Color{0, 0, 0, 0};
    }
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
    if (Active || Set) {
        UpdateTop();
        if (bottleControllerRef) bottleControllerRef->UpdateTop();
    }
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
