/*
 * Evaluates a curve through timed keys. The constructor sorts the keys by time, and Evaluate
 * depends on that order for its end tests and its binary search. Linear computes tangents that
 * make each cubic piece a straight line.
 */
#include "platform/engine/AnimationCurve.h"

#include <algorithm>

namespace decant::engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order; Evaluate leaves such a time from the
    // last of them.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(const std::vector<std::pair<float, float>>& points) {
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < points.size(); ++i) {
        Keyframe k{points[i].first, points[i].second, 0, 0};
        if (i > 0) {
            float dt = points[i].first - points[i - 1].first;
            if (dt != 0) k.inTangent = (points[i].second - points[i - 1].second) / dt;
        }
        if (i + 1 < points.size()) {
            float dt = points[i + 1].first - points[i].first;
            if (dt != 0) k.outTangent = (points[i + 1].second - points[i].second) / dt;
        }
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key later than time. The end tests above ensure that it exists and has a key
    // before it.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float t = (time - k0.time) / dt;
    float t2 = t * t, t3 = t2 * t;
    float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    // Tangents are per unit of time, so dt scales them to the segment. From (0,0) to (2,6) with
    // both tangents 3, time 1 gives 0.75 + 3 - 0.75 = 3.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace decant::engine
