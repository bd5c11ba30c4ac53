#include "app/GameSceneParts.h"

namespace decant::app {

// The save file and the stalemate check: wired by the back-step and save work.
void BuildGameSceneSave(GameSceneParts& /*parts*/) {}

}  // namespace decant::app
