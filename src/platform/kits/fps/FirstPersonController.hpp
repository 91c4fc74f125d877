#pragma once
// The first-person controller kit: walks, runs, crouches and jumps a character capsule, looks
// with X and Y sensitivities, leans (peeks) left and right, and can be locked (death).
//
// The kit reads no input device itself: each frame it asks its input hook for the frame's
// movement and look values, so the game's input facade (or a test) decides where they come
// from. It sits on the player object beside a CharacterController; the camera holder is a
// child that pitches while the body yaws.
#include <functional>

#include "platform/core/Object.hpp"

namespace sv {

class CharacterController;

struct FpsInput {
    Vector2 move{0};  // x strafe, y forward, each -1..1
    Vector2 look{0};  // mouse-style deltas: x turns right, y looks up
    bool jumpDown = false;
    bool runHeld = false;
    bool crouchDown = false;  // toggles crouching
};

class FirstPersonController : public Component {
  public:
    // Movement, m/s.
    float walkSpeed = 4.5f;
    float runSpeed = 7.5f;
    float crouchSpeed = 2.2f;
    float jumpSpeed = 5.5f;
    float gravityMultiplier = 2.0f;
    float stickToGroundForce = 6.0f;
    // Capsule heights standing and crouched, m; the camera sits eyeOffset below the top.
    float standHeight = 1.8f;
    float crouchHeight = 1.1f;
    float eyeOffset = 0.15f;
    float crouchBlendSpeed = 8.0f;  // how fast the capsule and eye move between heights
    // Look: degrees per unit of look input, and the pitch limits.
    float XSensitivity = 2.0f;
    float YSensitivity = 2.0f;
    float MinimumX = -85.0f;
    float MaximumX = 85.0f;
    // Lean: sideways shift of the eye (m) and roll (degrees) at full peek. Used when no game
    // code takes the peek presses (onPeekPressed).
    float peekOffset = 0.45f;
    float peekRoll = 12.0f;
    float peekSpeed = 6.0f;
    // A turn given to the camera from outside (a recoil kick) eases back at this rate per second.
    float kickSettleSpeed = 8.0f;
    // Extra local offset of the camera for this frame (head bob, landing dip, lean), written by
    // the game's motion pieces; added to the eye's place every frame.
    Vector3 cameraOffset{0};

    // The camera holder (pitches); its first camera is the player's view.
    Ref<Transform> cameraHolder;

    std::function<FpsInput()> readInput;
    // Extra work the game hangs on the controller's update (the weapon pickup), every frame.
    std::function<void()> onUpdate;
    // Hooks into the game.
    std::function<void(bool crouching)> onCrouchToggled;
    std::function<void(bool left, bool right)> onPeekChanged;
    // When set, the peek toggles hand the press to the game (left true for the left side) and
    // the kit neither leans nor rolls by itself.
    std::function<void(bool left)> onPeekPressed;
    // Edges of the controller's own state, for the game's motion pieces.
    std::function<void()> onLanded;
    std::function<void(bool running)> onRunChanged;

    // State.
    bool isWalking() const { return walking_; }
    bool isRunning() const { return running_; }
    bool isCrouching() const { return crouching_; }
    bool isJumping() const { return jumping_; }
    bool isGrounded() const;
    bool movementLocked() const { return locked_; }
    const Vector3& velocity() const { return velocity_; }
    float pitch() const { return pitch_; }
    float yaw() const;
    float peekAmount() const { return peek_; }  // -1 full left .. 1 full right
    bool peekLeft() const { return peekLeft_; }
    bool peekRight() const { return peekRight_; }

    // Locking stops movement, look and lean (the player died) and leaves the camera's pose to
    // others (the kill camera); unlocking gives them back.
    void SetMovementLock(bool locked);
    void ToggleCrouch();
    void PeekLeftToggle();
    void PeekRightToggle();
    // Turns the view (degrees): aim assist and recoil use this.
    void AddLook(float yawDegrees, float pitchDegrees);
    // The rotation the camera is led to (pitch and roll; the body carries the yaw). Setting it
    // normalises the quaternion; a zero or non-finite one is ignored.
    Quaternion CameraTargetRotation() const;
    void SetCameraTargetRotation(const Quaternion& q);
    float roll() const { return roll_; }
    void SetLookSensitivity(float s) { XSensitivity = YSensitivity = s; }

    void OnCreate() override;
    void OnFrame() override;
    void OnLateFrame() override;

  private:
    void ComposeCamera(float dt);
    void ApplyHeight(float dt);
    void ApplyPeek(float dt);
    void NotifyPeek();

    Ref<CharacterController> capsule_;
    Vector3 velocity_{0};
    float pitch_ = 0;
    float roll_ = 0;
    Quaternion kick_ = math::kIdentity;
    Quaternion written_ = math::kIdentity;      // the camera rotation the kit last set
    Quaternion writtenBase_ = math::kIdentity;  // the same without the kick
    bool wasRunning_ = false;
    float currentHeight_ = 0;
    float peek_ = 0;
    Vector3 eyeBase_{0};
    bool walking_ = false, running_ = false, crouching_ = false, jumping_ = false;
    bool locked_ = false;
    bool peekLeft_ = false, peekRight_ = false;
    bool wasGrounded_ = true;
};

}  // namespace sv
