#pragma once
// Vocabulary of the physics layer: layer masks, query options, hits and contact reports.
//
// Units and directions, once for the whole layer: distances in metres, masses in kilograms,
// time in seconds, velocities in m/s, angular velocities in radians per second (around the
// axis, right-hand rule in the engine's axes: y up, z forward, x right), forces in newtons,
// impulses in N·s, torques in N·m. Every position and direction is in world space unless a
// name says "local" or "relative". Gravity pulls along -y.
#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "platform/core/Ref.hpp"
#include "platform/math/Math.hpp"

namespace sv {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// A set of layers (bit n = layer n, 0..31).
namespace LayerMask {
inline constexpr uint32_t kAll = 0xFFFFFFFFu;
inline constexpr uint32_t kNone = 0;
inline constexpr int kQueriesIgnoreLayer = 2;
// Every layer but "Ignore CastRay": what ray and sphere queries see unless told otherwise.
inline constexpr uint32_t kDefaultQueryLayers = ~(1u << kQueriesIgnoreLayer);
constexpr uint32_t Of(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}
// The layers with these names (World::NameToLayer); unknown names add nothing.
uint32_t GetMask(std::initializer_list<std::string_view> names);
}  // namespace LayerMask

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class TriggerQuery : uint8_t { Default, Skip, Include };

// How ApplyForce and friends read their argument.
enum class ForceKind : uint8_t {
    Force,           // N, spread over the next step (mass matters)
    Acceleration,    // m/s², over the next step (mass ignored)
    Impulse,         // N·s, at once (mass matters)
    VelocityChange,  // m/s, at once (mass ignored)
};

// Axes a rigid body may not move along or turn around (world axes). Combine with |.
enum RigidbodyConstraints : uint32_t {
    kConstraintNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// Where a character capsule touched something during its last Move. Combine with &.
enum CollisionFlags : uint32_t {
    kCollisionNone = 0,
    kCollisionSides = 1,
    kCollisionAbove = 2,
    kCollisionBelow = 4,
};

// One hit of a ray, segment or shape cast.
struct RayHit {
    Vector3 point{0};        // where the ray (or the cast shape) touched the surface
    Vector3 normal{0};       // surface normal there, unit length, facing the caster
    float distance = 0;      // from the query's origin along its direction
    int triangleIndex = -1;  // for mesh colliders, the triangle hit; -1 otherwise
    Ref<Collider> colliderRef;

    Collider* collider() const { return colliderRef.get(); }
    // The collider's own object and transform (not its rigid body's).
    SceneObject* object() const;
    Transform* transform() const;
    // The rigid body the collider belongs to, if any.
    Rigidbody* rigidbody() const;
};

// One point of a contact, seen from the side that receives the report.
struct ContactPoint {
    Vector3 point{0};
    Vector3 normal{0};     // unit length, pointing from the other collider towards this one
    float separation = 0;  // negative while the shapes overlap
    float impulse = 0;     // N·s the solver applied at this point during the step
};

// A contact between two solid colliders, reported to the components of each collider's
// object and of its rigid body's object: this side is "this", the other side is "other".
//
// Reports (contacts and triggers alike) come after the physics step, one begin, a stay every
// step while touching (not while both sides sleep) and one end per pair of colliders: a body
// resting on the floor with two child colliders makes two pairs. Only enabled components of
// active objects hear them, and objects destroyed or hidden inside a report hear no more. A
// collider disabled or hidden while touching ends its pairs at the next step; one destroyed
// sends no end report, as there is no collider left to name. Static and kinematic solids
// never report contacts with each other; triggers report anything that moves through them.
struct Contact {
    static constexpr int kMaxPoints = 4;

    Ref<Collider> thisColliderRef;
    Ref<Collider> otherColliderRef;
    ContactPoint points[kMaxPoints];
    int pointCount = 0;  // 0 in end reports
    // Velocity of this side relative to the other (this minus other), m/s, taken before the
    // step that produced the report (the impact speed in a begin report).
    Vector3 relativeVelocity{0};
    // Total impulse the other side gave this side during the step, N·s.
    Vector3 impulse{0};

    Collider* thisCollider() const { return thisColliderRef.get(); }
    Collider* collider() const { return otherColliderRef.get(); }  // the other collider
    SceneObject* object() const;                                   // the other collider's object
    Transform* transform() const;                                  // the other collider's transform
    Rigidbody* rigidbody() const;                                  // the other collider's rigid body, if any
    const ContactPoint& GetContact(int i) const { return points[i]; }
    int contactCount() const { return pointCount; }
};

// Something the character capsule ran into during a Move.
struct CapsuleHit {
    Vector3 point{0};
    Vector3 normal{0};         // surface normal, facing the capsule
    Vector3 moveDirection{0};  // unit direction of the motion that hit it
    float moveLength = 0;      // how far that motion still wanted to go, m
    Ref<Collider> colliderRef;

    Collider* collider() const { return colliderRef.get(); }
    Rigidbody* rigidbody() const;
};

}  // namespace sv
