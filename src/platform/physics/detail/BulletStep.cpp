// The step: transforms in, Bullet, poses out, then trigger and contact reports.
#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/physics/detail/BulletWorld.hpp"

namespace sv::physics_detail {

// ---- the step -----------------------------------------------------------------------------

void BulletWorld::SortBodies() {
    // Parents must come before their children: WriteBack moves transforms in this order, and
    // placing a parent afterwards would carry an already placed child along. Each id in bodyOrder_
    // must name a live proxy, because the comparison does not test for null.
    std::stable_sort(bodyOrder_.begin(), bodyOrder_.end(),
                     [&](uint32_t a, uint32_t b) { return bodies_[a]->depth < bodies_[b]->depth; });
    bodyOrderDirty_ = false;
}

void BulletWorld::SyncBody(BodyProxy& b) {
    Rigidbody* rb = b.owner.get();
    if (!rb || !b.body) return;
    Transform& t = rb->transform();
    const uint64_t chain = ChainOf(t);
    // A changed chain value means the place in the hierarchy has to be worked out again. Only the
    // flag is set here, as SyncTransforms is walking bodyOrder_ at this moment; the sort itself
    // waits for WriteBack or the next sync.
    if (chain != b.chain) {
        b.chain = chain;
        b.depth = DepthOf(t);
        bodyOrderDirty_ = true;
    }
    btRigidBody& body = *b.body;
    Vector3 pos = t.position();
    Quaternion rot = t.rotation();
    // A kinematic target stays pending here, because the transform has not moved yet. WriteBack
    // stores it in the transform after the simulation and only then clears hasTarget.
    if (b.info.kind == Kind::Kinematic) {
        if (b.hasTarget) {
            pos = b.targetPos;
            rot = b.targetRot;
        }
        // ToBt gives the pose of the object, while Bullet wants the frame of the centre of mass;
        // multiplying by principal goes from the first to the second, and WriteBack undoes it with
        // the inverse.
        body.setWorldTransform(ToBt(pos, rot) * b.principal);
        b.pos = pos;
        b.rot = rot;
    } else {
        bool teleport = false;
        if (b.hasTarget) {
            pos = b.targetPos;
            rot = b.targetRot;
            b.hasTarget = false;
            // For a dynamic body a target is a one-off jump, so it is consumed at once. Without a
            // target, a transform that differs from the pose stored by the last write-back counts
            // as a jump too.
            teleport = true;
        } else if (pos != b.pos || rot != b.rot) {
            teleport = true;  // something moved the transform
        }
        if (teleport) {
            const btTransform w = ToBt(pos, rot) * b.principal;
            body.setCenterOfMassTransform(w);
            // The interpolation pose is moved as well, so that no motion is left between the old
            // place and the new one. The body is then woken, since a sleeping one would hang at
            // the new place, and its broadphase box is refreshed without waiting for the step.
            body.setInterpolationWorldTransform(w);
            body.activate(true);
            world_->updateSingleAabb(&body);
            moverTree_.MarkBoundsDirty();
            b.pos = pos;
            b.rot = rot;
        }
    }
    // Taken before the solver runs, so contact reports can give the speed at which things met
    // rather than what was left after the impact. VelocityOf reads it.
    b.preVelocity = FromBt(body.getLinearVelocity());
}

void BulletWorld::SyncCollider(ColliderProxy& p) {
    Collider* c = p.owner.get();
    if (!c || !p.shape) return;
    Transform& t = c->transform();
    const uint64_t chain = ChainOf(t);
    if (chain != p.chain) {
        p.chain = chain;
        // A new parent may mean a new rigid body. Moving between bodies changes whether the
        // collider is a compound child or an object of its own, so it is detached and attached
        // again, which also rereads pose, scale and layer; hence the early return.
        const uint32_t nb = p.type == Collider::Shape::Controller ? kNone : FindBodyFor(*c);
        if (nb != p.body) {
            DetachCollider(p);
            AttachCollider(p);
            return;
        }
    }
    const Vector3 scale = t.lossyScale();
    // Scale is baked into the shape's dimensions by BuildShape, so a change needs a new shape and
    // not just a new pose.
    if (scale != p.scale) {
        DetachCollider(p);
        AttachCollider(p);
        return;
    }
    const int layer = c->layer();
    if (layer != p.layer) {
        SetLayer(p, layer);
        // SetLayer changes only the proxy's own fields. The filter reads ObjectInfo, so a
        // standalone object needs the copies below, while a compound child goes through its body.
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
        // The child's pose relative to its body. If a body moves from x=0 to x=5 with a child one
        // unit ahead, the child goes from 1 to 6 but the relative pose stays 1, so nothing is
        // rebuilt or woken. This needs b->pos to be current, which is why bodies are synced before
        // colliders.
        const btTransform rel = ToBt(b->pos, b->rot).inverse() * (ToBt(pos, rot) * p.offset);
        if (!Near(rel, p.childPose)) {
            p.childPose = rel;
            // Compound children are placed relative to the centre of mass frame, hence the inverse
            // of principal. The last argument makes Bullet recompute the compound's local bounds.
            b->compound->updateChildTransform(p.child, b->principal.inverse() * rel, true);
            b->body->activate();
        }
        return;
    }
    if (!p.object) return;
    const bool isStatic = p.info.kind == Kind::Static;
    // WakeAround looks at the object's current pose, so it is called on both sides of the move:
    // first for bodies that rested on the old place and may now fall, then for those at the new
    // place.
    if (isStatic) WakeAround(*p.object);
    const btTransform pose = StandalonePose(p);
    p.object->setWorldTransform(pose);
    if (isStatic) p.object->setInterpolationWorldTransform(pose);
    // The world does not refresh boxes of inactive objects by itself, and static colliders are
    // kept asleep, so without this call the broadphase would go on using the old place.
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
    // A copy, because SyncCollider may detach and reattach a collider, which changes children and
    // riders while they would be iterated.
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
            // A sleeping body has not moved, so its transform and stored pose are left as they
            // are.
            if (!b->body->isActive()) continue;
            // Back from the centre of mass frame to the object's. Without rotation, a centre of
            // mass one unit above the origin and a body at y=5 put the object at y=4.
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
    // Compound children and riders alike report the linear velocity of their body; spin is not
    // added. Anything without a body that is not a controller counts as standing still.
    if (BodyProxy* b = body(p.body)) return b->preVelocity;
    if (p.type == Collider::Shape::Controller)
        if (auto* cc = dynamic_cast<CharacterController*>(p.owner.get())) return cc->velocity();
    return Vector3(0);
}

void BulletWorld::Step(float dt) {
    fixedStep = dt;
    SyncTransforms();
    BuildJoints();
    // With zero substeps allowed, Bullet advances once by exactly dt and keeps no leftover time.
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
    // Both lists are sorted by key without duplicates, so one pass is enough. With A and B
    // touching before and B and C found now, A gets End, B gets Stay and C gets Begin if it is
    // close enough.
    while (i < pairs_.size() || j < scratch_.size()) {
        if (j >= scratch_.size() || (i < pairs_.size() && pairs_[i].key < scratch_[j].key)) {
            events.push_back({pairs_[i], Phase::End});
            // The state is the one from the last step the pair was seen; its points no longer
            // hold, so the count is cleared.
            events.back().state.contact.pointCount = 0;
            ++i;
        } else if (i >= pairs_.size() || scratch_[j].key < pairs_[i].key) {
            PairState& s = scratch_[j];
            const float touch = s.trigger ? kTriggerTouch : kContactTouch;
            // Only a new pair has to pass the distance test. If it fails it is not remembered, so
            // it is tried again as new next step. A pair already touching stays until Bullet has
            // no contact points for it, which keeps small gaps from causing repeated Begin and
            // End.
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
    // Delivery comes last, from a local list and with pairs_ already replaced, because callbacks
    // run user code that may change or reset the world.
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
        // Static colliders are kept in the sleeping state, so a body asleep on static ground makes
        // a quiet pair, and Deliver then leaves out its Stay calls.
        const bool quiet = !o0->isActive() && !o1->isActive();
        for (int k = 0; k < np; ++k) {
            const btManifoldPoint& pt = man->getContactPoint(k);
            // For a compound the point's index tells which child was hit; Resolve ignores it for
            // standalone objects.
            ColliderProxy* pa = Resolve(o0, pt.m_index0);
            ColliderProxy* pb = Resolve(o1, pt.m_index1);
            if (!pa || !pb || pa == pb) continue;
            Collider* ca = pa->owner.get();
            Collider* cb = pb->owner.get();
            if (!ca || !cb) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
            // Bullet may hand over the two objects in either order. Putting the lower handle first
            // gives a pair the same key each step, without which the merge in Step would see an
            // End and a Begin instead of a Stay. The normal turns round so that it still points
            // from b towards a.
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
            // Along the normal towards a, so this is the push that a receives. Flipped negates it
            // for b.
            s.contact.impulse = normal * cp.impulse;
            s.contact.relativeVelocity = VelocityOf(*pa) - VelocityOf(*pb);
            now.push_back(s);
        }
    }
    std::stable_sort(now.begin(), now.end(),
                     [](const PairState& x, const PairState& y) { return x.key < y.key; });
    // Fold the points of each pair together.
    size_t w = 0;
    // Compacts in place: r reads, w counts the pairs kept, and now[w - 1] is the pair being
    // filled. Keys K, K, L end as K with two points and L moved to index 1, with w at 2.
    for (size_t r = 0; r < now.size(); ++r) {
        if (w > 0 && now[w - 1].key == now[r].key) {
            PairState& d = now[w - 1];
            const ContactPoint& cp = now[r].contact.points[0];
            d.minDistance = std::min(d.minDistance, now[r].minDistance);
            d.quiet = d.quiet && now[r].quiet;
            // The impulse is summed over all points, including those that find no room in the
            // points array.
            d.contact.impulse += now[r].contact.impulse;
            if (d.contact.pointCount < Contact::kMaxPoints) {
                d.contact.points[d.contact.pointCount++] = cp;
            } else {
                // Keep the deepest points.
                int worst = 0;
                // Separation is negative when shapes overlap, so the largest value is the
                // shallowest point. A new point at -0.03 replaces a stored worst of 0.01, while
                // one at 0.02 is dropped.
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
        // The callback may destroy the object or change its component list, so the reference, the
        // state and the size are checked again on each turn. The count is taken beforehand, so
        // components added during the loop get no call for this event.
        for (size_t i = 0; i < n; ++i) {
            o = ref.get();
            if (!o || o->destroyQueued() || !o->activeInHierarchy() || i >= o->components().size()) break;
            Component* c = o->components()[i].get();
            if (!c->created() || !c->isActiveAndEnabled()) continue;
            fn(*c);
        }
    }
}

// Gives the same contact as seen from the other collider, so that a receiver finds its own
// collider in thisColliderRef. Separation and the impulse size of each point have no direction and
// stay the same.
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
    // End goes out even for a disabled collider, so that whoever got a Begin can undo it; Begin
    // and Stay need both sides enabled.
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
            // The other collider is looked up again before each call, because an earlier callback
            // may have destroyed it.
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
    // Both views are built before the first callback, so what side a does cannot change the data b
    // receives.
    const Contact cb = Flipped(ca);
    SendToSide(*a, [&](Component& c) { call(c, ca); });
    if (Collider* bb = s.b.get()) SendToSide(*bb, [&](Component& c) { call(c, cb); });
}

}  // namespace sv::physics_detail
