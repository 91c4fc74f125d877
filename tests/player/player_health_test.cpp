/*
 * Checks how a player's health reacts to damage, death, revival, quiet time and falls, and how the
 * damage overlay follows it. A hit changes the number at once, while locking movement and starting
 * the kill camera wait for the next frame, so the tests step the engine between cause and effect.
 * Time is counted at 60 frames a second. Some tests write the health or the reference height
 * directly to isolate one rule, and others let real frames and physics produce the same result.
 */
#include <gtest/gtest.h>

#include "match/GameManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/kits/DamageEvents.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/kits/fps/KillCamera.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "player/PlayerHealth.hpp"
#include "support/TestWorld.hpp"

// A player on a floor, with the kit's controller and kill camera, and a match manager that
// counts pain sounds.
class PlayerHealthTest : public svtest::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        auto& floor = world().Create("Floor");
        // The box is 1 high and centred at -0.5, which puts the walking surface at y = 0.
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<sv::BoxCollider>(sv::Vector3(100, 1, 100));
        auto& gmObj = world().Create("GameManager");
        // Neither source plays by itself, so a pain sound that is counted was caused by damage.
        gmObj.AddComponent<sv::AudioSource>().playOnAwake = false;
        auto& pain = gmObj.AddComponent<sv::AudioSource>();
        pain.playOnAwake = false;
        gm = &gmObj.AddComponent<GameManager>();
        gm->PlayerPainAS = &pain;
        // With a single clip in the list, the name that PainPlays counts is certain.
        gm->painSfx = {sv::AudioClip::Create("pain_1", 0.5f)};
        painSource = &pain;

        // The camera child is created before the controller and the kill camera, so it is already
        // there when they are added.
        sv::Prefab p{
            "Player", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject& root) {
                root.AddComponent<sv::CharacterController>();
                sv::CreateObject("Camera", &root.transform()).transform().SetLocalPosition({0, 1.6f, 0});
                root.AddComponent<sv::FirstPersonController>();
                auto& kc = root.AddComponent<sv::KillCamera>();
                kc.playerModel =
                    sv::Prefab{"Body", {}, sv::math::kIdentity, {1, 1, 1}, [](sv::SceneObject&) {}};
                auto& h = root.AddComponent<PlayerHealth>();
                h.killCamera = &kc;
                // The bands overlap between 5 and 6, where both apply: a fall of 5.5 costs 15 + 20
                // = 35.
                h.fallDamages = {{3.0f, 6.0f, 15}, {5.0f, 8.0f, 20}};
                // In the tests below this means five quiet seconds and then one point a second.
                h.regenerationSettings = {1.0f, 1, 5.0f};
            }};
        auto& player = world().Spawn(p, sv::Vector3(0, 0.1f, 0), sv::math::kIdentity);
        health = player.Get<PlayerHealth>();
        fps = player.Get<sv::FirstPersonController>();
        Frames(10);  // settle on the floor
        // From here on the frames run without the manager's routines, which could otherwise act on
        // the match during a long wait.
        gm->StopAllRoutines();
        // Connected last, so the count starts at zero after the player has settled.
        sv::DamageEvents::Current().onDamage.Connect([this](const sv::DamageEventInfo&) { ++damageEvents; });
    }

    size_t PainPlays() { return engine->System<sv::AudioSystem>().CountPlayed("pain_1"); }

    GameManager* gm = nullptr;
    PlayerHealth* health = nullptr;
    sv::FirstPersonController* fps = nullptr;
    sv::AudioSource* painSource = nullptr;
    int damageEvents = 0;
};

// One listed camera is on and the other off when the player dies.
TEST_F(PlayerHealthTest, DamageClampsAtZeroAndDeathLocksUntilRevived) {
    // What the death view switches off comes back on at revival; what was off stays off.
    sv::Transform* cam = health->transform().Find("Camera");
    auto& weaponView = cam->object().AddComponent<sv::Camera>();
    auto& spareView = cam->object().AddComponent<sv::Camera>();
    spareView.SetEnabled(false);
    health->killCamera->offWhilePlaying = {sv::Ref<sv::Component>(&weaponView), sv::Ref<sv::Component>(&spareView)};
    health->TakeDamage(DamageInfo(100));
    EXPECT_EQ(health->health, 0);
    EXPECT_EQ(damageEvents, 1);
    EXPECT_EQ(PainPlays(), 1u);
    EXPECT_FALSE(fps->movementLocked()) << "death is handled on the next frame";
    // A second hit in the same frame, before the death is handled, must not take the health
    // negative.
    health->TakeDamage(DamageInfo(30));
    EXPECT_EQ(health->health, 0) << "never below zero";
    Frames(1);
    EXPECT_TRUE(fps->movementLocked());
    EXPECT_TRUE(health->killCamera->playing());
    EXPECT_TRUE(health->isStarting);
    EXPECT_FALSE(weaponView.enabled());
    health->SetHealth(health->MaxHealth());  // a respawn
    Frames(1);
    EXPECT_FALSE(fps->movementLocked());
    EXPECT_FALSE(health->killCamera->playing());
    EXPECT_TRUE(weaponView.enabled());
    // Switching the whole list on at revival would fail here; the kill camera has to know which
    // entries it turned off itself.
    EXPECT_FALSE(spareView.enabled());
    EXPECT_FALSE(health->isStarting);
}

// Two hits three seconds apart leave 55 points, and the second has to restart the quiet time.
TEST_F(PlayerHealthTest, RegenerationWaitsForQuietThenStepsToFull) {
    health->TakeDamage(DamageInfo(40));  // 60
    Frames(3 * 60);
    health->TakeDamage(DamageInfo(5));  // 55, 3 s later: the quiet time starts over
    // This is 4.5 s after the second hit but 7.5 s after the first. Had the quiet time not
    // restarted, points would have come back by now.
    Frames(5 * 60 - 30);
    EXPECT_EQ(health->health, 55) << "still within the new quiet time";
    // In total 7.6 s after the last hit, so about 2.6 s of healing: two or three steps, depending
    // on whether the first comes right at the end of the quiet time.
    Frames(30 + 60 * 2 + 5);
    EXPECT_GE(health->health, 56);
    EXPECT_LE(health->health, 58);
    // At most 44 points are missing, so 50 s at a point a second is enough to fill up and to show
    // that healing stops there.
    Frames(60 * 50);
    EXPECT_EQ(health->health, 100) << "exactly full, never past it";
    EXPECT_FALSE(health->regCall);
    health->TakeDamage(DamageInfo(1));
    Frames(2);
    EXPECT_TRUE(health->regCall) << "a later hit starts a new regeneration";
}

// Killed in either phase of a running regeneration (waiting for quiet, or between two steps):
// the dead never heal, and a respawn regenerates afresh.
TEST_F(PlayerHealthTest, KilledWhileRegeneratingStaysDeadUntilRespawned) {
    // Two seconds lie inside the five quiet ones. Six and a half are a second and a half past
    // them, midway between two steps.
    for (const int quietFrames : {2 * 60, 6 * 60 + 30}) {
        health->SetHealth(health->MaxHealth());
        Frames(2);
        health->TakeDamage(DamageInfo(40));
        Frames(quietFrames);
        ASSERT_TRUE(health->regCall);
        // The second round has already healed a little, so the hit is sized to the current health
        // to land on zero.
        health->TakeDamage(DamageInfo(health->health));
        // Thirty seconds outlast the quiet time several times over. Stepping singly lets a failure
        // name the frame in which health came back.
        for (int f = 0; f < 60 * 30; ++f) {
            engine->Step();
            ASSERT_EQ(health->health, 0) << "revived " << f << " frames after death";
        }
        EXPECT_FALSE(health->regCall) << "the routine ended with the player";
        EXPECT_TRUE(fps->movementLocked());
        // Half health leaves room to heal, and the seven seconds that follow reach past the quiet
        // time.
        health->SetHealth(50);  // a respawn
        Frames(60 * 7);
        EXPECT_FALSE(fps->movementLocked());
        EXPECT_GT(health->health, 50) << "the respawned player regenerates again";
    }
}

// Dead, the controller leaves the camera to the kill camera: it rises over the body, which
// lies where the player fell.
TEST_F(PlayerHealthTest, TheKillCameraViewIsNotUndoneByTheController) {
    sv::Transform& player = health->transform();
    // Away from the spawn point, so a body placed there by mistake would be noticed.
    player.SetPosition({6, 0.1f, -4});
    Frames(5);
    // A copy, because the transform may change after death while this has to stay the place of the
    // fall.
    const sv::Vector3 fell = player.position();
    health->TakeDamage(DamageInfo(100));
    Frames(60 * 4);
    sv::SceneObject* body = health->killCamera->body.get();
    ASSERT_NE(body, nullptr);
    EXPECT_LT(glm::distance(body->transform().position(), fell), 0.01f);
    const sv::Transform& cam = *health->killCamera->cameraTransform();
    EXPECT_GT(cam.position().y, fell.y + health->killCamera->riseHeight - 0.2f);
    fps->AddLook(30, 10);  // aim assist or recoil while dead changes nothing
    const sv::Quaternion before = cam.rotation();
    Frames(1);
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them: a 30 degree turn would give about
    // 0.966 and fail, while a slight drift of the camera itself passes.
    EXPECT_GT(std::abs(glm::dot(cam.rotation(), before)), 0.999f);
}

// The limits do not belong to the bands: 3.0 hurts nothing, 6.0 is out of the first band and costs
// 20, and 8.0 is out of both.
TEST_F(PlayerHealthTest, FallBandsAreStrictAndOverlapping) {
    struct Case {
        float fall;
        int damage;
    };
    const std::vector<Case> cases = {{2.0f, 0}, {3.0f, 0}, {4.0f, 15}, {5.5f, 35}, {6.0f, 20}, {8.0f, 0}};
    for (const auto& c : cases) {
        health->health = 100;
        // Regeneration would change the very number being measured.
        health->useRegeniration = false;
        // Grounded at y = 0 with the reference height fall metres up: one frame applies it.
        health->lastHeightPosition = health->transform().position().y + c.fall;
        health->FallDamage(true);
        EXPECT_EQ(100 - health->health, c.damage) << "fall of " << c.fall;
    }
}

// A fall in real frames: the highest point in the air is the reference, and the landing applies
// every band the drop lies in.
TEST_F(PlayerHealthTest, LandingFromADropHurtsByItsHeight) {
    struct Case {
        float drop;
        int damage;
    };
    // These heights keep clear of the band limits, because a simulated landing does not measure
    // the drop exactly.
    const Case cases[] = {{2.0f, 0}, {4.0f, 15}, {5.5f, 35}, {7.0f, 20}, {9.0f, 0}};
    health->useRegeniration = false;
    auto* cc = health->Get<sv::CharacterController>();
    sv::Transform& player = health->transform();
    const float ground = player.position().y;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drop);
        health->health = 100;
        player.SetPosition({0, ground + c.drop, 0});
        // The controller may still report the ground it stood on before being lifted. Without
        // waiting for it to leave, the landing check below could pass at once.
        ASSERT_TRUE(StepUntil([&] { return !cc->isGrounded(); }, 5));
        ASSERT_TRUE(StepUntil([&] { return cc->isGrounded(); }, 3 * 60)) << "never landed";
        Frames(2);
        EXPECT_NEAR(player.position().y, ground, 0.05f);
        EXPECT_EQ(100 - health->health, c.damage);
    }
}

// At 40 health the lost share is 0.6, and that is the alpha the overlay has to reach. It gets
// there gradually, so three steps show a beginning and two more seconds the end.
TEST_F(PlayerHealthTest, DamageScreenFadesTowardLostHealth) {
    auto& overlay = world().Create("Damage");
    auto& img = overlay.AddComponent<sv::Image>();
    img.color.a = 0;
    health->damageImage = &img;
    health->health = 40;
    for (int i = 0; i < 3; ++i) {
        health->DamageScreenHandler();
        engine->Step();
    }
    EXPECT_GT(img.color.a, 0.0f);
    for (int i = 0; i < 120; ++i) {
        health->DamageScreenHandler();
        engine->Step();
    }
    EXPECT_NEAR(img.color.a, 0.6f, 1e-4f);
}
