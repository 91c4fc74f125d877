#pragma once
// A thrown grenade (its fuse starts when it is made) or a shootable explosive (it goes off a
// fuse's time after it is shot). The blast hurts everything in its radius and pushes bodies.
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"

class Grenade : public sv::Component {
  public:
    float radius = 5;
    float power = 700;
    int damage = 100;
    sv::Prefab effect;  // explosion effect, may be empty
    float time = 3;     // fuse, seconds
    // Shootable explosives: no fuse at creation; every shot starts one.
    bool explodeExternally = false;

    float Radius() const { return radius; }
    void SetRadius(float v) { radius = v; }
    float Power() const { return power; }
    void SetPower(float v) { power = v; }
    int Damage() const { return damage; }
    void SetDamage(int v) { damage = v; }
    const sv::Prefab& Effect() const { return effect; }
    void SetEffect(sv::Prefab v) { effect = std::move(v); }
    float Time() const { return time; }
    void SetTime(float v) { time = v; }

    // Starts a countdown of its own; several may run at once.
    void MakeExplosion();
    virtual sv::Routine Explosion(float time);

    void OnCreate() override;
};
