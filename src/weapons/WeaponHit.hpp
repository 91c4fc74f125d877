#pragma once
// Impact decals and sounds where a shot lands, chosen by the name of the surface's physics
// material. A collider without a material, or one no entry names, gets nothing.
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"
#include "weapons/RayBullet.hpp"

namespace sv {
class AudioSource;
}

class WeaponHit {
  public:
    WeaponHit() = delete;

    // A ray hit: every entry for the surface spawns a pooled decal facing along the normal and
    // plays a sound once on the source.
    static void OnRay(const std::vector<WeaponHitParams>& hitEffects, const sv::RayHit& rayCastHit,
                      sv::AudioSource* audioSource);
    // A projectile's contact: the same with new decals stuck to the collider that was hit.
    static void OnCollision(const std::vector<WeaponHitParams>& hitEffects, const sv::Contact& collision,
                            const sv::ContactPoint& contactPoint, sv::AudioSource* audioSource);
    // A rocket's contact: the first entry whatever the surface.
    static void OnCollisionRocket(const std::vector<WeaponHitParams>& hitEffects,
                                  const sv::Contact& collision, const sv::ContactPoint& contactPoint,
                                  sv::AudioSource* audioSource);
};
