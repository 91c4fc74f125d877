/*
 * On every IK callback both hands go through PlaceHand under the one ikActive switch. The callback
 * works on the stored animator and ignores the one passed in, so without a stored one nothing
 * happens.
 */
#include "enemies/IK.hpp"

namespace {
void PlaceHand(sv::Animator& a, sv::IkGoal goal, bool active, const sv::Ref<sv::Transform>& target) {
    if (!active) {
        a.SetIkWeight(goal, 0);
        a.SetIkTurnWeight(goal, 0);
        a.SetLookWeight(0);
        return;
    }
    // A hand without a target is left to the animation.
    const sv::Transform* t = target.get();
    // Returning here leaves this hand's weights untouched.
    if (!t) return;
    a.SetIkWeight(goal, 1);
    a.SetIkTurnWeight(goal, 1);
    a.SetIkTarget(goal, t->position());
    a.SetIkTurn(goal, t->rotation());
}
}  // namespace

void IK::OnCreate() {
    if (!animator) animator = Get<sv::Animator>();
}

void IK::OnAnimatorIK(sv::Animator&, int) {
    sv::Animator* a = animator.get();
    if (!a) return;
    PlaceHand(*a, sv::IkGoal::LeftHand, ikActive, leftHandObj);
    PlaceHand(*a, sv::IkGoal::RightHand, ikActive, rightHandObj);
}
