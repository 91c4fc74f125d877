/*
 * Gives a soldier's eye and muzzle points, bends shots at random inside a cone, and turns the body
 * level toward a point.
 */
#include "platform/kits/squad/SquadAim.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"

namespace sv::squad {

Vector3 SquadAim::EyePosition() const {
    if (const Transform* e = eyes.get()) return e->position();
    return transform().position() + math::kUp * eyeHeight;
}

Vector3 SquadAim::AimOrigin() const {
    if (const Transform* a = aimPoint.get()) return a->position();
    return EyePosition();
}

Vector3 SquadAim::AimDirection(const Vector3& target) const {
    Vector3 dir = math::Normalized(target - AimOrigin());
    // A target right at the aim point gives no line, so the shot goes straight ahead.
    if (dir == Vector3(0)) dir = transform().forward();
    if (shotSpread <= 0) return dir;
    // Uniform over the cone's cap: tilt by an angle whose cosine is uniform, around the line.
    auto& rng = Rng();
    const float cosMax = std::cos(shotSpread * math::kDeg2Rad);
    // With shotSpread 3 the cosine lies between 0.9986 and 1, a tilt of 0 to 3 degrees; half the
    // shots stay within about 2.1.
    const float c = rng.Range(cosMax, 1.0f);
    const float tilt = std::acos(math::Clamp(c, -1.0f, 1.0f)) * math::kRad2Deg;
    const float roll = rng.Range(0.0f, 360.0f);
    // The cross product with up vanishes for a nearly vertical line, so right takes its place
    // there.
    const Vector3 side =
        math::Normalized(glm::cross(dir, std::fabs(dir.y) < 0.99f ? math::kUp : math::kRight));
    const Quaternion q = math::AngleAxis(roll, dir) * math::AngleAxis(tilt, side);
    return math::Normalized(q * dir);
}

bool SquadAim::TurnToward(const Vector3& point, float dt, float toleranceDegrees) {
    Transform& t = transform();
    Vector3 to = point - t.position();
    to.y = 0;
    if (math::Normalized(to) == Vector3(0)) return true;
    const Quaternion want = math::LookRotation(to);
    t.SetRotation(math::RotateTowards(t.rotation(), want, turnSpeed * dt));
    Vector3 fwd = t.forward();
    fwd.y = 0;
    return math::Angle(fwd, to) <= toleranceDegrees;
}

}  // namespace sv::squad
