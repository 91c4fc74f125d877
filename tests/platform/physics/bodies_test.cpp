/*
 * Drives rigid bodies through the physics world and checks where they end up after falls, bounces,
 * blasts, pushes, teleports and changes of state. A test builds its scene, changes bodies through
 * their transform or their Rigidbody, lets time pass with Steps, then reads positions and
 * velocities back. The expected values rest on a step of 0.02 s, so 50 steps are one second. Order
 * matters inside a test, since later checks start from the pose and velocity the earlier ones left
 * behind.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"

using namespace sv;

namespace svtest {
namespace {

class BodyTest : public PhysicsTest {};

TEST_F(BodyTest, ABodyFallsAndRestsOnTheFloor) {
    Floor();
    SceneObject& ball = Ball("Ball", {0, 3, 0}, 0.25f);
    Steps(10);
    EXPECT_LT(ball.transform().position().y, 3.0f);
    // Falling 2.75 m takes about 0.75 s, so 200 steps (4 s) leave time to settle and fall asleep.
    // The floor's top is at y = 0, which puts the resting centre one radius, 0.25, above it.
    Steps(200);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(math::Magnitude(ball.Get<Rigidbody>()->velocity()), 0.05f);
    // Asleep by now; new gravity wakes it.
    ASSERT_TRUE(ball.Get<Rigidbody>()->IsSleeping());
    Physics::SetGravity({0, 5, 0});
    // Twenty steps are 0.4 s, and 0.5 * 5 * 0.4 * 0.4 gives a rise of 0.4 m, from 0.25 to about
    // 0.65. A ball that stayed asleep would still be at 0.25.
    Steps(20);
    EXPECT_GT(ball.transform().position().y, 0.5f);
    EXPECT_EQ(Physics::gravity(), Vector3(0, 5, 0));
}

TEST_F(BodyTest, AThrownBodyBouncesOffAWallAndComesToRestOnTheFloor) {
    Floor();
    SceneObject& wall = Box("Wall", {0, 2, 5}, {10, 4, 1});
    wall.Get<BoxCollider>()->SetSharedMaterial(PhysicsMaterial::Create("Rubber", 0.5f, 0.9f));
    SceneObject& crate = CreateObject("Crate");
    crate.transform().SetPosition({0, 1.5f, 0});
    crate.AddComponent<BoxCollider>(Vector3(0.4f))
        .SetSharedMaterial(PhysicsMaterial::Create("Rubber", 0.5f, 0.9f));
    auto& rb = crate.AddComponent<Rigidbody>();
    rb.SetMass(2);
    // VelocityChange leaves the mass of 2 out of it, so the crate starts at 12 m/s and covers 0.24
    // m in a step. It reaches the wall after about a third of a second.
    rb.ApplyForce({0, 1, 12}, ForceKind::VelocityChange);
    float maxZ = 0;
    bool cameBack = false;
    // Looking after every step is needed because the end pose alone would show neither how deep
    // the crate got nor that it rebounded.
    for (int i = 0; i < 100; ++i) {
        Steps(1);
        maxZ = std::max(maxZ, crate.transform().position().z);
        if (rb.velocity().z < -1) cameBack = true;
    }
    EXPECT_LT(maxZ, 4.5f);  // never through the wall's face at z = 4.5
    EXPECT_TRUE(cameBack);
    Steps(400);
    // With a half side of 0.2 the crate touches the wall when its centre is at 4.5 - 0.2 = 4.3.
    // The same half side is its resting height on the floor.
    EXPECT_LT(crate.transform().position().z, 4.3f);
    EXPECT_NEAR(crate.transform().position().y, 0.2f, 0.03f);
    EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(BodyTest, AnExplosionPushesNearerBodiesHarderAndLeavesFarOnesAlone) {
    std::vector<Rigidbody*> bodies;
    for (float x : {2.0f, 4.0f, 12.0f}) {
        SceneObject& o = Ball("Ball" + std::to_string(int(x)), {x, 0, 0}, 0.25f);
        o.Get<Rigidbody>()->SetUseGravity(false);
        bodies.push_back(o.Get<Rigidbody>());
    }
    // An Impulse changes the velocity inside the call, so the checks below read it without running
    // a step.
    for (Rigidbody* rb : bodies) rb->ApplyBlast(100, {0, 0, 0}, 10, 0, ForceKind::Impulse);
    const float near = bodies[0]->velocity().x, mid = bodies[1]->velocity().x;
    // The ball at x = 4 has its nearest point 3.75 m away and gets 100 * (1 - 0.375) = 62.5,
    // against 82.5 for the ball at x = 2.
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, 0);
    // Exact equality is meant: even the nearest point of this ball, at 11.75 m, lies outside the
    // radius of 10, so it gets no push at all.
    EXPECT_EQ(bodies[2]->velocity(), Vector3(0));
    EXPECT_NEAR(bodies[0]->velocity().y, 0, 1e-4f);
    // The falloff is linear in the distance to the body's nearest point.
    EXPECT_NEAR(near, 100 * (1 - 1.75f / 10), 0.05f);
    // An upwards modifier lifts.
    bodies[1]->SetVelocity(Vector3(0));
    // The velocity was zeroed first so that only this blast is measured; the fourth argument, 3
    // instead of 0, is what brings in the upward part.
    bodies[1]->ApplyBlast(100, {0, 0, 0}, 10, 3, ForceKind::Impulse);
    EXPECT_GT(bodies[1]->velocity().y, 1.0f);
    // Radius 0: full force at any distance.
    bodies[2]->ApplyBlast(10, {0, 0, 0}, 0, 0, ForceKind::Impulse);
    EXPECT_NEAR(bodies[2]->velocity().x, 10, 1e-3f);
}

TEST_F(BodyTest, ForceModesScaleWithMassAsTheirNamesSay) {
    // Force and Acceleration work over the step and so carry the factor 0.02, while Force and
    // Impulse are divided by the mass. The results 0.1, 0.2, 5 and 10 all differ, so two swapped
    // modes would show.
    struct Case {
        ForceKind mode;
        float expected;  // speed after one step for 10 along x on a 2 kg body
    } cases[] = {
        {ForceKind::Force, 10.0f / 2 * 0.02f},
        {ForceKind::Acceleration, 10.0f * 0.02f},
        {ForceKind::Impulse, 10.0f / 2},
        {ForceKind::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SceneObject& o = Ball("Ball", {0, 0, 0}, 0.25f, 2);
        auto* rb = o.Get<Rigidbody>();
        rb->SetUseGravity(false);
        rb->ApplyForce({10, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f) << int(c.mode);
        Destroy(o);
        // Destroy removes the object only at the end of a frame. Without this frame the next ball
        // would be created on top of the old one at the origin.
        Frames(1);
    }
}

TEST_F(BodyTest, TorqueAndOffCentreImpulsesSpinABody) {
    SceneObject& o = CreateObject("Plank");
    o.AddComponent<BoxCollider>(Vector3(2, 0.2f, 0.2f));
    auto& rb = o.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    // The push acts at the plank's end, so the torque is (1, 0, 0) x (0, 1, 0) = (0, 0, 1), a
    // positive spin about z. The centre still gains the full 1 m/s.
    rb.ApplyForceAt({0, 1, 0}, {1, 0, 0}, ForceKind::Impulse);
    EXPECT_GT(rb.angularVelocity().z, 0.1f);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-3f);
    rb.SetAngularVelocity(Vector3(0));
    rb.ApplyTorque({0, 5, 0}, ForceKind::VelocityChange);
    EXPECT_NEAR(rb.angularVelocity().y, 5.0f, 1e-4f);
    rb.SetConstraints(kFreezeRotation);
    rb.SetAngularVelocity(Vector3(0));
    rb.ApplyTorque({0, 5, 0}, ForceKind::VelocityChange);
    EXPECT_EQ(rb.angularVelocity(), Vector3(0));
    rb.SetConstraints(kFreezePositionY);
    // The frozen axis drops the 3 along y within the call itself, as no step runs before the
    // check.
    rb.ApplyForce({0, 3, 1}, ForceKind::VelocityChange);
    EXPECT_NEAR(rb.velocity().y, 1.0f, 1e-3f);  // only the earlier push
}

TEST_F(BodyTest, KinematicBodiesFollowTheirTransformAndPushDynamicOnes) {
    Floor();
    SceneObject& pusher = CreateObject("Pusher");
    pusher.transform().SetPosition({-2, 0.5f, 0});
    pusher.AddComponent<BoxCollider>(Vector3(1));
    auto& kin = pusher.AddComponent<Rigidbody>();
    kin.SetKinematic(true);
    SceneObject& crate = CreateObject("Crate");
    crate.transform().SetPosition({0, 0.5f, 0});
    crate.AddComponent<BoxCollider>(Vector3(1));
    crate.AddComponent<Rigidbody>();
    Steps(20);
    for (int i = 0; i < 60; ++i) {
        // Sixty moves of 0.05 m carry the pusher 3 m, from x = -2 to x = 1, at an effective 2.5
        // m/s.
        pusher.transform().SetPosition(pusher.transform().position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);  // not pushed back
    // The pusher's front face ends at x = 1.5, so a crate that was pushed ahead has its centre
    // near 2, and one that was passed through stays near 0.
    EXPECT_GT(crate.transform().position().x, 1.5f);
    // MoveKinematic takes effect at the next step.
    kin.MoveKinematic({-5, 0.5f, 0});
    EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-4f);
    Steps(1);
    EXPECT_NEAR(pusher.transform().position().x, -5.0f, 1e-4f);
}

TEST_F(BodyTest, SettingTheTransformTeleportsADynamicBody) {
    SceneObject& ball = Ball("Ball", {0, 10, 0}, 0.25f);
    ball.Get<Rigidbody>()->SetUseGravity(false);
    ball.Get<Rigidbody>()->SetVelocity({1, 0, 0});
    Steps(5);
    ball.transform().SetPosition({50, 10, 0});
    Steps(1);
    // One step at 1 m/s adds 0.02 to the new position. Had the jump been taken for motion, the
    // speed would be about 2500 m/s instead of 1.
    EXPECT_NEAR(ball.transform().position().x, 50.02f, 1e-3f);
    EXPECT_NEAR(ball.Get<Rigidbody>()->velocity().x, 1.0f, 1e-4f);
    // Through the body: the world sees it there at once.
    ball.Get<Rigidbody>()->SetPosition({-20, 10, 0});
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({-20, 10, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &ball);
}

TEST_F(BodyTest, ARagdollLimbTurnsFromKinematicToDynamicAndBack) {
    Floor();
    SceneObject& soldier = CreateObject("Soldier");
    soldier.transform().SetPosition({0, 1, 0});
    SceneObject& arm = CreateObject("Arm", &soldier.transform());
    arm.transform().SetLocalPosition({0.5f, 0.5f, 0});
    arm.AddComponent<CapsuleCollider>(0.1f, 0.6f, 0);
    auto& limb = arm.AddComponent<Rigidbody>();
    limb.SetKinematic(true);
    Steps(10);
    EXPECT_NEAR(arm.transform().position().y, 1.5f, 1e-4f);  // held by its parent
    soldier.transform().SetPosition({0, 2, 0});
    Steps(1);
    RayHit hit;
    // The limb follows its parent while kinematic: the soldier at y = 2 plus the local 0.5 puts
    // the arm at 2.5, and the ray proves the collider moved along.
    ASSERT_TRUE(Physics::CastRay({0.5f, 2.5f, -3}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object(), &arm);
    limb.SetKinematic(false);
    Steps(150);
    // The capsule lies along x, so it rests on its side with its centre one radius, 0.1, above the
    // floor. The parent link survives although the pose no longer follows it.
    EXPECT_NEAR(arm.transform().position().y, 0.1f, 0.03f);  // fell to the floor
    EXPECT_EQ(arm.transform().parent(), &soldier.transform());
    limb.SetKinematic(true);
    // The fall left the arm with a different local pose, so it has to be put back by hand before
    // the parent can hold it at 2 + 0.5 again.
    arm.transform().SetLocalPosition({0.5f, 0.5f, 0});
    Steps(3);
    EXPECT_NEAR(arm.transform().position().y, 2.5f, 1e-4f);
}

TEST_F(BodyTest, CollidersLeaveAndRejoinTheirBody) {
    SceneObject& body = CreateObject("Body");
    body.transform().SetPosition({0, 5, 0});
    auto& rb = body.AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    auto& box = body.AddComponent<BoxCollider>(Vector3(1));
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    rb.SetEnabled(false);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);  // a static collider now
    EXPECT_TRUE(box.inWorld());
    rb.SetEnabled(true);
    // Enabling the body again takes the box back without any call on the collider.
    EXPECT_EQ(box.attachedRigidbody(), &rb);
    box.SetEnabled(false);
    EXPECT_FALSE(box.inWorld());
    EXPECT_FALSE(Physics::CastRay({0, 5, -5}, {0, 0, 1}));
    box.SetEnabled(true);
    EXPECT_TRUE(Physics::CastRay({0, 5, -5}, {0, 0, 1}));
    // Destroying the body leaves its collider static.
    Destroy(rb);
    Frames(1);
    EXPECT_EQ(box.attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::CastRay({0, 5, -5}, {0, 0, 1}));
}

TEST_F(BodyTest, LayersThatIgnoreEachOtherPassThrough) {
    Floor();
    SceneObject& ball = Ball("Ball", {0, 2, 0}, 0.25f);
    ball.SetLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    // The layers are asked for in the opposite order to show that the setting belongs to the pair.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    EXPECT_EQ(Physics::GetLayerCollisionMask(9) & 1u, 0u);
    Steps(100);
    EXPECT_LT(ball.transform().position().y, -1.0f);
    Physics::IgnoreLayerCollision(0, 9, false);
    ball.transform().SetPosition({0, 2, 0});
    // The ball has been falling for two seconds, so its speed must be cleared along with its
    // position or it would hit the floor at some 20 m/s.
    ball.Get<Rigidbody>()->SetVelocity(Vector3(0));
    Steps(100);
    EXPECT_NEAR(ball.transform().position().y, 0.25f, 0.02f);
}

// The same scene and the same inputs give the same poses, step for step.
TEST_F(BodyTest, RunsAreDeterministic) {
    auto run = [&]() {
        // Both runs must start from an empty world, because bodies left over from the first would
        // collide with those of the second.
        Restart();
        Floor();
        std::vector<SceneObject*> balls;
        for (int i = 0; i < 8; ++i) {
            // The columns are 0.3 m apart and the rows 0.2 m, less than the 0.5 m diameter, so the
            // balls fall onto one another and produce many contacts whose solving order has to
            // repeat.
            balls.push_back(
                &Ball("B", {0.3f * float(i % 3), 1.0f + 0.6f * float(i), 0.2f * float(i % 2)}, 0.25f));
        }
        balls[0]->Get<Rigidbody>()->ApplyBlast(50, {0, 0, 0}, 5, 1, ForceKind::Impulse);
        std::vector<Vector3> trace;
        for (int s = 0; s < 120; ++s) {
            Steps(1);
            for (auto* b : balls) trace.push_back(b->transform().position());
        }
        return trace;
    };
    const auto a = run();
    const auto b = run();
    ASSERT_EQ(a.size(), b.size());
    // The floats are compared exactly, and the first difference ends the test. With 8 balls
    // recorded per step, sample 17 is ball 1 in step 2, both counted from 0.
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "at sample " << i;
}

}  // namespace
}  // namespace svtest
