#pragma once
// Hands on the rifle: while ikActive, each hand follows its target transform; switched off
// (reloading, a hit) the hands follow the animation.
#include "platform/anim/Animator.hpp"
#include "platform/core/Object.hpp"

class IK : public sv::Component, public sv::AnimatorIKListener {
  public:
    sv::Ref<sv::Animator> animator;
    bool ikActive = true;
    sv::Ref<sv::Transform> leftHandObj;
    sv::Ref<sv::Transform> rightHandObj;

    void OnCreate() override;
    void OnAnimatorIK(sv::Animator& animator, int layerIndex) override;
};
