#include <gtest/gtest.h>

#include "SoldierFixture.hpp"
#include "enemies/LiveEnemy.hpp"
#include "platform/kits/squad/SquadGun.hpp"
#include "platform/kits/squad/SquadSoldier.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "weapons/HitFxManager.hpp"

using sv::Vector3;

// The squad-kit soldier template as the match uses it: it hurts the player through his health,
// reports its death to the match manager and drops its loot, which counts it as gone.
class SquadPrefabTest : public svtest::SoldierFixture {
  protected:
    sv::SceneObject& Kit(int team, Vector3 at, float yaw = 0) {
        return sv::Spawn(content::SquadSoldierPrefab(team), at, sv::math::Euler(0, yaw, 0));
    }
};

TEST_F(SquadPrefabTest, AMissionSquadSoldierShootsThePlayerAndItsDeathIsAccountedOnce) {
    Arena({0, 0, 14});
    gm->enemiesCount = 1;
    auto& s = Kit(0, {0, 0, 0});
    enemies::MarkLiveEnemy(s);  // as the match marks its own spawns
    sv::Ref<sv::SceneObject> body(&s);
    ASSERT_TRUE(StepUntil([&] { return playerHealth->health < 100; }, 60 * 8))
        << "it finds and hits the player";
    EXPECT_GT(s.Get<sv::squad::SquadGun>()->shotsFired(), 0);
    // The chosen gun arms the kit's gun and aim.
    const auto* fx = s.GetInChildren<HitFxManager>();
    EXPECT_EQ(s.Get<sv::squad::SquadGun>()->bulletSpawnPoint.get(),
              fx->shootPoints[static_cast<size_t>(fx->num)].get());

    for (auto* box : s.GetAllInChildren<sv::squad::HitBox>())
        if (box->object().name() == "Head") box->ApplyDamage(250, 20, {0, 0, -1}, true);
    EXPECT_EQ(gm->levelKilledEnemies, 1);
    EXPECT_EQ(KillText(), "1/10");
    EXPECT_EQ(gm->enemiesCount, 1) << "the live count drops with the loot, not at once";
    for (auto* rb : s.GetAllInChildren<sv::Rigidbody>()) EXPECT_FALSE(rb->isKinematic());
    const sv::Transform* head = s.transform().Find("Model/Hips/Spine/Chest/Neck/Head");
    const sv::Transform* chest = s.transform().Find("Model/Hips/Spine/Chest");
    ASSERT_TRUE(head && chest);
    const float top = head->position().y;
    Frames(60);
    EXPECT_LT(head->position().y, top - 0.4f) << "the body falls";
    EXPECT_LT(sv::math::Distance(head->position(), chest->position()), 0.6f) << "in one piece";
    ASSERT_TRUE(StepUntil([&] { return gm->enemiesCount == 0; }, 150));
    EXPECT_EQ(gm->levelKilledEnemies, 1) << "once";
    EXPECT_TRUE(body) << "the body lies a while";
    ASSERT_TRUE(StepUntil([&] { return !body; }, 60 * 5));
    EXPECT_EQ(gm->enemiesCount, 0);
}

TEST_F(SquadPrefabTest, TeamBotsFightEachOtherAndTheRedOnesThePlayer) {
    MainMenuManager::otherModNum = 1;
    walls.push_back({"Screen", {-10, 1.5f, 0}, {0.4f, 3, 12}});
    Arena({-14, 0, 0});  // behind the screen, out of the bots' sight
    auto& green = Kit(1, {0, 0, -6});
    auto& red = Kit(2, {0, 0, 6}, 180);
    // Past the bots' spawn protection, so that the shot below counts.
    Frames(60 * 4);
    EXPECT_EQ(green.Get<sv::squad::SquadSoldier>()->target(), &red);
    EXPECT_EQ(red.Get<sv::squad::SquadSoldier>()->target(), &green);
    // The match never counted the bots among its live enemies: a bot's loot drop leaves the
    // count alone rather than drive it below zero.
    ASSERT_EQ(gm->enemiesCount, 0);
    for (auto* box : green.GetAllInChildren<sv::squad::HitBox>())
        if (box->object().name() == "Head") box->ApplyDamage(250, 20, {0, 0, -1}, true);
    Frames(150);
    EXPECT_EQ(gm->enemiesCount, 0);
    // With its enemy down, the red bot turns on the player once he steps out into its view; a
    // green bot beside him never does.
    auto& ally = Kit(1, {-8, 0, -8});
    gm->Player->SetPosition({4, 0, -4});
    ASSERT_TRUE(StepUntil(
        [&] { return red.Get<sv::squad::SquadSoldier>()->target() == &gm->Player->object(); }, 60 * 3))
        << "the red bot never took the player on";
    EXPECT_NE(ally.Get<sv::squad::SquadSoldier>()->target(), &gm->Player->object());
    MainMenuManager::otherModNum = 0;
}
