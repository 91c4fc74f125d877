/*
 * Moves a capsule character over floors, steps, slopes and mesh ground and into walls, pickups and
 * crates, then checks where it stands and what it reports touching. Gravity comes from Walk, which
 * keeps a fall speed, hands Move one displacement per frame and then lets a frame pass. That fall
 * speed is shared by all the players of a test, so a second player needs it reset. Except in the
 * overlap test, the player first walks at zero velocity so that it falls or settles before
 * anything else is asked of it.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.hpp"
#include "platform/core/Log.hpp"

using namespace sv;

namespace svtest {
namespace {

class ControllerTest : public PhysicsTest {
  protected:
    // A player capsule 2 m tall whose object origin is at its feet.
    CharacterController& Player(const Vector3& feet) {
        SceneObject& o = CreateObject("Player");
        o.SetTag("Player");
        o.transform().SetPosition(feet);
        auto& cc = o.AddComponent<CharacterController>();
        cc.SetCenter({0, 1, 0});
        return cc;
    }
    // Walks with gravity for n frames at the given horizontal velocity.
    void Walk(CharacterController& cc, const Vector3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // On the ground the speed is held at -1 rather than 0 so that the next Move still
            // presses down and meets the floor again. In the air it grows by 9.81 m/s for every
            // second.
            fall = cc.isGrounded() ? -1.0f : fall - 9.81f * Time().FrameTime();
            // Move takes a distance and not a speed, hence the product with the frame time.
            cc.Move((velocity + Vector3(0, fall, 0)) * Time().FrameTime());
            Frames(1);
        }
    }
    // The origin is at the feet only while the centre sits at half the capsule's height, as Player
    // sets it up.
    float Feet(CharacterController& cc) { return cc.transform().position().y; }
    // Downward speed, negative when falling, kept between calls of Walk so that a fall can go on
    // from one call to the next.
    float fall = 0;
};

TEST_F(ControllerTest, FallsAndReportsGround) {
    Floor();
    auto& cc = Player({0, 3, 0});
    EXPECT_FALSE(cc.isGrounded());
    Walk(cc, Vector3(0), 10);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_LT(Feet(cc), 3.0f);
    EXPECT_LT(cc.velocity().y, -1.0f);
    Walk(cc, Vector3(0), 80);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(cc.collisionFlags() & kCollisionBelow);
    // The capsule comes to rest one skin width above the surface and not on it.
    EXPECT_NEAR(Feet(cc), cc.skinWidth(), 0.02f);
    ASSERT_FALSE(cc.lastHits().empty());
    EXPECT_EQ(cc.lastHits().back().collider()->object().name(), "Floor");
}

TEST_F(ControllerTest, ClimbsAStepBelowTheOffsetButNotAboveIt) {
    Floor();
    Box("LowStep", {0, 0.135f, 3}, {2, 0.27f, 2});  // top at 0.27 m, just below the offset
    Box("HighStep", {5, 0.25f, 3}, {2, 0.5f, 2});   // top at 0.5 m
    auto& low = Player({0, 0.1f, 0});
    Walk(low, Vector3(0), 30);
    Walk(low, {0, 0, 3}, 70);
    // The step's front face is at z = 3 - 1 = 2, so beyond 2.5 the player is standing on top of
    // it.
    EXPECT_GT(low.transform().position().z, 2.5f);
    EXPECT_NEAR(Feet(low), 0.27f + low.skinWidth(), 0.03f);
    EXPECT_TRUE(low.isGrounded());

    auto& high = Player({5, 0.1f, 0});
    // The first player's fall speed must not carry over to this one, which starts in the air.
    fall = 0;
    Walk(high, Vector3(0), 30);
    Walk(high, {0, 0, 3}, 70);
    EXPECT_LT(high.transform().position().z, 2.0f - high.radius() + 0.01f);  // stopped at its face
    EXPECT_NEAR(Feet(high), high.skinWidth(), 0.03f);
    EXPECT_TRUE(high.collisionFlags() & kCollisionSides);
}

TEST_F(ControllerTest, StopsAtAWallAndSlidesAlongIt) {
    Floor();
    Box("Wall", {0, 1.5f, 3}, {20, 3, 1});  // face at z = 2.5
    auto& cc = Player({0, 0.1f, 0});
    Walk(cc, Vector3(0), 30);
    Walk(cc, {0, 0, 4}, 60);
    const float z = cc.transform().position().z;
    // The capsule stops with its skin, not its radius, against the face, so both are taken off
    // 2.5.
    EXPECT_NEAR(z, 2.5f - cc.radius() - cc.skinWidth(), 0.03f);
    EXPECT_NEAR(cc.transform().position().x, 0.0f, 1e-3f);
    // Walking diagonally into it keeps the along-the-wall part of the motion.
    Walk(cc, {3, 0, 3}, 60);
    EXPECT_GT(cc.transform().position().x, 2.5f);
    // The z from the first walk is the reference: the push into the wall is lost and only the x
    // part moves the player.
    EXPECT_NEAR(cc.transform().position().z, z, 0.03f);
    EXPECT_TRUE(cc.isGrounded());
}

TEST_F(ControllerTest, WalksUpGentleSlopesAndNotUpSteepOnes) {
    Floor();
    // Plates rising along +z out of the floor (from z of about 7.7).
    SceneObject& gentle = Box("Gentle", {0, 0, 8}, {4, 0.2f, 16});
    // Half the thickness, 0.1, divided by sin 20 degrees is about 0.29, so the top face leaves the
    // floor 0.29 m before the plate's centre at z = 8.
    gentle.transform().SetEulerAngles({-20, 0, 0});
    SceneObject& steep = Box("Steep", {10, 0, 8}, {4, 0.2f, 16});
    steep.transform().SetEulerAngles({-60, 0, 0});
    // Turned static colliders are seen by the world only after a step, so without this one the
    // players would meet flat plates.
    Steps(1);
    auto& up = Player({0, 0.1f, 3});
    Walk(up, Vector3(0), 20);
    Walk(up, {0, 0, 3}, 160);
    EXPECT_GT(Feet(up), 1.0f);
    EXPECT_TRUE(up.isGrounded());
    auto& blocked = Player({10, 0.1f, 3});
    // Starts the second player's fall from rest. The two plates together place the slope limit
    // between 20 and 60 degrees.
    fall = 0;
    Walk(blocked, Vector3(0), 20);
    Walk(blocked, {0, 0, 3}, 160);
    EXPECT_LT(Feet(blocked), 0.6f);
}

TEST_F(ControllerTest, CrouchingLowersTheCapsuleAndRaysSeeIt) {
    Floor();
    auto& cc = Player({0, 0, 0});
    Walk(cc, Vector3(0), 20);
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay({0, 1.7f, -5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider(), &cc);
    EXPECT_EQ(hit.object()->tag(), "Player");
    cc.SetHeight(1.0f);
    // The centre must follow the height: left at 1, a capsule 1 m tall would span 0.5 to 1.5 and
    // hover over its feet. At 0.5 it spans 0 to 1, below the ray at 1.7 and across the one at 0.8.
    cc.SetCenter({0, 0.5f, 0});
    EXPECT_FALSE(Physics::CastRay({0, 1.7f, -5}, {0, 0, 1}, 10));
    EXPECT_TRUE(Physics::CastRay({0, 0.8f, -5}, {0, 0, 1}, 10));
}

TEST_F(ControllerTest, WalkingIntoAPickupFiresItsTriggerOnce) {
    Floor();
    SceneObject& pickup = Box("Coins", {0, 0.5f, 3}, {1, 1, 1}, 0, true);
    auto& probe = pickup.AddComponent<Probe>();
    auto& cc = Player({0, 0.1f, 0});
    Walk(cc, Vector3(0), 20);
    Walk(cc, {0, 0, 3}, 90);  // straight through it: triggers do not block
    // The zone ends at z = 3.5, so past 4 the player has left it and the End call is due as well.
    EXPECT_GT(cc.transform().position().z, 4.0f);
    EXPECT_EQ(probe.triggerBegin, 1);
    EXPECT_EQ(probe.triggerEnd, 1);
    EXPECT_EQ(probe.lastOther, "Player");
}

TEST_F(ControllerTest, PushesOutOfWhatItOverlapsAndIgnoresMovesWhenDisabled) {
    Floor();
    Box("Crate", {0, 0.5f, 0.6f}, {1, 1, 1});
    auto& cc = Player({0, 0, 0});  // half inside the crate
    // The small move is there to start the overlap handling, which happens inside Move. The
    // crate's near face is at 0.6 - 0.5 = 0.1, so the player must be pushed towards negative z.
    cc.Move({0, -0.01f, 0});
    EXPECT_LT(cc.transform().position().z, 0.6f - 0.5f - cc.radius() + 0.01f);
    cc.SetEnabled(false);
    LogCapture log;
    const Vector3 before = cc.transform().position();
    EXPECT_EQ(cc.Move({1, 0, 0}), kCollisionNone);
    cc.Move({1, 0, 0});
    EXPECT_EQ(cc.transform().position(), before);
    // Two moves were refused but the message is logged once, so repeated calls do not flood the
    // log.
    EXPECT_EQ(log.Count("does nothing"), 1u);
}

TEST_F(ControllerTest, StandsOnMeshGround) {
    SceneObject& ground = CreateObject("Terrain");
    ground.transform().SetPosition({0, -0.5f, 0});
    // A box 1 m high centred at y = -0.5 has its top at 0, the same level as the usual floor.
    ground.AddComponent<MeshCollider>(TriangleMesh::Box({40, 1, 40}));
    auto& cc = Player({0, 2, 0});
    Walk(cc, Vector3(0), 60);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(Feet(cc), cc.skinWidth(), 0.02f);
    Walk(cc, {2, 0, 0}, 30);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_GT(cc.transform().position().x, 0.9f);
}

}  // namespace
}  // namespace svtest
