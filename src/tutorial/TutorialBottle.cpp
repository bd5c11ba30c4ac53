/*
 * Ties the game's bottle to the tutorial level: Init passes it the tutorial's controller and sends
 * its completion to the level, and the check methods switch the two marks.
 */
#include "tutorial/TutorialBottle.h"

#include "board/BottleController.h"
#include "platform/engine/Rendering.h"
#include "tutorial/TutorialGameController.h"
#include "tutorial/TutorialLevelInstance.h"

namespace decant::tutorial {

void TutorialBottle::Init(TutorialLevelInstance* level, TutorialGameController* controller,
                          TutorialGameManager* manager) {
    tutorialLevelInstance = level;
    gameController = controller;
    tutorialGameManager = manager;
    if (!bottle) bottle = gameObject()->GetComponent<board::BottleController>();
    if (!bottle) return;
    // No level controller, bonus inventory or hub: the pour's saves, records and bonus calls are skipped.
    bottle->Init(nullptr, controller, nullptr);
    if (bottle->Cork && level) {
        if (auto* sr = bottle->Cork->GetComponent<engine::SpriteRenderer>())
            sr->sprite = level->CorkPicture();
    }
    // The hook captures this component, which must therefore live as long as the game bottle can
    // call it. The level pointer is read at the time of the call.
    bottle->onCompleted = [this] {
        if (tutorialLevelInstance) tutorialLevelInstance->full_abottle();
    };
    HideChecks();
}

// Either mark may be missing; the other is still switched.
void TutorialBottle::ShowCheck(bool good) {
    if (trueCheck) trueCheck->SetActive(good);
    if (falseCheck) falseCheck->SetActive(!good);
}

void TutorialBottle::HideChecks() {
    if (trueCheck) trueCheck->SetActive(false);
    if (falseCheck) falseCheck->SetActive(false);
}

}  // namespace decant::tutorial
