/*
 * Keeps keyframes in ascending time order: the constructor and AddKey both sort, and callers can
 * read the keys only through a const reference, so Evaluate can search them directly.
 */
#pragma once
// Keyed curves with tangents (cubic Hermite between keys), for bobbing, recoil and fades.
#include <cstddef>
#include <vector>

namespace sv {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    // An infinite outgoing tangent here, or incoming one on the next key, holds this key's value
    // across the segment.
    float outTangent = 0;
};

enum class CurveWrap { Clamp, Loop, PingPong };

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float v);

    float Evaluate(float t) const;
    void AddKey(Keyframe k);
    const std::vector<Keyframe>& keys() const { return keys_; }
    size_t length() const { return keys_.size(); }
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time - keys_.front().time; }

    CurveWrap preWrap = CurveWrap::Clamp;
    CurveWrap postWrap = CurveWrap::Clamp;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace sv
