/*
 * Finds which collider lies under a world point by carrying the point into each collider's local
 * space, so position, rotation and scale are handled by the transform and the shapes test plain
 * local sizes.
 */
#include "platform/engine/Physics2D.h"

#include <cmath>

#include "platform/engine/World.h"

namespace decant::engine {

bool Collider2D::OverlapPoint(Vector2 worldPoint) const {
    Vector3 local = transform().InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    return ContainsLocal(Vector2{local.x, local.y} - offset);
}

bool BoxCollider2D::ContainsLocal(Vector2 p) const {
    // Edges count as inside: size 1 reaches from -0.5 to 0.5.
    return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

bool CircleCollider2D::ContainsLocal(Vector2 p) const {
    return p.x * p.x + p.y * p.y <= radius * radius;
}

Collider2D* Physics2D::OverlapPoint(World& world, Vector2 worldPoint) {
    for (auto& o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            auto* col = ComponentAs<Collider2D>(c.get());
            if (col && col->enabled() && col->OverlapPoint(worldPoint)) return col;
        }
    }
    return nullptr;
}

}  // namespace decant::engine
