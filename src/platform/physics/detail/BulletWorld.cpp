#include "platform/physics/detail/BulletWorld.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"

namespace sv::physics_detail {

namespace {

constexpr float kContactTouch = 0.01f;  // a contact begins once the shapes are this close
constexpr float kTriggerTouch = 0.0f;   // a trigger overlap begins once the shapes meet
constexpr float kSentinelRadius = 0.05f;

const ColliderProxy* ProxyOfShape(const btCollisionObjectWrapper* w) {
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
    cp.m_combinedFriction = 0.5f * (fa + fb);
    cp.m_combinedRestitution = 0.5f * (ra + rb);
    return true;
}

// Children of a rigid body on layers that ignore the other side do not touch it.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = static_cast<const ColliderProxy*>(s0->getUserPointer());
    auto* b = static_cast<const ColliderProxy*>(s1->getUserPointer());
    if (!a || !b) return true;
    return (a->layerBit & b->collideMask) != 0;
}

bool PairAllowed(const ObjectInfo& a, const ObjectInfo& b) {
    if (a.body != kNone && a.body == b.body) return false;
    if (!(a.layerBits & b.collideMask) || !(b.layerBits & a.collideMask)) return false;
    const bool aMoves = a.kind != Kind::Static, bMoves = b.kind != Kind::Static;
    if (!aMoves && !bMoves) return false;
    if (a.trigger || b.trigger) return true;
    // Kinematic and static solids never push each other.
    return a.kind == Kind::Dynamic || b.kind == Kind::Dynamic;
}

struct LayerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = static_cast<const ObjectInfo*>(o0->getUserPointer());
        auto* b = static_cast<const ObjectInfo*>(o1->getUserPointer());
        return a && b && PairAllowed(*a, *b);
    }
};

uint64_t ChainOf(const Transform& t) {
    uint64_t h = 1469598103934665603ull;
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        h ^= (uint64_t(a->handleIndex()) << 32) | a->handleGeneration();
        h *= 1099511628211ull;
    }
    return h;
}

int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* a = t.parent(); a; a = a->parent()) ++d;
    return d;
}

bool Near(const btTransform& a, const btTransform& b) {
    const float eps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > eps * eps) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

float Volume(const ColliderProxy& p) {
    return p.volume;
}

}  // namespace

// ---- keys ---------------------------------------------------------------------------------

bool BulletWorld::PairKey::operator<(const PairKey& o) const {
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
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    for (uint32_t& m : matrix_) m = LayerMask::kAll;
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
    for (auto& j : joints_)
        if (j) DropConstraint(*j);
    auto& objs = world_->getCollisionObjectArray();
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
        b->body->setGravity(b->owner->useGravity() ? ToBt(g) : btVector3(0, 0, 0));
        b->body->activate();
    }
}

bool BulletWorld::LayersCollide(int a, int b) const {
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
            if (p->layer == a || p->layer == b) RefreshProxy(p->object.get());
        }
    }
    for (auto& bp : bodies_)
        if (bp && bp->body) RefreshBodyLayers(*bp);
}

void BulletWorld::RefreshProxy(btCollisionObject* obj) {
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
    if (info->collider != kNone) return collider(info->collider);
    BodyProxy* b = body(info->body);
    if (!b || childIndex < 0 || childIndex >= static_cast<int>(b->children.size())) return nullptr;
    return collider(b->children[static_cast<size_t>(childIndex)]);
}

void BulletWorld::AddCollider(Collider& c) {
    if (c.proxy_ != Collider::kNoProxy) return;
    const Collider::ShapeSpec spec = c.DescribeShape();
    if (spec.type == Collider::Shape::Mesh && !spec.mesh) {
        Log::Warning("Physics: the mesh collider on '" + c.object().name() +
                     "' has no mesh and stays out of the physics world");
        return;
    }
    uint32_t id;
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
    colliders_[id] = std::move(p);
    AttachCollider(ref);
}

void BulletWorld::RemoveCollider(Collider& c) {
    ColliderProxy* p = ProxyOf(c);
    if (!p) return;
    DetachCollider(*p);
    const uint32_t id = p->id;
    colliders_[id].reset();
    freeColliders_.push_back(id);
    c.proxy_ = Collider::kNoProxy;
}

void BulletWorld::RebuildCollider(Collider& c) {
    ColliderProxy* p = ProxyOf(c);
    if (!p) return;
    const Collider::ShapeSpec spec = c.DescribeShape();
    if (spec.type == Collider::Shape::Mesh && !spec.mesh) {
        RemoveCollider(c);
        return;
    }
    DetachCollider(*p);
    AttachCollider(*p);
}

uint32_t BulletWorld::FindBodyFor(const Collider& c) const {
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
    const Collider::ShapeSpec spec = c.DescribeShape();
    const Vector3 s = glm::abs(p.scale);
    const float tiny = 0.001f;
    p.volume = 0;
    switch (spec.type) {
        case Collider::Shape::Box: {
            const Vector3 he = glm::max(glm::abs(spec.halfExtents) * s, Vector3(tiny));
            auto box = std::make_unique<btBoxShape>(ToBt(he));
            box->setMargin(std::min(0.04f, 0.2f * std::min({he.x, he.y, he.z})));
            p.volume = 8.0f * he.x * he.y * he.z;
            p.shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere: {
            const float r = std::max(std::fabs(spec.radius) * std::max({s.x, s.y, s.z}), tiny);
            p.shape = std::make_unique<btSphereShape>(r);
            p.volume = 4.0f / 3.0f * math::kPi * r * r * r;
            break;
        }
        case Collider::Shape::Capsule:
        case Collider::Shape::Controller: {
            const int axis = spec.type == Collider::Shape::Controller ? 1 : std::clamp(spec.direction, 0, 2);
            const float along = s[axis];
            const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            const float r = std::max(std::fabs(spec.radius) * across, tiny);
            const float h = std::max(std::fabs(spec.height) * along, 2.0f * r);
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
            auto& accel = spec.mesh->acceleration();
            p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(accel.shape.get(),
                                                                     ToBt(glm::max(s, Vector3(tiny))));
            break;
        }
    }
    p.shape->setUserPointer(&p);
    p.offset = btTransform(btQuaternion::getIdentity(), ToBt(c.center() * p.scale));
}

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
    obj->setUserPointer(&p.info);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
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
        b->children.erase(std::find(b->children.begin(), b->children.end(), p.id));
        p.child = -1;
        p.body = kNone;
        RebuildBody(*b);
    } else {
        if (p.object) {
            if (p.info.kind == Kind::Static) WakeAround(*p.object);
            world_->removeCollisionObject(p.object.get());
            TreeOf(p.info).MarkStructureDirty();
            p.object.reset();
        }
        if (b) b->riders.erase(std::remove(b->riders.begin(), b->riders.end(), p.id), b->riders.end());
        p.body = kNone;
    }
    p.shape.reset();
    if (Collider* c = p.owner.get()) c->body_ = nullptr;
}

Bounds BulletWorld::BoundsOf(const Collider& c) const {
    const ColliderProxy* p = ProxyOf(c);
    Bounds out;
    out.center = c.transform().position();
    if (!p || !p->shape) return out;
    btVector3 mn, mx;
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
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(mn - pad, mx + pad, waker);
}

// ---- rigid bodies -------------------------------------------------------------------------

btRigidBody* BulletWorld::BodyOf(const Rigidbody& rb) const {
    BodyProxy* b = body(rb.proxy_);
    return b ? b->body.get() : nullptr;
}

BodyProxy* BulletWorld::BodyProxyOf(const Rigidbody& rb) const {
    return body(rb.proxy_);
}

void BulletWorld::AddBody(Rigidbody& rb) {
    if (rb.proxy_ != Rigidbody::kNoProxy) return;
    uint32_t id;
    if (!freeBodies_.empty()) {
        id = freeBodies_.back();
        freeBodies_.pop_back();
    } else {
        id = static_cast<uint32_t>(bodies_.size());
        bodies_.emplace_back();
    }
    auto b = std::make_unique<BodyProxy>();
    b->owner = &rb;
    b->id = id;
    b->seq = seq_++;
    Transform& t = rb.transform();
    b->pos = t.position();
    b->rot = t.rotation();
    b->chain = ChainOf(t);
    b->depth = DepthOf(t);
    BodyProxy& ref = *b;
    bodies_[id] = std::move(b);
    rb.proxy_ = id;
    RebuildBody(ref);
    btRigidBody& body = *ref.body;
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
    bodyOrder_.push_back(id);
    bodyOrderDirty_ = true;
    ClaimColliders(ref);
}

void BulletWorld::ClaimColliders(BodyProxy& b) {
    Rigidbody& rb = *b.owner;
    for (Collider* c : rb.object().GetAllInChildren<Collider>()) {
        ColliderProxy* p = ProxyOf(*c);
        if (!p || p->body == b.id || p->type == Collider::Shape::Controller) continue;
        if (FindBodyFor(*c) != b.id) continue;
        DetachCollider(*p);
        AttachCollider(*p);
    }
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = BodyProxyOf(rb);
    if (!b) return;
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    RemoveBodyFromWorld(*b);
    rb.proxy_ = Rigidbody::kNoProxy;
    // Its colliders become static, or join a body further up.
    std::vector<uint32_t> members = b->children;
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    b->children.clear();
    b->riders.clear();
    for (uint32_t cid : members) {
        ColliderProxy* p = collider(cid);
        if (!p) continue;
        if (p->object) {
            world_->removeCollisionObject(p->object.get());
            moverTree_.MarkStructureDirty();
            p->object.reset();
        }
        p->child = -1;
        p->body = kNone;
        p->shape.reset();
    }
    b->body.reset();
    b->compound.reset();
    const uint32_t id = b->id;
    bodies_[id].reset();
    freeBodies_.push_back(id);
    bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), id), bodyOrder_.end());
    for (uint32_t cid : members)
        if (ColliderProxy* p = collider(cid)) AttachCollider(*p);
}

void BulletWorld::AddBodyToWorld(BodyProxy& b) {
    if (!b.body || b.body->getBroadphaseHandle()) return;
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    moverTree_.MarkStructureDirty();
    jointsDirty_ = true;  // joints waiting for this body take hold
}

void BulletWorld::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.body && b.body->getBroadphaseHandle()) {
        DropConstraintsOf(b.id);
        world_->removeRigidBody(b.body.get());
        moverTree_.MarkStructureDirty();
    }
}

void BulletWorld::RebuildBody(BodyProxy& b) {
    Rigidbody& rb = *b.owner;
    btVector3 v(0, 0, 0), w(0, 0, 0);
    const bool existed = static_cast<bool>(b.body);
    // A body let go by its animation starts at rest, not with the speed it was moved at.
    const bool wasKinematic = existed && b.info.kind == Kind::Kinematic;
    if (existed) {
        v = b.body->getLinearVelocity();
        w = b.body->getAngularVelocity();
        RemoveBodyFromWorld(b);
    }
    Transform& t = rb.transform();
    if (!b.hasTarget) {
        b.pos = t.position();
        b.rot = t.rotation();
    }
    const btTransform objT = ToBt(b.pos, b.rot);
    const btTransform inv = objT.inverse();
    const float mass = std::max(rb.mass(), 1e-4f);

    btCompoundShape staging(false);
    std::vector<btScalar> masses;
    float totalVolume = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& p = *colliders_[b.children[i]];
        p.childPose = inv * (ToBt(p.pos, p.rot) * p.offset);
        p.child = static_cast<int>(i);
        staging.addChildShape(p.childPose, p.shape.get());
        totalVolume += Volume(p);
    }
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    auto compound =
        std::make_unique<btCompoundShape>(b.children.size() > 8, static_cast<int>(b.children.size()) + 1);
    if (b.children.empty()) {
        if (!b.sentinel) b.sentinel = std::make_unique<btSphereShape>(kSentinelRadius);
        compound->addChildShape(btTransform::getIdentity(), b.sentinel.get());
        const float i0 = 0.1f * mass;  // a solid ball of half a metre
        inertia = btVector3(i0, i0, i0);
    } else {
        for (size_t i = 0; i < b.children.size(); ++i) {
            const float share = totalVolume > 0 ? Volume(*colliders_[b.children[i]]) / totalVolume
                                                : 1.0f / static_cast<float>(b.children.size());
            masses.push_back(mass * share);
        }
        staging.calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform pinv = principal.inverse();
        for (size_t i = 0; i < b.children.size(); ++i) {
            ColliderProxy& p = *colliders_[b.children[i]];
            compound->addChildShape(pinv * p.childPose, p.shape.get());
        }
    }
    b.principal = principal;

    const bool kinematic = rb.isKinematic();
    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, compound.get(),
                                                      kinematic ? btVector3(0, 0, 0) : inertia);
        b.body = std::make_unique<btRigidBody>(info);
    } else {
        b.body->setCollisionShape(compound.get());
        b.body->setMassProps(kinematic ? 0 : mass, kinematic ? btVector3(0, 0, 0) : inertia);
    }
    b.compound = std::move(compound);
    btRigidBody& body = *b.body;
    const btTransform bodyT = objT * principal;
    body.setCenterOfMassTransform(bodyT);
    body.setInterpolationWorldTransform(bodyT);
    body.updateInertiaTensor();

    b.info = ObjectInfo{};
    b.info.kind = kinematic ? Kind::Kinematic : Kind::Dynamic;
    b.info.body = b.id;
    for (uint32_t cid : b.children) {
        b.info.layerBits |= colliders_[cid]->layerBit;
        b.info.collideMask |= colliders_[cid]->collideMask;
    }
    body.setUserPointer(&b.info);
    int flags = (body.getCollisionFlags() &
                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    ApplyBodySettings(rb);
    if (kinematic || wasKinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else if (existed) {
        body.setLinearVelocity(v);
        body.setAngularVelocity(w);
    }
    // Riders change kind with the body.
    for (uint32_t cid : b.riders) {
        ColliderProxy* p = collider(cid);
        if (!p || !p->object) continue;
        if (p->info.kind != b.info.kind) {
            p->info.kind = b.info.kind;
            RefreshProxy(p->object.get());
        }
    }
    AddBodyToWorld(b);
    body.activate(true);
}

void BulletWorld::RefreshBodyLayers(BodyProxy& b) {
    uint32_t bits = 0, mask = 0;
    for (uint32_t cid : b.children) {
        bits |= colliders_[cid]->layerBit;
        mask |= colliders_[cid]->collideMask;
    }
    if (bits == b.info.layerBits && mask == b.info.collideMask) return;
    b.info.layerBits = bits;
    b.info.collideMask = mask;
    RefreshProxy(b.body.get());
}

void BulletWorld::ApplyBodySettings(Rigidbody& rb) {
    BodyProxy* b = BodyProxyOf(rb);
    if (!b || !b->body) return;
    btRigidBody& body = *b->body;
    const bool kinematic = rb.isKinematic();
    if (kinematic != (b->info.kind == Kind::Kinematic)) {
        RebuildBody(*b);  // calls back here with the new kind
        return;
    }
    // Drag is the share of speed lost per second; Bullet keeps (1 - damping) per second.
    body.setDamping(1.0f - std::exp(-std::max(rb.drag(), 0.0f)),
                    1.0f - std::exp(-std::max(rb.angularDrag(), 0.0f)));
    const uint32_t c = rb.constraints();
    body.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                   (c & kFreezePositionZ) ? 0 : 1));
    body.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                    (c & kFreezeRotationZ) ? 0 : 1));
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (!kinematic && rb.collisionDetection() == Rigidbody::CollisionDetection::Continuous) {
        btVector3 mn, mx;
        b->compound->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float r = std::max(std::min({half.x(), half.y(), half.z()}), 0.01f);
        body.setCcdMotionThreshold(r);
        body.setCcdSweptSphereRadius(0.5f * r);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    body.setSleepingThresholds(0.15f, 0.2f);
    if (kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    body.activate();
}

// ---- joints -------------------------------------------------------------------------------

void BulletWorld::AddJoint(CharacterJoint& j) {
    if (j.proxy_ != kNone) return;
    uint32_t id;
    if (!freeJoints_.empty()) {
        id = freeJoints_.back();
        freeJoints_.pop_back();
    } else {
        id = static_cast<uint32_t>(joints_.size());
        joints_.emplace_back();
    }
    auto p = std::make_unique<JointProxy>();
    p->owner = &j;
    p->id = id;
    joints_[id] = std::move(p);
    j.proxy_ = id;
    jointsDirty_ = true;
}

void BulletWorld::RemoveJoint(CharacterJoint& j) {
    if (j.proxy_ >= joints_.size() || !joints_[j.proxy_]) return;
    DropConstraint(*joints_[j.proxy_]);
    joints_[j.proxy_].reset();
    freeJoints_.push_back(j.proxy_);
    j.proxy_ = kNone;
}

void BulletWorld::JointChanged(CharacterJoint& j) {
    if (j.proxy_ >= joints_.size() || !joints_[j.proxy_]) return;
    DropConstraint(*joints_[j.proxy_]);
    jointsDirty_ = true;
}

bool BulletWorld::JointActive(const CharacterJoint& j) const {
    return j.proxy_ < joints_.size() && joints_[j.proxy_] && joints_[j.proxy_]->constraint;
}

void BulletWorld::DropConstraint(JointProxy& j) {
    if (!j.constraint) return;
    if (world_) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = j.bodyB = kNone;
}

void BulletWorld::DropConstraintsOf(uint32_t bodyId) {
    for (auto& j : joints_) {
        if (!j || !j->constraint || (j->bodyA != bodyId && j->bodyB != bodyId)) continue;
        DropConstraint(*j);
        jointsDirty_ = true;
    }
}

void BulletWorld::BuildJoints() {
    if (!jointsDirty_) return;
    jointsDirty_ = false;
    for (auto& jp : joints_) {
        if (!jp || jp->constraint) continue;
        CharacterJoint* j = jp->owner.get();
        if (!j) continue;
        Rigidbody* ra = j->Get<Rigidbody>();
        BodyProxy* a = ra ? BodyProxyOf(*ra) : nullptr;
        Rigidbody* rc = j->connectedBody();
        BodyProxy* b = rc ? BodyProxyOf(*rc) : nullptr;
        if (!ra || ra == rc) {
            if (!jp->warned)
                Log::Warning("Physics: the joint on '" + j->object().name() +
                             (ra ? "' is connected to its own body" : "' has no rigid body on its object") +
                             " and holds nothing");
            jp->warned = true;
            continue;
        }
        if (!a || (rc && !b)) continue;  // a body is out of the world; taken up when it returns
        // The joint's frame in the world: x twists, y is the first swing direction.
        const Transform& t = j->transform();
        const Quaternion rot = t.rotation();
        const Vector3 x = math::Normalized(rot * j->axis());
        Vector3 y = rot * j->swingAxis();
        y = y - x * glm::dot(x, y);
        if (math::SqrMagnitude(y) < 1e-8f) y = std::fabs(x.y) < 0.9f ? math::kUp : math::kRight;
        y = math::Normalized(y - x * glm::dot(x, y));
        const Vector3 z = glm::cross(x, y);
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frame(basis, ToBt(t.TransformPoint(j->anchor())));
        const btTransform inA = a->body->getCenterOfMassTransform().inverse() * frame;
        std::unique_ptr<btConeTwistConstraint> c;
        if (b) {
            const btTransform inB = b->body->getCenterOfMassTransform().inverse() * frame;
            c = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, inA, inB);
        } else {
            // Bullet's one-body form pins to the world origin; the fixed body pins where we are.
            c = std::make_unique<btConeTwistConstraint>(*a->body, btTypedConstraint::getFixedBody(), inA,
                                                        frame);
        }
        c->setLimit(j->swingLimit1() * math::kDeg2Rad, j->swingLimit2() * math::kDeg2Rad,
                    j->twistLimit() * math::kDeg2Rad);
        world_->addConstraint(c.get(), /*disableCollisionsBetweenLinkedBodies*/ true);
        jp->bodyA = a->id;
        jp->bodyB = b ? b->id : kNone;
        jp->constraint = std::move(c);
        a->body->activate();
        if (b) b->body->activate();
    }
}

// ---- the step -----------------------------------------------------------------------------

void BulletWorld::SortBodies() {
    std::stable_sort(bodyOrder_.begin(), bodyOrder_.end(),
                     [&](uint32_t a, uint32_t b) { return bodies_[a]->depth < bodies_[b]->depth; });
    bodyOrderDirty_ = false;
}

void BulletWorld::SyncBody(BodyProxy& b) {
    Rigidbody* rb = b.owner.get();
    if (!rb || !b.body) return;
    Transform& t = rb->transform();
    const uint64_t chain = ChainOf(t);
    if (chain != b.chain) {
        b.chain = chain;
        b.depth = DepthOf(t);
        bodyOrderDirty_ = true;
    }
    btRigidBody& body = *b.body;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    if (b.info.kind == Kind::Kinematic) {
        if (b.hasTarget) {
            pos = b.targetPos;
            rot = b.targetRot;
        }
        body.setWorldTransform(ToBt(pos, rot) * b.principal);
        b.pos = pos;
        b.rot = rot;
    } else {
        bool teleport = false;
        if (b.hasTarget) {
            pos = b.targetPos;
            rot = b.targetRot;
            b.hasTarget = false;
            teleport = true;
        } else if (pos != b.pos || rot != b.rot) {
            teleport = true;  // something moved the transform
        }
        if (teleport) {
            const btTransform w = ToBt(pos, rot) * b.principal;
            body.setCenterOfMassTransform(w);
            body.setInterpolationWorldTransform(w);
            body.activate(true);
            world_->updateSingleAabb(&body);
            moverTree_.MarkBoundsDirty();
            b.pos = pos;
            b.rot = rot;
        }
    }
    b.preVelocity = FromBt(body.getLinearVelocity());
}

void BulletWorld::SyncCollider(ColliderProxy& p) {
    Collider* c = p.owner.get();
    if (!c || !p.shape) return;
    Transform& t = c->transform();
    const uint64_t chain = ChainOf(t);
    if (chain != p.chain) {
        p.chain = chain;
        const uint32_t nb = p.type == Collider::Shape::Controller ? kNone : FindBodyFor(*c);
        if (nb != p.body) {
            DetachCollider(p);
            AttachCollider(p);
            return;
        }
    }
    const Vector3 scale = t.lossyScale();
    if (scale != p.scale) {
        DetachCollider(p);
        AttachCollider(p);
        return;
    }
    const int layer = c->layer();
    if (layer != p.layer) {
        SetLayer(p, layer);
        if (p.object) {
            p.info.layerBits = p.layerBit;
            p.info.collideMask = p.collideMask;
            RefreshProxy(p.object.get());
        } else if (BodyProxy* b = body(p.body)) {
            RefreshBodyLayers(*b);
        }
    }
    const Vector3 pos = t.position();
    const Quaternion rot = t.rotation();
    if (pos == p.pos && rot == p.rot) return;
    p.pos = pos;
    p.rot = rot;
    if (p.child >= 0) {
        BodyProxy* b = body(p.body);
        if (!b) return;
        const btTransform rel = ToBt(b->pos, b->rot).inverse() * (ToBt(pos, rot) * p.offset);
        if (!Near(rel, p.childPose)) {
            p.childPose = rel;
            b->compound->updateChildTransform(p.child, b->principal.inverse() * rel, true);
            b->body->activate();
        }
        return;
    }
    if (!p.object) return;
    const bool isStatic = p.info.kind == Kind::Static;
    if (isStatic) WakeAround(*p.object);
    const btTransform pose = StandalonePose(p);
    p.object->setWorldTransform(pose);
    if (isStatic) p.object->setInterpolationWorldTransform(pose);
    world_->updateSingleAabb(p.object.get());
    TreeOf(p.info).MarkBoundsDirty();
    if (isStatic) WakeAround(*p.object);
}

void BulletWorld::SyncTransforms() {
    if (bodyOrderDirty_) SortBodies();
    for (uint32_t id : bodyOrder_)
        if (BodyProxy* b = body(id)) SyncBody(*b);
    // Index loop: a collider that changes owner may rebuild proxies, never add new ones.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (ColliderProxy* p = colliders_[i].get()) SyncCollider(*p);
}

void BulletWorld::SyncBodyNow(Rigidbody& rb) {
    BodyProxy* b = BodyProxyOf(rb);
    if (!b) return;
    SyncBody(*b);
    std::vector<uint32_t> members = b->children;
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    for (uint32_t cid : members)
        if (ColliderProxy* p = collider(cid)) SyncCollider(*p);
}

void BulletWorld::WriteBack() {
    if (bodyOrderDirty_) SortBodies();
    for (uint32_t id : bodyOrder_) {
        BodyProxy* b = body(id);
        if (!b || !b->body) continue;
        Rigidbody* rb = b->owner.get();
        if (!rb) continue;
        Transform& t = rb->transform();
        if (b->info.kind == Kind::Dynamic) {
            if (!b->body->isActive()) continue;
            const btTransform objT = b->body->getCenterOfMassTransform() * b->principal.inverse();
            t.SetPosition(FromBt(objT.getOrigin()));
            t.SetRotation(FromBt(objT.getRotation()));
        } else if (b->hasTarget) {
            t.SetPosition(b->targetPos);
            t.SetRotation(b->targetRot);
            b->hasTarget = false;
        } else {
            continue;
        }
        // Read back: this is what the next step compares against to spot teleports.
        b->pos = t.position();
        b->rot = t.rotation();
    }
}

Vector3 BulletWorld::VelocityOf(const ColliderProxy& p) const {
    if (BodyProxy* b = body(p.body)) return b->preVelocity;
    if (p.type == Collider::Shape::Controller)
        if (auto* cc = dynamic_cast<CharacterController*>(p.owner.get())) return cc->velocity();
    return Vector3(0);
}

void BulletWorld::Step(float dt) {
    fixedStep = dt;
    SyncTransforms();
    BuildJoints();
    world_->stepSimulation(dt, 0);
    moverTree_.MarkBoundsDirty();
    WriteBack();

    CollectPairs(scratch_);
    // Merge with the pairs that were touching: begin, stay and end, in key order.
    struct Event {
        PairState state;
        Phase phase;
    };
    std::vector<Event> events;
    std::vector<PairState> next;
    next.reserve(scratch_.size());
    size_t i = 0, j = 0;
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j >= scratch_.size() || (i < pairs_.size() && pairs_[i].key < scratch_[j].key)) {
            events.push_back({pairs_[i], Phase::End});
            events.back().state.contact.pointCount = 0;
            ++i;
        } else if (i >= pairs_.size() || scratch_[j].key < pairs_[i].key) {
            PairState& s = scratch_[j];
            const float touch = s.trigger ? kTriggerTouch : kContactTouch;
            if (s.minDistance <= touch) {
                events.push_back({s, Phase::Begin});
                next.push_back(s);
            }
            ++j;
        } else {
            events.push_back({scratch_[j], Phase::Stay});
            next.push_back(scratch_[j]);
            ++i;
            ++j;
        }
    }
    pairs_ = std::move(next);
    for (const Event& e : events) Deliver(e.state, e.phase);
}

void BulletWorld::CollectPairs(std::vector<PairState>& now) {
    now.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = dispatcher_->getManifoldByIndexInternal(m);
        const int np = man->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool quiet = !o0->isActive() && !o1->isActive();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            ColliderProxy* pa = Resolve(o0, pt.m_index0);
            ColliderProxy* pb = Resolve(o1, pt.m_index1);
            if (!pa || !pb || pa == pb) continue;
            Collider* ca = pa->owner.get();
            Collider* cb = pb->owner.get();
            if (!ca || !cb) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
            bool flip = std::make_pair(cb->handleIndex(), cb->handleGeneration()) <
                        std::make_pair(ca->handleIndex(), ca->handleGeneration());
            if (flip) {
                std::swap(pa, pb);
                std::swap(ca, cb);
                normal = -normal;
            }
            PairState s;
            s.key = {ca->handleIndex(), ca->handleGeneration(), cb->handleIndex(), cb->handleGeneration()};
            s.a = ca;
            s.b = cb;
            s.trigger = pa->trigger || pb->trigger;
            s.quiet = quiet;
            s.minDistance = pt.getDistance();
            ContactPoint& cp = s.contact.points[0];
            cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.impulse = pt.getAppliedImpulse();
            s.contact.pointCount = 1;
            s.contact.impulse = normal * cp.impulse;
            s.contact.relativeVelocity = VelocityOf(*pa) - VelocityOf(*pb);
            now.push_back(s);
        }
    }
    std::stable_sort(now.begin(), now.end(),
                     [](const PairState& x, const PairState& y) { return x.key < y.key; });
    // Fold the points of each pair together.
    size_t w = 0;
    for (size_t r = 0; r < now.size(); ++r) {
        if (w > 0 && now[w - 1].key == now[r].key) {
            PairState& d = now[w - 1];
            const ContactPoint& cp = now[r].contact.points[0];
            d.minDistance = std::min(d.minDistance, now[r].minDistance);
            d.quiet = d.quiet && now[r].quiet;
            d.contact.impulse += now[r].contact.impulse;
            if (d.contact.pointCount < Contact::kMaxPoints) {
                d.contact.points[d.contact.pointCount++] = cp;
            } else {
                // Keep the deepest points.
                int worst = 0;
                for (int q = 1; q < Contact::kMaxPoints; ++q)
                    if (d.contact.points[q].separation > d.contact.points[worst].separation) worst = q;
                if (cp.separation < d.contact.points[worst].separation) d.contact.points[worst] = cp;
            }
        } else {
            if (w != r) now[w] = now[r];
            ++w;
        }
    }
    now.resize(w);
}

namespace {

// Calls fn on every live, enabled component of the collider's object and, when the collider
// belongs to a rigid body on another object, of that object too.
template <class Fn>
void SendToSide(Collider& col, Fn&& fn) {
    Ref<SceneObject> targets[2] = {Ref<SceneObject>(&col.object()), Ref<SceneObject>()};
    if (Rigidbody* rb = col.attachedRigidbody(); rb && &rb->object() != &col.object())
        targets[1] = &rb->object();
    for (auto& ref : targets) {
        SceneObject* o = ref.get();
        if (!o) continue;
        const size_t n = o->components().size();
        for (size_t i = 0; i < n; ++i) {
            o = ref.get();
            if (!o || o->destroyQueued() || !o->activeInHierarchy() || i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if (!c->created() || !c->isActiveAndEnabled()) continue;
            fn(*c);
        }
    }
}

Contact Flipped(const Contact& c) {
    Contact out = c;
    std::swap(out.thisColliderRef, out.otherColliderRef);
    for (int i = 0; i < out.pointCount; ++i) out.points[i].normal = -out.points[i].normal;
    out.relativeVelocity = -c.relativeVelocity;
    out.impulse = -c.impulse;
    return out;
}

}  // namespace

void BulletWorld::Deliver(const PairState& s, Phase phase) {
    Collider* a = s.a.get();
    Collider* b = s.b.get();
    if (!a || !b) return;
    if (phase != Phase::End && (!a->isActiveAndEnabled() || !b->isActiveAndEnabled())) return;
    if (phase == Phase::Stay && s.quiet) return;
    if (s.trigger) {
        auto call = [phase](Component& c, Collider& other) {
            switch (phase) {
                case Phase::Begin:
                    c.OnTriggerBegin(other);
                    break;
                case Phase::Stay:
                    c.OnTriggerStay(other);
                    break;
                case Phase::End:
                    c.OnTriggerEnd(other);
                    break;
            }
        };
        Ref<Collider> ra = s.a, rb = s.b;
        SendToSide(*a, [&](Component& c) {
            if (Collider* other = rb.get()) call(c, *other);
        });
        if (Collider* bb = rb.get())
            SendToSide(*bb, [&](Component& c) {
                if (Collider* other = ra.get()) call(c, *other);
            });
        return;
    }
    auto call = [phase](Component& c, const Contact& contact) {
        switch (phase) {
            case Phase::Begin:
                c.OnContactBegin(contact);
                break;
            case Phase::Stay:
                c.OnContactStay(contact);
                break;
            case Phase::End:
                c.OnContactEnd(contact);
                break;
        }
    };
    Contact ca = s.contact;
    ca.thisColliderRef = s.a;
    ca.otherColliderRef = s.b;
    const Contact cb = Flipped(ca);
    SendToSide(*a, [&](Component& c) { call(c, ca); });
    if (Collider* bb = s.b.get()) SendToSide(*bb, [&](Component& c) { call(c, cb); });
}

}  // namespace sv::physics_detail
