/*
 * Feeds an animator with foot and look goals, using the bones and ray mask that Init caches, so
 * Init has to run before either pass. FootIK reads each foot's weight from the animation's own
 * curves and hands it to PlaceFoot, which finds the ground and sets the goal's weights, turn and
 * target. HeadIK needs no ray and passes the look weights and target straight on.
 */
#include "player/InverseKinematics.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"

void InverseKinematics::Init(sv::Animator& a) {
    animator = &a;
    leftFoot = a.BoneTransform(sv::Bone::LeftFoot);
    rightFoot = a.BoneTransform(sv::Bone::RightFoot);
    const int playerLayer = sv::engine().world.NameToLayer("Player");
    // Every layer but the player's, or all of them when no such layer exists. Layer 8 would give
    // ~0x100, which is 0xFFFFFEFF.
    ignoreLayer = playerLayer >= 0 ? ~(1u << playerLayer) : ~0u;
}

void InverseKinematics::FootIK() {
    if (!active || !footIKActive) return;
    sv::Animator* a = animator.get();
    if (!a) return;
    // A body whose animation has no foot curves keeps its feet as animated.
    leftFootWeight = a->HasParameter("IK Left Foot") ? a->GetFloat("IK Left Foot") : 0.0f;
    rightFootWeight = a->HasParameter("IK Right Foot") ? a->GetFloat("IK Right Foot") : 0.0f;
    PlaceFoot(static_cast<int>(sv::IkGoal::LeftFoot), leftFoot.get(), leftFootPivot.get(), leftFootWeight);
    PlaceFoot(static_cast<int>(sv::IkGoal::RightFoot), rightFoot.get(), rightFootPivot.get(),
              rightFootWeight);
}

void InverseKinematics::PlaceFoot(int goalIndex, sv::Transform* foot, sv::Transform* pivot, float weight) {
    sv::Animator* a = animator.get();
    if (!a || !foot) return;
    const auto goal = static_cast<sv::IkGoal>(goalIndex);
    a->SetIkWeight(goal, weight);
    a->SetIkTurnWeight(goal, weight);
    // Without a pivot the ray starts half a unit above the foot, so ground a little higher than
    // the animated foot is still found.
    const sv::Vector3 from = pivot ? pivot->position() : foot->position() + sv::Vector3(0, 0.5f, 0);
    // The body's own colliders stand between the pivot and the ground: they do not count. The
    // nearest hit is enough unless the body's own layer is among those looked at.
    const sv::Transform& self = foot->root();
    const sv::Vector3 down(0, -1, 0);
    sv::RayHit nearest;
    if (!sv::Physics::CastRay(from, down, nearest, sv::Physics::kInfinity, ignoreLayer,
                              sv::TriggerQuery::Skip))
        return;
    std::vector<sv::RayHit> all;
    if (sv::Transform* t = nearest.transform(); t && &t->root() == &self)
        all =
            sv::Physics::CastRayAll(from, down, sv::Physics::kInfinity, ignoreLayer, sv::TriggerQuery::Skip);
    else
        all.push_back(nearest);
    for (const sv::RayHit& hit : all) {
        sv::Transform* t = hit.transform();
        if (t && &t->root() == &self) continue;
        const sv::Quaternion bone = foot->rotation();
        // Tilts the animated rotation so that the foot's up follows the ground's normal. Putting
        // the bone's y component back afterwards breaks the unit length, which is why the result
        // is normalized before use.
        sv::Quaternion turn = sv::math::FromToRotation(foot->up(), hit.normal) * bone;
        turn.y = bone.y;
        a->SetIkTurn(goal, sv::math::Normalize(turn));
        // Only the height comes from the hit; x and z stay as animated. Ground at 1.2 with offsetY
        // 0.1 puts the target at 1.3.
        a->SetIkTarget(goal, sv::Vector3(foot->position().x, hit.point.y, foot->position().z) +
                                 sv::Vector3(0, offsetY, 0));
        return;
    }
}

void InverseKinematics::HeadIK() {
    if (!active || !headIKActive) return;
    sv::Animator* a = animator.get();
    sv::Transform* target = lookTarget.get();
    if (!a || !target) return;
    a->SetLookWeight(upperBodyIKWeight, bodyIKWeight, headIKWeight, eyesIKWeight, clampWeight);
    a->SetLookTarget(target->position());
}
