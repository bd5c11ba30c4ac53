/*
 * Centres the members now shown about the screen's middle, once a frame through LateUpdate.
 */
#include "app/CentredRow.h"

#include "platform/engine/World.h"

namespace decant::app {

void CentredRow::Arrange() {
    std::vector<engine::GameObject*> shown;
    for (engine::GameObject* o : members)
        if (o && !o->destroyed() && o->activeSelf()) shown.push_back(o);
    const float middle = world().screenSize().x / 2;
    // Half the row's width left of the middle: three shown at spacing 150 about 540 stand at 390,
    // 540 and 690.
    const float first = middle - spacing * static_cast<float>(shown.size() - 1) / 2;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        engine::Vector3 p = shown[i]->transform().position();
        const float x = first + spacing * static_cast<float>(i);
        if (p.x != x) shown[i]->transform().setPosition({x, p.y, p.z});
    }
}

}  // namespace decant::app
