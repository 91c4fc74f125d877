// The soldier's legs: the steering's move vector becomes forward and turn amounts for the
// locomotion blend, and the distance the animation covers becomes rigid-body velocity.
#include <cmath>

#include "enemies/NPC.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

void NPC::MotorStart() {
    m_Rigidbody = Get<sv::Rigidbody>();
    m_Capsule = Get<sv::CapsuleCollider>();
    if (const sv::CapsuleCollider* c = m_Capsule.get()) {
        m_CapsuleHeight = c->height();
        m_CapsuleCenter = c->center();
    }
    if (sv::Rigidbody* rb = m_Rigidbody.get()) rb->SetConstraints(rb->constraints() | sv::kFreezeRotation);
    m_OrigGroundCheckDistance = m_GroundCheckDistance;
}

void NPC::Move(sv::Vector3 move, bool crouch, bool jump) {
    sv::Animator* anim = animator.get();
    if (anim) anim->Set("LookAtTarget", lookAtTarget);
    sv::Transform& t = transform();
    const float dt = sv::Time().FrameTime();

    // A long wish walks no faster than a unit one.
    if (sv::math::Magnitude(move) > 1.0f) move = sv::math::Normalized(move);
    move = t.InverseTransformDirection(move);
    CheckGroundStatus();
    move = sv::math::ProjectOnPlane(move, m_GroundNormal);

    if (lookAtTarget) {
        if (const sv::SceneObject* p = player.get()) {
            sv::Vector3 to = p->transform().position() - t.position();
            to.y = 0;
            if (sv::math::Normalized(to) != sv::Vector3(0))
                t.SetRotation(sv::math::Slerp(t.rotation(), sv::math::LookRotation(to), dt * 4.0f));
        }
    } else {
        m_TurnAmount = std::atan2(move.x, move.z);
    }
    m_ForwardAmount = move.z;

    // Extra turn on top of the animation's own (the amount is in radians, used as degrees).
    const float turnSpeed = sv::math::Lerp(m_StationaryTurnSpeed, m_MovingTurnSpeed, m_ForwardAmount);
    t.Rotate(sv::Vector3(0, m_TurnAmount * turnSpeed * dt, 0));

    if (m_IsGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement();

    ScaleCapsuleForCrouching(crouch);
    UpdateAnimator(move);
}

void NPC::CheckGroundStatus() {
    sv::RayHit hit;
    const sv::Vector3 from = transform().position() + sv::math::kUp * 0.1f;
    sv::Animator* anim = animator.get();
    if (sv::Physics::CastRay(from, sv::math::kDown, hit, m_GroundCheckDistance)) {
        m_GroundNormal = hit.normal;
        m_IsGrounded = true;
        if (anim) anim->applyRootMotion = true;
    } else {
        m_IsGrounded = false;
        m_GroundNormal = sv::math::kUp;
        if (anim) anim->applyRootMotion = false;
    }
}

void NPC::HandleGroundedMovement(bool crouch, bool jump) {
    const sv::Animator* anim = animator.get();
    const bool inGroundedState = anim && anim->CurrentState(0).IsName("Grounded");
    if (!jump || crouch || !inGroundedState) return;
    if (sv::Rigidbody* rb = m_Rigidbody.get()) {
        const sv::Vector3 v = rb->velocity();
        rb->SetVelocity({v.x, m_JumpPower, v.z});
    }
    m_IsGrounded = false;
    if (sv::Animator* a = animator.get()) a->applyRootMotion = false;
    m_GroundCheckDistance = 0.1f;
}

void NPC::HandleAirborneMovement() {
    sv::Rigidbody* rb = m_Rigidbody.get();
    if (!rb) return;
    const sv::Vector3 g = sv::Physics::gravity();
    rb->ApplyForce(g * m_GravityMultiplier - g);
    m_GroundCheckDistance = rb->velocity().y < 0 ? m_OrigGroundCheckDistance : 0.01f;
}

void NPC::ScaleCapsuleForCrouching(bool crouch) {
    sv::CapsuleCollider* capsule = m_Capsule.get();
    if (!capsule) return;
    if (m_IsGrounded && crouch) {
        // Held down: stay crouched (halving again every frame would shrink the capsule away).
        if (m_Crouching) return;
        capsule->SetHeight(capsule->height() / 2.0f);
        capsule->SetCenter(capsule->center() / 2.0f);
        m_Crouching = true;
        return;
    }
    // Head room above a crouching soldier. The mask is the index of the "Default" layer (0),
    // not its bit, so the cast sees nothing and the soldier always stands up again.
    const float r = capsule->radius() * k_Half;
    const sv::Vector3 from =
        (m_Rigidbody ? m_Rigidbody->position() : transform().position()) + sv::math::kUp * r;
    sv::RayHit hit;
    constexpr uint32_t kDefaultLayerIndexAsMask = 0;
    if (sv::Physics::SweepSphere(from, r, sv::math::kUp, hit, m_CapsuleHeight - r, kDefaultLayerIndexAsMask,
                                sv::TriggerQuery::Skip)) {
        m_Crouching = true;
        return;
    }
    capsule->SetHeight(m_CapsuleHeight);
    capsule->SetCenter(m_CapsuleCenter);
    m_Crouching = false;
}

void NPC::UpdateAnimator(const sv::Vector3& move) {
    sv::Animator* anim = animator.get();
    if (!anim) return;
    const float dt = sv::Time().FrameTime();
    anim->Set("Forward", m_ForwardAmount, 0.1f, dt);
    anim->Set("Turn", m_TurnAmount, 0.1f, dt);
    anim->Set("Horizontal", move.x, 0.1f, dt);
    anim->Set("Crouch", m_Crouching);
    anim->Set("OnGround", m_IsGrounded);
    if (!m_IsGrounded)
        if (const sv::Rigidbody* rb = m_Rigidbody.get()) anim->Set("Jump", rb->velocity().y);
    // Which leg leads: the run cycle's phase, offset so that the left foot leads the first half.
    const float phase =
        sv::math::Repeat(anim->CurrentState(0).normalizedTime + m_RunCycleLegOffset, 1.0f);
    const float jumpLeg = (phase < k_Half ? 1.0f : -1.0f) * m_ForwardAmount;
    if (m_IsGrounded) anim->Set("JumpLeg", jumpLeg);
    anim->speed = (m_IsGrounded && sv::math::Magnitude(move) > 0) ? m_AnimSpeedMultiplier : 1.0f;
}

void NPC::OnAnimatorMove(sv::Animator& a) {
    const float dt = sv::Time().FrameTime();
    if (!m_IsGrounded || !(dt > 0)) return;
    sv::Rigidbody* rb = m_Rigidbody.get();
    if (!rb) return;
    sv::Vector3 v = a.deltaPosition() * m_MoveSpeedMultiplier / dt;
    v.y = rb->velocity().y;
    rb->SetVelocity(v);
}
