/*
 * Checks that a ConeTwistJoint keeps its anchor point together, either between a body and a fixed
 * point in the world or between two bodies. Bone creates a capsule without a Rigidbody, and the
 * tests add the body themselves, so they decide when it exists and whether it is kinematic. The
 * joint is set up, steps are run, and the distance at the pivot is measured as the bodies move.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"
#include "platform/physics/ConeTwistJoint.hpp"

using namespace sv;

namespace svtest {
namespace {

class JointTest : public PhysicsTest {
  protected:
    SceneObject& Bone(const std::string& name, const Vector3& pos, Transform* parent = nullptr) {
        SceneObject& o = CreateObject(name, parent);
        // The position is in world space even when a parent is given, so the tests can place limbs
        // without working out local offsets.
        o.transform().SetPosition(pos);
        o.AddComponent<CapsuleCollider>(0.1f, 0.6f, 1);
        return o;
    }
};

TEST_F(JointTest, AJointHoldsABodyToTheWorldLikeAPendulum) {
    SceneObject& bob = Bone("Bob", {1, 5, 0});
    bob.AddComponent<Rigidbody>();
    auto& joint = bob.AddComponent<ConeTwistJoint>();
    joint.SetAnchor({-1, 0, 0});  // the pivot at (0, 5, 0)
    // Limits this wide leave the swing nearly free, so that the test is about the pivot distance.
    joint.SetSwingLimits(170, 170);
    joint.SetTwistLimit(170);
    float lowest = 5;
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        const Vector3 p = bob.transform().position();
        EXPECT_NEAR(math::Distance(p, {0, 5, 0}), 1.0f, 0.05f) << "step " << i;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_TRUE(joint.active());
    // Hanging straight down the bob would be at y = 4, so 4.2 asks for nearly the whole quarter
    // circle.
    EXPECT_LT(lowest, 4.2f);  // it swung down
    joint.SetEnabled(false);
    EXPECT_FALSE(joint.active());
    // One second of free fall is about 4.9 m, more than enough to leave the pendulum's circle.
    Steps(50);
    EXPECT_LT(bob.transform().position().y, 3.0f);  // let go, it falls
}

TEST_F(JointTest, ARagdollLimbStaysOnItsTorsoOnceBothTurnDynamic) {
    Floor();
    SceneObject& torso = Bone("Torso", {0, 3, 0});
    auto& torsoBody = torso.AddComponent<Rigidbody>();
    torsoBody.SetKinematic(true);
    SceneObject& arm = Bone("Arm", {0.45f, 3.2f, 0}, &torso.transform());
    arm.transform().SetEulerAngles({0, 0, 90});
    arm.transform().SetPosition({0.45f, 3.2f, 0});
    auto& armBody = arm.AddComponent<Rigidbody>();
    armBody.SetKinematic(true);
    auto& shoulder = arm.AddComponent<ConeTwistJoint>(&torsoBody);
    // Turned by 90 degrees about z, the local y axis points along -x, so the anchor lands at x =
    // 0.45 - 0.35 = 0.1, exactly the torso's radius.
    shoulder.SetAnchor({0, 0.35f, 0});  // the arm's top end, at the torso's side
    Steps(5);
    EXPECT_TRUE(shoulder.active());
    const Vector3 pivot = arm.transform().TransformPoint({0, 0.35f, 0});
    // The pivot is stored in the torso's own space so that it can be followed once the torso moves
    // and turns.
    const Vector3 onTorso = torso.transform().InverseTransformPoint(pivot);
    // Death: both let go of the animation.
    torsoBody.SetKinematic(false);
    armBody.SetKinematic(false);
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        const Vector3 a = arm.transform().TransformPoint({0, 0.35f, 0});
        const Vector3 b = torso.transform().TransformPoint(onTorso);
        // The same point is worked out through the arm and through the torso; the gap between the
        // two results is how far the joint has stretched. The assertion stops at the first bad
        // step.
        ASSERT_LT(math::Distance(a, b), 0.08f) << "step " << i;
    }
    EXPECT_LT(torso.transform().position().y, 0.5f);  // on the floor, in one piece
    EXPECT_TRUE(shoulder.active());
}

TEST_F(JointTest, AJointWithoutABodyHoldsNothingAndSaysWhy) {
    LogCapture log;
    SceneObject& loose = Bone("Loose", {0, 1, 0});
    auto& joint = loose.AddComponent<ConeTwistJoint>();
    Steps(3);
    EXPECT_FALSE(joint.active());
    // Three steps ran without a body, yet the message appears once.
    EXPECT_EQ(log.Count("has no rigid body"), 1u);
    // Adding the body later makes it take hold.
    loose.AddComponent<Rigidbody>();
    // The joint looks for its body again when the world steps, so adding one needs no further
    // call.
    Steps(1);
    EXPECT_TRUE(joint.active());
}

}  // namespace
}  // namespace svtest
