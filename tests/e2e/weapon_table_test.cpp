// Every weapon of the table in the pilot's hands, in the game's own battle scene (campaign
// level 1): it kills (or wins), reloads, never dies of its own shot, and its ammunition adds
// up (rounds fired + magazine + reserve = what it started with). The pilot acts only through
// the input layer; the loadout reaches the match through the saved slots, as from the menus.
#include <gtest/gtest.h>

#include <string>

#include "app/Autoplay.hpp"
#include "app/Pilot.hpp"
#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "content/battle/EnemyPrefabs.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/HitFxManager.hpp"
#include "weapons/PhysicsBullet.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {

namespace key = menus::prefkey;

class WeaponTableMatch : public svtest::BattleWorld, public ::testing::WithParamInterface<int> {};

// What one match with one weapon came to.
struct Outcome {
    int kills = 0;
    bool won = false, died = false, ownBlast = false;
    int reloads = 0;
    int fired = 0, magazine = 0, reserve = 0;
};

TEST_P(WeaponTableMatch, PilotKillsReloadsAndKeepsCount) {
    const int number = GetParam();
    const content::WeaponRecord& rec = Data().weapons.Number(number);
    SCOPED_TRACE(rec.object);
    const bool pistol = number < content::WeaponTable::kPistols;
    const bool grenade = rec.attack == AttackType::Throw;

    app::AutoplayOptions options;
    options.level = 1;
    options.seed = static_cast<uint64_t>(number + 1);
    const int buildIndex = app::PrepareMatch(*engine, options);
    // The loadout: a pistol in slot 0, main weapons in slots 1 and 2 (the match starts with slot 1).
    engine->prefs.SetInt(key::SelectedWeapon0, pistol ? number : 0);
    engine->prefs.SetInt(key::SelectedWeapon1, pistol || grenade ? 3 : number);
    engine->prefs.SetInt(key::SelectedWeapon2, number == 7 ? 3 : 7);
    engine->scenes.Load(buildIndex);
    Frames(2);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    sv::SceneObject* weapon = gm->Guns[static_cast<size_t>(number)].get();
    ASSERT_NE(weapon, nullptr);
    auto* reload = weapon->Get<WeaponReloadSystem>();
    auto* health = gm->Player->object().Get<PlayerHealth>();
    const int start = rec.magazine + rec.reserve;
    // Soldiers come to look for him now, and level 1's three kills can fall before a big
    // magazine runs low: more to win, so that the match lasts until the weapon has reloaded.
    gm->LevelTotalEnemies = 30;
    // Nothing to pick up: ammunition from a fallen soldier would spoil the count.
    gm->Enemies = content::EnemyPrefabs(content::EnemyLoot{});
    for (HitFxManager* fx : world().FindAll<HitFxManager>()) fx->LootItems.clear();

    // Take it in hand: a pistol with its slot's key (1), as a player would; the grenade, which
    // no slot holds, by the match's own weapon change.
    Frames(60);
    if (pistol) sv::Input().scripted().TapKey(sv::KeyCode::Alpha1);
    if (grenade) gm->SelectGun(number);
    ASSERT_TRUE(StepUntil([&] { return weapon->activeSelf(); }, 120)) << "never in hand";

    app::Pilot pilot(options.seed);
    Outcome o;
    bool wasReloading = false;
    sv::Vector3 lastRocket{0};
    bool rocketFlying = false;
    const float blast = rec.projectile.radius;
    // The grenade cannot fight from the fire button: a short look is enough there.
    const int maxFrames = 60 * (grenade ? 20 : 150);
    for (int frame = 0; frame < maxFrames; ++frame) {
        pilot.Act(*engine);
        engine->Step();
        gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        // A rocket that ends within its blast radius of the player would have hurt him.
        sv::SceneObject* rocket = world().Find("Rocket(Clone)");
        if (rocket) {
            lastRocket = rocket->transform().position();
            rocketFlying = true;
        } else if (rocketFlying) {
            rocketFlying = false;
            if (glm::distance(lastRocket, gm->Player->position()) < blast) o.ownBlast = true;
        }
        if (reload->isReloading && !wasReloading) ++o.reloads;
        wasReloading = reload->isReloading;
        o.kills = gm->levelKilledEnemies;
        if (health->health <= 0) {
            o.died = true;
            break;
        }
        if (gm->levelFinished) {
            o.won = gm->preLevelCompletePanel && gm->preLevelCompletePanel->activeSelf();
            break;
        }
        // Enough seen: a kill and a reload done, with the weapon back in working order.
        if (o.kills >= 1 && o.reloads >= 1 && !reload->isReloading) break;
    }
    o.fired = static_cast<int>(sv::Audio().CountPlayed(rec.object + "_Shot"));
    o.magazine = reload->bulletCount;
    o.reserve = reload->clipCount;
    EXPECT_EQ(o.fired + o.magazine + o.reserve, start)
        << "fired " << o.fired << " + magazine " << o.magazine << " + reserve " << o.reserve;
    EXPECT_FALSE(o.ownBlast) << "a rocket went off next to its shooter";
    if (grenade) {
        // The fire button never throws it (the grenade command does): nothing spent, nothing hurt.
        EXPECT_EQ(o.fired, 0);
        EXPECT_EQ(o.magazine, rec.magazine);
        return;
    }
    EXPECT_TRUE(o.won || o.kills >= 1) << "no kill in " << maxFrames / 60 << " s";
    EXPECT_GE(o.reloads, 1) << "never reloaded";
    EXPECT_GE(o.fired, 1);
    EXPECT_FALSE(o.died && o.ownBlast);
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, WeaponTableMatch, ::testing::Range(0, 16),
                         [](const ::testing::TestParamInfo<int>& row) {
                             return "Weapon" + std::to_string(row.param);
                         });

}  // namespace
