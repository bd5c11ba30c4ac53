#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace decant::engine {

class World;

// A 2D collider for point hit tests. Sizes are in the object's local units (scaled by its scale).
class Collider2D : public Component {
  public:
    Vector2 offset{};
    virtual bool ContainsLocal(Vector2 local) const = 0;
    bool OverlapPoint(Vector2 worldPoint) const;
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};
    bool ContainsLocal(Vector2 local) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    bool ContainsLocal(Vector2 local) const override;
};

namespace Physics2D {
// The first enabled collider on an active object that contains the point, in creation order.
Collider2D* OverlapPoint(World& world, Vector2 worldPoint);
}  // namespace Physics2D

}  // namespace decant::engine
