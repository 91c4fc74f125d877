// The game's own battle scene with the weapons of the table put into the player's hands:
// scripted fire at a squad soldier in front of the player kills it through the real ray
// cast, and the kill reaches the match.
#include <gtest/gtest.h>

#include "content/BasicSoldier.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "content/WeaponPrefabs.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "player/InputController.hpp"
#include "player/PlayerHealth.hpp"
#include "support/TestWorld.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

class BattleSceneChainTest : public svtest::TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        static auto data = content::LoadGameData();
        content::RegisterScenes(*engine, data);
        MainMenuManager::otherModNum = 0;
    }
};

TEST_F(BattleSceneChainTest, HeldFireKillsASoldierAndTheMatchCountsIt) {
    engine->prefs.SetInt(menus::prefkey::LastPlayedLevel, 1);
    engine->scenes.Load(2);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    sv::Transform* player = gm->Player.get();
    ASSERT_NE(player, nullptr);
    sv::Transform* weaponCamera = player->Find("MainCamera/WeaponCamera");
    ASSERT_NE(weaponCamera, nullptr);
    // What the scene is still missing: the input controller, and the weapons in hand.
    if (!world().FindFirst<InputController>()) sv::CreateObject("Input").AddComponent<StandaloneController>();
    const auto table = content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json");
    const content::WeaponSet set = content::BuildWeapons(table, *weaponCamera);
    content::GiveWeaponsToMatch(set, *gm);
    gm->SelectGun(7);
    Frames(20);
    auto* rifle = set.objects[7]->Get<WeaponAttackSystem>();
    ASSERT_TRUE(rifle->object().activeSelf());

    // A soldier three metres ahead, its head at the eye's height, and no other enemies.
    gm->SpawnEnemies = false;
    for (sv::SceneObject* ai : world().FindAllWithTag("AI"))
        if (auto* a = ai->Get<sv::squad::SquadAgent>()) a->DestroyNow();
    if (auto* health = player->object().Get<PlayerHealth>()) health->health = health->maxHealth = 100000;
    Frames(1);
    const sv::Transform& eye = *player->Find("MainCamera");
    sv::Vector3 ahead =
        eye.position() + sv::math::Normalized(sv::Vector3(eye.forward().x, 0, eye.forward().z)) * 3.0f;
    ahead.y = eye.position().y - 1.7f;
    const sv::Prefab soldier = content::BasicSoldierPrefab(0);
    sv::SceneObject& enemy = sv::Spawn(soldier, ahead, sv::math::LookRotation(-eye.forward()));
    sv::Ref<sv::squad::SquadAgent> agent(enemy.Get<sv::squad::SquadAgent>());
    const int killsBefore = gm->levelKilledEnemies;
    const int roundsBefore = rifle->weaponReloadSystem->bulletCount;

    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return !agent || agent->dead(); }, 120)) << "the soldier never fell";
    sv::Input().scripted().Release("Fire");
    Frames(2);
    EXPECT_EQ(gm->levelKilledEnemies, killsBefore + 1);
    EXPECT_EQ(gm->headShots, 1) << "the shots went into the head";
    EXPECT_LT(rifle->weaponReloadSystem->bulletCount, roundsBefore);
}

}  // namespace
