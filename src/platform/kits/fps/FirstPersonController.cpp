/*
 * Turns a frame's input into one capsule move in OnFrame and writes the camera pose in
 * OnLateFrame. OnFrame runs look, crouch, height and peek first, then walking, jumping and
 * gravity, which end in a single Move call. The view is stored as pitch, roll, peek and height,
 * and ComposeCamera rebuilds the local pose from them; look changes call it at once with a zero
 * step. The lock blanks the input and stops camera writes, while height blending and falling go
 * on.
 */
#include "platform/kits/fps/FirstPersonController.hpp"

#include <cmath>

#include "platform/core/Engine.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Physics.hpp"

namespace sv {

void FirstPersonController::OnCreate() {
    capsule_ = Get<CharacterController>();
    if (!cameraHolder)
        if (Transform* c = transform().GetChild(0)) cameraHolder = c;
    if (CharacterController* cc = capsule_.get()) {
        cc->SetHeight(standHeight);
        // A centre at half the height keeps the capsule's bottom at the object's origin.
        cc->SetCenter({0, standHeight / 2, 0});
    }
    currentHeight_ = standHeight;
    if (Transform* cam = cameraHolder.get()) {
        eyeBase_ = cam->localPosition();
        // A holder at exactly zero counts as not placed and gets the default eye height, 1.8 -
        // 0.15 = 1.65. Later poses take only x and z from eyeBase_; y follows the current height.
        if (eyeBase_ == Vector3(0)) eyeBase_ = {0, standHeight - eyeOffset, 0};
        cam->SetLocalPosition(eyeBase_);
    }
}

bool FirstPersonController::isGrounded() const {
    const CharacterController* cc = capsule_.get();
    return cc && cc->isGrounded();
}

float FirstPersonController::yaw() const {
    return transform().eulerAngles().y;
}

void FirstPersonController::SetMovementLock(bool locked) {
    locked_ = locked;
    if (locked) {
        // The vertical speed is kept, so a player locked in mid-air still falls.
        velocity_.x = velocity_.z = 0;
        walking_ = running_ = false;
    }
}

void FirstPersonController::ToggleCrouch() {
    crouching_ = !crouching_;
    if (onCrouchToggled) onCrouchToggled(crouching_);
}

void FirstPersonController::PeekLeftToggle() {
    if (onPeekPressed) {
        onPeekPressed(true);
        return;
    }
    // A second press straightens up again, and clearing the other side means both are never set
    // together.
    peekLeft_ = !peekLeft_;
    peekRight_ = false;
    NotifyPeek();
}

void FirstPersonController::PeekRightToggle() {
    if (onPeekPressed) {
        onPeekPressed(false);
        return;
    }
    peekRight_ = !peekRight_;
    peekLeft_ = false;
    NotifyPeek();
}

void FirstPersonController::NotifyPeek() {
    if (onPeekChanged) onPeekChanged(peekLeft_, peekRight_);
}

void FirstPersonController::AddLook(float yawDegrees, float pitchDegrees) {
    // Locked, the view belongs to whoever locked it (the kill camera); aim assist and recoil wait.
    if (locked_) return;
    transform().Rotate(math::kUp, yawDegrees, Space::World);
    // Looking up lowers the pitch: from -80, an input of 10 would give -90 and is held at -85.
    pitch_ = math::Clamp(pitch_ - pitchDegrees, MinimumX, MaximumX);
    ComposeCamera(0);
}

namespace {
// Turns 350 into -10; without this a slight upward pitch would be clamped to MaximumX.
float Wrap180(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}
bool Finite(const Quaternion& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
}  // namespace

Quaternion FirstPersonController::CameraTargetRotation() const {
    return math::Euler(pitch_, 0, roll_);
}

void FirstPersonController::SetCameraTargetRotation(const Quaternion& q) {
    if (locked_ || !Finite(q) || glm::length(q) < 1e-6f) return;
    const Vector3 e = math::EulerAngles(math::Normalize(q));
    pitch_ = math::Clamp(Wrap180(e.x), MinimumX, MaximumX);
    roll_ = Wrap180(e.z);
    ComposeCamera(0);
}

// The camera's pose: the eye at the stance's height, leaned, plus this frame's offsets; the
// look's pitch and roll, plus whatever turn was given to the camera from outside since the
// kit last set it (a recoil kick), which eases back.
void FirstPersonController::ComposeCamera(float dt) {
    Transform* cam = cameraHolder.get();
    if (!cam) return;
    const Quaternion now = cam->localRotation();
    // A rotation other than the one last written means something outside turned the camera. The
    // kick is that whole difference from the base, so it already contains what was left of the
    // earlier kick and replaces it instead of adding to it.
    if (math::Angle(now, written_) > 1e-3f) kick_ = math::Normalize(math::Inverse(writtenBase_) * now);
    if (!Finite(kick_)) kick_ = math::kIdentity;
    // At a speed of 8 and a 0.02 s frame, 16% of the remaining kick goes. A zero step leaves it as
    // it is, so extra calls within a frame do not settle it faster.
    if (dt > 0) kick_ = math::Slerp(kick_, math::kIdentity, math::Clamp01(kickSettleSpeed * dt));
    writtenBase_ = math::Euler(pitch_, 0, roll_ - peek_ * peekRoll);
    written_ = math::Normalize(writtenBase_ * kick_);
    cam->SetLocalRotation(written_);
    // Read back so that a change made in storing the rotation is not taken for an outside turn
    // next time.
    written_ = cam->localRotation();
    const float eyeY = currentHeight_ - eyeOffset;
    cam->SetLocalPosition(Vector3{eyeBase_.x + peek_ * peekOffset, eyeY, eyeBase_.z} + cameraOffset);
}

void FirstPersonController::ApplyHeight(float dt) {
    const float target = crouching_ ? crouchHeight : standHeight;
    if (currentHeight_ == target) return;
    // With the default values the rate is 0.7 * 8 = 5.6 m/s, so a full crouch takes 0.125 s.
    currentHeight_ =
        math::MoveTowards(currentHeight_, target, (standHeight - crouchHeight) * crouchBlendSpeed * dt);
    if (CharacterController* cc = capsule_.get()) {
        cc->SetHeight(currentHeight_);
        cc->SetCenter({0, currentHeight_ / 2, 0});
    }
}

void FirstPersonController::ApplyPeek(float dt) {
    const float target = peekRight_ ? 1.0f : (peekLeft_ ? -1.0f : 0.0f);
    peek_ = math::MoveTowards(peek_, target, peekSpeed * dt);
}

void FirstPersonController::OnLateFrame() {
    // While locked the camera's pose is not ours to write: the kill camera moves it.
    if (!locked_) ComposeCamera(Time().FrameTime());
}

void FirstPersonController::OnFrame() {
    const float dt = Time().FrameTime();
    FpsInput in = readInput ? readInput() : FpsInput{};
    if (onUpdate) onUpdate();
    CharacterController* cc = capsule_.get();
    // The input hook and onUpdate have already run even when locked; only the values are thrown
    // away. Look input is a delta, so it is not multiplied by dt.
    if (locked_)
        in = FpsInput{};
    else if (dt > 0)
        AddLook(in.look.x * XSensitivity, in.look.y * YSensitivity);
    if (in.crouchDown) ToggleCrouch();
    ApplyHeight(dt);
    if (!locked_) ApplyPeek(dt);
    // With no time passing, the state stays as it was, although a crouch press above has already
    // taken effect.
    if (dt <= 0 || !cc) return;

    Vector2 move = in.move;
    // Caps diagonals, so (1, 1) is no faster than straight ahead, while a half-pushed stick keeps
    // its length of 0.5.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    walking_ = glm::length(move) > 0.05f;
    running_ = walking_ && in.runHeld && !crouching_ && move.y > 0;
    const float speed = crouching_ ? crouchSpeed : (running_ ? runSpeed : walkSpeed);
    Vector3 wish = transform().forward() * move.y + transform().right() * move.x;
    wish.y = 0;
    // The length is applied again after flattening and normalising: a forward input of 0.5 at
    // walkSpeed 4.5 gives 2.25 m/s.
    wish = math::Normalized(wish) * (glm::length(move) * speed);

    const bool grounded = cc->isGrounded();
    // Grounded is read before this frame's Move, so a landing is reported on the frame after
    // contact. wasGrounded_ starts true, so starting on the ground reports none.
    if (grounded && !wasGrounded_ && onLanded) onLanded();
    if (running_ != wasRunning_ && onRunChanged) onRunChanged(running_);
    wasRunning_ = running_;
    velocity_.x = wish.x;
    velocity_.z = wish.z;
    if (grounded) {
        // A steady downward push keeps the capsule in contact on slopes and steps; a jump
        // overwrites it below.
        velocity_.y = -stickToGroundForce;
        jumping_ = false;
        if (in.jumpDown && !crouching_) {
            velocity_.y = jumpSpeed;
            jumping_ = true;
        }
    } else {
        velocity_.y += Physics::gravity().y * gravityMultiplier * dt;
    }
    const uint32_t flags = cc->Move(velocity_ * dt);
    // Without this, a capsule that hits a ceiling would hang there until gravity had used up the
    // jump speed.
    if ((flags & kCollisionAbove) && velocity_.y > 0) velocity_.y = 0;
    wasGrounded_ = grounded;
}

}  // namespace sv
