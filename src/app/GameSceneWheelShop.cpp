#include "app/GameSceneParts.h"

namespace decant::app {

// The prize wheel and the cosmetics shop: wired by their work.
void BuildGameSceneWheelShop(GameSceneParts& /*parts*/) {}

}  // namespace decant::app
