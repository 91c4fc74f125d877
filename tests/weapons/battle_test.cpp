// The weapons as the game builds them from its table, in a small battle: scripted fire at a
// squad soldier kills it through the real ray cast, and the kill reaches the match.
#include "WeaponScene.hpp"
#include "content/WeaponPrefabs.hpp"

namespace {

using namespace wtest;

class BattleTest : public WeaponScene {
  protected:
    void SetUp() override {
        WeaponScene::SetUp();
        table = content::LoadWeaponTable(content::DataTablesFolder() / "weapons.json");
        set = content::BuildWeapons(table, *weaponCamera);
        content::GiveWeaponsToMatch(set, *gm);
    }
    // A weapon in hand the way the match changes weapons.
    WeaponAttackSystem& InHand(int number) {
        gm->SelectGun(number);
        Frames(20);  // the change takes 0.3 s, then the weapon is drawn
        return *set.objects[static_cast<size_t>(number)]->Get<WeaponAttackSystem>();
    }
    content::WeaponTable table;
    content::WeaponSet set;
};

TEST_F(BattleTest, EveryWeaponIsBuiltInNumberOrder) {
    ASSERT_EQ(gm->Guns.size(), table.weapons.size());
    ASSERT_EQ(weaponCamera->childCount(), static_cast<int>(table.weapons.size()));
    for (const auto& r : table.weapons) {
        SCOPED_TRACE(r.object);
        sv::SceneObject* w = gm->Guns[static_cast<size_t>(r.number)].get();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(&weaponCamera->GetChild(r.number)->object(), w);
        EXPECT_EQ(w->name(), r.object);
        EXPECT_TRUE(w->CompareTag("Weapon"));
        EXPECT_FALSE(w->activeSelf());
        EXPECT_EQ(w->Get<WeaponIdentifier>()->weapon->displayName, r.displayName);
        EXPECT_EQ(w->Get<WeaponReloadSystem>()->maxBulletCount, r.magazine);
        EXPECT_EQ(w->Get<WeaponAttackSystem>()->attackType, r.attack);
        EXPECT_EQ(gm->PlayerDeathDropWeapons.size(), table.weapons.size());
    }
    EXPECT_EQ(gm->Gernade.get(), gm->Guns.back().get());
    ASSERT_NE(ShotGunReloadingAnimation::instance.get(), nullptr);
}

TEST_F(BattleTest, ScriptedFireKillsASquadSoldierAndTheMatchCountsIt) {
    Soldier s = AddSoldier({0, 0, 15}, 100);
    s.root->SetTag("AI");
    auto& rifle = InHand(7);
    ASSERT_TRUE(rifle.object().activeSelf());
    const int before = Rounds(rifle);
    Script().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return s.agent->dead(); }, 120));
    Script().Release("Fire");
    Frames(1);
    EXPECT_EQ(gm->levelKilledEnemies, 1);
    EXPECT_EQ(gm->EnemyKills, 1);
    EXPECT_EQ(gm->headShots, 0);
    const int used = before - Rounds(rifle);
    EXPECT_EQ(used, (100 + table.Number(7).damage - 1) / table.Number(7).damage) << "one round per chest hit";
    EXPECT_GE(Played("M4A1_Shot"), static_cast<size_t>(used));
    EXPECT_EQ(Played("Impact_Stone_1") + Played("Impact_Stone_2"), 0u) << "bodies carry no surface";
}

TEST_F(BattleTest, HeldFireEmptiesTheMagazineAndTheReserveRefillsIt) {
    AddWall(30);
    auto& smg = InHand(3);
    Script().Press("Fire");
    ASSERT_TRUE(StepUntil([&] { return smg.weaponReloadSystem->isReloading; }, 600));
    EXPECT_EQ(Rounds(smg), 0);
    EXPECT_GT(Played("Impact_Stone_1") + Played("Impact_Stone_2"), 0u);
    ASSERT_TRUE(StepUntil([&] { return !smg.weaponReloadSystem->isReloading; }, 600));
    EXPECT_EQ(smg.weaponReloadSystem->clipCount, table.Number(3).reserve - table.Number(3).magazine);
    Script().Release("Fire");
}

TEST_F(BattleTest, WeaponsFiredByTheButtonAllFire) {
    AddWall(40);
    for (const auto& r : table.weapons) {
        auto& w = *set.objects[static_cast<size_t>(r.number)]->Get<WeaponAttackSystem>();
        const std::string& name = r.object;
        bool byAnimation = false;
        for (const char* m : {"Shotgun", "snniper", "Sniper", "CrossBow", "Revolver", "Grenade"})
            byAnimation |= name.find(m) != std::string::npos;
        SCOPED_TRACE(name);
        InHand(r.number);
        const int before = Rounds(w);
        Script().Hold("Fire", 1);
        Frames(3);
        EXPECT_EQ(Rounds(w), byAnimation ? before : before - 1);
        if (byAnimation && name.find("Grenade") == std::string::npos &&
            name.find("Sniper") == std::string::npos) {
            w.SnniperFire();  // what their fire animation calls
            EXPECT_EQ(Rounds(w), before - 1);
        }
    }
    EXPECT_EQ(gm->Usedlauncher, 1);
}

TEST_F(BattleTest, DroppedWeaponLiesInTheWorldAsItsOwnPickup) {
    inventory->inventoryGroups = {{"Main", {{set.records[7], sv::KeyCode::Alpha2}}}};
    InHand(7);
    inventory->DropWeapon(set.records[7]);
    Frames(20);
    sv::SceneObject* lying = world().Find("M4A1_Pickup(Clone)");
    ASSERT_NE(lying, nullptr);
    EXPECT_TRUE(lying->CompareTag("Weapon"));
    EXPECT_EQ(lying->Get<WeaponIdentifier>()->weapon, set.records[7]);
    EXPECT_FALSE(set.objects[7]->activeSelf());
}

}  // namespace
