/*
 * A routine rebuilds visibleTargets from nothing at each look. A sphere query gathers colliders,
 * and each must pass the tests for own body, duplicates, life, angle and a free line before its
 * root is listed. ViewCast stands apart: it traces one ray from the same eye point and leaves the
 * list alone.
 */
#include "enemies/FieldOfView.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "player/IHealth.hpp"

void FieldOfView::OnStart() {
    StartRoutine(Refresh());
}

sv::Routine FieldOfView::Refresh() {
    for (;;) {
        FindVisibleTargets();
        // A zero or negative refreshInterval becomes 0.02 s, so there are at most 50 looks a
        // second.
        co_await sv::Seconds(std::max(refreshInterval, 0.02f));
    }
}

sv::Vector3 FieldOfView::EyePosition() const {
    if (const sv::Transform* e = eyes.get()) return e->position();
    return transform().position() + sv::Vector3(0, 1.6f, 0);
}

void FieldOfView::FindVisibleTargets() {
    visibleTargets.clear();
    const sv::Vector3 eye = EyePosition();
    sv::Physics::CollidersInSphere(eye, viewRadius, found_, targetMask, sv::TriggerQuery::Skip);
    const sv::Vector3 forward = transform().forward();
    // Angles are compared as dot products: a 120 degree cone gives cos 60 = 0.5, and a direction
    // whose dot with forward is below 0.5 lies outside.
    const float halfCos = std::cos(glm::radians(viewAngle * 0.5f));
    for (sv::Collider* c : found_) {
        sv::Transform& target = c->transform().root();
        if (&target == &transform().root()) continue;
        // Only accepted roots are in the list, so a target with one collider hidden can still be
        // seen by another.
        if (std::find(visibleTargets.begin(), visibleTargets.end(), sv::Ref<sv::Transform>(&target)) !=
            visibleTargets.end())
            continue;
        if (const IHealth* h = target.object().Get<IHealth>(); h && !h->IsAlive()) continue;
        const sv::Vector3 aim = c->bounds().center;  // the body, not its feet on the floor
        sv::Vector3 flat = aim - eye;
        flat.y = 0;
        const sv::Vector3 dir = sv::math::Normalized(flat);
        if (glm::dot(dir, sv::math::Normalized(sv::Vector3(forward.x, 0, forward.z))) < halfCos) continue;
        if (sv::Physics::CastSegment(eye, aim, obstacleMask, sv::TriggerQuery::Skip)) continue;
        visibleTargets.emplace_back(&target);
    }
}

ViewCastInfo FieldOfView::ViewCast(float globalAngle) const {
    const float r = glm::radians(globalAngle);
    // Angle 0 points along world +z and 90 along +x, since sin 90 = 1 and cos 90 = 0.
    const sv::Vector3 dir(std::sin(r), 0, std::cos(r));
    const sv::Vector3 eye = EyePosition();
    sv::RayHit hit;
    if (sv::Physics::CastRay(eye, dir, hit, viewRadius, obstacleMask, sv::TriggerQuery::Skip))
        return ViewCastInfo(true, hit.point, hit.distance, globalAngle);
    return ViewCastInfo(false, eye + dir * viewRadius, viewRadius, globalAngle);
}
