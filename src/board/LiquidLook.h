#pragma once

#include "platform/engine/Rendering.h"

namespace decant::board {

// The liquid's look from its material's parameters ("_FillAmount", "_C1".."_C4", "_Tc", "_splash",
// "_FA_1".."_FA_3", "_elipse_size", "_elipse_height", "_Mover", "_SARM", "_symbols", "_S1".."_S4"); a
// parameter never written leaves its default.
engine::LiquidLook LiquidLookOf(const engine::Material& material);

}  // namespace decant::board
