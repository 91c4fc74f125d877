// The weapons as the game builds them from its table, in a small battle: scripted fire at a
// squad soldier kills it through the real ray cast, and the kill reaches the match.
#include <map>

#include "WeaponScene.hpp"
#include "content/battle/WeaponPrefabs.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/Prefs.hpp"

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
    // A weapon in hand the way the match changes weapons, drawn and ready.
    WeaponAttackSystem& InHand(int number) {
        gm->SelectGun(number);
        auto& w = *set.objects[static_cast<size_t>(number)]->Get<WeaponAttackSystem>();
        EXPECT_TRUE(
            StepUntil([&] { return w.object().activeSelf() && w.weaponAnimationSystem->isReady; }, 120))
            << "never drawn";
        return w;
    }
    static bool Marked(const std::string& name, std::initializer_list<const char*> markers) {
        for (const char* m : markers)
            if (name.find(m) != std::string::npos) return true;
        return false;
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
        EXPECT_TRUE(w->HasTag("Weapon"));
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

// Every weapon fires in hand: from the button, from its fire animation (revolver, shotgun,
// crossbow, the unscoped sniper) or, for the scoped sniper, on releasing the button. Only the
// grenade keeps still: the grenade command throws it.
TEST_F(BattleTest, EveryWeaponFiresInHand) {
    AddWall(40);
    for (const auto& r : table.weapons) {
        SCOPED_TRACE(r.object);
        auto& w = InHand(r.number);
        const int before = Rounds(w);
        Script().Press("Fire");
        Frames(Marked(r.object, {"Sniper"}) ? 20 : 3);
        Script().Release("Fire");
        Frames(3);
        const bool thrown = Marked(r.object, {"Grenade"});
        EXPECT_EQ(Rounds(w), thrown ? before : before - 1);
        EXPECT_EQ(Played(r.object + "_Shot"), thrown ? 0u : 1u);
        // The animation's shot asks the crosshair for its shot marker.
        EXPECT_EQ(w.weaponAnimationSystem->shouldCrossPlay,
                  Marked(r.object, {"Shotgun", "snniper", "CrossBow", "Revolver"}));
        Frames(static_cast<int>(r.delay * 60) + 30);  // the shot's animation and delay run out
    }
    EXPECT_EQ(gm->Usedlauncher, 1);
}

// An empty scoped sniper clicks once per press and its dry-fire animation comes back to rest.
TEST_F(BattleTest, EmptyScopedSniperClicksOncePerPress) {
    auto& w = InHand(14);
    w.weaponReloadSystem->bulletCount = 0;
    w.weaponReloadSystem->clipCount = 0;
    auto* animator = w.object().Get<sv::Animator>();
    for (size_t press = 1; press <= 2; ++press) {
        Script().Press("Fire");
        Frames(10);
        Script().Release("Fire");
        Frames(100);  // past the delay, which also spaces the clicks
        EXPECT_EQ(Played("DryFire"), press);
        EXPECT_EQ(Played("AWM_Sniper_Shot"), 0u);
        EXPECT_EQ(animator->GetInt("Fire"), -1);
        EXPECT_TRUE(animator->CurrentState(0).IsName("Idle"));
    }
}

// Held fire on a weapon fired by its animation repeats at the weapon's rate.
TEST_F(BattleTest, HeldFireRepeatsTheShotAnimation) {
    AddWall(40);
    for (int number : {2, 4, 13}) {
        const auto& r = table.Number(number);
        SCOPED_TRACE(r.object);
        auto& w = InHand(number);
        const int before = Rounds(w);
        Script().Press("Fire");
        Frames(static_cast<int>(std::lround(r.delay * 60 * 2.5)));
        Script().Release("Fire");
        EXPECT_EQ(before - Rounds(w), 3) << "three shots in two and a half delays";
        Frames(120);
    }
}

// Held fire at 60 frames a second keeps each weapon's delay on average: the countdown carries
// what a frame overshoots, so weapons whose delays differ by less than a frame still fire at
// different rates (the carbine faster than the M4, the AK faster than the Scar).
TEST_F(BattleTest, HeldFireKeepsTheTablesRateAtSixtyFrames) {
    AddWall(40);
    std::map<int, double> perMinute;
    for (const auto& r : table.weapons) {
        if (Marked(r.object, {"Grenade"})) continue;
        // The scoped sniper fires on letting go: pressed and let go in turn, frame by frame.
        const bool scoped = Marked(r.object, {"Sniper"});
        SCOPED_TRACE(r.object);
        auto& w = InHand(r.number);
        // A magazine of one round is measured over its reloads.
        const bool single = r.magazine == 1;
        const int wanted = single ? 3 : r.magazine;
        Script().Press("Fire");
        int frame = 0, first = -1, last = -1, shots = 0;
        int seen = Rounds(w);
        while (frame < 60 * 30 && shots < wanted) {
            if (scoped) {
                if (frame % 2 == 0)
                    Script().Release("Fire");
                else
                    Script().Press("Fire");
            }
            Frames(1);
            ++frame;
            if (Rounds(w) < seen) {
                if (first < 0) first = frame;
                last = frame;
                ++shots;
            }
            seen = Rounds(w);
        }
        Script().Release("Fire");
        ASSERT_EQ(shots, wanted) << "held fire keeps firing";
        perMinute[r.number] = 60.0 * 60.0 * (shots - 1) / (last - first);
        // Weapons fired by their animation add up to a frame of their animation's turn-around.
        const double nominal = 60.0 / (single ? std::max(r.delay, r.emptyReloadTime) : r.delay);
        const double slack = Marked(r.object, {"Shotgun", "niper", "CrossBow", "Revolver"}) ? 0.06 : 0.02;
        EXPECT_NEAR(perMinute[r.number], nominal, nominal * slack);
        Frames(60 * 6);  // the reload
    }
    EXPECT_GT(perMinute[8], perMinute[7] * 1.03) << "the carbine outpaces the M4";
    EXPECT_GT(perMinute[9], perMinute[6] * 1.05) << "the AK outpaces the Scar";
}

// Every reload ends, also the unscoped sniper's, which waits for its animation; the magazine
// is full, the reserve pays for it and the animation reports its end.
TEST_F(BattleTest, EveryReloadEnds) {
    for (const auto& r : table.weapons) {
        if (r.reserve == 0) continue;  // the grenade stock is no magazine
        SCOPED_TRACE(r.object);
        auto& w = InHand(r.number);
        WeaponReloadSystem& reload = *w.weaponReloadSystem;
        const int spent = std::min(2, r.magazine);
        reload.bulletCount = r.magazine - spent;
        Script().Tap("Reload");
        ASSERT_TRUE(StepUntil([&] { return reload.isReloading; }, 5));
        EXPECT_FALSE(reload.finishReloading);
        ASSERT_TRUE(StepUntil([&] { return !reload.isReloading && reload.finishReloading; }, 60 * 8))
            << "the reload never ended";
        EXPECT_EQ(reload.bulletCount, r.magazine);
        EXPECT_EQ(reload.clipCount, r.reserve - spent);
        EXPECT_TRUE(reload.check);
        Frames(2);
        EXPECT_FALSE(reload.isReloading) << "no second reload";
    }
}

// The shotgun's reload takes the shell table's time for the shells it misses.
TEST_F(BattleTest, ShotgunReloadTakesTheShellTablesTime) {
    auto& w = InHand(4);
    WeaponReloadSystem& reload = *w.weaponReloadSystem;
    for (int missing : {1, 3, table.Number(4).magazine}) {
        SCOPED_TRACE(missing);
        reload.bulletCount = reload.maxBulletCount - missing;
        Script().Tap("Reload");
        ASSERT_TRUE(StepUntil([&] { return reload.isReloading; }, 5));
        int frames = 0;
        ASSERT_TRUE(StepUntil([&] { return ++frames, !reload.isReloading; }, 600));
        const float expected = table.shotgunShellTimes[static_cast<size_t>(missing - 1)];
        EXPECT_NEAR(frames / 60.0f, expected, 2.0f / 60);
        Frames(5);
    }
}

// The loadout fills the inventory's slots by group; a saved slot that names no weapon a slot
// can hold (the grenade, an unknown number) leaves that slot empty with a warning.
TEST_F(BattleTest, LoadoutFillsTheSlotsAndRefusesWhatNoSlotHolds) {
    struct Case {
        int slots[3];
        int backup, main0, main1;  // -1: empty
        size_t warnings;
    };
    const Case cases[] = {{{1, 9, 13}, 1, 9, 13, 0},
                          {{0, 15, 7}, 0, 7, -1, 1},
                          // A number no slot of its kind holds reads as the slot's default (7, 3).
                          {{2, 99, -4}, 2, 7, 3, 2},
                          {{0, 2, 6}, 0, 7, 6, 1}};  // a pistol is no main weapon
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slots[0] << "/" << c.slots[1] << "/" << c.slots[2]);
        sv::Prefs& prefs = sv::Preferences();
        prefs.SetInt("SelectedWeapon0", c.slots[0]);
        prefs.SetInt("SelectedWeapon1", c.slots[1]);
        prefs.SetInt("SelectedWeapon2", c.slots[2]);
        sv::LogCapture log(sv::LogLevel::Warning);
        content::FillInventoryFromLoadout(*inventory, set, prefs);
        EXPECT_EQ(log.CountAt(sv::LogLevel::Warning), c.warnings);
        ASSERT_EQ(inventory->inventoryGroups.size(), 2u);
        auto record = [&](int n) { return n < 0 ? WeaponPtr() : set.records[static_cast<size_t>(n)]; };
        const auto& backup = inventory->inventoryGroups[0];
        const auto& main = inventory->inventoryGroups[1];
        EXPECT_EQ(backup.name, "Backup");
        EXPECT_EQ(main.name, "Main");
        EXPECT_EQ(backup.weaponCompartment[0].weapon, record(c.backup));
        EXPECT_EQ(main.weaponCompartment[0].weapon, record(c.main0));
        EXPECT_EQ(main.weaponCompartment[1].weapon, record(c.main1));
        EXPECT_EQ(backup.weaponCompartment[0].key, sv::KeyCode::Alpha1);
        EXPECT_EQ(main.weaponCompartment[1].key, sv::KeyCode::Alpha3);
    }
}

TEST_F(BattleTest, DroppedWeaponLiesInTheWorldAsItsOwnPickup) {
    inventory->inventoryGroups = {{"Main", {{set.records[7], sv::KeyCode::Alpha2}}}};
    InHand(7);
    inventory->DropWeapon(set.records[7]);
    Frames(20);
    sv::SceneObject* lying = world().Find("M4A1_Pickup(Clone)");
    ASSERT_NE(lying, nullptr);
    EXPECT_TRUE(lying->HasTag("Weapon"));
    EXPECT_EQ(lying->Get<WeaponIdentifier>()->weapon, set.records[7]);
    EXPECT_FALSE(set.objects[7]->activeSelf());
}

}  // namespace
