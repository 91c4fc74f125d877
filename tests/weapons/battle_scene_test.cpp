// The game's own battle scene with the weapons of the table put into the player's hands:
// scripted fire at a squad soldier in front of the player kills it through the real ray
// cast, and the kill reaches the match.
#include <gtest/gtest.h>

#include "BattleWeapons.hpp"

#include "content/battle/BasicSoldier.hpp"
#include "match/Crosshair.hpp"
#include "match/GameManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/CharacterController.hpp"
#include "platform/physics/Physics.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/Arrow.hpp"
#include "weapons/WeaponAnimationSystem.hpp"
#include "weapons/WeaponAttackSystem.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

class BattleSceneChainTest : public wtest::BattleWeapons {
  protected:
    int PlayerHealthNow(GameManager& gm) { return gm.Player->object().Get<PlayerHealth>()->health; }
};

// A rocket leaves the launcher clear of the player and never goes off on him: it used to
// start at the eye, inside the player's own capsule, and blow up at once.
TEST_F(BattleSceneChainTest, LauncherShotLeavesTheMuzzleAndSparesTheShooter) {
    GameManager& gm = QuietLevel();
    sv::Transform& player = *gm.Player;
    // Face open ground: a rocket into cover a few metres away would hurt the player by its
    // blast, as it should.
    sv::Transform& eye = *player.Find("MainCamera");
    for (float yaw = 0; yaw < 360; yaw += 15) {
        player.SetRotation(sv::math::Euler(0, yaw, 0));
        sv::Physics::SyncTransforms();
        if (!sv::Physics::CastRay(eye.position() + eye.forward() * 1.0f, eye.forward(), 25.0f)) break;
    }
    sv::SceneObject& launcher = InHand(gm, 12);
    const int before = PlayerHealthNow(gm);
    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return world().Find("Rocket(Clone)") != nullptr; }, 10));
    sv::Input().scripted().Release("Fire");
    sv::SceneObject* rocket = world().Find("Rocket(Clone)");
    sv::Vector3 offset = rocket->transform().position() - player.position();
    offset.y = 0;
    const float capsule = player.object().Get<sv::CharacterController>()->radius();
    EXPECT_GT(glm::length(offset), capsule + 0.1f) << "the rocket starts outside the player";
    // The launcher's own point of fire, for every rocket, is that muzzle.
    auto* attack = launcher.Get<WeaponAttackSystem>();
    EXPECT_GT(attack->attackPoint->localPosition().z, 0.5f);
    Frames(120);
    EXPECT_EQ(PlayerHealthNow(gm), before) << "the player was hit by his own rocket";
    EXPECT_EQ(gm.Usedlauncher, 1);
}

// What the weapons look up by name is in the battle scene: the crossbow bolt's crosshair
// under "Canvas Manager" is the HUD's, so a bolt that lands plays its hit marker there.
TEST_F(BattleSceneChainTest, NamesTheWeaponsLookUpAreInTheScene) {
    GameManager& gm = QuietLevel();
    sv::SceneObject* manager = world().Find("Canvas Manager");
    ASSERT_NE(manager, nullptr);
    sv::Transform* first = manager->transform().GetChild(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetChild(1), nullptr);
    EXPECT_EQ(first->GetChild(1)->object().Get<Crosshair>(), gm.crossHair->Get<Crosshair>());
    InHand(gm, 10);
    // Look down at the ground ahead, so that the ray finds something to aim the bolt at.
    sv::Transform& eye = *gm.Player->Find("MainCamera");
    eye.SetLocalRotation(sv::math::Euler(30, 0, 0));
    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return world().Find("Bolt(Clone)") != nullptr; }, 10));
    sv::Input().scripted().Release("Fire");
    auto* bolt = world().Find("Bolt(Clone)")->Get<arrow>();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->crosshair.get(), gm.crossHair->Get<Crosshair>());
}

// The inventory holds the saved loadout from the start: the number keys choose its slots,
// X drops the weapon in hand and F picks it up again.
TEST_F(BattleSceneChainTest, InventoryHoldsTheLoadoutAndTheKeysUseIt) {
    engine->prefs.SetInt(menus::prefkey::SelectedWeapon0, 1);
    engine->prefs.SetInt(menus::prefkey::SelectedWeapon1, 9);
    engine->prefs.SetInt(menus::prefkey::SelectedWeapon2, 13);
    GameManager& gm = QuietLevel();
    auto* inv = gm.Player->object().Get<PlayerInventory>();
    ASSERT_NE(inv, nullptr);
    ASSERT_EQ(inv->inventoryGroups.size(), 2u);
    auto idOf = [&](int n) { return gm.Guns[static_cast<size_t>(n)]->Get<WeaponIdentifier>()->weapon; };
    const auto& backup = inv->inventoryGroups[0].weaponCompartment;
    const auto& main = inv->inventoryGroups[1].weaponCompartment;
    ASSERT_EQ(backup.size(), 1u);
    ASSERT_EQ(main.size(), 2u);
    EXPECT_EQ(backup[0].weapon, idOf(1));
    EXPECT_EQ(main[0].weapon, idOf(9));
    EXPECT_EQ(main[1].weapon, idOf(13));
    StepUntil([&] { return inv->GetActiveWeapon() != nullptr && !inv->isSelect; }, 60);

    const struct {
        sv::KeyCode key;
        int weapon;
    } keys[] = {{sv::KeyCode::Alpha1, 1}, {sv::KeyCode::Alpha3, 13}, {sv::KeyCode::Alpha2, 9}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.weapon);
        sv::Input().scripted().TapKey(k.key);
        ASSERT_TRUE(StepUntil(
            [&] { return inv->GetActiveWeapon() == &gm.Guns[static_cast<size_t>(k.weapon)]->transform(); },
            60));
    }
    // Drop the AK: its slot empties and it lies a step ahead, within reach.
    sv::Input().scripted().Tap("DropWeapon");
    ASSERT_TRUE(StepUntil([&] { return world().Find("AK_47_Pickup(Clone)") != nullptr; }, 60));
    EXPECT_FALSE(inv->Holds(idOf(9)));
    EXPECT_EQ(inv->GetActiveWeapon(), nullptr);
    Frames(30);
    sv::Input().scripted().Tap("Action_1");
    ASSERT_TRUE(StepUntil([&] { return inv->GetActiveWeapon() == &gm.Guns[9]->transform(); }, 60));
    EXPECT_TRUE(inv->Holds(idOf(9)));
    Frames(2);
    EXPECT_EQ(world().Find("AK_47_Pickup(Clone)"), nullptr) << "the picked-up weapon leaves the world";
}

// The scene's own rifle, the one the match gives the player, fired by held input at a squad
// soldier ahead: the rounds go through the real ray cast into its head, and the kill counts.
TEST_F(BattleSceneChainTest, HeldFireKillsASoldierAndTheMatchCountsIt) {
    GameManager& gm = QuietLevel();
    sv::Transform& player = *gm.Player;
    if (auto* health = player.object().Get<PlayerHealth>()) health->health = health->maxHealth = 100000;
    sv::SceneObject& weapon = InHand(gm, 7);
    auto* rifle = weapon.Get<WeaponAttackSystem>();
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(weapon.transform().parent(), player.Find("MainCamera/WeaponCamera")) << "the player's own";

    // A soldier three metres ahead, its head at the eye's height.
    const sv::Transform& eye = *player.Find("MainCamera");
    sv::Vector3 ahead =
        eye.position() + sv::math::Normalized(sv::Vector3(eye.forward().x, 0, eye.forward().z)) * 3.0f;
    ahead.y = eye.position().y - 1.7f;
    const sv::Prefab soldier = content::BasicSoldierPrefab(0);
    sv::SceneObject& enemy = sv::Spawn(soldier, ahead, sv::math::LookRotation(-eye.forward()));
    sv::Ref<sv::squad::SquadAgent> agent(enemy.Get<sv::squad::SquadAgent>());
    const int killsBefore = gm.levelKilledEnemies;
    const int roundsBefore = rifle->weaponReloadSystem->bulletCount;

    sv::Input().scripted().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return !agent || agent->dead(); }, 120)) << "the soldier never fell";
    sv::Input().scripted().Release("Fire");
    Frames(2);
    EXPECT_EQ(gm.levelKilledEnemies, killsBefore + 1);
    EXPECT_EQ(gm.headShots, 1) << "the shots went into the head";
    EXPECT_LT(rifle->weaponReloadSystem->bulletCount, roundsBefore);
}

}  // namespace
