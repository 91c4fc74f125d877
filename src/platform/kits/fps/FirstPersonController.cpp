#include "platform/kits/fps/FirstPersonController.hpp"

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
        cc->SetCenter({0, standHeight / 2, 0});
    }
    currentHeight_ = standHeight;
    if (Transform* cam = cameraHolder.get()) {
        eyeBase_ = cam->localPosition();
        if (eyeBase_ == Vector3(0)) eyeBase_ = {0, standHeight - eyeOffset, 0};
        cam->SetLocalPosition(eyeBase_);
    }
}

bool FirstPersonController::isGrounded() const {
    const CharacterController* cc = capsule_.get();
    return cc && cc->isGrounded();
}

float FirstPersonController::yaw() const { return transform().eulerAngles().y; }

void FirstPersonController::SetMovementLock(bool locked) {
    locked_ = locked;
    if (locked) {
        velocity_.x = velocity_.z = 0;
        walking_ = running_ = false;
    }
}

void FirstPersonController::ToggleCrouch() {
    crouching_ = !crouching_;
    if (onCrouchToggled) onCrouchToggled(crouching_);
}

void FirstPersonController::PeekLeftToggle() {
    peekLeft_ = !peekLeft_;
    peekRight_ = false;
    NotifyPeek();
}

void FirstPersonController::PeekRightToggle() {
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
    pitch_ = math::Clamp(pitch_ - pitchDegrees, MinimumX, MaximumX);
    if (Transform* cam = cameraHolder.get()) {
        Vector3 e = cam->localEulerAngles();
        cam->SetLocalRotation(math::Euler(pitch_, 0, e.z));
    }
}

void FirstPersonController::ApplyHeight(float dt) {
    const float target = crouching_ ? crouchHeight : standHeight;
    if (currentHeight_ == target) return;
    currentHeight_ = math::MoveTowards(currentHeight_, target, (standHeight - crouchHeight) * crouchBlendSpeed * dt);
    if (CharacterController* cc = capsule_.get()) {
        cc->SetHeight(currentHeight_);
        cc->SetCenter({0, currentHeight_ / 2, 0});
    }
}

void FirstPersonController::ApplyPeek(float dt) {
    const float target = peekRight_ ? 1.0f : (peekLeft_ ? -1.0f : 0.0f);
    peek_ = math::MoveTowards(peek_, target, peekSpeed * dt);
    if (Transform* cam = cameraHolder.get()) {
        const float eyeY = currentHeight_ - eyeOffset;
        cam->SetLocalPosition({eyeBase_.x + peek_ * peekOffset, eyeY, eyeBase_.z});
        // Lean rolls the view: right peek tips the head to the right.
        cam->SetLocalRotation(math::Euler(pitch_, 0, -peek_ * peekRoll));
    }
}

void FirstPersonController::OnFrame() {
    const float dt = Time().FrameTime();
    FpsInput in = readInput ? readInput() : FpsInput{};
    if (onUpdate) onUpdate();
    CharacterController* cc = capsule_.get();
    if (locked_) in = FpsInput{};
    else if (dt > 0) AddLook(in.look.x * XSensitivity, in.look.y * YSensitivity);
    if (in.crouchDown) ToggleCrouch();
    ApplyHeight(dt);
    // While locked the camera's pose is not ours to write: the kill camera moves it.
    if (!locked_) ApplyPeek(dt);
    if (dt <= 0 || !cc) return;

    Vector2 move = in.move;
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    walking_ = glm::length(move) > 0.05f;
    running_ = walking_ && in.runHeld && !crouching_ && move.y > 0;
    const float speed = crouching_ ? crouchSpeed : (running_ ? runSpeed : walkSpeed);
    Vector3 wish = transform().forward() * move.y + transform().right() * move.x;
    wish.y = 0;
    wish = math::Normalized(wish) * (glm::length(move) * speed);

    const bool grounded = cc->isGrounded();
    velocity_.x = wish.x;
    velocity_.z = wish.z;
    if (grounded) {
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
    if ((flags & kCollisionAbove) && velocity_.y > 0) velocity_.y = 0;
    wasGrounded_ = grounded;
}

}  // namespace sv
