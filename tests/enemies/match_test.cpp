#include <gtest/gtest.h>

#include "SoldierFixture.hpp"
#include "platform/render/Camera.hpp"

using sv::Vector3;

// A campaign match as the game plays it: the match manager spawns soldiers from the enemy
// templates behind the player, and they find him, close in and shoot while he stands still.
class CampaignMatchTest : public svtest::SoldierFixture {};

TEST_F(CampaignMatchTest, SpawnedSoldiersFindChaseAndShootAPlayerWhoStandsStill) {
    // Some cover about the arena.
    walls.push_back({"CrateA", {-6, 0.9f, -8}, {2, 1.8f, 2}, "Wood"});
    walls.push_back({"CrateB", {7, 0.9f, -12}, {2, 1.8f, 2}, "Metal"});
    walls.push_back({"WallC", {0, 1.5f, -20}, {8, 3, 0.5f}, "Stone"});
    Arena({3, 0, 2}, {0.08f, 2, 1.0f}, 35);
    auto* player = gm->Player.get();
    // The view looks along +z; the spawn points lie off to both sides, out of view (points right
    // behind the camera project into the viewport too, and the match never spawns there).
    auto& view = sv::CreateObject("MainCamera", player);
    view.transform().SetLocalPosition({0, 1.65f, 0});
    view.AddComponent<sv::Camera>();
    auto& points = sv::CreateObject("EnemySpawnPoints");
    for (Vector3 p : {Vector3(-28, 0, -4), Vector3(28, 0, -6), Vector3(-27, 0, -14)})
        sv::CreateObject("Spawn", &points.transform()).transform().SetPosition(p);
    gm->enemySpawnPoints = &points.transform();
    gm->Enemies = content::EnemyPrefabs();

    ASSERT_TRUE(StepUntil([&] { return gm->enemiesCount >= 1; }, 60)) << "the first enemy comes at once";
    ASSERT_TRUE(StepUntil([&] { return gm->enemiesCount >= 3; }, 60 * 12)) << "then one every 5 s";
    ASSERT_TRUE(StepUntil([&] { return playerHealth->health < 100; }, 60 * 60)) << "they find and hurt him";
    for (NPC* n : world().FindAll<NPC>()) {
        if (n->Distance == 0) continue;  // spawned this very frame: it has not looked about yet
        EXPECT_TRUE(n->alarmed || n->m_NPCType == NPCType::Zombie);
    }
    Frames(60 * 20);
    EXPECT_LT(playerHealth->health, 85) << "and keep on";
    float nearest = 1e9f;
    for (NPC* n : world().FindAll<NPC>()) nearest = std::min(nearest, n->Distance);
    EXPECT_LT(nearest, 25.0f) << "they closed in from 28 m and more";
    EXPECT_EQ(gm->levelKilledEnemies, 0);
}
