/*
 * Lets the agent run ahead of the body and reads the gap between them as movement. OnFrame has to
 * measure the gap before OnAnimatorMove closes it by moving the body to the agent, so that the
 * next frame measures a fresh step.
 */
#include "enemies/AIAnimatorHandler.hpp"

#include <algorithm>

#include "enemies/AIBehaviour.hpp"
#include "platform/core/Engine.hpp"
#include "platform/nav/NavAgent.hpp"

void AIAnimatorHandler::OnStart() {
    if (auto* a = Get<sv::Animator>()) animator = a;
    if (auto* n = Get<sv::NavAgent>()) navMeshAgent = n;
    if (auto* b = Get<AIBehaviour>()) behaviour = b;
    if (sv::Animator* a = animator.get()) {
        inverseKinematics.Init(*a);
        // As the player's body is left out of its own foot rays, so is the agent's.
        inverseKinematics.ignoreLayer &= ~(1u << object().layer());
    }
    smoothDeltaPosition = sv::Vector2(0);
    velocity = sv::Vector2(0);
    // With updatePosition on, the agent would move the transform itself and the gap would read
    // zero.
    if (sv::NavAgent* n = navMeshAgent.get()) n->updatePosition = false;
}

void AIAnimatorHandler::OnFrame() {
    sv::NavAgent* agent = navMeshAgent.get();
    if (!agent || !agent->enabled()) return;
    const float dt = sv::Time().FrameTime();
    const sv::Vector3 w = agent->nextPosition() - transform().position();
    const sv::Vector2 local(glm::dot(transform().right(), w), glm::dot(transform().forward(), w));
    // A 0.03 s frame blends in 20% of the new step; from 0.15 s up the step is taken whole.
    const float s = std::clamp(std::min(1.0f, dt / 0.15f), 0.0f, 1.0f);
    smoothDeltaPosition = sv::math::Lerp(smoothDeltaPosition, local, s);
    // A near-zero frame time keeps the last velocity instead of dividing by it.
    if (dt > 0.00001f) velocity = smoothDeltaPosition / dt;
    if (sv::Animator* a = animator.get()) {
        a->Set("Speed", velocity.y);
        a->Set("Direction", velocity.x);
    }
}

void AIAnimatorHandler::OnAnimatorMove(sv::Animator&) {
    // The agent decides where the body is; the clips only show the pace.
    sv::NavAgent* agent = navMeshAgent.get();
    if (agent && agent->enabled()) transform().SetPosition(agent->nextPosition());
}

void AIAnimatorHandler::OnAnimatorIK(sv::Animator&, int) {
    inverseKinematics.FootIK();
    if (const AIBehaviour* b = behaviour.get())
        if (sv::Transform* t = b->Target()) inverseKinematics.lookTarget = t;
    if (inverseKinematics.lookTarget) inverseKinematics.HeadIK();
}
