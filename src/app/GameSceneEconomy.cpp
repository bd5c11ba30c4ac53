#include "app/GameSceneParts.h"

namespace decant::app {

// The wallet, the bonuses, the rewards and the stalemate panel: wired by the economy work.
void BuildGameSceneEconomy(GameSceneParts& /*parts*/) {}

}  // namespace decant::app
