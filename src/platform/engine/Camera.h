#pragma once

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace decant::engine {

// An orthographic camera looking down -z at the board. Screen points are pixels of the world's
// screen (origin top left, y down); world y points up.
class Camera : public Component {
  public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the visible height, world units
    float fieldOfView = 60;      // vertical, degrees; used when not orthographic
    Color backgroundColor{0.1f, 0.1f, 0.15f, 1};
    Vector3 ScreenToWorldPoint(Vector2 screen) const;
    Vector2 WorldToScreenPoint(Vector3 world) const;
    float aspect() const;  // width / height of the screen
    // The camera the game sees through: the first active one.
    static Camera* main();
};

}  // namespace decant::engine
