/*
 * Blends two vectors by turning the direction and scaling the length separately, falling back to a
 * straight blend where no turn is defined.
 */
#include "platform/engine/Math.h"

namespace decant::engine {

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Clamp01(t);
    float la = a.Magnitude(), lb = b.Magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 ua = a * (1.0f / la), ub = b * (1.0f / lb);
    float dot = Clamp(Dot(ua, ub), -1.0f, 1.0f);
    float theta = std::acos(dot) * t;
    // The part of ub perpendicular to ua; it vanishes for parallel or opposite vectors.
    Vector3 rel = ub - ua * dot;
    float relLen = rel.Magnitude();
    if (relLen < 1e-6f) return Lerp(a, b, t);
    rel = rel * (1.0f / relLen);
    Vector3 dir = ua * std::cos(theta) + rel * std::sin(theta);
    return dir * (la + (lb - la) * t);
}

}  // namespace decant::engine
