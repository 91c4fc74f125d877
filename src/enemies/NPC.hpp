#pragma once
// The game's enemy soldier: stands, patrols, wanders or follows until it sees the player, then
// alarms the soldiers around it, shoots in short volleys, keeps moving to places the player
// cannot see, reloads, is hurt, dies as a rag doll, drops its loot and does the match's kill
// accounting itself. It walks with root motion (the motor below): the steering hands it the
// navigation agent's wish each frame, the animation turns that into steps and the steps into
// rigid-body velocity.
#include <string>
#include <vector>

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/physics/PhysicsTypes.hpp"
#include "player/IHealth.hpp"

class AIControl;
class HitFxManager;
class IK;
class NPCStates;
class NPCVision;
class PlayerHealth;
namespace sv {
class Camera;
class CapsuleCollider;
class NavAgent;
class ParticleSystem;
class Rigidbody;
}  // namespace sv

enum class NPCType { Human = 0, Zombie = 1 };

class NPC : public sv::Component, public sv::AnimatorMoveListener {
  public:
    bool debug = true;
    NPCType m_NPCType = NPCType::Human;
    sv::Ref<sv::ParticleSystem> fireFX;
    sv::Ref<sv::ParticleSystem> cartridgeEjection;
    sv::AudioClipPtr fireSFX;
    std::vector<sv::AudioClipPtr> painSFX;
    int health = 100;
    float timeToCalmDown = 10;
    float ammo = 30;
    // Upper bound (exclusive) of one shot's damage, and the melee damage.
    int damage = 10;
    // Degrees; x and y from the template, z set every frame.
    sv::Vector3 aimOffset{0};
    float shootingAccuracySpread = 0.1f;
    int fireMode = 3;
    float fireRate = 0.5f;
    bool useRandomRateAndMode = true;
    float reactionTime = 0.3f;
    float attackDistance = 1.5f;
    float attackDamage = 20;
    sv::Ref<sv::Transform> shootPoint;
    sv::Ref<sv::Transform> orgShootPoint;
    sv::Ref<sv::Transform> CloseShotPoint;
    sv::Prefab projectile;
    int projectilePoolSize = 10;
    // A visible tracer with a rigid body, launched toward each hit point.
    sv::Prefab bulletProjectile;
    sv::Ref<sv::Camera> cam;
    int reloadCount = 0;
    DamageInfo info{0};
    sv::Ref<sv::NavAgent> agent;
    sv::Ref<sv::NavAgent> navMeshAgent;
    sv::Ref<sv::SceneObject> Sender;
    float Distance = 0;
    sv::Ref<HitFxManager> hitFXManager;
    bool airDropCollisionCheck = true;
    sv::Ref<sv::SceneObject> player;
    sv::Ref<sv::Animator> animator;
    sv::Ref<AIControl> aiControl;
    sv::Ref<PlayerHealth> playerHealth;
    sv::Ref<NPCVision> vision;
    sv::Ref<NPCStates> states;
    sv::Ref<sv::AudioSource> source;
    sv::Ref<sv::Transform> chest;
    bool isReloading = false;
    // Game time before which no new volley starts.
    float nextFire = 0;
    sv::Ref<sv::SceneObject> visibilityCheckObject;
    sv::Vector3 desiredPosition{0};
    sv::Vector3 newPosition{0};
    sv::Vector3 prePosition{0};
    std::vector<sv::Ref<NPC>> friendsList;
    sv::Vector3 lastPlayerPosition{0};
    sv::Ref<IK> ik;
    bool destinationReached = true;
    bool alarmed = false;
    float calmDownTimer = 0;
    float tacticalTime = 0;
    float time = 0;
    sv::Ref<sv::Transform> LeftCheck, RightCheck, FrontCheck;

    // ---- locomotion motor
    float m_MovingTurnSpeed = 360;
    float m_StationaryTurnSpeed = 180;
    float m_JumpPower = 12;
    float m_GravityMultiplier = 2;
    float m_RunCycleLegOffset = 0.2f;
    float m_MoveSpeedMultiplier = 1;
    float m_AnimSpeedMultiplier = 1;
    float m_GroundCheckDistance = 0.1f;
    sv::Ref<sv::Rigidbody> m_Rigidbody;
    bool m_IsGrounded = false;
    float m_OrigGroundCheckDistance = 0;
    static constexpr float k_Half = 0.5f;
    float m_TurnAmount = 0;  // radians
    float m_ForwardAmount = 0;
    sv::Vector3 m_GroundNormal{0, 1, 0};
    float m_CapsuleHeight = 0;
    sv::Vector3 m_CapsuleCenter{0};
    sv::Ref<sv::CapsuleCollider> m_Capsule;
    bool m_Crouching = false;

    bool lookAtTarget = false;

    // What this soldier's shots met: read by tests and tuning runs, never by the game.
    struct ShotTally {
        int fired = 0;         // rays cast
        int hurt = 0;          // reached something with hit points (the player)
        int stoppedShort = 0;  // stopped by anything else before they reached the player
        int stoppedNear = 0;   // of those, within 2 m of the muzzle (the shooter's own cover)
        int passed = 0;        // went past him (or reached nothing)
    };
    ShotTally shotTally;

    // ---- operations
    void Fire();
    void Shot();
    void ApplyHit(const sv::RayHit& hit);
    void HitParticlesFXManager(const sv::RayHit& hit);
    void Reload();
    void AddAmmo();
    void GetHit(int damage);
    void PlayPainClip();
    void SetHitFalse();
    void FightHit();
    void Death();
    void DestoryThis();
    void DestroyThis();
    void SetAimAssist(bool val);
    bool CheckTargetTransformVisibility();
    void GetRandomPositonOutsidePlayerFOV(const sv::Vector3& origin, float dist);
    sv::Vector3 GetRandomPosition(const sv::Vector3& origin, float dist, uint32_t layermask);
    // Tells this soldier's friends about the player.
    void Shout();
    // Motor: one step toward move (world space), called by the steering every frame.
    void Move(sv::Vector3 move, bool crouch, bool jump);
    void OnAnimatorMove(sv::Animator& animator) override;

    bool dead() const { return dead_; }

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroyed() override;

  private:
    void AttackStep();
    void CalmDownStep(float dt);
    void AirDropCollisionCheckOff();
    void TempFunc();
    void MotorStart();
    void CheckGroundStatus();
    void HandleAirborneMovement();
    void HandleGroundedMovement(bool crouch, bool jump);
    void ScaleCapsuleForCrouching(bool crouch);
    void UpdateAnimator(const sv::Vector3& move);
    sv::Routine FriendsRoutine();
    sv::Routine CheckForOtherEnemies();
    bool Feeler(const sv::Ref<sv::Transform>& check) const;
    // Where the player is looked at and shot at (the middle of his body).
    sv::Vector3 PlayerSightPoint() const;
    // Turns the chest toward the player, then by the aim offset: the muzzle on its axis follows.
    void AimAtPlayer();
    // Whether a ray from `from` toward the player meets him before anything else (this
    // soldier's own body aside).
    bool ClearLineFrom(const sv::Vector3& from) const;
    // Whether the muzzle's line to the player is open, as a shot would fly along it.
    bool MuzzleLineClear() const;
    // Sidesteps to a nearby place from which the line of fire is open, if there is one.
    void StepOut();
    // Takes the chosen gun's muzzle, flash, shells and sound (the effects component chose it).
    void ArmChosenGun();
    sv::Vector3 PlayerPosition() const;
    void DebugLog(const std::string& line) const;

    bool dead_ = false;
    bool setUp_ = false;
    // Game time before which no new sidestep is looked for.
    float nextStepOut_ = 0;
};
