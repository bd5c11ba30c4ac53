#include "app/GameSceneParts.h"

namespace decant::app {

// The hint overlays of the first game levels and of the shop: wired by the tutorial work.
void BuildGameSceneTutorial(GameSceneParts& /*parts*/) {}

}  // namespace decant::app
