/*
 * Polls the board each frame on levels 1 and 2 and passes the first lift, then the first pour, on
 * to the hint overlay.
 */
#include "tutorial/StartTutorialEvents.h"

#include "board/BottleController.h"
#include "board/GameController.h"
#include "levels/play/LevleGeneartor.h"
#include "tutorial/StartTutorial.h"

namespace decant::tutorial {

void StartTutorialEvents::LateUpdate() {
    if (!startTutorial || !gameController || !startTutorial->levleGeneartor) return;
    const levels::LevleGeneartor& levle = *startTutorial->levleGeneartor;
    const int level = levle.currentlevelNumberTemp;
    if (level != 1 && level != 2) return;
    // Pours are looked for before lifts, so a frame that shows both ends the hint without moving
    // the hand.
    for (const board::BottleController* b : levle.bottles) {
        if (b->Active) {
            startTutorial->DestroyThis();
            return;
        }
    }
    // lifted_ is never cleared, so a later lift raises no second event.
    if (lifted_ || !gameController->FirstBottle) return;
    lifted_ = true;
    if (level == 1) {
        startTutorial->Next();
    } else {
        startTutorial->SecondSwitch(gameController->FirstBottle->gameObject());
    }
}

}  // namespace decant::tutorial
