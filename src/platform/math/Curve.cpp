/*
 * Builds curves from keyframes and samples them at a given time. Evaluate folds a time outside the
 * key range back into it by the wrap mode of that side, finds the two keys around it and blends
 * them with a cubic. The search needs the keys in time order, so AddKey sorts again after each
 * insertion.
 */
#include "platform/math/Curve.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.hpp"

namespace sv {

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Keys at equal times get a flat slope instead of a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Constant(float t0, float t1, float v) { return Curve({{t0, v, 0, 0}, {t1, v, 0, 0}}); }

void Curve::AddKey(Keyframe k) {
    keys_.push_back(k);
    Sort();
}

void Curve::Sort() {
    // The stable sort leaves keys of equal time in the order they were added.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1) return keys_[0].value;
    const float start = keys_.front().time, end = keys_.back().time, len = end - start;
    if (len > 0.0f) {
        if (t < start) {
            if (preWrap == CurveWrap::Loop) t = start + math::Repeat(t - start, len);
            else if (preWrap == CurveWrap::PingPong) t = start + math::PingPong(t - start, len);
        } else if (t > end) {
            // With keys from 0 to 2, time 5 loops to 1, and time 3 ping-pongs to 1.
            if (postWrap == CurveWrap::Loop) t = start + math::Repeat(t - start, len);
            else if (postWrap == CurveWrap::PingPong) t = start + math::PingPong(t - start, len);
        }
    }
    if (t <= start) return keys_.front().value;
    if (t >= end) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;  // stepped key
    const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, so dt rescales them.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace sv
