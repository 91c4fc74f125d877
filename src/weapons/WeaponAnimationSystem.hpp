#pragma once
// The weapon's animation state: turns movement, the fire button, the magazine, reloads, the
// sights and weapon changes into the parameters of the weapon's animator, keeps the named
// weapon states (spread and the crosshair read the first one set), aims down the sights
// (half look sensitivity, a zoomed field of view), shows and hides the crosshair by what the
// weapon is doing, sways the weapon with the look, bobs it on jumps and freezes its animation
// in the air. It also offers the operations its animations call as events.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"

namespace sv {
class Animator;
class Camera;
class CharacterController;
class FirstPersonController;
}  // namespace sv
class Crosshair;
class PlayerInventory;
class WeaponAttackSystem;
class WeaponReloadSystem;

class WeaponAnimationSystem : public sv::Component {
  public:
    static constexpr int kStateCount = 11;
    enum StateIndex { Idle, Walk, Run, Fire, Sight, Reload, Fall, Jump, TakeOut, Crouch, TakeUp };
    // The animator's draw state: the weapon is not ready while it plays.
    static constexpr const char* kDrawState = "Take In";

    // Sway.
    float amount = 0.02f;
    float maxAmount = 0.03f;
    float smooth = 3;
    float smoothRotation = 2;
    float tiltAngle = 2;
    float staticY = 0;
    // Jump bob.
    float maxYPosJump = 0;
    float smoothJump = 3, smoothLand = 6;
    bool useSway = true;
    // The scope's parts (the sniper): overlay crosshair, scope camera, overlay.
    sv::Ref<sv::SceneObject> scopeCrossHair, otherParts;
    sv::Ref<sv::Camera> zoomCam;
    bool dontSway = false;
    bool doublePistolFireCheck = false;  // which of the twin guns fires next
    bool StateVal3Check = false;
    bool shouldCrossPlay = false;  // a slow weapon fired: the crosshair plays one hit marker
    bool isReady = false;          // the draw animation has finished
    bool EmptyZoom = false;        // the weapon is in its zoomed pose
    bool SwayProblemSolve = false;
    sv::Ref<sv::Animator> animator;
    sv::Ref<sv::CharacterController> characterController;
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    sv::Ref<WeaponAttackSystem> weaponAttackSystem;
    sv::Ref<PlayerInventory> inventory;
    sv::Ref<sv::FirstPersonController> mouseLook;
    sv::Vector3 def{0};
    sv::Quaternion defRot = sv::math::kIdentity;
    std::array<bool, kStateCount> stateValue{};
    std::array<std::string, kStateCount> stateName{"Idle", "Walk", "Run",     "Fire",   "Sight", "Reload",
                                                   "Fall", "Jump", "TakeOut", "Crouch", "TakeUp"};
    sv::Ref<sv::Camera> weaponCam, weaponLayerCam;
    sv::Ref<sv::Transform> ProjectileP1, ProjectileP2, CaritageP1, CaritageP2;
    sv::Ref<Crosshair> c_hair;
    float time = 0;  // ground timer of the air freeze

    // "Fire" while firing, else the first set state, else "No active state".
    std::string ActiveState() const;
    // clamp(|Vertical| + |Horizontal|, 0, 1)
    float MoveAmount() const;

    // Animation events and the scope's calls.
    void PlaySniperFireAnimation();
    void StopSniperFireAnimation();
    void ShouldCrossPlayFalse() { shouldCrossPlay = false; }
    void StateValCheck() { StateVal3Check = false; }
    void snniperZoom(const std::string& isZoomm) { EmptyZoom = isZoomm == "yes"; }
    void FinishReloadAnimFunctionAniamtionScript();
    void DoublePistolFire() { doublePistolFireCheck = !doublePistolFireCheck; }
    void ChangeSniperScopeZoom();
    void ActiveScopeCrossHair();
    void DeActiveScopeCrossHair();
    virtual void RotationSway(sv::Transform& weapon);
    virtual void JumpSway(sv::Transform& weapon);

    void OnCreate() override;
    void OnEnabled() override;
    void OnFrame() override;
    void OnDisabled() override;

  protected:
    virtual void InitStates();

  private:
    bool Grounded() const;
    void Movement(bool grounded);
    void FireParameter(bool pressed, bool held);
    void AirFreeze(bool grounded);
    void SightToggle();
    void ReloadParameter();
    void FieldOfView();
    void CrosshairByState();
    void SwayConstants();
    void CrossBowBlend();
    void SetInt(const char* name, int value);
    void SetFloat(const char* name, float value);
    void SetBool(const char* name, bool value);
    int GetInt(const char* name) const;
    bool GetBool(const char* name) const;
    void ShowCrosshair(bool shown);
    void SetSensitivity(bool sighted);
    void MoveTwinPoints();

    // The look sensitivity before the sights halved it, so that lowering them (or putting the
    // weapon away) gives back exactly what the player had.
    float sensitivityBeforeSight_ = -1;
};

// Revolver cartridges: spent ones slide out of the cylinder until the reload brings them back.
class RevolverBulletsAnimation : public sv::Component {
  public:
    std::vector<sv::Ref<sv::Transform>> RevolverBullets;  // the six cartridge models
    bool isBulletsReached = true;
    sv::Ref<sv::Transform> BulletsTarget;
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    std::vector<sv::Vector3> BulletsOrgPos;
    float lerpVal = 0.01f;

    void BulletsReached();
    void BulletsNotReached() { isBulletsReached = false; }
    void OnCreate() override;
    void OnFrame() override;
    void OnDisabled() override { BulletsReached(); }
};

// The machine gun's belt: as many cartridges show as rounds are left, up to eight.
class HMG : public sv::Component {
  public:
    sv::Ref<WeaponReloadSystem> weaponReloadSystem;
    std::vector<sv::Ref<sv::SceneObject>> bullets;  // the 8 belt cartridges

    void OnCreate() override;
    void OnFrame() override;
};

// Plays clips on the weapon for animation events, at the weapon's loudness.
class AudioHandler : public sv::Component {
  public:
    sv::Ref<sv::AudioSource> audioSource;
    // The clips its animations name in their events.
    std::map<std::string, sv::AudioClipPtr> clips;
    void PlaySound(const sv::AudioClipPtr& audioClip);
    void PlaySoundNamed(const std::string& name);
    void OnCreate() override;
};
