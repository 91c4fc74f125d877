#pragma once
// Ammunition of a ray-cast weapon, and the impact effects of a kind of surface.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/core/Prefab.hpp"

// Impact marks and sounds for the surfaces whose physics material has this name.
struct WeaponHitParams {
    std::string SurfaceName;
    std::vector<sv::Prefab> HitDecal;        // one is chosen at random
    std::vector<sv::AudioClipPtr> HitSound;  // one is chosen at random
};

// Shared by every weapon that fires it.
class RayBullet {
  public:
    std::string model, caliber, type;  // descriptive
    int damage = 0;                    // of one ray
    float variance = 0;                // degrees of random deviation per ray of a multi-ray shot
    int numberbullet = 1;              // rays per shot
    std::vector<WeaponHitParams> bulletHitEffects;

    const std::string& Model() const { return model; }
    void SetModel(std::string v) { model = std::move(v); }
    const std::string& Caliber() const { return caliber; }
    void SetCaliber(std::string v) { caliber = std::move(v); }
    const std::string& Type() const { return type; }
    void SetType(std::string v) { type = std::move(v); }
    int Damage() const { return damage; }
    void SetDamage(int v) { damage = v; }
    float Variance() const { return variance; }
    void SetVariance(float v) { variance = v; }
    int Numberbullet() const { return numberbullet; }
    void SetNumberbullet(int v) { numberbullet = v; }
    const std::vector<WeaponHitParams>& BulletHitEffects() const { return bulletHitEffects; }
};

using RayBulletPtr = std::shared_ptr<RayBullet>;
