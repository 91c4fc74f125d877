#include "platform/kits/squad/Ragdoll.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace sv::squad {

void StartRagdoll(SceneObject& root, const Vector3& push) {
    for (Animator* a : root.GetAllInChildren<Animator>(true)) a->SetEnabled(false);
    if (auto* nav = root.Get<NavAgent>()) nav->SetEnabled(false);
    // The standing capsule goes; the bones' own colliders carry the body now.
    for (Collider* c : root.GetAll<Collider>()) c->SetEnabled(false);
    for (Rigidbody* rb : root.GetAllInChildren<Rigidbody>()) {
        if (&rb->object() == &root) continue;
        for (Collider* c : rb->object().GetAll<Collider>())
            if (!c->isTrigger()) c->SetEnabled(true);
        rb->SetKinematic(false);
        rb->SetUseGravity(true);
        // Kinematic bodies start at rest; the hit's push sets them going.
        rb->ApplyForce(push * 0.5f, ForceKind::VelocityChange);
    }
}

}  // namespace sv::squad
