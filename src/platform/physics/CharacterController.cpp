#include "platform/physics/CharacterController.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.hpp"
#include "platform/physics/detail/Access.hpp"

namespace sv {

using physics_detail::BulletWorld;
using physics_detail::ColliderProxy;
using physics_detail::WorldIfAny;

namespace {

constexpr int kMaxSlides = 5;
constexpr int kMaxRecoveries = 4;

// One Move: the capsule's centre walks through the up, side and down passes.
struct Mover {
    BulletWorld& world;
    ColliderProxy& self;
    CharacterController& cc;
    Vector3 pos;
    float cosLimit;
    float skin;
    float feet;  // lowest point of the capsule when the move began
    float stepHeight;
    uint32_t flags = kCollisionNone;
    std::vector<CapsuleHit>& hits;
    bool landedSteep = false;

    float halfHeight() const { return cc.worldHeight() * 0.5f; }

    uint32_t Classify(const Vector3& point) const {
        const float r = cc.worldRadius();
        const float bottom = pos.y - halfHeight() + r;
        const float top = pos.y + halfHeight() - r;
        if (point.y < bottom - 0.01f) return kCollisionBelow;
        if (point.y > top + 0.01f) return kCollisionAbove;
        return kCollisionSides;
    }

    void Record(const BulletWorld::SweepHit& h, const Vector3& dir, float left) {
        CapsuleHit hit;
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = dir;
        hit.moveLength = left;
        if (ColliderProxy* p = world.collider(h.collider)) hit.colliderRef = p->owner;
        hits.push_back(hit);
    }

    // A rounded capsule meets the edge of a step with a tilted normal: the surface right under
    // the touching point, a little away from the capsule's axis, tells an edge from a slope.
    bool Walkable(const BulletWorld::SweepHit& h) const {
        if (h.normal.y >= cosLimit) return true;
        // An edge higher than a step is not stood on; the step is taken back instead.
        if (h.normal.y <= 0 || h.point.y - feet > stepHeight + 0.01f) return false;
        const Vector3 outward = math::Normalized(Vector3(h.point.x - pos.x, 0, h.point.z - pos.z));
        QueryFilterFor filter(self);
        RayHit below;
        const Vector3 from = h.point + outward * 0.02f + math::kUp * 0.05f;
        if (!world.RayClosest(from, math::kDown, 0.1f, filter.f, &below)) return false;
        return below.normal.y >= cosLimit;
    }

    struct QueryFilterFor {
        explicit QueryFilterFor(const ColliderProxy& p) {
            f.mask = p.collideMask;
            f.triggers = false;
            f.exclude = p.object.get();
        }
        physics_detail::QueryFilter f;
    };

    bool Sweep(const Vector3& dir, float len, BulletWorld::SweepHit& h) {
        // Swept a skin further, so that whatever ends up within the skin counts as touched.
        return world.SweepController(self, pos, pos + dir * (len + skin), h);
    }

    // Straight move without sliding; returns the distance covered.
    float Straight(const Vector3& motion) {
        const float len = math::Magnitude(motion);
        if (len < 1e-6f) return 0;
        const Vector3 dir = motion / len;
        BulletWorld::SweepHit h;
        if (!Sweep(dir, len, h)) {
            pos += motion;
            return len;
        }
        const float travel = std::clamp(h.distance - skin, 0.0f, len);
        pos += dir * travel;
        flags |= Classify(h.point);
        Record(h, dir, len - travel);
        return travel;
    }

    // Move with sliding. The side pass climbs walkable slopes and slides along everything
    // else (and along anything higher than a step) as along upright walls; the down pass stops
    // on walkable ground and slides down steep ground.
    void Slide(const Vector3& motion, bool sidePass) {
        Vector3 remaining = motion;
        const Vector3 wanted = math::Normalized(motion);
        for (int i = 0; i < kMaxSlides; ++i) {
            const float len = math::Magnitude(remaining);
            if (len < 1e-5f) return;
            const Vector3 dir = remaining / len;
            BulletWorld::SweepHit h;
            if (!Sweep(dir, len, h)) {
                pos += remaining;
                return;
            }
            const float travel = std::clamp(h.distance - skin, 0.0f, len);
            pos += dir * travel;
            Record(h, dir, len - travel);
            Vector3 n = h.normal;
            const bool wall = sidePass && (n.y < cosLimit || h.point.y - feet > stepHeight + 0.01f);
            // What blocks the way counts as a side hit, wherever the rounded capsule met it.
            flags |= wall && n.y > -0.1f ? uint32_t(kCollisionSides) : Classify(h.point);
            if (!sidePass) {
                if (Walkable(h)) {
                    landedSteep = false;
                    return;  // landed
                }
                landedSteep = true;
            } else {
                if (wall) {
                    const Vector3 flat(n.x, 0, n.z);
                    if (math::SqrMagnitude(flat) > 1e-8f) n = math::Normalized(flat);
                }
            }
            remaining = dir * (len - travel);
            remaining -= n * glm::dot(remaining, n);
            if (glm::dot(remaining, wanted) <= 1e-6f) return;
        }
    }
};

}  // namespace

float CharacterController::worldRadius() const {
    const Vector3 s = glm::abs(transform().lossyScale());
    return std::max(std::fabs(radius_) * std::max(s.x, s.z), 0.001f);
}

float CharacterController::worldHeight() const {
    const float s = std::fabs(transform().lossyScale().y);
    return std::max(std::fabs(height_) * s, 2.0f * worldRadius());
}

Vector3 CharacterController::bottomSphereCenter() const {
    const Transform& t = transform();
    const Vector3 c = t.position() + t.rotation() * (center() * t.lossyScale());
    return c - math::kUp * (worldHeight() * 0.5f - worldRadius());
}

Vector3 CharacterController::topSphereCenter() const {
    const Transform& t = transform();
    const Vector3 c = t.position() + t.rotation() * (center() * t.lossyScale());
    return c + math::kUp * (worldHeight() * 0.5f - worldRadius());
}

void CharacterController::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    ShapeChanged();
}

Collider::ShapeSpec CharacterController::DescribeShape() const {
    ShapeSpec s;
    s.type = Shape::Controller;
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    return s;
}

uint32_t CharacterController::Move(const Vector3& delta) {
    hits_.clear();
    BulletWorld* w = inWorld() ? WorldIfAny(*this) : nullptr;
    ColliderProxy* self = w ? w->ProxyOf(*this) : nullptr;
    if (!self) {
        if (!warnedOutOfWorld_) {
            Log::Warning("Physics: Move on the character controller of '" + object().name() +
                         "', which is disabled or hidden, does nothing");
            warnedOutOfWorld_ = true;
        }
        velocity_ = Vector3(0);
        flags_ = kCollisionNone;
        return flags_;
    }
    const float dt = object().world().engine().clock.FrameTime();
    if (math::Magnitude(delta) < minMoveDistance_) {
        velocity_ = Vector3(0);
        return flags_;
    }
    const Vector3 start = w->ControllerCenter(*this);
    Mover m{*w,         *self, *this,       start,          std::cos(slopeLimit_ * math::kDeg2Rad),
            skinWidth_, 0,     stepOffset_, kCollisionNone, hits_};
    if (!detectCollisions_) {
        m.pos += delta;
    } else {
        if (overlapRecovery_) {
            for (int i = 0; i < kMaxRecoveries; ++i) {
                const Vector3 push = w->ControllerPenetration(*self, m.pos);
                if (math::SqrMagnitude(push) == 0) break;
                m.pos += push + math::Normalized(push) * 0.001f;
            }
        }
        const Vector3 from = m.pos;
        m.feet = from.y - m.halfHeight();
        const float up = std::max(delta.y, 0.0f);
        const float down = std::max(-delta.y, 0.0f);
        const Vector3 side(delta.x, 0, delta.z);
        const bool moving = math::SqrMagnitude(side) > 1e-12f;
        // Steps are climbed from the ground only, and not while jumping.
        const float step = (isGrounded() && moving && up == 0) ? stepOffset_ : 0.0f;
        auto passes = [&](float lift) {
            float provisional = 0;
            if (up + lift > 0) provisional = std::max(0.0f, m.Straight(math::kUp * (up + lift)) - up);
            if (moving) m.Slide(side, true);
            const float fall = provisional + down;
            if (fall > 0) m.Slide(-math::kUp * fall, false);
        };
        passes(step);
        if (step > 0 && m.landedSteep) {
            // Stepping up only led onto ground too steep to stand on: walk without it.
            m.pos = from;
            m.flags = kCollisionNone;
            m.landedSteep = false;
            hits_.clear();
            passes(0);
        }
    }
    Transform& t = transform();
    t.SetPosition(m.pos - t.rotation() * (center() * t.lossyScale()));
    w->PlaceController(*self, m.pos);
    self->pos = t.position();
    velocity_ = dt > 0 ? (m.pos - start) / dt : Vector3(0);
    flags_ = m.flags;
    return flags_;
}

bool CharacterController::SimpleMove(const Vector3& speed) {
    const float dt = object().world().engine().clock.FrameTime();
    const float g = WorldIfAny(*this) ? WorldIfAny(*this)->gravity().y : -9.81f;
    fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
    Move(Vector3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace sv
