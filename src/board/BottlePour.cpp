// The pour of a source bottle into its target, as it looks: four timed sequences of the source, two always
// side by side (move with tilt, tilt-back with return), stepping once a frame after the frame has been drawn.
// The board has planned the pour and changes the counts on its timetable (the target's at the tap, the
// source's when the tilt ends); the tilt and the return run until the board says they are over.

#include <algorithm>

#include "board/BottleController.h"
#include "board/GameController.h"
#include "common/PrefKeys.h"
#include "platform/device/Device.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/World.h"
#include "platform/store/PrefStore.h"
#include "services/audio/AudioManager.h"

namespace decant::board {

using engine::EndOfFrame;

namespace {
using core::kMoveSpeed;
using core::kReturnSpeed;
using core::kTiltBackShare;
constexpr double kEffectsDelay = 0.7;  // seconds from a completion to its effects
constexpr float kLipSlack = 0.005f;    // the liquid flows once the level has passed the lip by this much
constexpr float kParticleLift = 0.4f;

// The tilt speed before the liquid flows, by the source's layer count before the pour.
float RotSpeedFor(int layers) {
    switch (layers) {
        case 1:
            return 5.0f;
        case 2:
            return 4.2f;
        case 3:
            return 3.8f;
        default:
            return 2.3f;
    }
}

Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

bool EffectsOn() {
    return store::Prefs::GetInt(common::keys::Volume_Effects_set, 0) == 1;
}
}  // namespace

void BottleController::ChooseRoatationAndDirection() {
    BottleController* target = bottleControllerRef;
    if (target && target->transform().position().x < 0) {
        choosenRotationPoint = leftRotationPoint;
        SideRotation = {0, 0, 1};
    } else {
        choosenRotationPoint = rightRotationPoint;
        SideRotation = {0, 0, -1};
    }
    directionMultiplier = -1;
}

core::TiltPace BottleController::TiltPaceFor() const {
    core::TiltPace pace;
    pace.length = timeToTotate;
    pace.speedBeforeFlow = RotSpeedFor(numberOfColorsInBottle);
    const float rotTime = timeToTotate;
    const float finalAngle = rotationValues[static_cast<size_t>(std::clamp(rotationIndex, 0, 3))];
    const float direction = directionMultiplier;
    const float lip = fillamounts[static_cast<size_t>(std::clamp(numberOfColorsInBottle, 0, 4))];
    // The angle of a tilt clock, as RotateBottle turns the bottle.
    const auto angle = [=](float tau) {
        return std::clamp(tau / rotTime, 0.0f, 1.0f) * direction * finalAngle;
    };
    pace.multiplier = [this, angle](float tau) { return RotationSpeedMultiplaier.Evaluate(angle(tau)); };
    pace.flowsAt = [this, angle, lip](float tau) {
        return lip > FillAmountCurve.Evaluate(angle(tau)) + kLipSlack;
    };
    return pace;
}

float BottleController::PourScale() const {
    const core::PourPlan* plan = RunningPour();
    return plan ? plan->scale : 1.0f;
}

engine::Sequence BottleController::MoveBottle(BottleController* target) {
    if (collider) collider->setEnabled(false);
    if (LiftedGlow) LiftedGlow->SetActive(false);  // the pour takes it from where it was lifted
    startposition = transform().position();
    if (ShaderMat) ShaderMat->SetInt("_enable", 1);
    UpLayer(7);
    rotSpeed = RotSpeedFor(numberOfColorsInBottle);
    engine::Transform* anchor =
        choosenRotationPoint == leftRotationPoint ? target->rightRotationPoint : target->leftRotationPoint;
    endPosition = anchor ? anchor->position() : target->transform().position();
    float clock = 0;
    const float scale = PourScale();
    StartSequence(RotateBottle(target));
    while (clock <= 1) {
        transform().setPosition(Lerp(startposition, endPosition, std::clamp(clock, 0.0f, 1.0f)));
        clock += engine::Time::deltaTime() * scale * kMoveSpeed;
        co_await EndOfFrame();
    }
    transform().setPosition(endPosition);
}

engine::Sequence BottleController::RotateBottle(BottleController* target) {
    const float rotTime = timeToTotate;
    const float finalAngle = rotationValues[static_cast<size_t>(std::clamp(rotationIndex, 0, 3))];
    const Vector3 pivotAxis = SideRotation;
    // The liquid runs while the source holds more than the layers it keeps; an emptied source shows
    // nothing at or below a level of 0, so its stream ends there.
    const int kept = std::clamp(numberOfColorsInBottle - numberOfColorsToTransfer, 0, 4);
    const float keptLevel = kept > 0 ? fillamounts[static_cast<size_t>(kept)] : 0.0f;
    float tau = 0;
    float lastAngle = 0;
    const float scale = PourScale();
    const auto tilting = [this] {
        const core::PourPlan* plan = RunningPour();
        return plan && !plan->tiltDone;
    };
    target->UpdateTop();
    target->topColor = topColor;
    while (tilting()) {
        if (gameController) gameController->is_transform_avilibal = true;
        const float a = std::clamp(tau / rotTime, 0.0f, 1.0f) * directionMultiplier * finalAngle;
        if (RotationObj && choosenRotationPoint)
            RotationObj->RotateAround(choosenRotationPoint->position(), pivotAxis, lastAngle - a);
        if (ShaderMat) {
            ShaderMat->SetFloat("_SARM", ScaleAndRotationMultiplierCureve.Evaluate(a));
            ShaderMat->SetFloat("_elipse_size", TopElipseSizeInMove.Evaluate(a));
        }
        const int layers = std::clamp(numberOfColorsInBottle, 0, 4);
        if (fillamounts[static_cast<size_t>(layers)] > FillAmountCurve.Evaluate(a) + kLipSlack) {
            rotSpeed = 1;
            positionParticle = {0, ParticlePositionY.Evaluate(target->FillAmount()), 0};
            target->CircleEmpty();
            if (ShaderMat) ShaderMat->SetFloat("_FillAmount", FillAmountCurve.Evaluate(a));
            if (FillAmount() >= 0)
                target->FillUp(FillAmountCurve.Evaluate(lastAngle) - FillAmountCurve.Evaluate(a));
            if (FillAmountCurve.Evaluate(a) > keptLevel) {
                const Vector3 t = target->transform().position();
                const Vector3 streamEnd{t.x, t.y + positionParticle.y + kParticleLift, 0};
                if (target->Particle) target->Particle->transform().setPosition(streamEnd);
                playpouringSound();
                if (lineRenderer) {
                    lineRenderer->startColor = topColorElipseOne;
                    lineRenderer->endColor = topColorElipseOne;
                    if (lineRenderer->positionCount() < 2) lineRenderer->setPositionCount(2);
                    streamStart_ = choosenRotationPoint ? choosenRotationPoint->position() : t;
                    lineRenderer->SetPosition(0, streamStart_);
                    lineRenderer->SetPosition(1, streamEnd);
                    lineRenderer->gameObject()->SetActive(true);
                }
                if (ShaderMat) ShaderMat->SetInt("_Mover", 1);
                if (target->ShaderMat) target->ShaderMat->SetInt("_Mover", 1);
                target->ItsFilling = true;
                if (target->Particle)
                    if (auto* p = target->Particle->GetComponent<engine::ParticleHolder>())
                        p->startColor = topColorElipseOne;
            } else {
                StopStream(target);  // the last moving layer has left; the tilt goes on to its end
            }
        }
        tau += engine::Time::deltaTime() * scale * rotSpeed * RotationSpeedMultiplaier.Evaluate(a);
        lastAngle = a;
        co_await EndOfFrame();
    }
    const float a = directionMultiplier * finalAngle;
    if (ShaderMat) {
        ShaderMat->SetFloat("_SARM", ScaleAndRotationMultiplierCureve.Evaluate(a));
        ShaderMat->SetFloat("_FillAmount", FillAmountCurve.Evaluate(a));
    }
    // The board has taken the source's layers. The curve's level and the stream's increments only come close
    // to the level of a layer count; bottles with equal counts must stand equally high.
    SnapFill();
    if (--target->inflows_ <= 0) {
        target->inflows_ = 0;
        target->SnapFill();  // the last stream into it has ended: every layer it counts has arrived
    }
    SecondUpdate();
    if (audioSource) audioSource->Stop();
    StopStream(target);
    StartSequence(RotateBottleBack(target));
    target->SecondUpdate();
}

// The scene has one pouring line: a pour hides it only while it shows this pour's stream, so a pour that
// ends does not cut the stream of another one still running.
void BottleController::StopStream(BottleController* target) {
    if (lineRenderer && lineRenderer->positionCount() >= 1) {
        const Vector3 from = lineRenderer->positions[0];
        if (from.x == streamStart_.x && from.y == streamStart_.y && from.z == streamStart_.z)
            lineRenderer->gameObject()->SetActive(false);
    }
    if (ShaderMat) ShaderMat->SetInt("_Mover", 0);
    if (target->ShaderMat) target->ShaderMat->SetInt("_Mover", 0);
    target->ItsFilling = false;
}

void BottleController::SnapFill() {
    if (ShaderMat)
        ShaderMat->SetFloat("_FillAmount",
                            fillamounts[static_cast<size_t>(std::clamp(numberOfColorsInBottle, 0, 4))]);
}

void BottleController::FillUp(float fillAmountToAdd) {
    if (!ShaderMat) return;
    float level = FillAmount();
    if (level <= 0) level = 0;
    level += fillAmountToAdd;
    const int n = std::clamp(numberOfColorsInBottle, 0, 4);
    if (n >= 1 && level > fillamounts[static_cast<size_t>(n)]) level = fillamounts[static_cast<size_t>(n)];
    ShaderMat->SetFloat("_FillAmount", level);
}

engine::Sequence BottleController::RotateBottleBack(BottleController* target) {
    const float finalAngle =
        directionMultiplier * rotationValues[static_cast<size_t>(std::clamp(rotationIndex, 0, 3))];
    const float length = timeToTotate / kTiltBackShare;
    const Vector3 pivotAxis = SideRotation;
    const float scale = PourScale();
    float clock = 0;
    float lastAngle = finalAngle;
    StartSequence(MoveBottleBack(target));
    while (clock < length) {
        const float a = finalAngle * (1 - std::clamp(clock / length, 0.0f, 1.0f));
        if (RotationObj && choosenRotationPoint)
            RotationObj->RotateAround(choosenRotationPoint->position(), pivotAxis, lastAngle - a);
        if (ShaderMat && FillAmount() > 0)
            ShaderMat->SetFloat("_SARM", ScaleAndRotationMultiplierCureve.Evaluate(a));
        lastAngle = a;
        clock += engine::Time::deltaTime() * scale;
        co_await EndOfFrame();
    }
    transform().setLocalRotationZ(0);
    if (bottleMaskSR && ShaderMat) {
        ShaderMat->SetFloat("_SARM", ScaleAndRotationMultiplierCureve.Evaluate(0));
        if (RotationObj) ShaderMat->SetFloat("_rot_angle", RotationObj->rotationQuaternionZ());
    }
}

engine::Sequence BottleController::MoveBottleBack(BottleController* target) {
    target->SecondUpdate();
    soundbool = false;
    startposition = transform().localPosition();
    endPosition = originalPosition;
    float clock = 0;
    const float scale = PourScale();
    const auto returning = [this] {
        const core::PourPlan* plan = RunningPour();
        return plan && !plan->returnDone;
    };
    while (returning()) {
        transform().setPosition(Lerp(startposition, endPosition, std::clamp(clock, 0.0f, 1.0f)));
        clock += engine::Time::deltaTime() * scale * kReturnSpeed;
        co_await EndOfFrame();
    }
    if (ShaderMat) ShaderMat->SetInt("_enable", 0);
    UpadateTopColorValues();
    CircleEmpty();
    if (RotationObj) RotationObj->setLocalRotationZ(0);
    // Neither bottle is busy now; the board runs the target's completion step.
    if (collider) collider->setEnabled(true);
    DownLayer(7);
    transform().setLocalPosition(endPosition);
    if (RotationObj) RotationObj->setLocalPosition({0, 0, 0});
    if (unlockedColor != 0) ColorChangerLerp();
}

engine::Sequence BottleController::Confeti() {
    co_await engine::Wait(kEffectsDelay);
    if (store::Prefs::GetInt(common::keys::Vibr_Set, 0) == 1) device::Device::Get().Vibrate(300);
    services::audio::AudioManager::PlayEffect(services::audio::AudioManager::SoundType::full_bottle);
    if (bottleFull_Effects) {
        bottleFull_Effects->SetActive(true);
        if (auto* p = bottleFull_Effects->GetComponent<engine::ParticleHolder>()) p->Play();
    }
}

void BottleController::playpouringSound() {
    if (soundbool) return;
    soundbool = true;
    if (EffectsOn() && audioSource) {
        audioSource->clip = pouringSound;
        audioSource->Play();
    }
}

void BottleController::StopPouringSound() {
    if (audioSource) audioSource->Stop();
}

}  // namespace decant::board
