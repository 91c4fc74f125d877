// Rigid bodies and joints of the Bullet world.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/physics/detail/BulletWorld.hpp"

namespace sv::physics_detail {

// ---- rigid bodies -------------------------------------------------------------------------

btRigidBody* BulletWorld::BodyOf(const Rigidbody& rb) const {
    BodyProxy* b = body(rb.proxy_);
    return b ? b->body.get() : nullptr;
}

BodyProxy* BulletWorld::BodyProxyOf(const Rigidbody& rb) const {
    return body(rb.proxy_);
}

// Slots in bodies_ are reused through freeBodies_, so an id is stable while the body is in but can
// name another body later. seq is not reused and keeps the joining order. A second call for a body
// that is already in does nothing.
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
    // The id has to be on the component before RebuildBody runs: that calls ApplyBodySettings,
    // which finds the proxy through rb.proxy_ and would return without applying anything.
    rb.proxy_ = id;
    RebuildBody(ref);
    btRigidBody& body = *ref.body;
    // RemoveBody stores the last velocities in the component, so a body that leaves and joins
    // again goes on with the motion it had.
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
    bodyOrder_.push_back(id);
    bodyOrderDirty_ = true;
    ClaimColliders(ref);
}

// Takes over colliders on this object and below it that FindBodyFor now assigns to this body. They
// may have been static or part of a body further up until now, so each is detached from its old
// place before it is attached again. Controller capsules stay on their own.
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
    // A copy, because both lists are cleared next while the members are still needed twice: once
    // to strip them and once to attach them again.
    members.insert(members.end(), b->riders.begin(), b->riders.end());
    b->children.clear();
    b->riders.clear();
    for (uint32_t cid : members) {
        ColliderProxy* p = collider(cid);
        if (!p) continue;
        // Riders have a collision object of their own. The world keeps a raw pointer to it, so it
        // is taken out of the world before it is freed.
        if (p->object) {
            world_->removeCollisionObject(p->object.get());
            moverTree_.MarkStructureDirty();
            p->object.reset();
        }
        p->child = -1;
        p->body = kNone;
        p->shape.reset();
    }
    // The body goes before the compound, as it points to the compound without owning it.
    b->body.reset();
    b->compound.reset();
    const uint32_t id = b->id;
    bodies_[id].reset();
    freeBodies_.push_back(id);
    bodyOrder_.erase(std::remove(bodyOrder_.begin(), bodyOrder_.end(), id), bodyOrder_.end());
    // A second pass, run after the slot is empty and the owner's id is cleared, so that no
    // collider can be attached to the body that is just leaving.
    for (uint32_t cid : members)
        if (ColliderProxy* p = collider(cid)) AttachCollider(*p);
}

void BulletWorld::AddBodyToWorld(BodyProxy& b) {
    // Bullet sets the broadphase handle when an object enters the world and clears it on removal,
    // so the handle tells whether the body is already in.
    if (!b.body || b.body->getBroadphaseHandle()) return;
    // The groups are given explicitly because Bullet's short form puts kinematic bodies in the
    // static group, which is not paired with itself.
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    moverTree_.MarkStructureDirty();
    jointsDirty_ = true;  // joints waiting for this body take hold
}

void BulletWorld::RemoveBodyFromWorld(BodyProxy& b) {
    if (b.body && b.body->getBroadphaseHandle()) {
        // A Bullet constraint refers to both its bodies, so it must go first. The joint proxies
        // stay and BuildJoints makes new constraints once the body is back.
        DropConstraintsOf(b.id);
        world_->removeRigidBody(b.body.get());
        moverTree_.MarkStructureDirty();
    }
}

// Builds the shape, mass and flags anew from b.children, with the body out of the world meanwhile.
// The btRigidBody itself is kept after the first call, so pointers to it stay good, and a body
// that stays dynamic keeps its velocities.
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
    // With a target set, the pose held in the proxy counts and the transform is not read.
    if (!b.hasTarget) {
        b.pos = t.position();
        b.rot = t.rotation();
    }
    const btTransform objT = ToBt(b.pos, b.rot);
    const btTransform inv = objT.inverse();
    // Bullet takes a mass of zero to mean an immovable body, so a dynamic one gets at least a tiny
    // mass.
    const float mass = std::max(rb.mass(), 1e-4f);

    // The shape is built twice. This first compound has its children relative to the object and
    // serves only to find the centre of mass and the principal axes; the final one has them
    // relative to that frame, where Bullet expects the body's origin.
    btCompoundShape staging(false);
    std::vector<btScalar> masses;
    float totalVolume = 0;
    for (size_t i = 0; i < b.children.size(); ++i) {
        ColliderProxy& p = *colliders_[b.children[i]];
        p.childPose = inv * (ToBt(p.pos, p.rot) * p.offset);
        p.child = static_cast<int>(i);
        staging.addChildShape(p.childPose, p.shape.get());
        totalVolume += p.volume;
    }
    btTransform principal = btTransform::getIdentity();
    btVector3 inertia(0, 0, 0);
    // The first argument turns on the compound's own bounding tree: 8 children are tested one by
    // one, 9 get a tree.
    auto compound =
        std::make_unique<btCompoundShape>(b.children.size() > 8, static_cast<int>(b.children.size()) + 1);
    if (b.children.empty()) {
        if (!b.sentinel) b.sentinel = std::make_unique<btSphereShape>(kSentinelRadius);
        compound->addChildShape(btTransform::getIdentity(), b.sentinel.get());
        const float i0 = 0.1f * mass;  // a solid ball of half a metre
        inertia = btVector3(i0, i0, i0);
    } else {
        for (size_t i = 0; i < b.children.size(); ++i) {
            // The mass is split by volume: 8 kg over volumes of 1 and 3 gives 2 and 6. If the
            // volumes add up to zero, the children get equal parts instead of a division by zero.
            const float share = totalVolume > 0 ? colliders_[b.children[i]]->volume / totalVolume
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
    // The old compound is freed here, which is possible only because the body already points to
    // the new one.
    b.compound = std::move(compound);
    btRigidBody& body = *b.body;
    const btTransform bodyT = objT * principal;
    body.setCenterOfMassTransform(bodyT);
    // For a kinematic body Bullet derives a speed from the gap between this pose and the current
    // one. Setting both to the same value keeps a rebuild from looking like a movement.
    body.setInterpolationWorldTransform(bodyT);
    body.updateInertiaTensor();

    b.info = ObjectInfo{};
    b.info.kind = kinematic ? Kind::Kinematic : Kind::Dynamic;
    b.info.body = b.id;
    // The body carries the union of its children's bits: children on bits 1 and 4 give 5. A match
    // on the body therefore means that some child may match, and the child still has to be
    // checked.
    for (uint32_t cid : b.children) {
        b.info.layerBits |= colliders_[cid]->layerBit;
        b.info.collideMask |= colliders_[cid]->collideMask;
    }
    body.setUserPointer(&b.info);
    // A mass of zero makes Bullet mark the body as static, so both bits are cleared and the
    // kinematic one is set again where it applies.
    int flags = (body.getCollisionFlags() &
                 ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT)) |
                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Needs the compound and info.kind from above: with the old kind still in place,
    // ApplyBodySettings would see a change and call back into this method without end.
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
    // Last, since Bullet reads the flags and the gravity setting when a body is added.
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

// Copies the component's settings to the Bullet body, and rebuilds it when the kinematic state has
// changed. As an example of the drag formula, a drag of 1 gives a damping of 0.632, so about 37
// percent of the speed is left after one second.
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
    // Clearing the gravity alone is not enough: Bullet gives a body the world's gravity again
    // whenever it is added, unless this flag is set.
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity_));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Continuous detection sets in when a step moves the body further than its smallest half
    // extent. Half extents of 1, 0.5 and 0.2 give a threshold of 0.2 and a swept sphere of radius
    // 0.1.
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
    // Bullet's plain setActivationState does not leave DISABLE_DEACTIVATION, so the state is
    // forced. A body that turns dynamic again goes back to ACTIVE_TAG and can fall asleep.
    if (kinematic)
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
    body.activate();
}

// ---- joints -------------------------------------------------------------------------------

void BulletWorld::AddJoint(ConeTwistJoint& j) {
    // Joining only registers the joint. BuildJoints creates the constraint later, since the
    // connected body may not be in the world yet.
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

void BulletWorld::RemoveJoint(ConeTwistJoint& j) {
    if (j.proxy_ >= joints_.size() || !joints_[j.proxy_]) return;
    DropConstraint(*joints_[j.proxy_]);
    joints_[j.proxy_].reset();
    freeJoints_.push_back(j.proxy_);
    j.proxy_ = kNone;
}

void BulletWorld::JointChanged(ConeTwistJoint& j) {
    if (j.proxy_ >= joints_.size() || !joints_[j.proxy_]) return;
    // Anchor, axes and limits are fixed when the constraint is built, so a change means building
    // it again, and the pose the bodies have then becomes the new rest pose.
    DropConstraint(*joints_[j.proxy_]);
    jointsDirty_ = true;
}

bool BulletWorld::JointActive(const ConeTwistJoint& j) const {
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
    // Joints that must wait for a body do not set the flag again; AddBodyToWorld does so when a
    // body enters.
    jointsDirty_ = false;
    for (auto& jp : joints_) {
        if (!jp || jp->constraint) continue;
        ConeTwistJoint* j = jp->owner.get();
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
        // A swing axis parallel to the twist axis leaves nothing after the projection. Up takes
        // its place, or right when the twist axis itself is close to vertical, and the next line
        // makes it perpendicular.
        if (math::SqrMagnitude(y) < 1e-8f) y = std::fabs(x.y) < 0.9f ? math::kUp : math::kRight;
        y = math::Normalized(y - x * glm::dot(x, y));
        const Vector3 z = glm::cross(x, y);
        const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        const btTransform frame(basis, ToBt(t.TransformPoint(j->anchor())));
        // The same world frame is expressed relative to each centre of mass, so swing and twist
        // are zero in the pose at build time.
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

}  // namespace sv::physics_detail
