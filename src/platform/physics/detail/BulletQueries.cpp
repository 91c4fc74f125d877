// Ray, sweep and overlap queries over the Bullet world, filtered per collider (a rigid body's
// children are told apart by their compound child index).
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/BulletWorld.hpp"

namespace sv::physics_detail {

namespace {

bool AcceptObject(const btCollisionObject* obj, const QueryFilter& f) {
    if (obj == f.exclude) return false;
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info || !(info->layerBits & f.mask)) return false;
    return !info->trigger || f.triggers;
}

bool AcceptProxy(const ColliderProxy* p, const QueryFilter& f) {
    return p && p->owner && (p->layerBit & f.mask) && (!p->trigger || f.triggers);
}

Vector3 WorldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    const btVector3 w = inWorld ? n : obj->getWorldTransform().getBasis() * n;
    return math::Normalized(FromBt(w));
}

struct Found {
    uint32_t collider = kNone;
    uint64_t seq = 0;
    float fraction = 1;
    Vector3 normal{0};
    Vector3 point{0};
    int triangle = -1;
};

int TriangleOf(const ColliderProxy* p, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || p->type != Collider::Shape::Mesh) return -1;
    return info->m_triangleIndex;
}

struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const BulletWorld& w, const QueryFilter& f, bool all) : world(w), filter(f), collectAll(all) {
        // Rays see the front of mesh triangles only, as they see convex shapes from outside.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = world.Resolve(r.m_collisionObject, child);
        if (!AcceptProxy(p, filter)) return m_closestHitFraction;
        Found f;
        f.collider = p->id;
        f.seq = p->seq;
        f.fraction = r.m_hitFraction;
        f.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        f.triangle = TriangleOf(p, r.m_localShapeInfo);
        if (collectAll) {
            hits.push_back(f);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            best = f;
        }
        return m_closestHitFraction;
    }
    const BulletWorld& world;
    QueryFilter filter;
    bool collectAll;
    Found best;
    std::vector<Found> hits;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const BulletWorld& w, const QueryFilter& f, bool all) : world(w), filter(f), collectAll(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = world.Resolve(r.m_hitCollisionObject, child);
        if (!AcceptProxy(p, filter)) return m_closestHitFraction;
        Found f;
        f.collider = p->id;
        f.seq = p->seq;
        f.fraction = r.m_hitFraction;
        f.normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        f.point = FromBt(r.m_hitPointLocal);
        f.triangle = TriangleOf(p, r.m_localShapeInfo);
        if (collectAll) {
            hits.push_back(f);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            best = f;
        }
        return m_closestHitFraction;
    }
    const BulletWorld& world;
    QueryFilter filter;
    bool collectAll;
    Found best;
    std::vector<Found> hits;
};

RaycastHit ToHit(const BulletWorld& w, const Found& f, const Vector3& from, const Vector3& dir, float dist,
                 bool rayPoint) {
    RaycastHit h;
    h.distance = f.fraction * dist;
    h.point = rayPoint ? from + dir * h.distance : f.point;
    h.normal = f.normal;
    h.triangleIndex = f.triangle;
    if (ColliderProxy* p = w.collider(f.collider)) h.colliderRef = p->owner;
    return h;
}

// Nearest first; one hit per collider; ties in joining order.
void SortAndDedupe(std::vector<Found>& hits) {
    std::stable_sort(hits.begin(), hits.end(), [](const Found& a, const Found& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.seq < b.seq;
    });
    std::vector<uint32_t> seen;
    size_t w = 0;
    for (size_t r = 0; r < hits.size(); ++r) {
        if (std::find(seen.begin(), seen.end(), hits[r].collider) != seen.end()) continue;
        seen.push_back(hits[r].collider);
        hits[w++] = hits[r];
    }
    hits.resize(w);
}

}  // namespace

float BulletWorld::ClipToWorld(const Vector3& from, const Vector3& dir, float maxDist, float pad) const {
    if (world_->getNumCollisionObjects() == 0) return -1;
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    const Vector3 lo = FromBt(mn) - Vector3(pad), hi = FromBt(mx) + Vector3(pad);
    float t0 = 0, t1 = maxDist;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(dir[a]) < 1e-12f) {
            if (from[a] < lo[a] || from[a] > hi[a]) return -1;
            continue;
        }
        float ta = (lo[a] - from[a]) / dir[a];
        float tb = (hi[a] - from[a]) / dir[a];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return -1;
    }
    return t1;
}

bool BulletWorld::RayClosest(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                             RaycastHit* hit) {
    if (dist <= 0) return false;
    RayCallback cb(*this, f, false);
    world_->rayTest(ToBt(from), ToBt(from + dir * dist), cb);
    if (cb.best.collider == kNone) return false;
    if (hit) *hit = ToHit(*this, cb.best, from, dir, dist, true);
    return true;
}

void BulletWorld::RayAll(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                         std::vector<RaycastHit>& out) {
    out.clear();
    if (dist <= 0) return;
    RayCallback cb(*this, f, true);
    world_->rayTest(ToBt(from), ToBt(from + dir * dist), cb);
    SortAndDedupe(cb.hits);
    for (const Found& h : cb.hits) out.push_back(ToHit(*this, h, from, dir, dist, true));
}

bool BulletWorld::Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float dist,
                        const QueryFilter& f, RaycastHit* closest, std::vector<RaycastHit>* all) {
    if (all) all->clear();
    if (dist <= 0) return false;
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir * dist));
    SweepCallback cb(*this, f, all != nullptr);
    world_->convexSweepTest(&shape, from, to, cb, 0);
    const Vector3 origin = FromBt(from.getOrigin());
    if (all) {
        SortAndDedupe(cb.hits);
        for (const Found& h : cb.hits) all->push_back(ToHit(*this, h, origin, dir, dist, false));
        return !all->empty();
    }
    if (cb.best.collider == kNone) return false;
    if (closest) *closest = ToHit(*this, cb.best, origin, dir, dist, false);
    return true;
}

void BulletWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                          std::vector<Collider*>& out, bool firstOnly) {
    out.clear();
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    struct Callback : btCollisionWorld::ContactResultCallback {
        Callback(const BulletWorld& w, const QueryFilter& f, const btCollisionObject* q, bool first)
            : world(w), filter(f), probe(q), firstOnly(first) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (done) return false;
            return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            const ColliderProxy* p = world.Resolve(other, probeFirst ? i1 : i0);
            if (!AcceptProxy(p, filter)) return 0;
            if (std::find(found.begin(), found.end(), p) == found.end()) found.push_back(p);
            if (firstOnly) done = true;
            return 0;
        }
        const BulletWorld& world;
        QueryFilter filter;
        const btCollisionObject* probe;
        bool firstOnly;
        bool done = false;
        std::vector<const ColliderProxy*> found;
    } cb(*this, f, &probe, firstOnly);
    world_->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->seq < b->seq; });
    for (const ColliderProxy* p : cb.found)
        if (Collider* c = p->owner.get()) out.push_back(c);
}

// ---- character capsules -------------------------------------------------------------------

uint32_t BulletWorld::ControllerMask(const ColliderProxy& self) const { return self.collideMask; }

Vector3 BulletWorld::ControllerCenter(const CharacterController& cc) const {
    const Transform& t = cc.transform();
    return t.position() + t.rotation() * (cc.center() * t.lossyScale());
}

bool BulletWorld::SweepController(const ColliderProxy& self, const Vector3& from, const Vector3& to, SweepHit& hit) {
    const Vector3 delta = to - from;
    const float len = math::Magnitude(delta);
    if (len < 1e-6f || !self.shape) return false;
    const Vector3 dir = delta / len;
    QueryFilter f;
    f.mask = ControllerMask(self);
    f.triggers = false;
    f.exclude = self.object.get();
    struct Callback : SweepCallback {
        using SweepCallback::SweepCallback;
        Vector3 dir{0};
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // Surfaces the capsule slides along or leaves do not stop it.
            const Vector3 n = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
            if (glm::dot(n, dir) >= -1e-4f) return m_closestHitFraction;
            return SweepCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(*this, f, false);
    cb.dir = dir;
    const btTransform a(btQuaternion::getIdentity(), ToBt(from));
    const btTransform b(btQuaternion::getIdentity(), ToBt(to));
    world_->convexSweepTest(static_cast<const btConvexShape*>(self.shape.get()), a, b, cb, 0);
    if (cb.best.collider == kNone) return false;
    hit.distance = cb.best.fraction * len;
    hit.point = cb.best.point;
    hit.normal = cb.best.normal;
    hit.collider = cb.best.collider;
    return true;
}

Vector3 BulletWorld::ControllerPenetration(const ColliderProxy& self, const Vector3& center) {
    if (!self.shape) return Vector3(0);
    btCollisionObject probe;
    probe.setCollisionShape(self.shape.get());
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    QueryFilter f;
    f.mask = ControllerMask(self);
    f.triggers = false;
    f.exclude = self.object.get();
    struct Callback : btCollisionWorld::ContactResultCallback {
        Callback(const BulletWorld& w, const QueryFilter& f, const btCollisionObject* q) : world(w), filter(f), probe(q) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            if (!AcceptProxy(world.Resolve(other, probeFirst ? i1 : i0), filter)) return 0;
            const float depth = -cp.getDistance();
            if (depth <= deepest) return 0;
            deepest = depth;
            // The normal on B points towards A; the capsule is pushed away from the other side.
            const Vector3 n = FromBt(cp.m_normalWorldOnB);
            push = (probeFirst ? n : -n) * depth;
            return 0;
        }
        const BulletWorld& world;
        QueryFilter filter;
        const btCollisionObject* probe;
        float deepest = 1e-4f;
        Vector3 push{0};
    } cb(*this, f, &probe);
    world_->contactTest(&probe, cb);
    return cb.push;
}

void BulletWorld::PlaceController(ColliderProxy& self, const Vector3& center) {
    if (!self.object) return;
    const btTransform pose(btQuaternion::getIdentity(), ToBt(center));
    self.object->setWorldTransform(pose);
    world_->updateSingleAabb(self.object.get());
}

}  // namespace sv::physics_detail
