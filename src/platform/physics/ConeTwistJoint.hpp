#pragma once
// A ball-and-socket joint with limits, for rag dolls: it holds this object's rigid body to
// another body (a parent bone) or, without one, to the point in the world where it was made.
// It acts while it is enabled and both bodies are in the world; kinematic bodies (an animated
// soldier) simply carry it along, and it takes hold once they turn dynamic (death).
// Angles in degrees; anchor and axes in this object's local space.
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sv {

class Rigidbody;
namespace physics_detail {
class BulletWorld;
}

class ConeTwistJoint final : public Component {
  public:
    ConeTwistJoint() = default;
    explicit ConeTwistJoint(Rigidbody* connected) : connected_(connected) {}

    // The body this one hangs from; nullptr holds it to the world.
    Rigidbody* connectedBody() const { return connected_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // Pivot, local to this object.
    const Vector3& anchor() const { return anchor_; }
    void SetAnchor(const Vector3& a);
    // Twist turns around axis; the swings tilt it towards swingAxis and the third direction.
    const Vector3& axis() const { return axis_; }
    void SetAxis(const Vector3& a);
    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);
    float twistLimit() const { return twistLimit_; }  // ± around axis
    void SetTwistLimit(float degrees);
    float swingLimit1() const { return swing1_; }  // towards swingAxis
    float swingLimit2() const { return swing2_; }  // towards axis × swingAxis
    void SetSwingLimits(float degrees1, float degrees2);

    // Whether the joint holds anything right now.
    bool active() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend class physics_detail::BulletWorld;
    void Changed();

    Ref<Rigidbody> connected_;
    Vector3 anchor_{0};
    Vector3 axis_{1, 0, 0};
    Vector3 swingAxis_{0, 1, 0};
    float twistLimit_ = 20.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
    uint32_t proxy_ = 0xFFFFFFFFu;
};

}  // namespace sv
