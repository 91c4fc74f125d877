#pragma once
// Inside the physics layer only: the Bullet world behind the public components. Nothing
// outside src/platform/physics includes this header.
//
// Mapping: a static collider, a trigger, a mesh collider and a character capsule are each
// one btCollisionObject; a rigid body is one btRigidBody with a compound shape holding its
// solid colliders (one child each, in a centre-of-mass frame). Every Bullet object carries an
// ObjectInfo (kind, layers, owner) that the broadphase filter reads for the layer matrix and
// for which kinds of pairs matter; every collider's shape points back to its proxy so that
// child hits resolve to the collider that was hit.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/CharacterController.hpp"
#include "platform/physics/ConeTwistJoint.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/RayTree.hpp"

namespace sv {

struct TriangleMesh::Acceleration {
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

namespace physics_detail {

constexpr uint32_t kNone = 0xFFFFFFFFu;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

enum class Kind : uint8_t { Static, Kinematic, Dynamic };

// Identity of a transform's chain of ancestors: it changes when the object is moved under
// another parent.
inline uint64_t ChainOf(const Transform& t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        h ^= (uint64_t(a->handleIndex()) << 32) | a->handleGeneration();
        h *= 1099511628211ull;
    }
    return h;
}

inline int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* a = t.parent(); a; a = a->parent()) ++d;
    return d;
}

// The same pose up to float noise.
inline bool Near(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

constexpr float kContactTouch = 0.01f;  // a contact begins once the shapes are this close
constexpr float kTriggerTouch = 0.0f;   // a trigger overlap begins once the shapes meet
constexpr float kSentinelRadius = 0.05f;

struct ObjectInfo {
    Kind kind = Kind::Static;
    bool trigger = false;
    bool controller = false;
    uint32_t collider = kNone;  // the collider of a standalone object
    uint32_t body = kNone;      // the rigid body this object is, or rides on
    uint32_t layerBits = 0;     // layers of its colliders
    uint32_t collideMask = 0;   // layers any of them collide with
};

struct ColliderProxy {
    Ref<Collider> owner;
    uint32_t id = kNone;
    uint64_t seq = 0;  // order of joining the world
    Collider::Shape type = Collider::Shape::Box;
    bool trigger = false;
    int layer = 0;
    uint32_t layerBit = 0, collideMask = 0;
    float friction = 0, bounciness = 0;
    // Standalone objects (statics, triggers, meshes, character capsules).
    ObjectInfo info;
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0;
    // Solid colliders of a rigid body.
    uint32_t body = kNone;
    int child = -1;
    // Pose of the collider's object last synced, and of its shape relative to it.
    Vector3 pos{0}, scale{1};
    Quaternion rot{1, 0, 0, 0};
    uint64_t chain = 0;
    btTransform offset = btTransform::getIdentity();  // centre, scaled
    btTransform childPose = btTransform::getIdentity();
};

struct BodyProxy {
    Ref<Rigidbody> owner;
    uint32_t id = kNone;
    uint64_t seq = 0;
    ObjectInfo info;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> sentinel;
    std::vector<uint32_t> children;                      // solid colliders by compound child index
    std::vector<uint32_t> riders;                        // standalone colliders that ride on it
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    Vector3 pos{0};
    Quaternion rot{1, 0, 0, 0};
    uint64_t chain = 0;
    int depth = 0;
    bool hasTarget = false;
    Vector3 targetPos{0};
    Quaternion targetRot{1, 0, 0, 0};
    Vector3 preVelocity{0};
};

struct JointProxy {
    Ref<ConeTwistJoint> owner;
    uint32_t id = kNone;
    std::unique_ptr<btTypedConstraint> constraint;
    uint32_t bodyA = kNone, bodyB = kNone;
    bool warned = false;
};

// One hit found by a query, before it becomes a RayHit.
struct QueryHit {
    uint32_t collider = kNone;
    uint64_t seq = 0;
    float fraction = 1;  // of the query's length
    Vector3 normal{0};
    Vector3 point{0};
    int triangle = -1;
};

// Query options resolved for the world.
struct QueryFilter {
    uint32_t mask = LayerMask::kAll;
    bool triggers = true;
    const btCollisionObject* exclude = nullptr;
};

class BulletWorld {
  public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Components joining and leaving.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void RebuildCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ApplyBodySettings(Rigidbody& rb);
    void RebuildBodyOf(Rigidbody& rb) {
        if (BodyProxy* b = BodyProxyOf(rb)) RebuildBody(*b);
    }
    btRigidBody* BodyOf(const Rigidbody& rb) const;
    void AddJoint(ConeTwistJoint& j);
    void RemoveJoint(ConeTwistJoint& j);
    void JointChanged(ConeTwistJoint& j);
    bool JointActive(const ConeTwistJoint& j) const;
    BodyProxy* BodyProxyOf(const Rigidbody& rb) const;
    ColliderProxy* ProxyOf(const Collider& c) const;
    Bounds BoundsOf(const Collider& c) const;

    // The frame.
    void Step(float dt);
    void SyncTransforms();
    // One body and its colliders only (a teleport).
    void SyncBodyNow(Rigidbody& rb);
    void Reset();

    // Settings.
    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    bool queriesHitTriggers = true;
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;
    uint32_t LayerCollisionMask(int layer) const;
    float fixedStep = 0.02f;  // the last step's length, for one-step forces

    // Queries (directions unit length, distances finite and clipped by the caller).
    bool RayClosest(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                    RayHit* hit);
    void RayAll(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                std::vector<RayHit>& out);
    // Walks the broadphase tree along the ray, nearest nodes first: every hit into `all`, or
    // the nearest into `nearest` (collider kNone when there is none).
    void RayWalk(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                 std::vector<QueryHit>* all, QueryHit* nearest);
    bool Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float dist,
               const QueryFilter& f, RayHit* closest, std::vector<RayHit>* all);
    // Colliders overlapping the shape, in joining order; stops at the first when firstOnly.
    void Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                 std::vector<Collider*>& out, bool firstOnly);
    // Distance along dir (unit) from `from` to where it leaves the world's bounds (padded);
    // negative when the ray misses everything there is.
    float ClipToWorld(const Vector3& from, const Vector3& dir, float maxDist, float pad) const;

    // Character capsules.
    struct SweepHit {
        float distance = 0;
        Vector3 point{0}, normal{0};
        uint32_t collider = kNone;
    };
    bool SweepController(const ColliderProxy& self, const Vector3& from, const Vector3& to, SweepHit& hit);
    // Deepest overlap of the capsule at `center`: the push out of it (zero if none).
    Vector3 ControllerPenetration(const ColliderProxy& self, const Vector3& center);
    void PlaceController(ColliderProxy& self, const Vector3& center);
    Vector3 ControllerCenter(const CharacterController& cc) const;
    uint32_t ControllerMask(const ColliderProxy& self) const;

    ColliderProxy* collider(uint32_t id) const {
        return id < colliders_.size() ? colliders_[id].get() : nullptr;
    }
    BodyProxy* body(uint32_t id) const { return id < bodies_.size() ? bodies_[id].get() : nullptr; }
    // The collider a Bullet object (and compound child index) stands for.
    ColliderProxy* Resolve(const btCollisionObject* obj, int childIndex) const;
    btDiscreteDynamicsWorld& dynamics() { return *world_; }
    uint64_t pairCount() const { return pairs_.size(); }

  private:
    struct PairKey {
        uint32_t ia, ga, ib, gb;
        bool operator<(const PairKey& o) const;
        bool operator==(const PairKey& o) const;
    };
    struct PairState {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
        bool quiet = false;  // both sides asleep: no stay reports
        Contact contact;     // seen from a
        float minDistance = 0;
    };
    enum class Phase : uint8_t { Begin, Stay, End };

    void BuildJoints();
    void DropConstraint(JointProxy& j);
    void DropConstraintsOf(uint32_t bodyId);
    void CreateWorld();
    void DestroyWorld();
    void AttachCollider(ColliderProxy& p);
    void DetachCollider(ColliderProxy& p);
    void BuildShape(ColliderProxy& p);
    void AddStandalone(ColliderProxy& p);
    void RebuildBody(BodyProxy& b);
    void AddBodyToWorld(BodyProxy& b);
    void RemoveBodyFromWorld(BodyProxy& b);
    uint32_t FindBodyFor(const Collider& c) const;
    void ClaimColliders(BodyProxy& b);
    void ReleaseColliders(BodyProxy& b);
    void SetLayer(ColliderProxy& p, int layer);
    void RefreshBodyLayers(BodyProxy& b);
    void RefreshProxy(btCollisionObject* obj);
    void WakeAround(const btCollisionObject& obj);
    btTransform StandalonePose(const ColliderProxy& p) const;
    void SyncCollider(ColliderProxy& p);
    void SyncBody(BodyProxy& b);
    void WriteBack();
    void SortBodies();
    void CollectPairs(std::vector<PairState>& now);
    void Deliver(const PairState& s, Phase phase);
    Vector3 VelocityOf(const ColliderProxy& p) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<uint32_t> freeColliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<uint32_t> freeBodies_;
    std::vector<std::unique_ptr<JointProxy>> joints_;
    std::vector<uint32_t> freeJoints_;
    bool jointsDirty_ = false;
    std::vector<uint32_t> bodyOrder_;  // parents before children, for writing poses back
    bool bodyOrderDirty_ = false;
    uint64_t seq_ = 0;

    // Rays: static solids (the level) rarely change; movers and static triggers (pickups come
    // and go) are few. Each kind has its own tree.
    RayTree staticTree_, moverTree_;
    static bool InStaticTree(const ObjectInfo& i) { return i.kind == Kind::Static && !i.trigger; }
    RayTree& TreeOf(const ObjectInfo& i) { return InStaticTree(i) ? staticTree_ : moverTree_; }

    std::vector<PairState> pairs_;  // sorted by key
    std::vector<PairState> scratch_;
    Vector3 gravity_{0, -9.81f, 0};
    uint32_t matrix_[32];
};

}  // namespace physics_detail
}  // namespace sv
