#pragma once
// Keeps a fast rigid body from passing through thin things between two physics steps: before
// each step it sweeps its path, and when something solid lies closer than the step would
// carry it, it moves the body up to the touching point so that the step makes the contact.
// (The physics engine's own swept mode does not cover bodies made of compound shapes.)
// It also knows who fired it: the shooter's own colliders neither stop nor set it off.
#include "platform/core/Object.hpp"

namespace sv {
class Collider;
class Rigidbody;
}  // namespace sv

class FastProjectile : public sv::Component {
  public:
    // Radius of the swept sphere, m (about the projectile's own size).
    float radius = 0.05f;
    // Root of whoever fired it (empty: nobody is spared).
    sv::Ref<sv::Transform> shooter;

    // Whether this collider belongs to the shooter of the projectile on `projectile`.
    static bool IsShooters(const sv::SceneObject& projectile, const sv::Collider* collider);

    void OnCreate() override;
    void OnPhysicsStep() override;

  private:
    sv::Ref<sv::Rigidbody> body_;
};
