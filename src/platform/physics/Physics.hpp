#pragma once
// The physics facade for game code: world settings, the layer collision matrix and queries
// over the running engine's physics world. Every query takes a layer mask (LayerMask bits;
// colliders on other layers are not seen) and whether trigger colliders count. Queries see
// colliders as they were placed at the last physics step (or the last SyncTransforms);
// colliders enabled, resized or disabled since are seen at once.
// Units and directions: PhysicsTypes.hpp.
#include <cmath>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace sv {

class PhysicsSystem;

class Physics {
  public:
    static constexpr float kInfinity = INFINITY;

    // The running engine's physics system (made on first use).
    static PhysicsSystem& System();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);  // m/s², default (0, -9.81, 0)
    // Whether queries with TriggerQuery::Default report triggers (default true).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // Layer collision matrix: colliders on two ignored layers neither collide nor fire
    // triggers. All pairs collide by default. The matrix outlives scene loads.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // The layers that collide with this one.
    static uint32_t GetLayerCollisionMask(int layer);

    // Moves the world's colliders to their transforms now instead of at the next step.
    static void SyncTransforms();

    // ---- rays and segments: direction need not be unit length (zero finds nothing) ----
    // The nearest hit along the ray.
    static bool CastRay(const Vector3& origin, const Vector3& direction, RayHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                        TriggerQuery triggers = TriggerQuery::Default);
    static bool CastRay(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                        TriggerQuery triggers = TriggerQuery::Default);
    static bool CastRay(const Ray& ray, RayHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                        TriggerQuery triggers = TriggerQuery::Default);
    // Every collider along the ray, nearest first (one hit per collider).
    static std::vector<RayHit> CastRayAll(
        const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = LayerMask::kDefaultQueryLayers,
        TriggerQuery triggers = TriggerQuery::Default);
    // The nearest hit on the segment from start to end.
    static bool CastSegment(const Vector3& start, const Vector3& end, RayHit& hit,
                         uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                         TriggerQuery triggers = TriggerQuery::Default);
    static bool CastSegment(const Vector3& start, const Vector3& end,
                         uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                         TriggerQuery triggers = TriggerQuery::Default);

    // ---- shape casts: the shape is swept from its start along direction ----
    // hit.distance is how far the shape travelled; hit.point is where it touched. Colliders
    // the shape already overlaps at its start are reported at distance 0.
    static bool SweepSphere(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit,
                           float maxDistance = kInfinity,
                           uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                           TriggerQuery triggers = TriggerQuery::Default);
    static std::vector<RayHit> SweepSphereAll(
        const Vector3& origin, float radius, const Vector3& direction, float maxDistance = kInfinity,
        uint32_t layerMask = LayerMask::kDefaultQueryLayers,
        TriggerQuery triggers = TriggerQuery::Default);
    // A capsule between the centres of its two cap spheres.
    static bool SweepCapsule(const Vector3& point1, const Vector3& point2, float radius,
                            const Vector3& direction, RayHit& hit, float maxDistance = kInfinity,
                            uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                            TriggerQuery triggers = TriggerQuery::Default);

    // ---- overlaps: colliders touching or inside the shape, in the order they joined the world ----
    static std::vector<Collider*> CollidersInSphere(
        const Vector3& position, float radius, uint32_t layerMask = LayerMask::kAll,
        TriggerQuery triggers = TriggerQuery::Default);
    // Same, into a caller's buffer (cleared first); returns the count.
    static int CollidersInSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                             uint32_t layerMask = LayerMask::kAll,
                             TriggerQuery triggers = TriggerQuery::Default);
    static std::vector<Collider*> CollidersInBox(
        const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation = math::kIdentity,
        uint32_t layerMask = LayerMask::kAll,
        TriggerQuery triggers = TriggerQuery::Default);
    static std::vector<Collider*> CollidersInCapsule(
        const Vector3& point1, const Vector3& point2, float radius, uint32_t layerMask = LayerMask::kAll,
        TriggerQuery triggers = TriggerQuery::Default);
    // Whether anything overlaps the shape.
    static bool CheckSphere(const Vector3& position, float radius,
                            uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                            TriggerQuery triggers = TriggerQuery::Default);
    static bool CheckCapsule(const Vector3& point1, const Vector3& point2, float radius,
                             uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                             TriggerQuery triggers = TriggerQuery::Default);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = math::kIdentity,
                         uint32_t layerMask = LayerMask::kDefaultQueryLayers,
                         TriggerQuery triggers = TriggerQuery::Default);
};

}  // namespace sv
