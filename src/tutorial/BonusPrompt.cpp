/*
 * Leads the player through one use of a bonus. Each step shows a control laid over the thing to
 * tap, and Press performs the bonus action and moves on or closes the prompt. LateUpdate keeps the
 * control on its target, and OnDisable undoes a prompt closed early. The flag done_ tells the two
 * endings apart, so Press sets it before hiding the panel.
 */
#include "tutorial/BonusPrompt.h"

#include <algorithm>
#include <cmath>

#include "board/BottleController.h"
#include "economy/BonusBehuvior.h"
#include "levels/play/LevleGeneartor.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics2D.h"

namespace decant::tutorial {

namespace {
// Where a bottle's tap area lies on the screen: centre and size, design pixels.
bool ScreenRect(const board::BottleController& bottle, engine::Vector2& centre, engine::Vector2& size) {
    engine::Camera* camera = engine::Camera::main();
    // Only box colliders can be measured; for another shape, or with no main camera, the caller
    // leaves the control where it was.
    const auto* box = dynamic_cast<const engine::BoxCollider2D*>(bottle.collider);
    if (!camera || !box) return false;
    const engine::Vector3 at = bottle.transform().position();
    const engine::Vector3 scale = bottle.transform().lossyScale();
    const float halfW = box->size.x * std::fabs(scale.x) / 2, halfH = box->size.y * std::fabs(scale.y) / 2;
    const engine::Vector2 mid{at.x + box->offset.x, at.y + box->offset.y};
    const engine::Vector2 a = camera->WorldToScreenPoint({mid.x - halfW, mid.y - halfH, 0});
    const engine::Vector2 b = camera->WorldToScreenPoint({mid.x + halfW, mid.y + halfH, 0});
    centre = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    // The absolute value keeps the size positive when the screen's axis runs against the world's
    // and the two corners swap sides.
    size = {std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    return true;
}
}  // namespace

void BonusPrompt::OnEnable() {
    // Together with ShowStep(0) this lets the same prompt be shown again from its beginning.
    done_ = false;
    if (Shade) Shade->SetActive(true);
    ShowStep(0);
}

void BonusPrompt::OnDisable() {
    if (Shade) Shade->SetActive(false);
    // Closed before its last tap: nothing stays lifted above a shade that is gone, and the mix it armed
    // goes with it.
    if (done_ || !bonusBehuvior) return;
    // The extra-bottle prompt is undone whenever it closes unfinished. The mix prompt has
    // something to undo only in step 1, since the first press is what arms the switch.
    if (kind == Kind::ExtraBottle) {
        bonusBehuvior->awaitDisableAdd();
    } else if (step_ == 1) {
        bonusBehuvior->CancelSwitch();
        bonusBehuvior->awaitDisable();
    }
}

void BonusPrompt::LateUpdate() {
    Follow();
}

void BonusPrompt::ShowStep(std::size_t index) {
    // Set before Follow runs, which uses it to choose the control and its target.
    step_ = index;
    for (std::size_t i = 0; i < Steps.size(); ++i)
        if (Steps[i].control) Steps[i].control->SetActive(i == index);
    if (Message && index < Steps.size()) Message->text = Steps[index].message;
    Follow();
}

void BonusPrompt::Follow() {
    if (step_ >= Steps.size() || !Steps[step_].control) return;
    engine::GameObject* control = Steps[step_].control;
    engine::Vector2 centre, size;
    bool found = false;
    if (kind == Kind::Mix && step_ == 0) {
        if (auto* rect = MixButton ? MixButton->GetComponent<engine::UIRect>() : nullptr) {
            centre = rect->Center();
            size = rect->ScaledSize();
            found = true;
        }
    } else if (levleGeneartor && !levleGeneartor->bottles.empty()) {
        // The extra slot is taken to be the last bottle in the list, while the mix prompt points
        // at the second one, index 1.
        const std::size_t bottle = kind == Kind::ExtraBottle ? levleGeneartor->bottles.size() - 1 : 1;
        if (bottle < levleGeneartor->bottles.size())
            found = ScreenRect(*levleGeneartor->bottles[bottle], centre, size);
    }
    // Without a measured target the control keeps its last place and size.
    if (!found) return;
    auto* rect = control->GetComponent<engine::UIRect>();
    if (!rect) return;
    control->transform().setPosition({centre.x, centre.y, 0});
    rect->size = size;
    // The frame is the control's child, a little larger than what it covers.
    for (engine::Transform* child : control->transform().children())
        if (auto* frame = child->gameObject().GetComponent<engine::UIRect>())
            frame->size = {size.x + kFrameMargin, size.y + kFrameMargin};
}

void BonusPrompt::Press() {
    // Further presses after the last step are ignored, so the bonus is not applied twice.
    if (!bonusBehuvior || done_) return;
    if (kind == Kind::ExtraBottle) {
        done_ = true;
        bonusBehuvior->AddBottleTutorial();
        gameObject()->SetActive(false);
        return;
    }
    if (step_ == 0) {
        bonusBehuvior->TutorialSwitch();
        ShowStep(1);
        return;
    }
    done_ = true;
    bonusBehuvior->TutorialSwitchSetter();
    gameObject()->SetActive(false);
}

}  // namespace decant::tutorial
