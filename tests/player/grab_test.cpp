// Grabbing and throwing the arenas' loose objects, in the game's own battle scenes, and the
// footsteps by surface.
#include <gtest/gtest.h>

#include "enemies/Marking.hpp"
#include "match/GameManager.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/fps/FirstPersonController.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/BodyMotion.hpp"
#include "player/PlayerInventory.hpp"
#include "player/PlayerMotion.hpp"
#include "support/BattleWorld.hpp"
#include "support/TestWorld.hpp"

namespace {

// Runs in the game's battle scenes through QuietMatch, so the props, loadout and player are those
// of a match. One test checks that the arenas supply suitable props; the other follows a prop from
// pickup to throw, where each step relies on the state left by the one before.
class GrabTest : public svtest::BattleWorld {};

TEST_F(GrabTest, EveryArenaHasObjectsToGrab) {
    // Builds 2 to 6 are the battle scenes; a new arena outside that range would go unchecked until
    // the loop is extended.
    for (int build = 2; build <= 6; ++build) {
        SCOPED_TRACE(build);
        ASSERT_NE(QuietMatch(1, build), nullptr);
        sv::SceneObject* group = world().Find("GrabProps");
        ASSERT_NE(group, nullptr);
        EXPECT_GE(group->transform().childCount(), 2);
        for (sv::Transform* prop : group->transform().children()) {
            const auto* mark = prop->object().Get<Marking>();
            ASSERT_NE(mark, nullptr);
            // The mark alone is not enough: holding and throwing also need the Rigidbody checked
            // next.
            EXPECT_TRUE(mark->CompareMark(MarkItem::Grab));
            EXPECT_NE(prop->object().Get<sv::Rigidbody>(), nullptr);
        }
    }
}

TEST_F(GrabTest, TakenWithActionTwoHeldInFrontThrownWithFireAndTheWeaponComesBack) {
    GameManager* gm = QuietMatch();
    ASSERT_NE(gm, nullptr);
    // The weapon must be out first, or finding empty hands after the grab would prove nothing.
    Frames(60);  // the loadout's weapon in hand
    auto* inventory = gm->Player->object().Get<PlayerInventory>();
    ASSERT_NE(inventory->GetActiveWeapon(), nullptr);
    auto* fps = gm->Player->object().Get<sv::FirstPersonController>();
    sv::Transform* cam = fps->cameraHolder.get();
    sv::Transform* prop = world().Find("GrabProps")->transform().GetChild(0);
    auto* body = prop->object().Get<sv::Rigidbody>();
    // Putting the prop 2 units along the view makes the grab independent of the arena's layout,
    // and clearing its velocity keeps it from drifting out of reach.
    prop->SetPosition(cam->position() + cam->forward() * 2.0f);
    body->SetVelocity(sv::Vector3(0));
    Frames(1);
    auto& in = engine->System<sv::InputSystem>().scripted();
    in.Tap("Action_2");
    Frames(30);
    // Held by reference, so the later check after the throw sees the current state and not a copy.
    const auto& grab = gm->Player->object().Get<PlayerMotion>()->grab;
    ASSERT_TRUE(grab.isGrab);
    // The prop is compared with a point rangeObject ahead of the camera; the 0.15 allows for
    // physics still settling it.
    EXPECT_NEAR(glm::distance(prop->position(), cam->position() + cam->forward() * grab.rangeObject), 0,
                0.15f)
        << "held in front of the camera";
    EXPECT_EQ(inventory->GetActiveWeapon(), nullptr) << "both hands on the object";
    in.Tap("Fire");
    Frames(2);
    EXPECT_FALSE(grab.isGrab);
    // The dot product measures speed along the view, so a prop that merely drops or flies sideways
    // fails.
    EXPECT_GT(glm::dot(body->velocity(), cam->forward()), 5.0f) << "thrown where the player looks";
    // The weapon returns after a delay, so the test waits for it up to a limit.
    EXPECT_TRUE(StepUntil([&] { return inventory->GetActiveWeapon() != nullptr; }, 60))
        << "the weapon comes back";
}

}  // namespace

namespace {

// A bare world is enough here: Play gets the surfaces, the transform and the audio source as
// arguments, so no match or player controller is needed.
class FootstepsTest : public svtest::TestWorld {};

TEST_F(FootstepsTest, TheSurfaceUnderfootPicksTheClipsAndNoMaterialIsNotDefined) {
    auto& floor = world().Create("Floor");
    // The box is 1 high and centred at -0.5, so its top is at 0, level with the player's feet.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<sv::BoxCollider>(sv::Vector3(4, 1, 4));
    auto& wood = world().Create("Wood");
    wood.transform().SetPosition({10, -0.5f, 0});
    // The material's name has to equal a surface's name in the list below for its clips to be
    // chosen.
    wood.AddComponent<sv::BoxCollider>(sv::Vector3(4, 1, 4))
        .SetSharedMaterial(sv::PhysicsMaterial::Find("Wood"));
    auto& player = world().Create("Player");
    auto& source = player.AddComponent<sv::AudioSource>();
    // One clip per surface makes any choice among clips predictable. The floor has no material and
    // falls to the Not Defined entry.
    const std::vector<FootstepSurface> surfaces = {
        {"Wood", {sv::AudioClip::Create("step_wood_a", 0.1f)}},
        {"Not Defined", {sv::AudioClip::Create("step_plain", 0.1f)}},
        {"Metal", {}}};
    Frames(2);
    FootstepsSoundSystem::Play(surfaces, player.transform(), source);
    EXPECT_EQ(sv::Audio().CountPlayed("step_plain"), 1u);
    player.transform().SetPosition({10, 0, 0});
    // No frame runs after the move, so the surface is looked up at the time of the call.
    FootstepsSoundSystem::Play(surfaces, player.transform(), source);
    EXPECT_EQ(sv::Audio().CountPlayed("step_wood_a"), 1u);
    player.transform().SetPosition({30, 0, 0});  // nothing underfoot: silence
    FootstepsSoundSystem::Play(surfaces, player.transform(), source);
    // The sum stays at the two earlier steps, so neither the fallback clip nor the last surface's
    // clip plays in mid-air.
    EXPECT_EQ(sv::Audio().CountPlayed("step_plain") + sv::Audio().CountPlayed("step_wood_a"), 2u);
}

}  // namespace
