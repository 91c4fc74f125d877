/*
 * Static front for the running engine's physics world. Casts first go through Prepare, which
 * normalises the direction and shortens the distance, and then ask the world for the closest hit
 * or for all of them. Overlap queries and checks skip that step and test a shape where it stands.
 * The Bullet shapes are temporaries on the stack, built for one call, and Filter turns the layer
 * mask and trigger choice into what the world expects.
 */
#include "platform/physics/Physics.hpp"

#include <typeinfo>

#include "platform/core/Engine.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/detail/BulletWorld.hpp"

namespace sv {

using physics_detail::BulletWorld;
using physics_detail::QueryFilter;
using physics_detail::ToBt;

namespace {

BulletWorld& W() {
    return Physics::System().world();
}

// Default follows the world's queriesHitTriggers at the time of the call; otherwise triggers count
// only for Include.
QueryFilter Filter(uint32_t mask, TriggerQuery q) {
    QueryFilter f;
    f.mask = mask;
    f.triggers = q == TriggerQuery::Default ? W().queriesHitTriggers
                                                         : q == TriggerQuery::Include;
    return f;
}

// Direction made unit length and the distance clipped to the world; false when nothing can be hit.
bool Prepare(const Vector3& origin, const Vector3& direction, float maxDistance, float pad, Vector3& dir,
             float& dist) {
    const float len = math::Magnitude(direction);
    // Written as a negated greater-than so that a NaN length is refused along with a zero one. An
    // infinite maxDistance passes and is left to ClipToWorld.
    if (!(len > 1e-12f) || !(maxDistance > 0) || std::isnan(maxDistance)) return false;
    // The direction's length does not scale the reach: (0, 0, 5) with maxDistance 10 looks 10 m
    // along (0, 0, 1).
    dir = direction / len;
    dist = W().ClipToWorld(origin, dir, maxDistance, pad + 0.1f);
    return dist > 0;
}

// Bullet's capsule stands along y and its height argument leaves out the caps, so the shape takes
// the distance between the points and pose moves it to their midpoint and turns it. Points (0, 0,
// 0) and (0, 2, 0) with radius 0.5 give a length of 2, a centre at (0, 1, 0) and a total height of
// 3.
btCapsuleShape CapsuleBetween(const Vector3& p1, const Vector3& p2, float radius, btTransform& pose) {
    const Vector3 axis = p2 - p1;
    const float len = math::Magnitude(axis);
    // Points that coincide have no axis to divide out; the identity rotation serves, as the shape
    // is then practically a sphere.
    const Quaternion rot = len > 1e-6f ? math::FromToRotation(math::kUp, axis / len) : math::kIdentity;
    pose = ToBt((p1 + p2) * 0.5f, rot);
    return btCapsuleShape(std::max(radius, 0.001f), len);
}

}  // namespace

PhysicsSystem& Physics::System() {
    // Queries come by the thousand a frame: remember the system, and trust the memory only
    // while the running engine still lists it (a new engine may sit at an old address).
    thread_local PhysicsSystem* last = nullptr;
    Engine& e = Engine::Current();
    // The remembered pointer is only compared until a listed system matches it, so a stale one is
    // never dereferenced. The type check covers a different kind of system living at the same
    // address.
    for (EngineSystem* s : e.systems())
        if (s == last && typeid(*s) == typeid(PhysicsSystem)) return *last;
    last = &e.System<PhysicsSystem>();
    return *last;
}

Vector3 Physics::gravity() {
    return W().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    W().SetGravity(g);
}
bool Physics::queriesHitTriggers() {
    return W().queriesHitTriggers;
}
void Physics::SetQueriesHitTriggers(bool hit) {
    W().queriesHitTriggers = hit;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    W().IgnoreLayerCollision(a, b, ignore);
}
// The world answers whether the layers collide, hence the negation.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !W().LayersCollide(a, b);
}
uint32_t Physics::GetLayerCollisionMask(int layer) {
    return W().LayerCollisionMask(layer);
}
void Physics::SyncTransforms() {
    W().SyncTransforms();
}

// When Prepare refuses the input, this returns false and leaves hit as it was.
bool Physics::CastRay(const Vector3& origin, const Vector3& direction, RayHit& hit, float maxDistance,
                      uint32_t layerMask, TriggerQuery triggers) {
    Vector3 dir;
    float dist;
    if (!Prepare(origin, direction, maxDistance, 0, dir, dist)) return false;
    return W().RayClosest(origin, dir, dist, Filter(layerMask, triggers), &hit);
}

bool Physics::CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
    Vector3 dir;
    float dist;
    if (!Prepare(origin, direction, maxDistance, 0, dir, dist)) return false;
    // A null hit tells the world that only the yes or no is wanted.
    return W().RayClosest(origin, dir, dist, Filter(layerMask, triggers), nullptr);
}

bool Physics::CastRay(const Ray& ray, RayHit& hit, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
    return CastRay(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RayHit> Physics::CastRayAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            TriggerQuery triggers) {
    std::vector<RayHit> out;
    Vector3 dir;
    float dist;
    if (Prepare(origin, direction, maxDistance, 0, dir, dist))
        W().RayAll(origin, dir, dist, Filter(layerMask, triggers), out);
    return out;
}

// The unnormalised difference serves as direction and the distance as reach: from (0, 0, 0) to (3,
// 0, 4) the ray runs 5 m along (0.6, 0, 0.8). Equal ends give a zero direction, which Prepare
// turns into false.
bool Physics::CastSegment(const Vector3& start, const Vector3& end, RayHit& hit, uint32_t layerMask,
                       TriggerQuery triggers) {
    return CastRay(start, end - start, hit, math::Distance(start, end), layerMask, triggers);
}

bool Physics::CastSegment(const Vector3& start, const Vector3& end, uint32_t layerMask,
                       TriggerQuery triggers) {
    return CastRay(start, end - start, math::Distance(start, end), layerMask, triggers);
}

bool Physics::SweepSphere(const Vector3& origin, float radius, const Vector3& direction, RayHit& hit,
                         float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
    Vector3 dir;
    float dist;
    if (!Prepare(origin, direction, maxDistance, radius, dir, dist)) return false;
    // Zero or negative radii become 1 mm, so Bullet gets a shape with some size.
    btSphereShape sphere(std::max(radius, 0.001f));
    return W().Sweep(sphere, ToBt(origin, math::kIdentity), dir, dist, Filter(layerMask, triggers), &hit,
                     nullptr);
}

std::vector<RayHit> Physics::SweepSphereAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, uint32_t layerMask,
                                               TriggerQuery triggers) {
    std::vector<RayHit> out;
    Vector3 dir;
    float dist;
    if (!Prepare(origin, direction, maxDistance, radius, dir, dist)) return out;
    btSphereShape sphere(std::max(radius, 0.001f));
    // The last two arguments choose the result: a hit pointer for the single-hit form, a vector
    // for the full list.
    W().Sweep(sphere, ToBt(origin, math::kIdentity), dir, dist, Filter(layerMask, triggers), nullptr, &out);
    return out;
}

bool Physics::SweepCapsule(const Vector3& point1, const Vector3& point2, float radius,
                          const Vector3& direction, RayHit& hit, float maxDistance, uint32_t layerMask,
                          TriggerQuery triggers) {
    Vector3 dir;
    float dist;
    // The sweep is measured from the midpoint, so the padding must reach the far end of a cap.
    // Points 2 m apart with radius 0.5 need 1 + 0.5 = 1.5 m, to which Prepare adds 0.1.
    const Vector3 mid = (point1 + point2) * 0.5f;
    if (!Prepare(mid, direction, maxDistance, radius + math::Distance(point1, point2) * 0.5f, dir, dist))
        return false;
    btTransform pose;
    btCapsuleShape capsule = CapsuleBetween(point1, point2, radius, pose);
    return W().Sweep(capsule, pose, dir, dist, Filter(layerMask, triggers), &hit, nullptr);
}

// The result is the size of out once Overlap has filled it. Passing the same vector again lets a
// frequent caller reuse its memory.
int Physics::CollidersInSphere(const Vector3& position, float radius, std::vector<Collider*>& out,
                           uint32_t layerMask, TriggerQuery triggers) {
    btSphereShape sphere(std::max(radius, 0.001f));
    W().Overlap(sphere, ToBt(position, math::kIdentity), Filter(layerMask, triggers), out, false);
    return static_cast<int>(out.size());
}

std::vector<Collider*> Physics::CollidersInSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              TriggerQuery triggers) {
    std::vector<Collider*> out;
    CollidersInSphere(position, radius, out, layerMask, triggers);
    return out;
}

std::vector<Collider*> Physics::CollidersInBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           TriggerQuery triggers) {
    std::vector<Collider*> out;
    // Signs are dropped and thin sides thickened: (-1, 0, 2) becomes (1, 0.001, 2).
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(0.001f))));
    // Bullet gives boxes a collision margin by default; it is set to zero so that the query works
    // with the plain box.
    box.setMargin(0);
    W().Overlap(box, ToBt(center, orientation), Filter(layerMask, triggers), out, false);
    return out;
}

std::vector<Collider*> Physics::CollidersInCapsule(const Vector3& point1, const Vector3& point2, float radius,
                                               uint32_t layerMask, TriggerQuery triggers) {
    std::vector<Collider*> out;
    btTransform pose;
    btCapsuleShape capsule = CapsuleBetween(point1, point2, radius, pose);
    W().Overlap(capsule, pose, Filter(layerMask, triggers), out, false);
    return out;
}

// Passes true as Overlap's last argument where CollidersInSphere passes false, since one collider
// in out already settles the answer.
bool Physics::CheckSphere(const Vector3& position, float radius, uint32_t layerMask,
                          TriggerQuery triggers) {
    std::vector<Collider*> out;
    btSphereShape sphere(std::max(radius, 0.001f));
    W().Overlap(sphere, ToBt(position, math::kIdentity), Filter(layerMask, triggers), out, true);
    return !out.empty();
}

bool Physics::CheckCapsule(const Vector3& point1, const Vector3& point2, float radius, uint32_t layerMask,
                           TriggerQuery triggers) {
    std::vector<Collider*> out;
    btTransform pose;
    // The shape points to no pose of its own; capsule and pose come from one call and must be
    // passed on together.
    btCapsuleShape capsule = CapsuleBetween(point1, point2, radius, pose);
    W().Overlap(capsule, pose, Filter(layerMask, triggers), out, true);
    return !out.empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       uint32_t layerMask, TriggerQuery triggers) {
    std::vector<Collider*> out;
    // Same treatment of signs, thin sides and margin as in CollidersInBox, so both test the same
    // box for the same arguments.
    btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vector3(0.001f))));
    box.setMargin(0);
    W().Overlap(box, ToBt(center, orientation), Filter(layerMask, triggers), out, true);
    return !out.empty();
}

}  // namespace sv
