/*
 * Shows a hint text and a moving hand on levels 1 and 2. Start picks the hint for the level, and
 * Next and SecondSwitch answer the player's tap by moving or hiding the hand. Both share TapAgain,
 * so only the first of these calls has an effect. DestroyThis removes the hand separately from the
 * rest.
 */
#include "tutorial/StartTutorial.h"

#include <algorithm>

#include "board/BottleController.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/World.h"

namespace decant::tutorial {

namespace {
constexpr float kHandSpeed = 2;  // hand clock per second
}

void StartTutorial::OnEnable() {
    // The first one enabled keeps the place; later ones do not replace it.
    if (!instance) instance = this;
    if (AnimationObj) AnimationObj->transform().setPosition(PosOne[0]);
    if (Anim) Anim->SetTrigger("Tap");
}

void StartTutorial::Start() {
    // Without a generator the level counts as 0, which matches no hint, and Start leaves the hand
    // and text as they are.
    const int level = levleGeneartor ? levleGeneartor->currentlevelNumberTemp : 0;
    const char* text = nullptr;
    if (level == 2) {
        text = "Only pour water into the same color";
        if (AnimationObj) AnimationObj->transform().setPosition(PosOne[2]);
        if (Anim) Anim->SetTrigger("Tap");
        for (engine::GameObject* p : Panel)
            p->SetActive(false);
        if (!Panel.empty()) Panel[0]->SetActive(true);
    } else if (level == 1) {
        text = "Click to Pour Water";
        if (AnimationObj) AnimationObj->transform().setPosition(PosOne[0]);
        if (Anim) Anim->SetTrigger("Tap");
        for (engine::GameObject* p : Panel)
            p->SetActive(false);
    } else {
        return;
    }
    // The hand starts hidden in the scene, so that levels without a hint show nothing.
    if (AnimationObj) AnimationObj->SetActive(true);
    if (Texts) {
        Texts->text = text;
        Texts->gameObject()->SetActive(true);
    }
}

engine::Sequence StartTutorial::MoveHand(engine::Vector3 P, float until) {
    float t = 0;
    while (t <= until) {
        if (AnimationObj) {
            // The position is read again each frame, so every step covers a share of the distance
            // still left and the hand speeds ahead of a straight blend: after shares of 0.2 and
            // 0.4, 0.8 * 0.6 = 0.48 of the way remains.
            const engine::Vector3 at = AnimationObj->transform().position();
            const float f = std::clamp(t, 0.0f, 1.0f);
            AnimationObj->transform().setPosition(
                {at.x + (P.x - at.x) * f, at.y + (P.y - at.y) * f, at.z + (P.z - at.z) * f});
        }
        // The clock runs at twice real time, so a limit of 2 lasts about one second.
        t += kHandSpeed * engine::Time::deltaTime();
        co_await engine::EndOfFrame();
    }
}

void StartTutorial::Next() {
    if (TapAgain) return;
    // The share reaches 1 halfway through this limit, so the hand arrives after about half a
    // second and is held there for the rest.
    StartSequence(MoveHand(PosOne[1], 2));
    TapAgain = true;
}

bool StartTutorial::IsBottle(const engine::GameObject* obj, int index) const {
    // A bottle missing from the list counts as no match, so short lists are fine; the index itself
    // must not be negative.
    if (!obj || !levleGeneartor || index >= static_cast<int>(levleGeneartor->bottles.size())) return false;
    return levleGeneartor->bottles[static_cast<size_t>(index)]->gameObject() == obj;
}

void StartTutorial::SecondSwitch(engine::GameObject* obj) {
    if (TapAgain) return;
    TapAgain = true;
    // A tap on the second bottle sends the hand on to the next position; a tap on anything else
    // hides it.
    if (IsBottle(obj, 1)) {
        StartSequence(MoveHand(PosOne[3], 1));
    } else if (AnimationObj) {
        AnimationObj->SetActive(false);
    }
    if ((IsBottle(obj, 0) || IsBottle(obj, 2)) && AnimationObj) AnimationObj->SetActive(false);
}

void StartTutorial::DestroyThis() {
    // The hand is a board object of its own, beside the overlay's interface.
    if (AnimationObj) world().Destroy(AnimationObj);
    world().Destroy(gameObject());
}

}  // namespace decant::tutorial
