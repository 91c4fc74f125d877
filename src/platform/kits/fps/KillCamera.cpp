/*
 * Moves the camera up and back from the body while playing, then puts everything back. Init must
 * come first, since it records the camera and the local pose that Reset restores. Play shows the
 * body and switches off the listed components, and Reset undoes both.
 */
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
    // A second Play would clear switchedOff_ and find the components already off, so Reset could
    // no longer switch them on.
    if (playing_) return;
    playing_ = true;
    if (SceneObject* b = body.get()) b->SetActive(true);
    // Only what was on is switched back on later.
    switchedOff_.clear();
    for (auto& ref : offWhilePlaying)
        if (Component* c = ref.get(); c && c->enabled()) {
            c->SetEnabled(false);
            switchedOff_.push_back(ref);
        }
}

void KillCamera::Reset() {
    playing_ = false;
    if (Transform* cam = camera_.get()) {
        cam->SetLocalPosition(startLocalPos_);
        cam->SetLocalRotation(startLocalRot_);
    }
    if (SceneObject* b = body.get()) b->SetActive(false);
    for (auto& ref : switchedOff_)
        if (Component* c = ref.get()) c->SetEnabled(true);
    switchedOff_.clear();
}

void KillCamera::OnLateFrame() {
    if (!playing_) return;
    Transform* cam = camera_.get();
    if (!cam) return;
    const float dt = Time().FrameTime();
    const Vector3 focus = body ? body->transform().position() : cam->position();
    Vector3 back = cam->parent() ? -cam->parent()->forward() : math::kBack;
    // Flattened so that a tilted parent does not change the height of the goal, which comes from
    // riseHeight alone.
    back.y = 0;
    const Vector3 goal = focus + Vector3(0, riseHeight, 0) + math::Normalized(back) * backDistance;
    cam->SetPosition(math::MoveTowards(cam->position(), goal, moveSpeed * dt));
    // Measured after the move, so the camera aims from its new position.
    const Quaternion look = math::LookRotation(focus - cam->position());
    // The cap matters for frames longer than 0.25 s, where dt * 4 would pass 1 and overshoot the
    // target.
    cam->SetRotation(math::Slerp(cam->rotation(), look, std::min(1.0f, dt * 4.0f)));
}

}  // namespace sv
