#include "enemies/IK.hpp"

namespace {
void PlaceHand(sv::Animator& a, sv::AvatarIKGoal goal, bool active, const sv::Ref<sv::Transform>& target) {
    if (!active) {
        a.SetIKPositionWeight(goal, 0);
        a.SetIKRotationWeight(goal, 0);
        a.SetLookAtWeight(0);
        return;
    }
    // A hand without a target is left to the animation.
    const sv::Transform* t = target.get();
    if (!t) return;
    a.SetIKPositionWeight(goal, 1);
    a.SetIKRotationWeight(goal, 1);
    a.SetIKPosition(goal, t->position());
    a.SetIKRotation(goal, t->rotation());
}
}  // namespace

void IK::OnCreate() {
    if (!animator) animator = Get<sv::Animator>();
}

void IK::OnAnimatorIK(sv::Animator&, int) {
    sv::Animator* a = animator.get();
    if (!a) return;
    PlaceHand(*a, sv::AvatarIKGoal::LeftHand, ikActive, leftHandObj);
    PlaceHand(*a, sv::AvatarIKGoal::RightHand, ikActive, rightHandObj);
}
