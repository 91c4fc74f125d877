/*
 * Keeps a line's points in one vector, read as world or object space according to useWorldSpace,
 * and converts them on demand. Changing that flag reinterprets the stored points without
 * converting them. Both bounds methods grow a box point by point and leave the line's width out.
 */
#include "platform/render/LineStrip.hpp"

#include <string>

#include "platform/core/Log.hpp"

namespace sv {

void LineStrip::SetPositionCount(int count) {
    positions_.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void LineStrip::SetPosition(int index, const Vector3& p) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("line renderer on \"" + object().name() + "\": point " + std::to_string(index) +
                   " is outside its " + std::to_string(positionCount()) + " points");
        return;
    }
    positions_[index] = p;
}

Vector3 LineStrip::GetPosition(int index) const {
    // Unlike SetPosition, a bad index is not logged here and reads as the origin.
    return (index >= 0 && index < positionCount()) ? positions_[index] : Vector3(0);
}

void LineStrip::SetPositions(std::span<const Vector3> points) {
    positions_.assign(points.begin(), points.end());
}

std::vector<Vector3> LineStrip::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (const Vector3& p : positions_) out.push_back(transform().TransformPoint(p));
    return out;
}

float LineStrip::WidthAt(float t) const {
    // Widths 1 and 3 with a multiplier of 2 give 4 at t = 0.5.
    return math::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

Color LineStrip::ColorAt(float t) const {
    return math::Lerp(startColor, endColor, t);
}

Bounds LineStrip::localBounds() const {
    // The box of the points in the object's space (world points are brought into it).
    if (positions_.empty()) return {};
    auto local = [&](const Vector3& p) { return useWorldSpace ? transform().InverseTransformPoint(p) : p; };
    // Starts at the first point, since a box started at the origin would wrongly include the
    // origin.
    Bounds b{local(positions_[0]), Vector3(0)};
    for (const Vector3& p : positions_) b.Encapsulate(local(p));
    return b;
}

Bounds LineStrip::bounds() const {
    const std::vector<Vector3> world = WorldPositions();
    // Without points the box shrinks to the object's position.
    if (world.empty()) return {transform().position(), Vector3(0)};
    Bounds b{world[0], Vector3(0)};
    for (const Vector3& p : world) b.Encapsulate(p);
    return b;
}

}  // namespace sv
