#pragma once
// Keeps a fast rigid body from passing through thin things between two physics steps: before
// each step it sweeps its path, and when something solid lies closer than the step would
// carry it, it moves the body up to the touching point so that the step makes the contact.
// (The physics engine's own swept mode does not cover bodies made of compound shapes.)
#include "platform/core/Object.hpp"

namespace sv {
class Rigidbody;
}

class FastProjectile : public sv::Component {
  public:
    // Radius of the swept sphere, m (about the projectile's own size).
    float radius = 0.05f;

    void OnCreate() override;
    void OnPhysicsStep() override;

  private:
    sv::Ref<sv::Rigidbody> body_;
};
