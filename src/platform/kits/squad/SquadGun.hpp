#pragma once
// A squad soldier's gun: where its bullets leave, its muzzle flash and shot sound, its
// magazine, and one shot along a direction. Kit soldiers are hurt through their hit boxes;
// anything else (the player) through the damageOther hook the scene wires.
#include <functional>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sv::squad {

class SquadAgent;

class SquadGun : public Component {
  public:
    Ref<Transform> bulletSpawnPoint;  // the gun's own object when unset
    Ref<SceneObject> muzzleFlash;     // its particle effects play on every shot
    AudioClipPtr shotSound;
    Ref<AudioSource> audioSource;  // found on the object when unset
    float shotVolume = 0.5f;
    float damage = 6;
    float range = 80;
    float pushStrength = 2;
    int magazine = 24;
    int ammo = 24;
    float reloadSeconds = 2.2f;

    // Hurts what is not a kit soldier: (what was hit at its root, damage, the shooting soldier).
    std::function<void(SceneObject& victim, float damage, SceneObject& shooter)> damageOther;
    // Every hit, for surface effects.
    std::function<void(const RayHit& hit)> onHit;

    bool reloading() const { return reloading_; }
    bool empty() const { return ammo <= 0; }
    int shotsFired() const { return shots_; }
    Vector3 muzzlePosition() const;

    // One shot along direction; false (nothing fired) while reloading or empty.
    bool Fire(const Vector3& direction);
    // Refills the magazine after reloadSeconds; nothing while a reload runs or it is full.
    void Reload();

    void OnCreate() override;

  private:
    void FinishReload();
    void Damage(const RayHit& hit, const Vector3& direction);

    bool reloading_ = false;
    int shots_ = 0;
};

}  // namespace sv::squad
