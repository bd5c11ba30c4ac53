#pragma once

#include <vector>

namespace decant::engine {

// A keyed curve evaluated by cubic Hermite interpolation between neighbouring keys, the way keyed-curve
// editors do; outside the first and last key the end values hold.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Keys at the given points with tangents of the straight lines between neighbours.
    static AnimationCurve Linear(const std::vector<std::pair<float, float>>& points);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<Keyframe> keys_;  // ascending by time
};

}  // namespace decant::engine
