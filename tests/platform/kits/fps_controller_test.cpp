/*
 * Drives a FirstPersonController through a fake input source in a small room with a floor and one
 * wall. The fixture's `input` is handed to the controller through readInput, so a test sets its
 * fields, steps frames and reads position, pitch, yaw or the reported toggles. Values stay held
 * until the test changes them, as if a key were kept down. Crouch and peek can also be switched by
 * direct calls, which report through callbacks at once.
 */
#include <gtest/gtest.h>

#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "support/TestWorld.hpp"

class FpsControllerTest : public svtest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& floor = world().Create("Floor");
        // A box one unit thick centred at -0.5 puts the walking surface at y 0.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<sv::BoxCollider>(sv::Vector3(40, 1, 40));
        auto& wall = world().Create("Wall");
        // One unit deep around z 6, so the face toward the player is at z 5.5.
        wall.transform().SetPosition({0, 1, 6});
        wall.AddComponent<sv::BoxCollider>(sv::Vector3(10, 2, 1));
        sv::Prefab p{"Player", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& root) {
                         root.AddComponent<sv::CharacterController>();
                         // Made before the controller is added, so the child is already there when
                         // the controller is created.
                         sv::CreateObject("Camera", &root.transform());
                         root.AddComponent<sv::FirstPersonController>();
                     }};
        auto& player = world().Spawn(p, sv::Vector3(0, 0.05f, 0), sv::math::kIdentity);
        fps = player.Get<sv::FirstPersonController>();
        // Returns the fixture's current input at the time of the call, so changes made between
        // frames are picked up.
        fps->readInput = [this] { return input; };
        // The player spawns 0.05 above the floor; these frames let it settle, so that tests start
        // with it standing.
        Frames(5);
    }
    sv::FirstPersonController* fps = nullptr;
    sv::FpsInput input;
};

TEST_F(FpsControllerTest, WalksRunsAndStopsAtAWall) {
    input.move = {0, 1};
    Frames(30);  // half a second at walking speed
    const float walked = fps->transform().position().z;
    EXPECT_NEAR(walked, fps->walkSpeed * 0.5f, 0.4f);
    EXPECT_TRUE(fps->isWalking());
    EXPECT_TRUE(fps->isGrounded());
    Frames(200);
    // The two limits work together: below 5.5 it has not gone into the wall, and above 4.5 it did
    // get there instead of stopping short.
    EXPECT_LT(fps->transform().position().z, 6.0f - 0.5f) << "the wall stops the capsule";
    EXPECT_GT(fps->transform().position().z, 4.5f);
}

TEST_F(FpsControllerTest, LockStopsMovementAndLook) {
    fps->SetMovementLock(true);
    // The same input stays set after the lock is lifted, so the movement at the end shows that the
    // lock alone held the player back.
    input.move = {1, 1};
    input.look = {10, 10};
    const sv::Vector3 before = fps->transform().position();
    Frames(30);
    EXPECT_LT(glm::distance(before, fps->transform().position()), 0.01f);
    EXPECT_FLOAT_EQ(fps->pitch(), 0.0f);
    fps->SetMovementLock(false);
    Frames(10);
    EXPECT_GT(glm::distance(before, fps->transform().position()), 0.1f);
}

TEST_F(FpsControllerTest, LookTurnsBodyAndClampsPitch) {
    // Dividing by the sensitivity cancels the controller's own factor, so one frame turns the body
    // by 45 degrees. The look input acts as an amount per frame, not as a speed.
    input.look = {45.0f / fps->XSensitivity, 0};
    Frames(1);
    EXPECT_NEAR(fps->yaw(), 45.0f, 0.5f);
    // A positive look value lowers the pitch, so the limit for looking up is the minimum, not the
    // maximum.
    input.look = {0, 1000};
    Frames(1);
    EXPECT_FLOAT_EQ(fps->pitch(), fps->MinimumX) << "looking up stops at the limit";
}

TEST_F(FpsControllerTest, CrouchAndPeekToggleAndReport) {
    std::vector<bool> crouches;
    std::vector<std::pair<bool, bool>> peeks;
    fps->onCrouchToggled = [&](bool c) { crouches.push_back(c); };
    fps->onPeekChanged = [&](bool l, bool r) { peeks.push_back({l, r}); };
    // Held for a single frame, like one key press. The crouch must last after the release, and the
    // 30 frames give the capsule time to reach its lower height.
    input.crouchDown = true;
    Frames(1);
    input.crouchDown = false;
    Frames(30);
    EXPECT_TRUE(fps->isCrouching());
    EXPECT_NEAR(fps->Get<sv::CharacterController>()->height(), fps->crouchHeight, 1e-3f);
    // Reported straight away, with no frame in between, so the list is complete on the next line.
    fps->ToggleCrouch();
    EXPECT_EQ(crouches, (std::vector<bool>{true, false}));
    // Right on, then left on, then left off. Swapping sides makes one report holding both changes,
    // so three calls give three entries, not four.
    fps->PeekRightToggle();
    fps->PeekLeftToggle();
    fps->PeekLeftToggle();
    ASSERT_EQ(peeks.size(), 3u);
    EXPECT_EQ(peeks[0], (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(peeks[1], (std::pair<bool, bool>{true, false})) << "peeking left clears the right";
    EXPECT_EQ(peeks[2], (std::pair<bool, bool>{false, false}));
}
