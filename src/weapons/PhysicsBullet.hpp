#pragma once
// A projectile that flies under physics (a rocket): on every contact it marks the surface,
// hurts what it hit and blasts everything around it; it removes itself after its lifetime,
// or on its first contact when destroyOnHit is set.
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "weapons/RayBullet.hpp"

class PhysicsBullet : public sv::Component {
  public:
    int damage = 100;
    float radius = 4;
    float power = 600;
    float lifetime = 6;
    int numberBullet = 1;  // projectiles per shot
    float variance = 0;    // degrees of deviation per projectile when more than one
    bool destroyOnHit = true;
    std::vector<WeaponHitParams> bulletHitEffects;
    sv::Ref<sv::AudioSource> audioSource;

    int Damage() const { return damage; }
    void SetDamage(int v) { damage = v; }
    float Radius() const { return radius; }
    void SetRadius(float v) { radius = v; }
    float Power() const { return power; }
    void SetPower(float v) { power = v; }
    float Lifetime() const { return lifetime; }
    void SetLifetime(float v) { lifetime = v; }
    int NumberBullet() const { return numberBullet; }
    void SetNumberBullet(int v) { numberBullet = v; }
    float Variance() const { return variance; }
    void SetVariance(float v) { variance = v; }
    bool DestroyOnHit() const { return destroyOnHit; }
    void SetDestroyOnHit(bool v) { destroyOnHit = v; }
    const std::vector<WeaponHitParams>& BulletHitEffects() const { return bulletHitEffects; }
    sv::AudioSource* AudioSource() const { return audioSource.get(); }

    virtual void ExplosionForce(float explosionPower, float explosionRadius);
    virtual void OnHitDamage(const sv::Contact& collision, int damageValue);
    virtual sv::Routine LifeTime(float time);

    void OnCreate() override;
    void OnContactBegin(const sv::Contact& contact) override;
};
