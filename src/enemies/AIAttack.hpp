#pragma once
// The basic agent's attacks: hit-scan shots (several rays a shot when the ammunition says so)
// and a melee blow, each on its own countdown. A plain record owned by the agent's behaviour.
#include <array>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Object.hpp"
#include "platform/math/Math.hpp"
#include "weapons/RayBullet.hpp"

namespace sv {
class AudioSource;
class ParticleSystem;
struct RayHit;
}  // namespace sv

class AIAttack {
  public:
    struct Attack {
        RayBulletPtr rayBullet;  // damage, rays per shot, variance, hit effects
        float delay = 0;         // countdown to the next attack; the template value reloads it
        float attackImpulse = 0;
        float attackRange = 0;
        sv::AudioClipPtr attackSound, emptySound;
    };

    sv::Ref<sv::Transform> attackPoint;  // the rays' origin
    Attack shoot, melee;
    sv::Ref<sv::ParticleSystem> muzzleFlash, cartridgeEjection;
    sv::Ref<sv::AudioSource> audioSource;
    std::array<float, 2> s_Delay{};  // the template delays of shoot and melee

    virtual ~AIAttack() = default;

    virtual void Initialize(sv::AudioSource* source);
    // direction: the target's world position; every ray points straight at it.
    virtual void Shoot(const sv::Vector3& direction);
    virtual void Impact(const sv::Vector3& direction);
    // Counts delay down by a frame; at 0 or below it reloads from s_Delay and answers true.
    virtual bool Delay(float& delay, float s_Delay);
    virtual void SendDamage(const sv::RayHit& raycastHit, int damage);
    virtual void AttackParticleEffect();

    sv::Transform* AttackPoint() const { return attackPoint.get(); }
    sv::ParticleSystem* MuzzleFlash() const { return muzzleFlash.get(); }
    sv::ParticleSystem* CartridgeEjection() const { return cartridgeEjection.get(); }
    sv::AudioSource* AudioSource() const { return audioSource.get(); }

  protected:
    // The nearest hit along the ray that is not part of the attacker itself.
    bool CastFromSelf(const sv::Vector3& origin, const sv::Vector3& direction, float range,
                      sv::RayHit& hit) const;
    void RayAttack(const Attack& attack, const sv::Vector3& toward, bool spread);
};
