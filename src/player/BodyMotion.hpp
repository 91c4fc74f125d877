#pragma once
// The player's body in the world: grabbing and throwing marked objects, footstep sounds by
// the surface underfoot, the visible body with its feet placed on the ground, the rigid-body
// head bob, and a camera kept to a fixed part of the screen.
#include <string>
#include <vector>

#include "player/InverseKinematics.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Object.hpp"
#include "player/CameraMotion.hpp"
#include "weapons/Weapon.hpp"

namespace sv {
class Animator;
class Camera;
class Rigidbody;
class FirstPersonController;
}  // namespace sv
class PlayerInventory;

// Holds a marked object in front of the camera; "Action_2" takes or lets go, "Fire" throws.
class FPGrab {
  public:
    float range = 3;           // grab ray length, m
    float rangeObject = 1.6f;  // hold distance in front of the camera, m
    float throwForce = 12;
    bool useIsKinematic = false;
    sv::Ref<sv::Transform> camera;
    sv::Ref<PlayerInventory> playerInventory;
    sv::Ref<sv::SceneObject> grabObject;
    bool isGrab = false;

    void Init(sv::Transform* cam, PlayerInventory* inventory);
    void Grabbing();

  private:
    void Release(sv::Rigidbody* body);
    WeaponPtr putAway_;  // the weapon in hand when the object was taken, given back after
    bool putAwayAsked_ = false;
};

struct FootstepSurface {
    std::string SurfaceName;
    std::vector<sv::AudioClipPtr> FootStepsSound;
};

struct FootstepsSoundSystem {
    // The surface under the player (its physics material's name, "Not Defined" without one)
    // picks the clips; one of each matching entry plays.
    static void Play(const std::vector<FootstepSurface>& surfaceList, sv::Transform& player,
                     sv::AudioSource& audioSource);
    static void Play(const std::vector<FootstepSurface>& climbSurfaceList, const std::string& surfaceName,
                     sv::AudioSource& audioSource);
};

// The player's own feet: a little lift under the soles, the upper body barely turned, no head
// turn (the camera is the head).
InverseKinematics FirstPersonFeet();

// The player's visible body: walk and crouch parameters from the input, height by stance,
// feet placed on the ground in the animator's IK pass.
class FPSBody : public sv::Component, public sv::AnimatorIKListener {
  public:
    float default_Y = 0, crouch_Y = -0.5f;
    InverseKinematics inverseKinematics = FirstPersonFeet();
    sv::Ref<sv::FirstPersonController> controller;
    sv::Ref<sv::Animator> animator;
    bool IsWalking = false;
    float speed = 0;

    void OnCreate() override;
    void OnFrame() override;
    void OnAnimatorIK(sv::Animator& animator, int layerIndex) override;
};

// The head bob of a body moved by physics (a rigid-body first-person player).
class HeadBob : public sv::Component {
  public:
    sv::Ref<sv::Transform> Camera;
    CurveControlledBob motionBob;
    LerpControlledBob jumpAndLandingBob;
    sv::Ref<sv::Rigidbody> body;
    float StrideInterval = 4;
    float RunningStrideLengthen = 0.7f;
    // Whether the body stands on something; the game that owns the body keeps it.
    bool grounded = true;
    bool running = false;
    bool m_PreviouslyGrounded = true;
    sv::Vector3 m_OriginalCameraPosition{0};

    void OnCreate() override;
    void OnFrame() override;
};

// Keeps its camera to one rectangle of the screen (0..1 of width and height).
class FixCamera : public sv::Component {
  public:
    float xPos = 0, yPos = 0, width = 1, height = 1;
    sv::Ref<sv::SceneObject> Box;
    void OnFrame() override;
};
