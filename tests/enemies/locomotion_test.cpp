/*
 * Drives the soldier's motor by hand and reads back what it does to the animator, the rigidbody
 * and the facing. A test sets a wish on Legs, which passes it to NPC::Move frame by frame, then
 * compares blend parameters, velocity and states with what that wish should bring. Soldier() has
 * to run before legs is touched, since it creates that component.
 */
#include <gtest/gtest.h>

#include "EnemyFixture.hpp"
#include "content/art/EnemyAnimators.hpp"
#include "enemies/NPC.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"

using sv::Vector3;

namespace {
// Hands the motor one move per frame, as the steering does.
struct Legs : sv::Component {
    sv::Ref<NPC> npc;
    Vector3 move{0};
    bool look = false;
    void OnFrame() override {
        if (NPC* n = npc.get()) {
            n->lookAtTarget = look;
            n->Move(move, false, false);
        }
    }
};
}  // namespace

class LocomotionTest : public svtest::EnemyFixture {
  protected:
    // The capsule is 1.8 m high with its centre at 0.9, so its bottom sits at the object's origin:
    // the position given is that of the feet. A further call points legs at the new soldier's
    // driver.
    NPC& Soldier(Vector3 at = Vector3(0)) {
        auto& o = sv::CreateObject("Soldier");
        o.transform().SetPosition(at);
        auto& rb = o.AddComponent<sv::Rigidbody>();
        rb.SetUseGravity(false);
        rb.SetMass(70);
        o.AddComponent<sv::CapsuleCollider>(0.35f, 1.8f, 1, Vector3(0, 0.9f, 0));
        o.AddComponent<sv::Animator>(content::SoldierController());
        auto& npc = o.AddComponent<NPC>();
        npc.m_GroundCheckDistance = 0.3f;
        legs = &sv::CreateObject("Legs").AddComponent<Legs>();
        legs->npc = &npc;
        return npc;
    }
    sv::Rigidbody& Body(NPC& n) { return *n.Get<sv::Rigidbody>(); }
    sv::Animator& Anim(NPC& n) { return *n.Get<sv::Animator>(); }
    Legs* legs = nullptr;
};

TEST_F(LocomotionTest, WalkingAnimationBecomesBodyVelocityAndALongWishIsNoFaster) {
    for (float length : {1.0f, 3.0f}) {
        SCOPED_TRACE(length);
        Restart();
        Floor();
        auto& n = Soldier();
        legs->move = {0, 0, length};
        Frames(90);
        EXPECT_TRUE(n.m_IsGrounded);
        EXPECT_FLOAT_EQ(n.m_ForwardAmount, 1.0f);
        EXPECT_NEAR(Anim(n).GetFloat("Forward"), 1.0f, 0.01f);
        // The forward clip covers a metre per second.
        EXPECT_NEAR(Body(n).velocity().z, 1.0f, 0.05f);
        EXPECT_NEAR(Body(n).velocity().y, 0.0f, 1e-4f);
        EXPECT_TRUE(Anim(n).CurrentState(0).IsName("Grounded"));
    }
}

TEST_F(LocomotionTest, FacingThePlayerTheSoldierSidestepsWithTheBlendGettingTheLocalMove) {
    Floor();
    // At 60 m a sidestep hardly changes the bearing: after 2 m it is off by about 2 degrees and
    // forward z is still 0.999.
    Player({0, 0, 60});
    auto& n = Soldier();
    n.transform().SetEulerAngles({0, 90, 0});  // looking along +x at first
    legs->look = true;
    legs->move = {1, 0, 0};  // the path runs along +x, across the line to the player
    Frames(120);
    EXPECT_NEAR(n.transform().forward().z, 1.0f, 0.01f) << "it turned to face the player";
    // Taken from the rotation reached by now: with the player 2 degrees to the left, local z is
    // about -0.03, which a fixed expectation of 0 would miss by more than the tolerance.
    const Vector3 local = n.transform().InverseTransformDirection({1, 0, 0});
    EXPECT_NEAR(Anim(n).GetFloat("Horizontal"), local.x, 0.02f);
    EXPECT_NEAR(Anim(n).GetFloat("Forward"), local.z, 0.02f);
    EXPECT_FLOAT_EQ(n.m_TurnAmount, 0.0f) << "facing the player leaves the turn amount alone";
    EXPECT_NEAR(Body(n).velocity().x, 0.9f, 0.05f) << "strafing right, at the strafe clip's pace";
}

TEST_F(LocomotionTest, WithoutATargetTheSoldierTurnsIntoItsPath) {
    Floor();
    auto& n = Soldier();
    legs->move = {1, 0, 0};
    // One frame, while it still faces +z: a path along +x is then a quarter turn to the right,
    // atan2(1, 0) = pi / 2.
    Frames(1);
    EXPECT_NEAR(n.m_TurnAmount, sv::math::kPi / 2, 1e-4f);
    const float yaw0 = n.transform().eulerAngles().y;
    Frames(30);
    EXPECT_GT(n.transform().eulerAngles().y, yaw0 + 20.0f) << "the extra turn swings it round";
}

TEST_F(LocomotionTest, TheSteeringNeverCrouchesOrJumps) {
    Floor();
    auto& n = Soldier();
    legs->move = {0, 0, 1};
    Frames(30);
    const auto* capsule = n.Get<sv::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_EQ(capsule->center(), Vector3(0, 0.9f, 0));
    EXPECT_FALSE(n.m_Crouching);
    EXPECT_FALSE(Anim(n).GetBool("Crouch"));
    EXPECT_LT(Body(n).velocity().y, 0.01f);
}

TEST_F(LocomotionTest, WithoutGroundUnderItTheSoldierFallsAndRootMotionStops) {
    auto& n = Soldier({0, 5, 0});
    legs->move = {0, 0, 1};
    Frames(20);
    EXPECT_FALSE(n.m_IsGrounded);
    EXPECT_FALSE(Anim(n).applyRootMotion);
    EXPECT_FALSE(Anim(n).GetBool("OnGround"));
    // The body has no gravity of its own here: only the motor's extra pull brings it down.
    EXPECT_LT(Body(n).velocity().y, 0.0f);
    EXPECT_NEAR(Body(n).velocity().z, 0.0f, 1e-3f);
    // Twenty frames may end inside the blend to Airborne, when it is the next state and not yet
    // the current one.
    EXPECT_TRUE(Anim(n).CurrentState(0).IsName("Airborne") ||
                Anim(n).GetNextAnimatorStateInfo(0).IsName("Airborne"));
}

TEST_F(LocomotionTest, AFrameOfNoTimeLeavesTheVelocityAlone) {
    Floor();
    auto& n = Soldier();
    legs->move = {0, 0, 1};
    Frames(60);
    // Unlike the walk's 0 and 1 m/s on these axes, so a velocity rewritten during the stopped
    // frames would be noticed.
    Body(n).SetVelocity({0.3f, 0, 0.2f});
    engine->clock.SetTimeScale(0);
    Frames(3);
    EXPECT_NEAR(Body(n).velocity().x, 0.3f, 1e-5f);
    EXPECT_NEAR(Body(n).velocity().z, 0.2f, 1e-5f);
}
