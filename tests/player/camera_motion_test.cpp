// The view's motion: aim assist's pull, the head bob, the field-of-view kick and the peek.
#include <gtest/gtest.h>

#include <cmath>

#include "match/GameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/CompiledAnimGraph.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "player/BodyMotion.hpp"
#include "player/CameraMotion.hpp"
#include "player/InputController.hpp"
#include "player/LookAtScript.hpp"
#include "player/PlayerMotion.hpp"
#include "support/BattleWorld.hpp"
#include "support/TestWorld.hpp"

namespace {

// A look kit with the aim assist on its camera, and an enemy whose aim box the view crosses.
class AimAssistTest : public svtest::TestWorld {
  protected:
    // Builds the scene without stepping a frame, so a test can change the assist before its first
    // cast.
    void SetUp() override {
        TestWorld::SetUp();
        auto& p = world().Create("Player");
        cam = &world().Create("Camera", &p.transform());
        cam->transform().SetLocalPosition({0, 1.6f, 0});
        look = &p.AddComponent<sv::FirstPersonController>();
        // Empty input leaves the assist and the tests' own calls as the sources of view movement.
        look->readInput = [] { return sv::FpsInput{}; };
        assist = &cam->AddComponent<LookAtScript>();
        // Up and to the right; its aim box reaches across the line of sight.
        enemy = &world().Create("Enemy");
        enemy->SetTag("Enemy");
        enemy->transform().SetPosition({3, 2.5f, 10});
        auto& chest = world().Create("Chest", &enemy->transform());
        chest.SetTag("Chest");
        chest.AddComponent<sv::BoxCollider>(sv::Vector3(0.5f, 0.5f, 0.3f));
        box = &world().Create("AimAssist", &enemy->transform());
        auto& boxCollider = world().Create("Box", &box->transform());
        boxCollider.SetTag("AIBox");
        // In world space the box centre is (1, 1.6, 9). At 5 wide it spans x from -1.5 to 3.5, so
        // a view straight ahead from (0, 1.6, 0) meets it while the enemy itself stands off to the
        // side.
        boxCollider.transform().SetLocalPosition({-2, -0.9f, -1});
        boxCollider.AddComponent<sv::BoxCollider>(sv::Vector3(5, 1, 0.2f));
    }
    // Maps the controller's yaw to a signed angle, so a small turn to the left reads as -10 rather
    // than 350 and can be compared with a tolerance.
    float Yaw() const {
        const float y = look->yaw();
        return y > 180 ? y - 360 : y;
    }
    sv::SceneObject* cam = nullptr;
    sv::SceneObject* enemy = nullptr;
    sv::SceneObject* box = nullptr;
    sv::FirstPersonController* look = nullptr;
    LookAtScript* assist = nullptr;
};

TEST_F(AimAssistTest, CrossingTheBoxPullsTheYawForAFifthOfASecondAtHalfEasing) {
    Frames(1);
    ASSERT_TRUE(assist->check);
    EXPECT_FALSE(box->activeSelf()) << "the box hides so shots reach the body";
    EXPECT_EQ(assist->lockOnTarget.get(), enemy);
    // Each frame turns the remaining yaw by smoothing x 0.5 x dt of it, for 0.2 s.
    const float dt = sv::Time().FrameTime();
    // The bearing comes from x and z alone, about 16.7 degrees; the target's height has no part in
    // it.
    const float want = std::atan2(3.0f, 10.0f) * sv::math::kRad2Deg;
    float expected = 0;
    int frames = 1;  // the lock's own frame pulled already
    expected += (want - expected) * assist->smoothing * 0.5f * dt;
    // The frame limit ends the loop if the lock is not released, so the count below fails instead
    // of the test hanging.
    while (assist->check && frames < 60) {
        Frames(1);
        ++frames;
        // Each step takes a share of what remains, so the yaw approaches the target without
        // reaching it. This repeats the assist's per-frame arithmetic and has to stay in step with
        // it.
        expected += (want - expected) * assist->smoothing * 0.5f * dt;
    }
    EXPECT_EQ(frames, 12) << "0.2 s at 60 frames a second";
    EXPECT_NEAR(Yaw(), expected, 0.05f);
    EXPECT_GT(Yaw(), 1.0f);
    EXPECT_FLOAT_EQ(look->pitch(), 0) << "the pull never tilts the view toward a target above";
}

TEST_F(AimAssistTest, TheSkyAndTheBodyAddNothingAndSceneryBringsTheBoxBack) {
    // The lock lasts 12 frames, so 20 leave it released with the box still hidden.
    Frames(20);  // locked, pulled, released
    ASSERT_FALSE(box->activeSelf());
    // The timer that brings the box back is saved here, to show that the sky and the body leave it
    // unchanged.
    const float t = assist->time;
    look->AddLook(0, 60);  // up into the empty sky
    Frames(60);
    EXPECT_FLOAT_EQ(assist->time, t);
    EXPECT_FALSE(box->activeSelf()) << "looking at the sky never brings the box back";
    // Resting on the body keeps it away too.
    look->AddLook(0, -60);
    // Clears the yaw left by the pull; otherwise the view might miss the body placed straight
    // ahead.
    look->transform().SetRotation(sv::math::kIdentity);
    auto& body = world().Create("Body");
    body.SetTag("Head");
    body.transform().SetPosition({0, 1.6f, 4});
    body.AddComponent<sv::BoxCollider>(sv::Vector3(1, 1, 0.3f));
    Frames(60);
    EXPECT_FLOAT_EQ(assist->time, t);
    EXPECT_FALSE(box->activeSelf());
    sv::Destroy(body);
    auto& wall = world().Create("Wall");
    // The wall has no tag, which makes it scenery, and it stands behind the player, out of the way
    // until the turn.
    wall.transform().SetPosition({0, 1.6f, -6});
    wall.AddComponent<sv::BoxCollider>(sv::Vector3(20, 20, 0.5f));
    look->transform().SetRotation(sv::math::Euler(0, 180, 0));  // at the wall behind
    // Ten frames are a sixth of a second, well short of the half second needed.
    Frames(10);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(StepUntil([&] { return box->activeSelf(); }, 40)) << "half a second on scenery";
    EXPECT_GE(assist->time, 0.5f);
}

TEST_F(AimAssistTest, SwitchedOffItCastsNothing) {
    // Set before the first frame, since the assist would otherwise lock on that frame and hide the
    // box.
    assist->isAimAssistOn = false;
    Frames(30);
    EXPECT_FALSE(assist->check);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_FLOAT_EQ(Yaw(), 0);
}

// Gives the bob and the kick a real camera, plus a component to run their routines on; the pieces
// themselves are plain objects created in each test.
class CameraPiecesTest : public svtest::TestWorld {
  protected:
    // Runs a camera piece's routines.
    class Host : public sv::Component {};
    void SetUp() override {
        TestWorld::SetUp();
        auto& o = world().Create("Camera");
        camera = &o.AddComponent<sv::Camera>();
        host = &o.AddComponent<Host>();
    }
    sv::Camera* camera = nullptr;
    Host* host = nullptr;
};

TEST_F(CameraPiecesTest, TheDefaultBobCurveRunsOneCycleAcrossInTwoSeconds) {
    CurveControlledBob bob;
    ASSERT_TRUE(bob.Setup(&camera->transform(), 1));
    EXPECT_FLOAT_EQ(bob.m_Time, 2);
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        // The frame is stepped before the bob is sampled, so each sample advances by that frame's
        // time.
        Frames(1);
        peak = std::max(peak, bob.DoHeadBob(1).x);
    }
    // At speed 1 and interval 1, sixty frames advance the position by 1, half of the curve's
    // length of 2.
    EXPECT_NEAR(bob.m_CyclePositionX, 1.0f, 1e-3f);
    EXPECT_NEAR(peak, bob.HorizontalBobRange, 0.01f) << "the curve's top at half a second";
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        bob.DoHeadBob(1);
    }
    const float x = bob.m_CyclePositionX;
    // Rounding may leave the position just below 2 or just past 0, so the distance to the nearer
    // end is checked.
    EXPECT_LT(std::min(x, 2 - x), 1e-3f) << "one cycle later it starts over";
    EXPECT_LE(x, 2.0f);
    CurveControlledBob broken;
    EXPECT_FALSE(broken.Setup(&camera->transform(), 0)) << "an interval of 0 would divide by zero";
    // After a failed Setup the bob must still be callable and yield no offset.
    EXPECT_EQ(broken.DoHeadBob(1), sv::Vector3(0));
}

TEST_F(CameraPiecesTest, TheKickResumesFromTheCurrentFieldOfView) {
    FOVKick kick;
    // A straight curve makes time proportional to the increase, so the frame counts can be worked
    // out.
    kick.IncreaseCurve = sv::Curve::Linear(0, 0, 1, 1);
    kick.FOVIncrease = 6;
    ASSERT_TRUE(kick.Setup(camera));
    // Set after Setup, which has already taken 60 as the resting view. Set earlier, 63 would
    // become the value to return to.
    camera->fieldOfView = 63;  // an interrupted kick, half way
    host->StartRoutine(kick.FOVKickUp());
    int frames = 0;
    while (camera->fieldOfView < 65.9f && frames < 120) {
        Frames(1);
        ++frames;
    }
    // From 60 to 66 takes a second, so starting at 63 leaves about 30 frames. A kick that
    // restarted from 60 would need about twice that.
    EXPECT_NEAR(frames, 30, 2) << "the second half of the kick only";
    // The loop stops just short of 66, so these frames let the upward routine finish before the
    // downward one starts; otherwise both would write the field of view.
    Frames(5);
    host->StartRoutine(kick.FOVKickDown());
    Frames(1);
    // One frame lowers the view by about 0.1, so a value above 65.5 rules out a jump.
    EXPECT_GT(camera->fieldOfView, 65.5f) << "down starts from where the view is";
    Frames(70);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    // Down from the resting view ends at once.
    host->StartRoutine(kick.FOVKickDown());
    // No frame has run since the routine started, so starting it must not disturb a view already
    // at rest.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);
    FOVKick bad;
    bad.TimeToIncrease = 0;
    EXPECT_FALSE(bad.Setup(camera));
}

// Uses a full match because peeking involves both the player's controller and the flags on the
// GameManager, and the two must agree.
class PeekTest : public svtest::BattleWorld {};

TEST_F(PeekTest, TheSamePeekTwiceEndsItAndTheOtherSideSwitches) {
    GameManager* gm = QuietMatch();
    ASSERT_NE(gm, nullptr);
    auto* fps = gm->Player->object().Get<sv::FirstPersonController>();
    sv::Transform* cam = fps->cameraHolder.get();
    // The holder's resting x is the reference, so the checks hold wherever the camera is mounted.
    const float restX = cam->localPosition().x;
    fps->PeekLeftToggle();
    EXPECT_TRUE(gm->peekLeftBtnDown && gm->shouldPeekLeft);
    Frames(60);
    EXPECT_LT(cam->localPosition().x, restX - 0.2f) << "leaning out to the left";
    EXPECT_GT(fps->roll(), 5.0f);
    // Switching sides must clear the left flags in the same call, or both leans would be requested
    // together.
    fps->PeekRightToggle();
    EXPECT_TRUE(gm->peekRightBtnDown && gm->shouldPeekRight);
    EXPECT_FALSE(gm->peekLeftBtnDown || gm->shouldPeekLeft);
    Frames(60);
    EXPECT_GT(cam->localPosition().x, restX + 0.2f);
    EXPECT_LT(fps->roll(), -5.0f);
    fps->PeekRightToggle();
    // Toggling the active side clears all four flags at once, while the camera and roll take
    // further frames to return.
    EXPECT_FALSE(gm->peekRightBtnDown || gm->shouldPeekRight || gm->peekLeftBtnDown || gm->shouldPeekLeft);
    Frames(90);
    EXPECT_NEAR(cam->localPosition().x, restX, 0.02f);
    EXPECT_NEAR(fps->roll(), 0, 0.01f);
}

}  // namespace

namespace {

// A visible body under a player: walk and crouch parameters from the input, height by stance.
class BodyTest : public svtest::TestWorld {
  protected:
    // Assembles the input, the animator and the body in the order the later parts depend on.
    void SetUp() override {
        TestWorld::SetUp();
        auto& c = sv::Input().CreateConfiguration("Game");
        // Scripted values are addressed by these axis names, so the configuration must hold them
        // before the test sets any.
        for (const char* a : {"Horizontal", "Vertical"}) c.CreateRemoteAxis(a);
        sv::Input().SetConfiguration(sv::PlayerID::One, "Game");
        world().Create("Input").AddComponent<StandaloneController>();
        auto& p = world().Create("Player");
        look = &p.AddComponent<sv::FirstPersonController>();
        look->readInput = [] { return sv::FpsInput{}; };
        auto& b = world().Create("Body", &p.transform());
        sv::AnimGraph g;
        g.name = "Body";
        // The names and types must match what the body writes, since the test reads the same
        // parameters back.
        g.parameters = {sv::AnimatorParameter::Float("Speed", 0),
                        sv::AnimatorParameter::Float("Direction", 0),
                        sv::AnimatorParameter::Bool("IsCrouching")};
        sv::AnimatorLayer layer;
        layer.name = "Base";
        // One state without motion is enough, as the test looks at parameters and height rather
        // than poses.
        sv::AnimatorState idle;
        idle.name = "Idle";
        layer.states = {idle};
        g.layers = {layer};
        animator = &b.AddComponent<sv::Animator>(sv::CompiledAnimGraph::Create(std::move(g)));
        body = &b.AddComponent<FPSBody>();
        body->crouch_Y = -0.5f;
    }
    sv::FirstPersonController* look = nullptr;
    sv::Animator* animator = nullptr;
    FPSBody* body = nullptr;
};

TEST_F(BodyTest, WalksWithTheInputAndSinksWhenCrouched) {
    auto& in = sv::Input().scripted();
    // The value lasts five frames: it is still held after three and gone after eight.
    in.SetAxisFor("Vertical", 1, 5);
    in.SetAxisFor("Horizontal", -0.5f, 5);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1);
    EXPECT_FLOAT_EQ(animator->GetFloat("Direction"), -0.5f);
    Frames(5);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 0) << "no forward input: standing";
    look->ToggleCrouch();
    Frames(3);
    EXPECT_TRUE(animator->GetBool("IsCrouching"));
    // Three frames at 7 / 60 each lower the body by 0.35, still short of the crouch height of
    // -0.5.
    EXPECT_NEAR(body->transform().localPosition().y, -3 * 7.0f / 60, 1e-3f) << "7 units a second";
    Frames(30);
    // The remaining 0.15 takes less than two frames, so the other frames show that the body stops
    // at crouch_Y without overshooting.
    EXPECT_FLOAT_EQ(body->transform().localPosition().y, -0.5f);
}

}  // namespace
