#include "app/BoardState.h"

namespace decant::app {

void DescribeBoard(engine::World& /*world*/, nlohmann::json& /*answer*/) {}

bool BottleCentre(engine::World& /*world*/, int /*index*/, engine::Vector3& /*centre*/) {
    return false;
}

}  // namespace decant::app
