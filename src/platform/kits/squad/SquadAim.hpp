#pragma once
// Where a squad soldier looks from and how well it aims: shots leave the aim point toward the
// target with a random deviation inside a cone of shotSpread degrees.
#include "platform/core/Object.hpp"

namespace sv::squad {

class SquadAim : public Component {
  public:
    Ref<Transform> eyes;      // the object raised by eyeHeight when unset
    Ref<Transform> aimPoint;  // the gun's bullet spawn point; the object when unset
    float eyeHeight = 1.6f;
    float shotSpread = 3.0f;  // degrees off the line to the target, at most
    float turnSpeed = 300;    // degrees per second the body turns to face a target

    Vector3 EyePosition() const;
    Vector3 AimOrigin() const;
    // A shot's direction from the aim point toward target, spread by the engine's random source.
    Vector3 AimDirection(const Vector3& target) const;
    // Turns the body toward point about the vertical; true once it faces it within tolerance.
    bool TurnToward(const Vector3& point, float dt, float toleranceDegrees = 12.0f);
};

}  // namespace sv::squad
