/*
 * Implements the scalar, angle, vector and quaternion helpers that are too long to be inline. The
 * angle functions rest on Repeat and DeltaAngle, which bring a difference to the short way round,
 * and the direction functions rest on Normalized, whose zero result marks an input without
 * direction. Degenerate inputs mostly get a defined fallback, such as zero or the identity, before
 * a division or acos could yield NaN. The functions keep no state; the springs carry theirs in the
 * caller's velocity.
 */
#include "platform/math/Math.hpp"

#include <glm/gtx/quaternion.hpp>

namespace sv::math {

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float InverseLerp(float a, float b, float v) {
    // An empty range yields 0 instead of dividing by zero. A reversed range works: from 10 to 0,
    // the value 7.5 gives 0.25.
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target when it is within one step prevents oscillation around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + static_cast<float>(Sign(target - current)) * maxDelta;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 d = target - current;
    const float len = glm::length(d);
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    // Floor rounds down, so negatives wrap upwards: Repeat(-1, 360) is -1 + 360 = 359. The clamp
    // catches rounding that strays just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    // The period is twice the length, up and back down: for t = 5 and length 3, Repeat gives 5 and
    // the result is 3 - 2 = 1.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20, the shorter way.
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 towards 20 with a step of 15, delta is 30 and the result
    // is 365.
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float SpringTowards(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float original = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance to the goal limits the speed. The goal is then moved to match, which
    // is why the true target was saved for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    if ((original - current > 0.0f) == (output > original)) {  // no overshoot
        output = original;
        velocity = deltaTime > 0 ? (output - original) / deltaTime : 0.0f;
    }
    return output;
}

Vector3 SpringTowards(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 goal = current - change;
    const Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = goal + (change + temp) * exp;
    // A positive dot product means the output lies beyond the target as seen from current, so it
    // stops there.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3(0);
    }
    return output;
}

float SpringTowardsAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    // Moves the target to within half a turn of current, so the spring takes the short way. The
    // result may leave 0 to 360.
    target = current + DeltaAngle(current, target);
    return SpringTowards(current, target, velocity, smoothTime, deltaTime, maxSpeed);
}

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > kEpsilon ? v / len : Vector3(0);
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float sq = glm::dot(v, v);
    // Comparing squares spares the root for short vectors. An infinite limit, the springs'
    // default, never passes this test.
    if (sq > maxLength * maxLength && sq > 0.0f) return v / std::sqrt(sq) * maxLength;
    return v;
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float dot = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(dot) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // The sign tells whether the turn runs with the axis: forward to right around up gives +90.
    const float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -unsignedAngle : unsignedAngle;
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sq = glm::dot(onNormal, onNormal);
    // A near-zero normal projects to zero, so ProjectOnPlane then returns v unchanged.
    if (sq < 1e-12f) return Vector3(0);
    return onNormal * (glm::dot(v, onNormal) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& normal) { return v - Project(v, normal); }

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // The normal must have unit length, since nothing here divides by its length.
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                      float maxMagnitudeDelta) {
    const float curLen = glm::length(current), tgtLen = glm::length(target);
    if (curLen < kEpsilon || tgtLen < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 a = current / curLen, b = target / tgtLen;
    const float angle = std::acos(Clamp(glm::dot(a, b), -1.0f, 1.0f));
    const float newLen = MoveTowards(curLen, tgtLen, maxMagnitudeDelta);
    if (angle < 1e-6f) return a * newLen;
    const float t = std::min(1.0f, maxRadiansDelta / angle);
    // Slerp works on unit vectors here, so direction and length each change by their own limit.
    return Slerp(a, b, t) * newLen;
}

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < kEpsilon || lb < kEpsilon) return a + (b - a) * t;
    const Vector3 na = a / la, nb = b / lb;
    const float dot = Clamp(glm::dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(dot);
    const float len = la + (lb - la) * t;
    // Nearly parallel vectors have too small a cross product to give a reliable axis, so they are
    // blended in a straight line.
    if (theta < 1e-5f) return glm::normalize(na + (nb - na) * t) * len;
    Vector3 axis = glm::cross(na, nb);
    if (glm::length(axis) < 1e-6f) {  // opposite: pick any perpendicular axis
        // The x test avoids crossing with a nearly parallel vector, which would give no usable
        // axis.
        axis = std::fabs(na.x) < 0.9f ? glm::cross(na, kRight) : glm::cross(na, kUp);
    }
    const Quaternion q = glm::angleAxis(theta * t, glm::normalize(axis));
    return (q * na) * len;
}

Quaternion Euler(const Vector3& d) {
    const Quaternion qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
    const Quaternion qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
    const Quaternion qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
    // The rightmost factor acts first. EulerAngles reads its matrix entries on the assumption of
    // this order.
    return glm::normalize(qy * qx * qz);
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // Keeps rounding noise just below zero from showing up as almost 360.
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

Vector3 EulerAngles(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // R = Ry * Rx * Rz; glm matrices are column-major: m[col][row].
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = Clamp(-m[2][1], -1.0f, 1.0f);  // row 1, column 2
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        // Both arguments of each atan2 carry the same factor cos x, which is not negative for an
        // asin result and so cancels out.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: fold all of the roll into y
        // With cos x near zero the entries used above vanish, and y and z turn about the same
        // line, so only their combination can be recovered.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Normalized(axis);
    if (glm::dot(n, n) == 0.0f) return kIdentity;
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    const Vector3 f = Normalized(forwardIn);
    if (glm::dot(f, f) == 0.0f) return kIdentity;
    Vector3 r = glm::cross(upIn, f);
    if (glm::dot(r, r) < 1e-10f) {  // up parallel to forward: pick a stable right
        r = glm::cross(std::fabs(f.y) < 0.99f ? kUp : kForward, f);
    }
    r = glm::normalize(r);
    // Forward and right are perpendicular unit vectors, so this up needs no normalizing. It can
    // differ from upIn, which only guides the roll.
    const Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Normalized(from), b = Normalized(to);
    if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) return kIdentity;
    const float d = glm::dot(a, b);
    if (d > 1.0f - 1e-6f) return kIdentity;
    if (d < -1.0f + 1e-6f) {
        // Opposite directions need a half turn about any perpendicular axis. Crossing with right
        // fails when a lies along x, hence the second try with up.
        Vector3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(kPi, glm::normalize(axis));
    }
    return glm::normalize(glm::rotation(a, b));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(Quaternion(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
                                     a.z + (bb.z - a.z) * t));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal. The acos gives half the rotation angle, hence
    // the doubling below.
    const float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Angle returns exactly 0 for nearly equal rotations, so this also guards the division below.
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
Quaternion Normalize(const Quaternion& q) { return glm::normalize(q); }

}  // namespace sv::math
