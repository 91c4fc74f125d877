#pragma once
// A rigid body: makes its object (and the solid colliders on it and on child objects without
// a body of their own) move under forces, gravity and contacts. A dynamic body writes its
// pose to its transform after every physics step; setting the transform teleports it. A
// kinematic body is moved by its transform (or MoveKinematic / TurnKinematic) and pushes
// dynamic bodies without being pushed back. Settings may be changed at any time; forces,
// impulses and velocities only act while the body is in the world (enabled, object active).
// Units and directions: PhysicsTypes.hpp.
#include <cstdint>

#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sv {

namespace physics_detail {
class BulletWorld;
}

class Rigidbody final : public Component {
  public:
    enum class CollisionDetection : uint8_t {
        Discrete,    // cheapest; a fast small body may pass through a thin wall
        Continuous,  // a body that moves more than about half its size in a step is swept
    };

    float mass() const { return mass_; }
    void SetMass(float kg);
    // Linear and angular drag, 1/s: the share of speed lost per second (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetKinematic(bool kinematic);
    uint32_t constraints() const { return constraints_; }  // RigidbodyConstraints bits
    void SetConstraints(uint32_t constraints);
    CollisionDetection collisionDetection() const { return ccd_; }
    void SetCollisionDetection(CollisionDetection mode);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // Centre of mass in world space (the colliders' volumes weighted alike).
    Vector3 worldCenterOfMass() const;
    // Pose of the body's object (same as its transform right after a step).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleport at once (no sweep, velocities kept).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);

    void ApplyForce(const Vector3& force, ForceKind mode = ForceKind::Force);
    void ApplyLocalForce(const Vector3& localForce, ForceKind mode = ForceKind::Force);
    void ApplyForceAt(const Vector3& force, const Vector3& worldPoint,
                            ForceKind mode = ForceKind::Force);
    void ApplyTorque(const Vector3& torque, ForceKind mode = ForceKind::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceKind mode = ForceKind::Force);
    // A blast at `origin`: pushes the body away from it with `force` scaled by
    // 1 - distance / radius (distance from the blast to the body's centre of mass); nothing
    // beyond the radius; radius 0 pushes at full force at any distance. For the direction the
    // blast is taken `upwardsModifier` metres below its origin, which lifts bodies.
    void ApplyBlast(float force, const Vector3& origin, float radius, float upwardsModifier = 0,
                           ForceKind mode = ForceKind::Force);

    // Kinematic bodies: moved to this pose during the next step, pushing what is in the way.
    // Dynamic bodies: teleported there at the next step.
    void MoveKinematic(const Vector3& p);
    void TurnKinematic(const Quaternion& q);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    bool inWorld() const { return proxy_ != kNoProxy; }
    static constexpr uint32_t kNoProxy = 0xFFFFFFFFu;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend class physics_detail::BulletWorld;
    void SettingsChanged();
    void ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceKind mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    uint32_t constraints_ = kConstraintNone;
    CollisionDetection ccd_ = CollisionDetection::Continuous;
    // Kept while the body is out of the world and handed to it on entry.
    Vector3 velocity_{0};
    Vector3 angularVelocity_{0};
    uint32_t proxy_ = kNoProxy;
};

}  // namespace sv
