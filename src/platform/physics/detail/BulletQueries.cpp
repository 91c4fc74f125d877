// Ray, sweep and overlap queries over the Bullet world, filtered per collider (a rigid body's
// children are told apart by their compound child index).
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/BulletWorld.hpp"

namespace sv::physics_detail {

namespace {

// The coarse test, made before any shape is looked at. A rigid body carries the union of its
// children's layers, so one with children on bits 1 and 4 passes a mask of 4; AcceptProxy then
// refuses the child on bit 1. Objects without an ObjectInfo are not seen by queries.
bool AcceptObject(const btCollisionObject* obj, const QueryFilter& f) {
    if (obj == f.exclude) return false;
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info || !(info->layerBits & f.mask)) return false;
    return !info->trigger || f.triggers;
}

// A proxy lives exactly as long as its collider is in the world, so its owner is alive.
bool AcceptProxy(const ColliderProxy* p, const QueryFilter& f) {
    return p && (p->layerBit & f.mask) && (!p->trigger || f.triggers);
}

// Bullet reports normals either in world space or in the object's space. Only the rotation is
// applied, as a normal has no position.
Vector3 WorldNormal(const btCollisionObject* obj, const btVector3& n, bool inWorld) {
    const btVector3 w = inWorld ? n : obj->getWorldTransform().getBasis() * n;
    return math::Normalized(FromBt(w));
}

// Bullet uses the same index field for mesh triangles and for compound children, so the number is
// a triangle only if the collider is a mesh. Otherwise the result is -1.
int TriangleOf(const ColliderProxy* p, const btCollisionWorld::LocalShapeInfo* info) {
    if (!info || p->type != Collider::Shape::Mesh) return -1;
    return info->m_triangleIndex;
}

// Receives hits from Bullet's ray test, which RayWalk uses for shapes without a formula. It keeps
// either the nearest hit in best or each accepted one in hits. needsCollision replaces Bullet's
// own group and mask test by the query's filter.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(const BulletWorld& w, const QueryFilter& f, bool all) : world(w), filter(f), collectAll(all) {
        // Rays see the front of mesh triangles only, as they see convex shapes from outside.
        m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = world.Resolve(r.m_collisionObject, child);
        // The return value is the fraction beyond which Bullet stops looking. Giving it back
        // unchanged lets the ray pass through a refused collider and find what lies behind.
        if (!AcceptProxy(p, filter)) return m_closestHitFraction;
        QueryHit f;
        f.collider = p->id;
        f.seq = p->seq;
        f.fraction = r.m_hitFraction;
        f.normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        f.triangle = TriangleOf(p, r.m_localShapeInfo);
        // The closest fraction is left alone here, so hits further along the ray are still
        // reported.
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
    QueryHit best;
    std::vector<QueryHit> hits;
};

// The counterpart of RayCallback for moving a convex shape. Unlike a ray, a sweep cannot work out
// its contact from the distance, so the hit point is stored too.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const BulletWorld& w, const QueryFilter& f, bool all)
        : world(w), filter(f), collectAll(all) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* p = world.Resolve(r.m_hitCollisionObject, child);
        if (!AcceptProxy(p, filter)) return m_closestHitFraction;
        QueryHit f;
        f.collider = p->id;
        f.seq = p->seq;
        f.fraction = r.m_hitFraction;
        f.normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
        // In spite of its name, Bullet gives this point in world space for sweeps, so it is not
        // transformed.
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
    QueryHit best;
    std::vector<QueryHit> hits;
};

// Turns a fraction of the path into a distance: 0.25 of a 40 metre ray is 10. Rays get their point
// from that distance, which needs a dir of unit length; sweeps pass on the stored contact point.
RayHit ToHit(const BulletWorld& w, const QueryHit& f, const Vector3& from, const Vector3& dir, float dist,
                 bool rayPoint) {
    RayHit h;
    h.distance = f.fraction * dist;
    h.point = rayPoint ? from + dir * h.distance : f.point;
    h.normal = f.normal;
    h.triangleIndex = f.triangle;
    if (ColliderProxy* p = w.collider(f.collider)) h.colliderRef = p->owner;
    return h;
}

// Nearest first; one hit per collider; ties in joining order.
void SortAndDedupe(std::vector<QueryHit>& hits) {
    // The joining order settles equal fractions, so the result does not depend on the order in
    // which the trees were walked.
    std::stable_sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
        if (a.fraction != b.fraction) return a.fraction < b.fraction;
        return a.seq < b.seq;
    });
    // Compacts in place: w never gets ahead of r. Because the list is sorted, the first hit of a
    // collider is its nearest: colliders 7, 3, 7 at 0.2, 0.4 and 0.6 leave 7 and 3.
    std::vector<uint32_t> seen;
    size_t w = 0;
    for (size_t r = 0; r < hits.size(); ++r) {
        if (std::find(seen.begin(), seen.end(), hits[r].collider) != seen.end()) continue;
        seen.push_back(hits[r].collider);
        hits[w++] = hits[r];
    }
    hits.resize(w);
}

// ---- fast rays ------------------------------------------------------------------------------
// Rays walk the broadphase tree front to back, stop as soon as nothing nearer can be hit, and
// meet boxes, spheres and capsules with exact formulas; meshes go through Bullet's tree test.

// Exact ray tests in world space; false for a miss or a ray that starts inside the shape.
// `handled` is false for shapes without a formula here.
bool RayConvex(const btCollisionShape& s, const btTransform& T, const btVector3& o, const btVector3& d,
               float maxT, float& t, btVector3& n, bool& handled) {
    // The formulas need d to have unit length. t may be written even on a miss, so t and n count
    // only when the result is true.
    handled = true;
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            // The ray is moved into the box's own frame, where the faces are axis-aligned. t0 is
            // the latest entry into a pair of faces and t1 the earliest exit. From x = -5 along
            // +x, a half extent of 1 gives entry at 4 and exit at 6, so t is 4 and the normal
            // points to -x.
            const btVector3 he = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            const btVector3 lo = T.invXform(o);
            const btVector3 ld = T.getBasis().transpose() * d;
            float t0 = 0, t1 = maxT;
            int axis = -1;
            float sign = 0;
            for (int a = 0; a < 3; ++a) {
                // A ray parallel to these faces would divide by zero. It misses if it runs outside
                // them; between them they put no limit on it.
                if (std::fabs(ld[a]) < 1e-12f) {
                    if (lo[a] < -he[a] || lo[a] > he[a]) return false;
                    continue;
                }
                const float inv = 1.0f / ld[a];
                float ta = (-he[a] - lo[a]) * inv, tb = (he[a] - lo[a]) * inv;
                float sa = -1;
                if (ta > tb) {
                    std::swap(ta, tb);
                    sa = 1;
                }
                // t0 starts at 0, so faces already passed do not set an axis. If no axis is set by
                // the end, the origin is within the box.
                if (ta > t0) {
                    t0 = ta;
                    axis = a;
                    sign = sa;
                }
                t1 = std::min(t1, tb);
                if (t0 > t1) return false;
            }
            if (axis < 0) return false;  // starts inside
            t = t0;
            btVector3 ln(0, 0, 0);
            ln[axis] = sign;
            n = T.getBasis() * ln;
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const float r = static_cast<const btSphereShape&>(s).getRadius();
            const btVector3 oc = o - T.getOrigin();
            // The quadratic for a unit direction with the factors of 2 cancelled. Aimed at the
            // centre from 5 away with radius 1: b is -5, c is 24, disc is 1 and t is 4. A c of
            // zero or less means the origin is inside or on the surface.
            const float b = oc.dot(d);
            const float c = oc.length2() - r * r;
            if (c <= 0) return false;
            const float disc = b * b - c;
            if (disc < 0) return false;
            t = -b - std::sqrt(disc);
            if (t < 0 || t > maxT) return false;
            n = (o + d * t - T.getOrigin()) / r;
            return true;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(s);
            const float r = cap.getRadius();
            // pa and pb are the ends of the inner segment, the centres of the two round caps;
            // Bullet's half height does not include the caps.
            const btVector3 axis = T.getBasis().getColumn(cap.getUpAxis());
            const btVector3 pa = T.getOrigin() - axis * cap.getHalfHeight();
            const btVector3 pb = T.getOrigin() + axis * cap.getHalfHeight();
            const btVector3 ba = pb - pa, oa = o - pa;
            const float baba = ba.dot(ba), bard = ba.dot(d), baoa = ba.dot(oa), rdoa = d.dot(oa),
                        oaoa = oa.dot(oa);
            // Inside when the origin is within r of the segment.
            const float k = baba > 0 ? std::clamp(baoa / baba, 0.0f, 1.0f) : 0.0f;
            if ((oa - ba * k).length2() <= r * r) return false;
            bool hit = false;
            // Zero when the ray runs along the axis. The side cannot be hit from outside then, and
            // only the caps are tried.
            const float a = baba - bard * bard;
            if (a > 1e-9f) {
                const float b = baba * rdoa - baoa * bard;
                const float c = baba * oaoa - baoa * baoa - r * r * baba;
                const float h = b * b - a * c;
                // Missing the endless cylinder means missing the caps too, as they lie within it.
                if (h < 0) return false;
                t = (-b - std::sqrt(h)) / a;
                // The position of the hit along the axis, scaled so that 0 is pa and baba is pb.
                // Outside that range the ray has met the cylinder beyond the segment, and a cap
                // decides.
                const float y = baoa + t * bard;
                if (y > 0 && y < baba) hit = true;
            }
            if (!hit) {
                // The caps: the nearer of the two spheres.
                float best = INFINITY;
                for (const btVector3* c : {&pa, &pb}) {
                    const btVector3 oc = o - *c;
                    const float b = oc.dot(d);
                    const float cc = oc.length2() - r * r;
                    const float h = b * b - cc;
                    if (h < 0) continue;
                    const float tc = -b - std::sqrt(h);
                    if (tc >= 0 && tc < best) best = tc;
                }
                if (best == INFINITY) return false;
                t = best;
            }
            if (t < 0 || t > maxT) return false;
            const btVector3 p = o + d * t;
            // The normal points away from the nearest point of the segment, which suits both the
            // side and the caps.
            const float kk = baba > 0 ? std::clamp((p - pa).dot(ba) / baba, 0.0f, 1.0f) : 0.0f;
            n = (p - (pa + ba * kk)).normalized();
            return true;
        }
        default:
            handled = false;
            return false;
    }
}

}  // namespace

// Works in one of two modes. With found set, it gathers hits in no useful order and maxT stays at
// dist; otherwise each nearer hit shortens maxT and the last one is the answer. dist must be above
// zero, since fractions are divided by it, and dir must have unit length.
void BulletWorld::RayWalk(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                          std::vector<QueryHit>* found, QueryHit* nearest) {
    const bool all = found != nullptr;
    const btVector3 o = ToBt(from), d = ToBt(dir);
    btVector3 inv;
    // A large finite number stands in for infinity, because infinity times a zero distance would
    // be NaN in the bounds tests.
    for (int a = 0; a < 3; ++a) inv[a] = std::fabs(d[a]) > 1e-20f ? 1.0f / d[a] : std::copysign(1e30f, d[a]);
    float maxT = dist;
    QueryHit best;
    auto consider = [&](const ColliderProxy* p, float t, const btVector3& n, int tri) {
        QueryHit h;
        h.collider = p->id;
        h.seq = p->seq;
        h.fraction = t / dist;
        h.normal = math::Normalized(FromBt(n));
        h.triangle = tri;
        if (all) {
            // RayConvex also accepts t equal to maxT. The second condition lets a first hit at the
            // very end of the ray count; after that, a hit must be strictly nearer.
            found->push_back(h);
        } else if (t < maxT || best.collider == kNone) {
            maxT = t;
            best = h;
        }
    };
    auto visit = [&](const btCollisionObject* obj) {
        if (!AcceptObject(obj, f)) return;
        const btCollisionShape* shape = obj->getCollisionShape();
        const btTransform& T = obj->getWorldTransform();
        float t;
        btVector3 n;
        bool handled;
        // A rigid body: its children are tested one at a time at their own poses. RebuildBody adds
        // them in the order of b.children, so the index leads back to the collider.
        if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            auto* comp = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < comp->getNumChildShapes(); ++i) {
                const ColliderProxy* p = Resolve(obj, i);
                if (!AcceptProxy(p, f)) continue;
                if (RayConvex(*comp->getChildShape(i), T * comp->getChildTransform(i), o, d, maxT, t, n,
                              handled))
                    consider(p, t, n, -1);
            }
            return;
        }
        const ColliderProxy* p = Resolve(obj, -1);
        if (!AcceptProxy(p, f)) return;
        if (RayConvex(*shape, T, o, d, maxT, t, n, handled)) {
            consider(p, t, n, -1);
            return;
        }
        // The formula applied and the ray missed; the slower test below is only for shapes that
        // have none.
        if (handled) return;
        // Meshes: Bullet's own tree walk over the triangles.
        RayCallback cb(*this, f, all);
        // Starts Bullet off with what is already known: with a hit at 10 on a ray of 40 the limit
        // is 0.25, and triangles behind it are not reported. The ray still has its full length, so
        // the fractions stay comparable.
        cb.m_closestHitFraction = maxT / dist;
        const btTransform a(btQuaternion::getIdentity(), o), b(btQuaternion::getIdentity(), o + d * dist);
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, T, cb);
        if (all) {
            found->insert(found->end(), cb.hits.begin(), cb.hits.end());
        } else if (cb.best.collider != kNone) {
            maxT = cb.best.fraction * dist;
            best = cb.best;
        }
    };
    // Both trees are brought up to date before the walk, as bodies may have come, gone or moved.
    // The two tests are opposites, so an object with an ObjectInfo belongs to exactly one tree.
    staticTree_.Update(*world_, [](const btCollisionObject& obj) {
        auto* info = static_cast<const ObjectInfo*>(obj.getUserPointer());
        return info && InStaticTree(*info);
    });
    moverTree_.Update(*world_, [](const btCollisionObject& obj) {
        auto* info = static_cast<const ObjectInfo*>(obj.getUserPointer());
        return info && !InStaticTree(*info);
    });
    staticTree_.Walk(o, inv, maxT, visit);
    // When looking for the nearest, maxT is already cut by what the static tree gave: with a wall
    // at 3, movers beyond 3 are out of reach.
    moverTree_.Walk(o, inv, maxT, visit);
    if (nearest) *nearest = best;
}

bool BulletWorld::RayClosest(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                             RayHit* hit) {
    // RayWalk divides by dist, so an empty ray ends here as a miss. On a miss, hit is left
    // untouched; it may be null if only the yes or no matters.
    if (dist <= 0) return false;
    QueryHit nearest;
    RayWalk(from, dir, dist, f, nullptr, &nearest);
    if (nearest.collider == kNone) return false;
    if (hit) *hit = ToHit(*this, nearest, from, dir, dist, true);
    return true;
}

void BulletWorld::RayAll(const Vector3& from, const Vector3& dir, float dist, const QueryFilter& f,
                         std::vector<RayHit>& out) {
    out.clear();
    if (dist <= 0) return;
    std::vector<QueryHit> found;
    RayWalk(from, dir, dist, f, &found, nullptr);
    // Needed because the walk reports hits tree by tree, and one mesh can give several triangles.
    SortAndDedupe(found);
    for (const QueryHit& h : found) out.push_back(ToHit(*this, h, from, dir, dist, true));
}

// Returns the distance at which the ray leaves the padded bounds of the whole world, at most
// maxDist, or -1 if it does not meet them. Bounds ending at x = 50 with a pad of 1 turn a ray of
// 1000 along +x from the origin into 51.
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

// Moves a convex shape without turning it. With all set, the result has the colliders touched at
// the start first, then the others nearest first; otherwise closest gets a single hit and is left
// untouched on a miss.
bool BulletWorld::Sweep(const btConvexShape& shape, const btTransform& from, const Vector3& dir, float dist,
                        const QueryFilter& f, RayHit* closest, std::vector<RayHit>* all) {
    if (all) all->clear();
    if (dist <= 0) return false;
    const Vector3 origin = FromBt(from.getOrigin());
    // Bullet's sweep misses what the shape already overlaps; those are hits at distance 0.
    std::vector<Collider*> touching;
    Overlap(shape, from, f, touching, all == nullptr);
    // An overlap has no contact along the path, so the shape's own origin and the reversed
    // direction serve as point and normal.
    auto atStart = [&](Collider* c) {
        RayHit h;
        h.point = origin;
        h.normal = -dir;
        h.distance = 0;
        h.colliderRef = c;
        return h;
    };
    // Nothing can be nearer than distance 0, so the sweep is not needed.
    if (!all && !touching.empty()) {
        if (closest) *closest = atStart(touching.front());
        return true;
    }
    btTransform to = from;
    to.setOrigin(from.getOrigin() + ToBt(dir * dist));
    SweepCallback cb(*this, f, all != nullptr);
    world_->convexSweepTest(&shape, from, to, cb, 0);
    if (all) {
        SortAndDedupe(cb.hits);
        for (Collider* c : touching) all->push_back(atStart(c));
        for (const QueryHit& h : cb.hits) {
            const ColliderProxy* p = collider(h.collider);
            // Bullet may also report a collider that was touched at the start; it is already in
            // the list.
            if (p && std::find(touching.begin(), touching.end(), p->owner.get()) != touching.end()) continue;
            all->push_back(ToHit(*this, h, origin, dir, dist, false));
        }
        return !all->empty();
    }
    if (cb.best.collider == kNone) return false;
    if (closest) *closest = ToHit(*this, cb.best, origin, dir, dist, false);
    return true;
}

void BulletWorld::Overlap(const btCollisionShape& shape, const btTransform& pose, const QueryFilter& f,
                          std::vector<Collider*>& out, bool firstOnly) {
    out.clear();
    // A temporary object that is not added to the world; contactTest checks it against what is
    // there.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(pose);
    struct Callback : btCollisionWorld::ContactResultCallback {
        Callback(const BulletWorld& w, const QueryFilter& f, const btCollisionObject* q, bool first)
            : world(w), filter(f), probe(q), firstOnly(first) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            // Refuses further objects once something is found. The pair being tested still runs to
            // its end, so out can hold more than one collider even with firstOnly.
            if (done) return false;
            return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            // Bullet may pass the pair in either order, and the child index must be the one that
            // belongs to the other object.
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            const ColliderProxy* p = world.Resolve(other, probeFirst ? i1 : i0);
            if (!AcceptProxy(p, filter)) return 0;
            // One collider often gives several contact points but is listed once.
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
    // Sorted by joining order, so the result does not depend on the order in which Bullet meets
    // the objects.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->seq < b->seq; });
    for (const ColliderProxy* p : cb.found)
        if (Collider* c = p->owner.get()) out.push_back(c);
}

// ---- character capsules -------------------------------------------------------------------

uint32_t BulletWorld::ControllerMask(const ColliderProxy& self) const {
    return self.collideMask;
}

// The offset is scaled, then rotated, then added: a centre of (0, 1, 0) at scale 2 on an unrotated
// object at height 2 lies at height 4.
Vector3 BulletWorld::ControllerCenter(const CharacterController& cc) const {
    const Transform& t = cc.transform();
    return t.position() + t.rotation() * (cc.center() * t.lossyScale());
}

// Moves the capsule upright from one centre to the other and reports the nearest surface that
// blocks it. Triggers and the capsule's own object are left out, as it would otherwise hit itself
// at the start.
bool BulletWorld::SweepController(const ColliderProxy& self, const Vector3& from, const Vector3& to,
                                  SweepHit& hit) {
    const Vector3 delta = to - from;
    const float len = math::Magnitude(delta);
    // A step this short has no dependable direction, so it counts as free.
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
            // On a floor with normal (0, 1, 0), a move along x gives 0 and goes on; a wall facing
            // the capsule gives -1 and stops it. The small margin absorbs rounding, without which
            // the ground could block a level walk.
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

// Gives the move that frees the capsule from its deepest contact, or zero if there is none.
// Contacts are not added up: wedged between two surfaces, it is pushed out of the deeper one only.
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
        Callback(const BulletWorld& w, const QueryFilter& f, const btCollisionObject* q)
            : world(w), filter(f), probe(q) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return AcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), filter);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            const bool probeFirst = w0->getCollisionObject() == probe;
            const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
            if (!AcceptProxy(world.Resolve(other, probeFirst ? i1 : i0), filter)) return 0;
            // Bullet's distance is negative while shapes overlap, so the sign is turned to get a
            // depth. A floor entered by 0.05 gives a push of 0.05 upwards.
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
        // Starts above zero so that contacts no deeper than this, such as plain resting on a
        // surface, give no push.
        float deepest = 1e-4f;
        Vector3 push{0};
    } cb(*this, f, &probe);
    world_->contactTest(&probe, cb);
    return cb.push;
}

// Sets the pose at once instead of waiting for a simulation step. The bounds in Bullet's
// broadphase are refreshed for sweeps and overlaps, and the mover tree is marked for the next ray;
// its structure is unchanged, as no object came or went.
void BulletWorld::PlaceController(ColliderProxy& self, const Vector3& center) {
    if (!self.object) return;
    const btTransform pose(btQuaternion::getIdentity(), ToBt(center));
    self.object->setWorldTransform(pose);
    world_->updateSingleAabb(self.object.get());
    moverTree_.MarkBoundsDirty();
}

}  // namespace sv::physics_detail
