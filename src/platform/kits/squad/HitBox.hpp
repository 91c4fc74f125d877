#pragma once
// A body part's collider of a squad soldier. Weapons find it on the collider they hit and
// apply damage through it; the part's multiplier scales the damage before it reaches the owner.
// Damage dealt by the player never reaches an owner on the player's own team.
#include "platform/core/Object.hpp"
#include "platform/kits/squad/SoldierHealth.hpp"

namespace sv::squad {

class HitBox : public Component {
  public:
    Ref<SoldierHealth> owner;
    float multiplier = 1.0f;

    bool ownerProtected() const;
    // The owner fights on the player's side: the player's weapons do it no harm.
    bool friendlyToPlayer() const;
    float ownerHealth() const;
    void ApplyDamage(float amount, bool byPlayer);
    void ApplyDamage(float amount, float pushStrength, const Vector3& direction, bool byPlayer);

    void OnCreate() override;
};

}  // namespace sv::squad
