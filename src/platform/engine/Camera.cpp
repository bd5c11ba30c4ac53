/*
 * Converts between screen pixels and world units around the camera's position, using the world's
 * current screen size. The two conversions undo each other in x and y, so a change to one needs
 * the matching change in the other.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/World.h"

namespace decant::engine {

float Camera::aspect() const {
    Vector2 s = world().screenSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen) const {
    Vector2 s = world().screenSize();
    Vector3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    // At 720 by 1280 and size 5, halfW is 2.8125, so pixel (720, 0) lies 2.8125 right of and 5
    // above the centre.
    return {c.x + (screen.x / s.x * 2 - 1) * halfW, c.y + (1 - screen.y / s.y * 2) * halfH, 0};
}

Vector2 Camera::WorldToScreenPoint(Vector3 p) const {
    Vector2 s = world().screenSize();
    Vector3 c = transform().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    return {((p.x - c.x) / halfW + 1) * 0.5f * s.x, (1 - (p.y - c.y) / halfH) * 0.5f * s.y};
}

Camera* Camera::main() {
    return World::Current().FindObjectOfType<Camera>();
}

}  // namespace decant::engine
