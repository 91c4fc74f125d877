#include "weapons/FastProjectile.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

void FastProjectile::OnCreate() {
    body_ = Get<sv::Rigidbody>();
}

bool FastProjectile::IsShooters(const sv::SceneObject& projectile, const sv::Collider* collider) {
    const auto* fast = projectile.Get<FastProjectile>();
    const sv::Transform* shooter = fast ? fast->shooter.get() : nullptr;
    return shooter && collider && &collider->transform().root() == shooter;
}

void FastProjectile::OnPhysicsStep() {
    sv::Rigidbody* body = body_.get();
    if (!body || !body->inWorld() || body->isKinematic()) return;
    const float dt = sv::Time().FixedStepSeconds();
    const sv::Vector3 v = body->velocity();
    const float travel = glm::length(v) * dt;
    // Slow bodies are caught by the ordinary contact test.
    if (travel < 2 * radius) return;
    const sv::Vector3 dir = v / glm::length(v);
    const sv::Vector3 from = body->position();
    float nearest = travel;
    bool found = false;
    for (const sv::RayHit& hit :
         sv::Physics::SweepSphereAll(from, radius, dir, travel, sv::LayerMask::kDefaultQueryLayers,
                                    sv::TriggerQuery::Skip)) {
        const sv::Collider* c = hit.collider();
        if (!c || c->attachedRigidbody() == body || hit.distance <= 0 || IsShooters(object(), c)) continue;
        if (hit.distance < nearest) {
            nearest = hit.distance;
            found = true;
        }
    }
    if (!found) return;
    // A little into the surface, as a slow body would arrive, so the step sees the contact.
    // Both the body and its transform: the physics step follows a moved transform.
    const sv::Vector3 at = from + dir * (nearest + 0.5f * radius);
    body->SetPosition(at);
    body->transform().SetPosition(at);
}
