#include "platform/kits/fps/KillCamera.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/CharacterController.hpp"

namespace sv {

void KillCamera::Init(Transform& cameraTransform, CharacterController* controller) {
    camera_ = &cameraTransform;
    controller_ = controller;
    startLocalPos_ = cameraTransform.localPosition();
    startLocalRot_ = cameraTransform.localRotation();
}

void KillCamera::Play() {
    if (playing_) return;
    playing_ = true;
    if (SceneObject* b = body.get()) b->SetActive(true);
}

void KillCamera::Reset() {
    playing_ = false;
    if (Transform* cam = camera_.get()) {
        cam->SetLocalPosition(startLocalPos_);
        cam->SetLocalRotation(startLocalRot_);
    }
    if (SceneObject* b = body.get()) b->SetActive(false);
}

void KillCamera::OnLateFrame() {
    if (!playing_) return;
    Transform* cam = camera_.get();
    if (!cam) return;
    const float dt = Time().FrameTime();
    const Vector3 focus = body ? body->transform().position() : cam->position();
    Vector3 back = cam->parent() ? -cam->parent()->forward() : math::kBack;
    back.y = 0;
    const Vector3 goal = focus + Vector3(0, riseHeight, 0) + math::Normalized(back) * backDistance;
    cam->SetPosition(math::MoveTowards(cam->position(), goal, moveSpeed * dt));
    const Quaternion look = math::LookRotation(focus - cam->position());
    cam->SetRotation(math::Slerp(cam->rotation(), look, std::min(1.0f, dt * 4.0f)));
}

}  // namespace sv
