/*
 * Casts a ray from the aim point on each frame and turns the view through the first-person
 * controller. Hitting an aim box stores its root as the target and starts a pull, which Pull
 * spreads over the following frames until pullSeconds have passed. The time field gates both the
 * return of a hidden box and the next lock, so a new lock has to wait until it has built up to
 * half a second again.
 */
#include "player/LookAtScript.hpp"

#include "platform/core/Engine.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"

void LookAtScript::OnCreate() {
    // One per scene: a second one removes itself and the first stays.
    if (LookAtScript* other = instance.get(); other && other != this) {
        sv::Destroy(object());
        return;
    }
    instance = this;
    if (!attackPoint) attackPoint = &transform();
    controller_ = GetInParent<sv::FirstPersonController>();
}

void LookAtScript::OnDestroyed() {
    // The duplicate that OnCreate removes also comes through here and must not clear the first
    // one's registration.
    if (instance.get() == this) instance = nullptr;
}

void LookAtScript::OnFrame() {
    if (!isAimAssistOn) return;
    const float dt = sv::Time().FrameTime();
    sv::Transform& from = attackPoint ? *attackPoint : transform();
    sv::RayHit hit;
    if (sv::Physics::CastRay(from.position(), from.forward(), hit, 500.0f)) {
        sv::Collider* c = hit.collider();
        sv::SceneObject& obj = c->object();
        // Comes before the lock below, which overwrites Cards: the previous box has to be shown
        // again while it is still known.
        if (Cards && time >= 0.5f) Cards->SetActive(true);
        if (obj.HasTag("AIBox") && time >= 0.5f) {
            lockOnTarget = &obj.transform().root().object();
            sv::Transform* parent = obj.transform().parent();
            Cards = parent ? &parent->object() : &obj;
            Cards->SetActive(false);
            time = 0;
            check = true;
            // A new lock restarts the pull, even if the last one was still running.
            lockTimer_ = 0;
        }
        if (!obj.HasTag("Chest") && !obj.HasTag("Upper") && !obj.HasTag("Lower") && !obj.HasTag("Head"))
            time += dt;
    }
    if (check) Pull(dt);
}

void LookAtScript::CalculateAngle() {
    sv::FirstPersonController* fps = controller_.get();
    const sv::SceneObject* target = lockOnTarget.get();
    if (!fps || !target) return;
    sv::Transform& body = fps->transform();
    originalCharacterRotation = body.localRotation();
    originalCameraRotation = transform().localRotation();
    const sv::Vector3 u = body.up();
    const sv::Vector3 d = target->transform().position() - body.position();
    // Takes out the part of d along the body's up: with up (0, 1, 0) and d (3, 2, 4), f is (3, 0,
    // 4).
    const sv::Vector3 f = d - glm::dot(u, d) * u;
    if (glm::length(f) < 1e-4f) return;  // straight above or below: no yaw to turn to
    qCharacter = sv::math::LookRotation(f, u);
}

void LookAtScript::Pull(float dt) {
    lockTimer_ += dt;
    sv::FirstPersonController* fps = controller_.get();
    if (fps && lockOnTarget) {
        // A yaw-only turn toward the target, eased at half the usual rate.
        CalculateAngle();
        const sv::Vector3 f = fps->transform().forward();
        const sv::Vector3 want = qCharacter * sv::math::kForward;
        const float delta = sv::math::DeltaAngle(std::atan2(f.x, f.z) * sv::math::kRad2Deg,
                                                 std::atan2(want.x, want.z) * sv::math::kRad2Deg);
        // With smoothing 5 and a frame of 0.02 s the factor is 0.05, so a heading 20 degrees off
        // gives a step of 1. The clamp keeps a long frame from turning past the target.
        fps->AddLook(delta * sv::math::Clamp01(smoothing * 0.5f * dt), 0);
    }
    if (lockTimer_ >= pullSeconds) {
        lockTimer_ = 0;
        check = false;
    }
}
