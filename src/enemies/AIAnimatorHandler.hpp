#pragma once
// Animates a basic agent from its navigation agent's motion: the planned step, seen in the
// body's own frame and smoothed, becomes the "Speed" and "Direction" of its animator; the body
// goes where the agent is (the animation's own motion is discarded); feet on the ground, head
// toward the target.
#include "platform/anim/Animator.hpp"
#include "platform/core/Object.hpp"
#include "player/InverseKinematics.hpp"

class AIBehaviour;
namespace sv {
class NavAgent;
}

class AIAnimatorHandler : public sv::Component,
                          public sv::AnimatorMoveListener,
                          public sv::AnimatorIKListener {
  public:
    InverseKinematics inverseKinematics;
    bool isAiming = false, isCrouching = false;
    sv::Vector2 smoothDeltaPosition{0};
    sv::Vector2 velocity{0};
    sv::Ref<sv::Animator> animator;
    sv::Ref<sv::NavAgent> navMeshAgent;
    sv::Ref<AIBehaviour> behaviour;

    bool IsAiming() const { return isAiming; }
    void SetIsAiming(bool v) { isAiming = v; }
    bool IsCrouching() const { return isCrouching; }
    void SetIsCrouching(bool v) { isCrouching = v; }
    float Speed() const { return velocity.y; }
    float Direction() const { return velocity.x; }

    void OnStart() override;
    void OnFrame() override;
    void OnAnimatorMove(sv::Animator& animator) override;
    void OnAnimatorIK(sv::Animator& animator, int layerIndex) override;
};
