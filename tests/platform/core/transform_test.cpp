/*
 * Pins down the transform hierarchy and the maths helpers under it. The first tests fix the
 * rotation order and the world and local poses through a parent; the later ones change parents,
 * sibling order and visibility. Poses are compared within a tolerance, while parents and children
 * are compared by address. The maths helpers are tested without a world.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.hpp"

using namespace svtest;
using sv::Vector3;

namespace {
// Compares each axis with an absolute tolerance, so a failure names the component that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformTest : public TestWorld {};

TEST_F(TransformTest, EulerAnglesApplyZThenXThenY) {
    // Yaw 90 turns forward to the right; pitch 90 turns forward down; roll 90 turns right up.
    ExpectNear(sv::math::Euler(0, 90, 0) * sv::math::kForward, {1, 0, 0});
    ExpectNear(sv::math::Euler(90, 0, 0) * sv::math::kForward, {0, -1, 0});
    ExpectNear(sv::math::Euler(0, 0, 90) * sv::math::kRight, {0, 1, 0});
    // z first: roll then pitch then yaw.
    const sv::Quaternion q = sv::math::Euler(30, 45, 60);
    // The rightmost factor of a quaternion product acts first, so this reads roll 60, then pitch
    // 30, then yaw 45.
    const sv::Quaternion manual = sv::math::AngleAxis(45, sv::math::kUp) * sv::math::AngleAxis(30, sv::math::kRight) *
                                  sv::math::AngleAxis(60, sv::math::kForward);
    EXPECT_LT(sv::math::Angle(q, manual), 1e-2f);
    const std::vector<Vector3> cases = {{30, 45, 60}, {0, 270, 0}, {350, 10, 5}, {80, 200, 300}, {0, 0, 0}};
    for (const Vector3& e : cases) {
        // Several angle triples can describe one rotation, so the way back is compared as a
        // rotation and not number by number. Each angle must still land in 0 up to but not
        // including 360: 350 may not come back as -10.
        const Vector3 back = sv::math::EulerAngles(sv::math::Euler(e));
        EXPECT_LT(sv::math::Angle(sv::math::Euler(back), sv::math::Euler(e)), 0.05f);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(back[i] >= 0 && back[i] < 360);
    }
}

TEST_F(TransformTest, WorldPoseThroughParents) {
    auto& p = world().Create("p");
    auto& c = world().Create("c", &p.transform());
    p.transform().SetPosition({10, 0, 0});
    p.transform().SetEulerAngles({0, 90, 0});
    c.transform().SetLocalPosition({0, 0, 1});
    // The parent's yaw of 90 turns the local (0, 0, 1) into (1, 0, 0), and its position adds 10 on
    // x, which makes (11, 0, 0).
    ExpectNear(c.transform().position(), {11, 0, 0});
    ExpectNear(c.transform().forward(), {1, 0, 0});
    c.transform().SetPosition({10, 5, 0});
    // Setting a world position solves for the local one: (10, 5, 0) less the parent's (10, 0, 0)
    // leaves (0, 5, 0), and a yaw does not change y.
    ExpectNear(c.transform().localPosition(), {0, 5, 0});
    ExpectNear(p.transform().InverseTransformPoint(p.transform().TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
    auto& a = world().Create("a");
    a.transform().SetPosition({5, 0, 0});
    auto& b = world().Create("b");
    b.transform().SetPosition({1, 1, 1});
    // With true the object stays where it is in the world, so its local x becomes 1 - 5 = -4.
    b.transform().SetParent(&a.transform(), true);
    ExpectNear(b.transform().position(), {1, 1, 1});
    ExpectNear(b.transform().localPosition(), {-4, 1, 1});
    auto& d = world().Create("d");
    d.transform().SetLocalPosition({1, 1, 1});
    // With false the local position stays (1, 1, 1) and the object moves in the world, to 5 + 1 =
    // 6 on x.
    d.transform().SetParent(&a.transform(), false);
    ExpectNear(d.transform().position(), {6, 1, 1});
    // The refused call must also leave the old parent in place, not detach the object.
    b.transform().SetParent(&b.transform());
    EXPECT_EQ(b.transform().parent(), &a.transform()) << "an object cannot be its own parent";
}

TEST_F(TransformTest, ChildrenByIndexAndPath) {
    auto& root = world().Create("HUD");
    auto& panel = world().Create("Panel", &root.transform());
    world().Create("First", &panel.transform());
    auto& second = world().Create("Second", &panel.transform());
    EXPECT_EQ(panel.transform().childCount(), 2);
    EXPECT_EQ(panel.transform().GetChild(1), &second.transform());
    EXPECT_EQ(panel.transform().GetChild(2), nullptr);
    EXPECT_EQ(root.transform().Find("Panel/Second"), &second.transform());
    EXPECT_EQ(root.transform().Find("Panel/Missing"), nullptr);
    second.transform().SetSiblingIndex(0);
    EXPECT_EQ(panel.transform().GetChild(0), &second.transform());
}

TEST_F(TransformTest, ReparentingUnderHiddenParentHidesSubtree) {
    auto& hidden = world().Create("hidden");
    hidden.SetActive(false);
    auto& obj = world().Create("obj");
    obj.transform().SetParent(&hidden.transform());
    EXPECT_FALSE(obj.activeInHierarchy());
    // The object's own active flag was not touched by the hidden parent, so leaving that parent is
    // enough to show it again.
    obj.transform().SetParent(nullptr);
    EXPECT_TRUE(obj.activeInHierarchy());
}

TEST(MathTest, HelpersMatchTheirContracts) {
    using namespace sv::math;
    EXPECT_FLOAT_EQ(Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    // Only 1 is left to go, so a step of 3 stops at the target and does not overshoot.
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10);
    // Takes the short way across the wrap: 350 to 10 is +20, not -340.
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_NEAR(Angle(Vector3(1, 0, 0), Vector3(0, 1, 0)), 90, 1e-4);
    // A zero vector has no direction; the answer is a plain 0 and not NaN.
    EXPECT_EQ(Angle(Vector3(0), Vector3(0, 1, 0)), 0);
    ExpectNear(LookRotation({1, 0, 0}) * kForward, {1, 0, 0});
    // A zero direction falls back to no rotation, so forward stays forward.
    ExpectNear(LookRotation({0, 0, 0}) * kForward, {0, 0, 1});
    EXPECT_NEAR(Angle(RotateTowards(kIdentity, Euler(0, 90, 0), 30), Euler(0, 30, 0)), 0, 0.05);
    float v = 0, x = 0;
    // The spring keeps its speed in v between calls, so the same variable must be passed each
    // time. 600 steps of 1/60 are ten seconds, ample for a 0.3 spring to settle.
    for (int i = 0; i < 600; ++i) x = SpringTowards(x, 1, v, 0.3f, 1 / 60.0f);
    EXPECT_NEAR(x, 1, 1e-3);
    ExpectNear(Slerp(Vector3(1, 0, 0), Vector3(0, 1, 0), 0.5f), {0.70710678f, 0.70710678f, 0});
}
