/*
 * Makes one decision per frame: OnFrame runs AIHandler, which checks for death, picks a target
 * from the field of view, reacts to lost health, and then either patrols or hands over to Engage.
 * Engage chooses by distance between moving and firing. Movement goes through the navigation agent
 * and shots through attack, both set up in OnStart. Once Die has run, later frames do nothing
 * more.
 */
#include "enemies/AIBehaviour.hpp"

#include "enemies/AIAnimatorHandler.hpp"
#include "enemies/FieldOfView.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/IHealth.hpp"

void AIBehaviour::OnStart() {
    if (auto* h = Get<IHealth>()) health = h;
    if (auto* f = Get<::FieldOfView>()) fieldOfView = f;
    if (auto* a = Get<AIAnimatorHandler>()) animatorHandler = a;
    if (auto* n = Get<sv::NavAgent>()) navMeshAgent = n;
    if (auto* s = Get<sv::AudioSource>()) audioSource = s;
    if (!_collider)
        if (auto* c = Get<sv::Collider>()) _collider = c;
    patrol.Initialize(&transform(), navMeshAgent.get());
    attack.Initialize(audioSource.get());
    // Kinematic bones follow the animation and ignore forces until StartRagdoll frees them.
    SetBoneKinematic(true);
    if (IHealth* h = health.get()) lastHealth = static_cast<float>(h->Health());
}

void AIBehaviour::AIHandler() {
    IHealth* h = health.get();
    if (!h) return;
    if (!h->IsAlive()) {
        // c_Bool lets Die run once, though the dead agent keeps getting frames until it is
        // removed.
        if (!c_Bool) Die();
        return;
    }
    ::FieldOfView* view = fieldOfView.get();
    // The first target still in the scene; a destroyed one reads empty and is passed over.
    target = nullptr;
    if (view)
        for (const auto& t : view->visibleTargets)
            if (t) {
                target = t;
                break;
            }
    LookBehindByHit();
    sv::NavAgent* agent = navMeshAgent.get();
    sv::Transform* t = target.get();
    if (!t) {
        if (agent) agent->isStopped = false;
        patrol.PatrolHandler();
        return;
    }
    Engage(*t);
}

void AIBehaviour::Engage(sv::Transform& t) {
    sv::NavAgent* agent = navMeshAgent.get();
    const sv::Vector3 at = t.position();
    const sv::Vector3 self = transform().position();
    const float d = sv::math::Distance(self, at);
    // With shootDistance 20 the agent backs off up to 10, stands and fires up to 20, and follows
    // up to maxFollowDistance; a distance right on a limit falls in the nearer band.
    if (d <= shootDistance * 0.5f) {
        // Too close: back off a couple of metres straight away from the target, still firing.
        sv::Vector3 away = self - at;
        away.y = 0;
        const sv::Vector3 back = sv::math::Normalized(away);
        if (agent) {
            agent->isStopped = false;
            // With no horizontal gap to the target there is no direction away from it, so the
            // agent retreats backwards from its own facing.
            agent->HeadFor(self + (glm::dot(back, back) > 0 ? back : -transform().forward()) * 2.0f);
        }
        attack.Shoot(at);
    } else if (d <= shootDistance) {
        LootAt(at, 3);
        if (agent) agent->isStopped = true;
        attack.Shoot(at);
    } else if (d <= maxFollowDistance) {
        if (agent) {
            agent->isStopped = false;
            agent->HeadFor(at);
        }
    } else {
        if (agent) agent->isStopped = false;
        target = nullptr;
    }
}

void AIBehaviour::LookBehindByHit() {
    IHealth* h = health.get();
    if (!h) return;
    const float now = static_cast<float>(h->Health());
    if (lastHealth > now) {
        // Hurt: turn toward whatever is behind.
        LootAt(transform().position() - 2.0f * transform().forward(), 3);
        lastHealth = now;
    }
}

void AIBehaviour::LootAt(const sv::Vector3& point, float damping) {
    sv::Vector3 dir = point - transform().position();
    dir.y = 0;
    if (glm::dot(dir, dir) < 1e-8f) return;
    const sv::Quaternion want = sv::math::LookRotation(dir);
    // At damping 3 a 0.02 s frame turns 6% of the remaining angle, so the turn eases out.
    transform().SetRotation(sv::math::Slerp(transform().rotation(), want, sv::Time().FrameTime() * damping));
}

void AIBehaviour::SetBoneKinematic(bool active) {
    for (sv::Rigidbody* body : object().GetAllInChildren<sv::Rigidbody>(true)) body->SetKinematic(active);
}

void AIBehaviour::StartRagdoll() {
    // The animator stops first, or it would keep posing the bones that physics now moves.
    if (auto* a = GetInChildren<sv::Animator>(true)) a->SetEnabled(false);
    SetBoneKinematic(false);
}

void AIBehaviour::Die() {
    c_Bool = true;
    // This also stops AIAnimatorHandler from moving the body to the agent's position, which would
    // drag the rag doll along.
    if (sv::NavAgent* agent = navMeshAgent.get()) agent->SetEnabled(false);
    if (sv::Collider* c = _collider.get()) c->SetEnabled(false);
    StartRagdoll();
    target = nullptr;
    sv::Destroy(object(), timeBeforeDestory);
    if (onDied) onDied(*this);
}
