/*
 * Keeps a Bullet world in line with the engine's colliders. Each collider gets a proxy, found by
 * the id stored in the collider, and AttachCollider turns it either into a child of its rigid
 * body's compound or into a collision object of its own. Changes to a shape go through
 * DetachCollider and AttachCollider, which must come in that order. Filtering and surface mixing
 * happen in callbacks from Bullet, which find their way back through user pointers on shapes and
 * objects, so proxies must keep their address while attached. Reset replaces the Bullet world but
 * keeps the proxies.
 */
#include "platform/physics/detail/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace sv::physics_detail {

namespace {

const ColliderProxy* ProxyOfShape(const btCollisionObjectWrapper* w) {
    // BuildShape stores the proxy in the shape's user pointer. The result may still be null, in
    // which case CombineMaterials uses the default material values.
    if (auto* p = static_cast<const ColliderProxy*>(w->getCollisionShape()->getUserPointer())) return p;
    // Triangles of a mesh are handed over as temporary shapes: the mesh object knows its proxy.
    return static_cast<const ColliderProxy*>(w->getCollisionObject()->getCollisionShape()->getUserPointer());
}

// Surfaces meet with the average of their friction and of their bounciness.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    const ColliderProxy* a = ProxyOfShape(w0);
    const ColliderProxy* b = ProxyOfShape(w1);
    const float fa = a ? a->friction : PhysicsMaterial::kDefaultFriction;
    const float fb = b ? b->friction : PhysicsMaterial::kDefaultFriction;
    const float ra = a ? a->bounciness : PhysicsMaterial::kDefaultBounciness;
    const float rb = b ? b->bounciness : PhysicsMaterial::kDefaultBounciness;
    // Replaces Bullet's own product of the two values: friction 0.4 against 0.8 gives 0.6 here.
    // Bullet calls this only when one of the objects carries CF_CUSTOM_MATERIAL_CALLBACK, which
    // AttachCollider sets.
    cp.m_combinedFriction = 0.5f * (fa + fb);
    cp.m_combinedRestitution = 0.5f * (ra + rb);
    return true;
}

// Children of a rigid body on layers that ignore the other side do not touch it.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    // One direction is enough, because the constructor and IgnoreLayerCollision keep the layer
    // matrix symmetric. Shapes without a proxy are let through.
    return (a->layerBit & b->collideMask) != 0;
}

bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
    // Children and riders of one body never meet each other. The kNone test matters, as otherwise
    // all colliders without a body would count as belonging together.
    if (a.body != kNone && a.body == b.body) return false;
    if (!(a.layerBits & b.collideMask) || !(b.layerBits & a.collideMask)) return false;
    const bool aMoves = a.kind != Kind::Static, bMoves = b.kind != Kind::Static;
    if (!aMoves && !bMoves) return false;
    // A trigger only needs one side that can move, so a kinematic object entering a static trigger
    // is reported although two such solids would be skipped.
    if (a.trigger || b.trigger) return true;
    // Kinematic and static solids never push each other.
    return a.kind == Kind::Dynamic || b.kind == Kind::Dynamic;
}

struct LayerFilter : btOverlapFilterCallback {
    // With this callback installed Bullet no longer looks at its own group and mask values. It is
    // asked when an overlap begins, so a later change of ObjectInfo has no effect on existing
    // pairs until RefreshProxy runs. Objects need their user pointer before they are added, as a
    // null one rejects the pair.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
        return a && b && PairAllowed(*a, *b);
    }
};

}  // namespace

// ---- keys ---------------------------------------------------------------------------------

bool BulletWorld::PairKey::operator<(const PairKey& o) const {
    // Compares index and then generation, first for one side and then for the other. The
    // generation keeps a reused handle index from being taken for the earlier collider. Step
    // relies on this order agreeing with operator==.
    if (ia != o.ia) return ia < o.ia;
    if (ga != o.ga) return ga < o.ga;
    if (ib != o.ib) return ib < o.ib;
    return gb < o.gb;
}
bool BulletWorld::PairKey::operator==(const PairKey& o) const {
    return ia == o.ia && ga == o.ga && ib == o.ib && gb == o.gb;
}

// ---- world --------------------------------------------------------------------------------

BulletWorld::BulletWorld() {
    // Both callbacks are globals in Bullet, shared by all worlds in the process, so they use only
    // what they reach through the shapes and hold no state of a particular world.
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    for (uint32_t& m : matrix_) m = LayerMask::kAll;
    // The filter has to exist before CreateWorld, which hands its raw pointer to the pair cache.
    // It is not part of what DestroyWorld frees, so it also serves the world made by Reset.
    filter_ = std::make_unique<LayerFilter>();
    CreateWorld();
}

BulletWorld::~BulletWorld() {
    DestroyWorld();
}

void BulletWorld::CreateWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    // Bullet keeps plain pointers to these parts and owns none of them, so they are created first
    // here and released after the world in DestroyWorld.
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders only move when their transform does; we refresh those ourselves.
    world_->setForceUpdateAllAabbs(false);
    staticTree_.MarkStructureDirty();
    moverTree_.MarkStructureDirty();
}

void BulletWorld::DestroyWorld() {
    if (!world_) return;
    // Constraints refer to bodies, so they go before the bodies are taken out.
    for (auto& j : joints_)
        if (j) DropConstraint(*j);
    auto& objs = world_->getCollisionObjectArray();
    // Goes backwards because removal fills the gap from the end of the array. The objects are only
    // unregistered, not deleted: the proxies own them, and Reset adds the same ones to the next
    // world.
    for (int i = objs.size() - 1; i >= 0; --i) {
        btCollisionObject* o = objs[i];
        if (auto* rb = btRigidBody::upcast(o))
            world_->removeRigidBody(rb);
        else
            world_->removeCollisionObject(o);
    }
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void BulletWorld::Reset() {
    // With the remembered pairs gone, no End is sent for them, and pairs that still touch get a
    // new Begin on the next step.
    pairs_.clear();
    DestroyWorld();
    CreateWorld();
    for (auto& b : bodies_)
        if (b && b->body) AddBodyToWorld(*b);
    for (auto& p : colliders_)
        if (p && p->object) AddStandalone(*p);
}

void BulletWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet only updates awake bodies; sleeping ones are set and woken here.
    for (auto& b : bodies_) {
        if (!b || !b->body || !b->owner) continue;
        // Has to follow the call on the world, which may have given the new gravity to bodies that
        // have useGravity switched off.
        b->body->setGravity(b->owner->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
        b->body->activate();
    }
}

bool BulletWorld::LayersCollide(int a, int b) const {
    // The check comes before the shift, since shifting a 32-bit value by 32 or more is undefined.
    // Layers out of range collide with nothing.
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (matrix_[a] & (1u << b)) != 0;
}

uint32_t BulletWorld::LayerCollisionMask(int layer) const {
    return (layer >= 0 && layer < 32) ? matrix_[layer] : 0u;
}

void BulletWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Warning("Physics: IgnoreLayerCollision with a layer outside 0..31 (" + std::to_string(a) + ", " +
                     std::to_string(b) + ") is ignored");
        return;
    }
    const uint32_t before = matrix_[a];
    if (ignore) {
        // Row a holds a bit for each layer it meets, so ignoring 3 and 5 clears bit 5 in row 3 and
        // bit 3 in row 5. Both rows must change together, because ChildPairAllowed and the early
        // return below look at one side only.
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    if (before == matrix_[a]) return;
    for (auto& p : colliders_) {
        if (!p) continue;
        p->collideMask = LayerCollisionMask(p->layer);
        if (p->object) {
            p->info.collideMask = p->collideMask;
            // Every mask is recomputed, but only colliders on one of the two layers can gain or
            // lose pairs, so only these are sent through the broadphase again.
            if (p->layer == a || p->layer == b) RefreshProxy(p->object.get());
        }
    }
    for (auto& bp : bodies_)
        if (bp && bp->body) RefreshBodyLayers(*bp);
}

void BulletWorld::RefreshProxy(btCollisionObject* obj) {
    // Bullet drops the broadphase entry and makes a new one, so overlaps are found afresh and the
    // filter is asked again. An object without a handle is not in the world and has nothing to
    // refresh.
    if (obj && obj->getBroadphaseHandle()) world_->refreshBroadphaseProxy(obj);
    staticTree_.MarkBoundsDirty();
    moverTree_.MarkBoundsDirty();
}

// ---- colliders ----------------------------------------------------------------------------

ColliderProxy* BulletWorld::ProxyOf(const Collider& c) const {
    return collider(c.proxy_);
}

ColliderProxy* BulletWorld::Resolve(const btCollisionObject* obj, int childIndex) const {
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info) return nullptr;
    // A standalone object names its collider directly. A rigid body's object names only the body,
    // and the child index then picks from children, which must therefore stay in the same order as
    // the compound's child shapes.
    if (info->collider != kNone) return collider(info->collider);
    BodyProxy* b = body(info->body);
    if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return collider(b->children[static_cast<size_t>(childIndex)]);
}

void BulletWorld::AddCollider(Collider& c) {
    if (c.proxy_ != Collider::kNoProxy) return;
    const Collider::ShapeSpec shape = c.DescribeShape();
    if (shape.type == Collider::Shape::Mesh && !shape.mesh) {
        Log::Warning("Physics: the mesh collider on '" + c.object().name() +
                     "' has no mesh and stays out of the physics world");
        return;
    }
    uint32_t id;
    // Slots of removed colliders are used again, so an id is valid only as long as its collider
    // keeps its proxy. The proxies are held by pointer, so growing the array does not move them.
    if (!freeColliders_.empty()) {
        id = freeColliders_.back();
        freeColliders_.pop_back();
    } else {
        id = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    auto p = std::make_unique<ColliderProxy>();
    p->owner = &c;
    p->id = id;
    p->seq = seq_++;
    p->type = c.shapeType();
    c.proxy_ = id;
    ColliderProxy& ref = *p;
    // Stored before attaching, because AttachCollider hands only the id to the body's lists, and
    // looking that id up must already work.
    colliders_[id] = std::move(p);
    AttachCollider(ref);
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = ProxyOf(c);
    if (!p) return;
    DetachCollider(*p);
    // The id is copied because the next line destroys the proxy it is read from.
    const uint32_t id = p->id;
    colliders_[id].reset();
    freeColliders_.push_back(id);
    c.proxy_ = Collider::kNoProxy;
}

void BulletWorld::RebuildCollider(Collider& c) {
    ColliderProxy* p = ProxyOf(c);
    if (!p) return;
    const Collider::ShapeSpec shape = c.DescribeShape();
    if (shape.type == Collider::Shape::Mesh && !shape.mesh) {
        // A mesh collider that lost its mesh leaves the world entirely. Having no proxy, it is
        // then passed over by this method until AddCollider is called for it again.
        RemoveCollider(c);
        return;
    }
    DetachCollider(*p);
    AttachCollider(*p);
}

uint32_t BulletWorld::FindBodyFor(const Collider& c) const {
    // Starts at the collider's own object and goes up, so the nearest rigid body wins. Bodies that
    // are not in the world are passed over and the search goes on above them.
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (auto& comp : t->object().components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->inWorld()) return rb->proxy_;
        }
    }
    return kNone;
}

void BulletWorld::SetLayer(ColliderProxy& p, int layer) {
    p.layer = layer;
    p.layerBit = LayerMask::Of(layer);
    p.collideMask = LayerCollisionMask(layer);
}

void BulletWorld::BuildShape(ColliderProxy& p) {
    Collider& c = *p.owner;
    const Collider::ShapeSpec shape = c.DescribeShape();
    // Sizes use the absolute scale, as a mirrored object still needs positive dimensions. The
    // callers set p.scale beforehand, and the small lower limit keeps a flattened shape from
    // having zero size.
    const Vector3 s = glm::abs(p.scale);
    const float tiny = 0.001f;
    p.volume = 0;
    switch (shape.type) {
        case Collider::Shape::Box: {
            const Vector3 he = glm::max(glm::abs(shape.halfExtents) * s, Vector3(tiny));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            // The margin is capped at a fifth of the smallest half extent, so thin boxes are not
            // swallowed by it: 0.1 gives 0.02, while 1.0 keeps the cap of 0.04.
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            p.volume = 8.0f * he.x * he.y * he.z;
            p.shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere: {
            const float r = std::max(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}), tiny);
            p.shape = std::make_unique<btSphereShape>(r);
            p.volume = 4.0f / 3.0f * math::kPi * r * r * r;
            break;
        }
        case Collider::Shape::Capsule:
        case Collider::Shape::Controller: {
            const int axis = shape.type == Collider::Shape::Controller ? 1 : std::clamp(shape.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::fabs(shape.radius) * across, tiny);
            // The full height includes both caps, whereas Bullet wants only the part between them.
            // Radius 0.5 and height 2 give a middle part of 1; with height 0.6 the height is
            // raised to 1, the middle part is 0 and the capsule becomes a sphere.
            const float h = std::max(std::fabs(shape.height) * along, 2.0f * r);
            const float cyl = h - 2.0f * r;
            if (axis == 0)
                p.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2)
                p.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else
                p.shape = std::make_unique<btCapsuleShape>(r, cyl);
            p.volume = math::kPi * r * r * cyl + 4.0f / 3.0f * math::kPi * r * r * r;
            break;
        }
        case Collider::Shape::Mesh: {
            auto& accel = shape.mesh->acceleration();
            // Only the scale belongs to this collider; the triangle data is shared through the
            // mesh, which must outlive the shape. The volume stays 0.
            p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(accel.shape.get(),
                                                                     ToBt(glm::max(s, Vector3(tiny))));
            break;
        }
    }
    p.shape->setUserPointer(&p);
    // Unlike the sizes, the centre uses the signed scale, so mirroring moves it to the other side:
    // a centre at x=1 with scale -2 ends at x=-2.
    p.offset = btTransform(btQuaternion::getIdentity(), ToBt(c.center() * p.scale));
}

// For a controller the offset of the centre still turns with the object, even though the capsule
// itself does not.
btTransform BulletWorld::StandalonePose(const ColliderProxy& p) const {
    if (p.type == Collider::Shape::Controller) {
        // The capsule stays upright whatever the object's rotation.
        return btTransform(btQuaternion::getIdentity(), ToBt(p.pos + p.rot * FromBt(p.offset.getOrigin())));
    }
    return ToBt(p.pos, p.rot) * p.offset;
}

void BulletWorld::AttachCollider(ColliderProxy& p) {
    Collider& c = *p.owner;
    Transform& t = c.transform();
    p.trigger = c.isTrigger();
    const PhysicsMaterialRef& m = c.sharedMaterial();
    p.friction = m ? m->friction() : PhysicsMaterial::kDefaultFriction;
    p.bounciness = m ? m->bounciness() : PhysicsMaterial::kDefaultBounciness;
    SetLayer(p, c.layer());
    p.pos = t.position();
    p.rot = t.rotation();
    p.scale = t.lossyScale();
    p.chain = ChainOf(t);
    BuildShape(p);

    const uint32_t bodyId = p.type == Collider::Shape::Controller ? kNone : FindBodyFor(c);
    BodyProxy* b = body(bodyId);
    c.body_ = b ? b->owner : Ref<Rigidbody>();
    p.body = bodyId;
    p.child = -1;
    // Solid shapes other than meshes become part of the body's compound, and RebuildBody takes
    // over from here. Triggers and meshes go on below as objects of their own and are listed as
    // riders, so that SyncBodyNow can bring them along.
    if (b && !p.trigger && p.type != Collider::Shape::Mesh) {
        b->children.push_back(p.id);
        RebuildBody(*b);
        return;
    }
    if (b && p.type == Collider::Shape::Mesh && !b->owner->isKinematic()) {
        Log::Warning("Physics: the mesh collider on '" + c.object().name() +
                     "' cannot move with a dynamic rigid body; it stays where its transform puts it");
    }
    if (b) b->riders.push_back(p.id);

    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p.shape.get());
    p.info = ObjectInfo{};
    p.info.kind = b ? b->info.kind : (p.type == Collider::Shape::Controller ? Kind::Kinematic : Kind::Static);
    p.info.trigger = p.trigger;
    p.info.controller = p.type == Collider::Shape::Controller;
    p.info.collider = p.id;
    p.info.body = bodyId;
    p.info.layerBits = p.layerBit;
    p.info.collideMask = p.collideMask;
    // Points into the proxy itself, so the object must not outlive it. Set before AddStandalone,
    // because the broadphase filter reads it as soon as the object is added.
    obj->setUserPointer(&p.info);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still finds contact points for a trigger, which CollectPairs needs, but the solver
    // does not push anything apart.
    if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= p.info.kind == Kind::Static ? btCollisionObject::CF_STATIC_OBJECT
                                         : btCollisionObject::CF_KINEMATIC_OBJECT;
    obj->setCollisionFlags(flags);
    obj->setFriction(p.friction);
    obj->setRestitution(p.bounciness);
    const btTransform pose = StandalonePose(p);
    obj->setWorldTransform(pose);
    obj->setInterpolationWorldTransform(pose);
    p.object = std::move(obj);
    AddStandalone(p);
    if (p.info.kind == Kind::Static) WakeAround(*p.object);
}

void BulletWorld::AddStandalone(ColliderProxy& p) {
    btCollisionObject* obj = p.object.get();
    // A sleeping static object is skipped when the step refreshes boxes and does not keep a pair
    // from being quiet. The others must never fall asleep, because Bullet does not test a pair
    // whose two sides are both inactive.
    if (p.info.kind == Kind::Static)
        obj->forceActivationState(ISLAND_SLEEPING);
    else
        obj->forceActivationState(DISABLE_DEACTIVATION);
    world_->addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    TreeOf(p.info).MarkStructureDirty();
}

void BulletWorld::DetachCollider(ColliderProxy& p) {
    BodyProxy* b = body(p.body);
    if (p.child >= 0 && b) {
        // A child index of 0 or more implies that the id is in children, so the search has to
        // succeed. The body is rebuilt while p.shape still exists, since the old compound refers
        // to it until then.
        b->children.erase(std::find(b->children.begin(), b->children.end(), p.id));
        p.child = -1;
        p.body = kNone;
        RebuildBody(*b);
    } else {
        if (p.object) {
            // Done while the object still has its shape and pose, so that bodies resting on it
            // notice that their support is going.
            if (p.info.kind == Kind::Static) WakeAround(*p.object);
            world_->removeCollisionObject(p.object.get());
            TreeOf(p.info).MarkStructureDirty();
            p.object.reset();
        }
        if (b) b->riders.erase(std::remove(b->riders.begin(), b->riders.end(), p.id), b->riders.end());
        p.body = kNone;
    }
    // Freed last, after neither a compound nor a collision object uses it any more.
    p.shape.reset();
    if (Collider* c = p.owner.get()) c->body_ = nullptr;
}

Bounds BulletWorld::BoundsOf(const Collider& c) const {
    const ColliderProxy* p = ProxyOf(c);
    Bounds out;
    out.center = c.transform().position();
    if (!p || !p->shape) return out;
    btVector3 mn, mx;
    // Both branches use poses from the last sync, not the live transform. Without a proxy or
    // shape, the result is just the transform's position as centre.
    if (p->object) {
        p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), mn, mx);
    } else {
        p->shape->getAabb(ToBt(p->pos, p->rot) * p->offset, mn, mx);
    }
    out.center = FromBt((mn + mx) * 0.5f);
    out.extents = FromBt((mx - mn) * 0.5f);
    return out;
}

void BulletWorld::WakeAround(const btCollisionObject& obj) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (auto* rb = btRigidBody::upcast(o); rb && !rb->isStaticOrKinematicObject()) rb->activate();
            return true;
        }
    } waker;
    btVector3 mn, mx;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), mn, mx);
    // The padding reaches bodies that rest with a small gap and do not quite overlap: a box with
    // its top at y=1 wakes those whose bounds begin at up to 1.05.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(mn - pad, mx + pad, waker);
}

}  // namespace sv::physics_detail
