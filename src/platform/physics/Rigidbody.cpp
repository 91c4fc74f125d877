/*
 * Keeps a rigid body's settings in the component and forwards them to its Bullet body while it is
 * in the world. Setters store the value first and then touch the simulation, so they also work on
 * a disabled body, whereas forces, torques and blasts are dropped there. Pose reads prefer a
 * pending kinematic target, then the simulated pose, then the transform. MoveKinematic and
 * TurnKinematic share that one target, and teleporting cancels it.
 */
#include "platform/physics/Rigidbody.hpp"

#include "platform/physics/detail/Access.hpp"

namespace sv {

using physics_detail::BulletWorld;
using physics_detail::FromBt;
using physics_detail::ToBt;
using physics_detail::WorldIfAny;
using physics_detail::WorldOf;

namespace {
// Gives nullptr when the body is out of the world or no world exists; callers use that one check
// for both cases.
btRigidBody* Body(const Rigidbody& rb) {
    if (!rb.inWorld()) return nullptr;
    BulletWorld* w = WorldIfAny(rb);
    return w ? w->BodyOf(rb) : nullptr;
}
}  // namespace

void Rigidbody::OnEnabled() {
    WorldOf(*this).AddBody(*this);
}

void Rigidbody::OnDisabled() {
    if (auto* w = WorldIfAny(*this)) w->RemoveBody(*this);
}

void Rigidbody::SettingsChanged() {
    if (!inWorld()) return;
    if (auto* w = WorldIfAny(*this)) w->ApplyBodySettings(*this);
}

void Rigidbody::SetMass(float kg) {
    // Bullet treats mass 0 as a static body, so the floor keeps this one movable. Clamping before
    // the comparison means a repeated SetMass(0) does not rebuild again.
    kg = std::max(kg, 1e-4f);
    if (mass_ == kg) return;
    mass_ = kg;
    if (!inWorld()) return;
    if (auto* w = WorldIfAny(*this)) w->RebuildBodyOf(*this);  // the inertia follows the mass
}

void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = std::max(drag, 0.0f);
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    SettingsChanged();
}

void Rigidbody::SetConstraints(uint32_t constraints) {
    // Bits outside the freeze flags are dropped: 0b11 is stored as 0b10, kFreezePositionX.
    constraints_ = constraints & kFreezeAll;
    SettingsChanged();
}

void Rigidbody::SetCollisionDetection(CollisionDetection mode) {
    ccd_ = mode;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    if (btRigidBody* b = Body(*this); b && !isKinematic_) {
        // The factor multiplies per axis: velocity (3, 2, 0) with factor (0, 1, 1) becomes (0, 2,
        // 0). The field above keeps the unfiltered value.
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        // Setting a velocity does not wake a sleeping Bullet body, so without this it would stay
        // put.
        b->activate();
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (btRigidBody* b = Body(*this); b && !isKinematic_) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate();
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Body(*this)) return FromBt(b->getCenterOfMassPosition());
    return transform().position();
}

Vector3 Rigidbody::position() const {
    if (auto* w = inWorld() ? WorldIfAny(*this) : nullptr)
        if (auto* b = w->BodyProxyOf(*this)) {
            // A target set earlier in this step counts as the current pose, so successive relative
            // moves add up.
            if (b->hasTarget) return b->targetPos;
            // Bullet's body frame sits at the centre of mass, turned by the principal transform;
            // multiplying by the inverse leads back to the object's own origin.
            return FromBt((b->body->getCenterOfMassTransform() * b->principal.inverse()).getOrigin());
        }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    if (auto* w = inWorld() ? WorldIfAny(*this) : nullptr)
        if (auto* b = w->BodyProxyOf(*this)) {
            if (b->hasTarget) return b->targetRot;
            return FromBt((b->body->getCenterOfMassTransform() * b->principal.inverse()).getRotation());
        }
    return transform().rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    transform().SetPosition(p);
    if (auto* w = inWorld() ? WorldIfAny(*this) : nullptr) {
        // A target left pending would still be returned by position() in place of the teleported
        // pose. This drops a pending rotation too.
        if (auto* b = w->BodyProxyOf(*this)) b->hasTarget = false;
        w->SyncBodyNow(*this);
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform().SetRotation(q);
    if (auto* w = inWorld() ? WorldIfAny(*this) : nullptr) {
        if (auto* b = w->BodyProxyOf(*this)) b->hasTarget = false;
        w->SyncBodyNow(*this);
    }
}

void Rigidbody::MoveKinematic(const Vector3& p) {
    auto* w = inWorld() ? WorldIfAny(*this) : nullptr;
    auto* b = w ? w->BodyProxyOf(*this) : nullptr;
    if (!b) {
        transform().SetPosition(p);
        return;
    }
    // The target is a whole pose, so the first call fills in the current rotation. This must come
    // before hasTarget is set, or rotation() would return the old targetRot. A TurnKinematic
    // already pending keeps its rotation.
    if (!b->hasTarget) b->targetRot = rotation();
    b->targetPos = p;
    b->hasTarget = true;
}

void Rigidbody::TurnKinematic(const Quaternion& q) {
    auto* w = inWorld() ? WorldIfAny(*this) : nullptr;
    auto* b = w ? w->BodyProxyOf(*this) : nullptr;
    if (!b) {
        transform().SetRotation(q);
        return;
    }
    if (!b->hasTarget) b->targetPos = position();
    b->targetRot = glm::normalize(q);
    b->hasTarget = true;
}

void Rigidbody::ApplyForce(const Vector3& force, const Vector3* worldPoint, ForceKind mode) {
    btRigidBody* b = Body(*this);
    if (!b || isKinematic_) return;
    const btVector3 f = ToBt(force);
    btVector3 rel(0, 0, 0);
    // Bullet takes the point as an offset from the centre of mass, in world axes; a force away
    // from the centre also turns the body.
    if (worldPoint) rel = ToBt(*worldPoint) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceKind::Force:
            if (worldPoint)
                b->applyForce(f, rel);
            else
                b->applyCentralForce(f);
            break;
        case ForceKind::Acceleration:
            // Bullet divides by mass, so multiplying first cancels it: 2 m/s² on a 3 kg body is
            // passed as 6 N.
            if (worldPoint)
                b->applyForce(f * mass_, rel);
            else
                b->applyCentralForce(f * mass_);
            break;
        case ForceKind::Impulse:
            if (worldPoint)
                b->applyImpulse(f, rel);
            else
                b->applyCentralImpulse(f);
            break;
        case ForceKind::VelocityChange:
            if (worldPoint)
                b->applyImpulse(f * mass_, rel);
            else
                b->applyCentralImpulse(f * mass_);
            break;
    }
    b->activate();
}

void Rigidbody::ApplyForce(const Vector3& force, ForceKind mode) {
    ApplyForce(force, nullptr, mode);
}

void Rigidbody::ApplyLocalForce(const Vector3& localForce, ForceKind mode) {
    ApplyForce(rotation() * localForce, nullptr, mode);
}

void Rigidbody::ApplyForceAt(const Vector3& force, const Vector3& worldPoint, ForceKind mode) {
    ApplyForce(force, &worldPoint, mode);
}

void Rigidbody::ApplyTorque(const Vector3& torque, ForceKind mode) {
    btRigidBody* b = Body(*this);
    if (!b || isKinematic_) return;
    const btVector3 t = ToBt(torque);
    // No null check is needed here: Body() returned a body, which it can only do through an
    // existing world.
    const float dt = WorldIfAny(*this)->fixedStep;
    switch (mode) {
        case ForceKind::Force:
            b->applyTorque(t);
            break;
        case ForceKind::Impulse:
            b->applyTorqueImpulse(t);
            break;
        // These two ignore the body's inertia: they change the angular velocity directly.
        case ForceKind::Acceleration:
            // Acceleration is applied at once as one fixed step's worth: 10 rad/s² with a step of
            // 0.02 s adds 0.2 rad/s on each free axis.
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor() * dt);
            break;
        case ForceKind::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate();
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceKind mode) {
    ApplyTorque(rotation() * localTorque, mode);
}

void Rigidbody::ApplyBlast(float force, const Vector3& origin, float radius, float upwardsModifier,
                                  ForceKind mode) {
    btRigidBody* b = Body(*this);
    if (!b || isKinematic_) return;
    // Distance to the nearest point of the body's bounds, so big bodies are reached by their edge.
    btVector3 mn, mx;
    b->getCollisionShape()->getAabb(b->getWorldTransform(), mn, mx);
    // An origin inside the bounds clamps to itself, giving distance 0 and full force.
    const Vector3 nearest = glm::clamp(origin, FromBt(mn), FromBt(mx));
    const float distance = math::Distance(origin, nearest);
    float scale = 1.0f;
    if (radius > 0) {
        if (distance > radius) return;
        // Falls off linearly: radius 5 and distance 2 give 0.6, and exactly at the radius the
        // force is 0.
        scale = 1.0f - distance / radius;
    }
    const Vector3 com = FromBt(b->getCenterOfMassPosition());
    // With the centre of mass 4 m away at the same height and a modifier of 3, the direction is
    // 0.8 outwards and 0.6 up.
    Vector3 dir = math::Normalized(com - (origin - math::kUp * upwardsModifier));
    // When the centre of mass coincides with the lowered origin there is no direction to push in,
    // so the body goes straight up.
    if (math::SqrMagnitude(dir) == 0) dir = math::kUp;
    ApplyForce(dir * (force * scale), nullptr, mode);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Body(*this);
    // A body out of the world counts as not sleeping.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    btRigidBody* b = Body(*this);
    if (!b || isKinematic_) return;
    // Clearing both velocities keeps the body from resuming its old motion when it is woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // Forced, because a plain activate() does nothing on kinematic bodies.
    if (btRigidBody* b = Body(*this)) b->activate(true);
}

}  // namespace sv
