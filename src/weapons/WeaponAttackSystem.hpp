#pragma once
// Firing the weapon in hand: reads the fire button (or auto-fire), keeps the rate of fire,
// fires rays, physics projectiles or thrown objects, turns ray hits into body-zone damage,
// colours the crosshair over enemies, and plays the shot's sound and muzzle effects.
//
// Special handling follows markers in the weapon object's name (see weapons::marker).
#include <memory>
#include <string_view>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "weapons/RayBullet.hpp"
#include "weapons/SpreadSystem.hpp"

namespace sv {
class Camera;
class ParticleSystem;
}  // namespace sv
class Crosshair;
class PhysicsBullet;
class PlayerInventory;
class WeaponAnimationSystem;
class WeaponReloadSystem;

enum class AttackType { RayCast = 0, Physics = 1, Throw = 2 };

namespace weapons::marker {
inline constexpr std::string_view Sniper = "Sniper";    // hold fire to scope, release to shoot
inline constexpr std::string_view snniper = "snniper";  // sniper fired by its animation
inline constexpr std::string_view Shotgun = "Shotgun";  // 15 pellets, fired by its animation
inline constexpr std::string_view CrossBow = "CrossBow";
inline constexpr std::string_view Revolver = "Revolver";
inline constexpr std::string_view Grenade = "Grenade";  // thrown by the grenade command only
inline constexpr std::string_view Launcher = "Launcher";
inline constexpr std::string_view Double = "Double";
inline constexpr std::string_view HMG = "HMG";
inline constexpr std::string_view Hands = "Hands";
// Weapons that aim through the aim-assist aim point (exact names).
inline constexpr std::string_view LauncherM90 = "Launcher_M90";
inline constexpr std::string_view GrenadeWeapon = "Grenade";
}  // namespace weapons::marker

class WeaponAttackSystem : public sv::Component {
  public:
    static constexpr int kShotgunPellets = 15;

    WeaponAttackSystem();

    AttackType attackType = AttackType::RayCast;
    sv::Ref<sv::Transform> attackPoint;      // muzzle: origin and direction of shots
    sv::Ref<sv::Transform> projectilePoint;  // where tracers and bolts appear
    sv::Prefab bullet;                       // projectile of Physics and Throw weapons
    RayBulletPtr rayBullet;                  // ammunition of RayCast weapons
    float delay = 0.1f;                      // seconds between shots; the live countdown
    float attackImpulse = 0;
    float attackRange = 100;      // ray length; for Throw weapons the delay before the throw
    sv::Prefab bulletProjectile;  // tracer, or the crossbow bolt
    sv::AudioClipPtr attackSound, emptySound;
    sv::Ref<sv::ParticleSystem> muzzleFlash, cartridgeEjection;
    SpreadSystem spreadSystem;
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    sv::Ref<WeaponAnimationSystem> weaponAnimationSystem;
    sv::Ref<sv::AudioSource> audioSource;
    sv::Ref<PhysicsBullet> physicsBullet;  // the projectile's settings (Physics weapons)
    sv::Ref<Crosshair> c_hair;
    sv::Ref<sv::SceneObject> dot_c_hair;
    sv::Ref<Crosshair> defC_Hair;
    bool isAttack = false;
    bool isPressed = false;
    bool isZoomed = false;
    float s_Delay = 0.1f;
    bool cancelScopePressed = false;
    sv::Ref<sv::Camera> weaponCam;
    sv::Vector3 hitPoint{0};
    bool camLerpDone = false;
    sv::Ref<PlayerInventory> inventory;

    virtual void AttackBehaviour();
    virtual void RayCastAttack();
    virtual void PhysicsAttack();
    virtual sv::Routine ThrowAttack(float time);
    virtual void Delay();
    virtual void SendDamage(const sv::RayHit& hit, int damage);
    virtual void AttackParticleEffect();
    // One whole shot of the weapons fired by their animation (shotgun, revolver, crossbow,
    // the unscoped sniper); an animation event calls it.
    void SnniperFire();
    // One throw, for the grenade command.
    void ThrowGernadeUsingCutomButton();
    // The scoped sniper's shot; its fire animation calls it once the scope was released.
    void SimpleSniperFire();
    // The scope's cancel button (and putting the sniper away): lowers the scope without a shot;
    // the scope rises again only on a new press.
    void CancelScope();
    // The zoom slider moved: the view takes its value at once and stops easing.
    void ChangeSniperScopeVal();

    void OnCreate() override;
    void OnFrame() override;

  protected:
    // The scoped sniper's own fire-button handling (WeaponScope.cpp).
    virtual void ScopeAttackBehaviour();
    // End of every frame of the scoped sniper: with the scope down the view eases back.
    void ScopeRelease();

  private:
    void RaiseScope();
    void LowerScope();
    void ShowScopeControls(bool shown);
    bool NameHas(std::string_view marker) const;
    void PlayWithVolume(const sv::AudioClipPtr& clip);
    void AimProbe();
    void Shoot();
    void Discharge();
    void SpendRound();
    bool Switching() const;
    // The shooter's own colliders never stop its projectiles.
    void MarkShooter(sv::SceneObject& projectile);
    void Pellet(sv::Transform& aim, const RayBullet& ammo);
    void Ray(sv::Transform& aim, const RayBullet& ammo, int rays);
};
