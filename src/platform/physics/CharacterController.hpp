#pragma once
// The character capsule: an upright capsule moved only by Move(delta), which slides along
// walls, climbs steps up to stepOffset, walks up slopes up to slopeLimit and stops skinWidth
// short of what it touches. It is also a collider: rays and shots hit it, it fires triggers
// (pickups are walked into), and dynamic bodies collide with it; forces never move it.
//
// Typical use, once per frame:  controller.Move(velocity * Time().FrameTime());
// with gravity added to velocity by the caller while !isGrounded(). Steps are climbed only
// from the ground and not while moving up; a step that leads onto ground steeper than the
// slope limit is not taken. The capsule does not push rigid bodies: lastHits() says what it
// ran into (push with hit.rigidbody()->ApplyForceAt if wanted).
// Units and directions: PhysicsTypes.hpp. The capsule's axis is always world up; centre is
// local (rotated and scaled with the object); radius scales with the larger horizontal scale.
#include <vector>

#include "platform/physics/Collider.hpp"

namespace sv {

class CharacterController final : public Collider {
  public:
    CharacterController() : Collider(Shape::Controller) {}

    // Moves by delta metres (world space) and returns where it touched (CollisionFlags bits).
    // A controller that is not in the world does not move and returns kCollisionNone.
    uint32_t Move(const Vector3& delta);
    // Moves horizontally at speed m/s for this frame with gravity added; true when grounded.
    bool SimpleMove(const Vector3& speed);

    // Results of the last Move.
    bool isGrounded() const { return (flags_ & kCollisionBelow) != 0; }
    uint32_t collisionFlags() const { return flags_; }
    // Displacement of the last Move over the frame time, m/s.
    const Vector3& velocity() const { return velocity_; }
    // Everything the capsule ran into during the last Move, in order.
    const std::vector<CapsuleHit>& lastHits() const { return hits_; }

    float radius() const { return radius_; }
    void SetRadius(float r);
    // Total height, caps included (crouching lowers it; pair it with SetCenter).
    float height() const { return height_; }
    void SetHeight(float h);
    // Steepest walkable slope, degrees.
    float slopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees) { slopeLimit_ = math::Clamp(degrees, 0.0f, 90.0f); }
    // Highest step climbed without jumping, m.
    float stepOffset() const { return stepOffset_; }
    void SetStepOffset(float m) { stepOffset_ = m < 0 ? 0 : m; }
    // Gap kept between the capsule and what it touches, m.
    float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float m) { skinWidth_ = m < 0.001f ? 0.001f : m; }
    // Moves shorter than this are skipped, m.
    float minMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float m) { minMoveDistance_ = m < 0 ? 0 : m; }
    // Whether Move first pushes the capsule out of anything it overlaps.
    bool enableOverlapRecovery() const { return overlapRecovery_; }
    void SetEnableOverlapRecovery(bool on) { overlapRecovery_ = on; }
    // Off: the capsule passes through everything (triggers still fire).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool on) { detectCollisions_ = on; }

    // Capsule ends (centres of the two cap spheres) in world space, and its world radius.
    Vector3 bottomSphereCenter() const;
    Vector3 topSphereCenter() const;
    float worldRadius() const;
    float worldHeight() const;

    ShapeSpec DescribeShape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.0f;
    bool overlapRecovery_ = true;
    bool detectCollisions_ = true;
    uint32_t flags_ = kCollisionNone;
    Vector3 velocity_{0};
    std::vector<CapsuleHit> hits_;
    float fallSpeed_ = 0;  // SimpleMove's gravity, m/s (negative down)
    bool warnedOutOfWorld_ = false;
};

}  // namespace sv
