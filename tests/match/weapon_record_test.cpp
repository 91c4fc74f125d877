// The match's record of the weapon in hand in the game's own battle scene, whatever changed
// the weapon: the slot keys, X, a grenade, or a weapon spent to its last round.
#include <gtest/gtest.h>

#include "content/GameData.hpp"
#include "content/SceneRegistry.hpp"
#include "match/GameManager.hpp"
#include "menus/MainMenuManager.hpp"
#include "menus/PrefKeys.hpp"
#include "platform/core/Engine.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/kits/squad/SquadAgent.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/PlayerHealth.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace k = menus::prefkey;
using sv::KeyCode;

namespace {

// The default loadout: the pistol (0) on 1, the M4 (7) on 2, the MP5 (3) on 3.
constexpr int kPistol = 0, kM4 = 7, kMp5 = 3;

class WeaponRecordTest : public svtest::BattleWorld {
  protected:
    void SetUp() override {
        BattleWorld::SetUp();
        // The loadout as the menus leave it on a first run.
        engine->prefs.SetInt(k::SelectedWeapon0, kPistol);
        engine->prefs.SetInt(k::SelectedWeapon1, kM4);
        engine->prefs.SetInt(k::SelectedWeapon2, kMp5);
        gm = QuietMatch(1, 2);
        ASSERT_NE(gm, nullptr);
        // The start-up weapon change is over.
        Frames(30);
        inventory = gm->Player->object().GetInChildren<PlayerInventory>(true);
        ASSERT_NE(inventory, nullptr);
        ASSERT_FALSE(inventory->inventoryGroups.empty());
    }
    void Key(KeyCode key) {
        engine->System<sv::InputSystem>().scripted().TapKey(key);
        Frames(40);  // the change takes 0.3 s
    }
    int InHand() const {
        for (size_t i = 0; i < gm->Guns.size(); ++i)
            if (gm->Guns[i] && gm->Guns[i].get() != gm->Gernade.get() && gm->Guns[i]->activeSelf())
                return static_cast<int>(i);
        return -1;
    }
    WeaponReloadSystem& Magazine(int gun) {
        return *gm->Guns[static_cast<size_t>(gun)]->Get<WeaponReloadSystem>();
    }
    int DeathDropsLying() {
        int n = 0;
        for (sv::Rigidbody* rb : world().FindAll<sv::Rigidbody>())
            if (rb->object().name().find("_Dropped") != std::string::npos) ++n;
        return n;
    }
    GameManager* gm = nullptr;
    PlayerInventory* inventory = nullptr;
};

TEST_F(WeaponRecordTest, TheSlotKeysMoveTheRecordWithTheWeaponInHand) {
    struct Case {
        KeyCode key;
        int weapon;
    };
    for (const Case c : {Case{KeyCode::Alpha3, kMp5}, Case{KeyCode::Alpha1, kPistol},
                         Case{KeyCode::Alpha2, kM4}, Case{KeyCode::Alpha3, kMp5}}) {
        SCOPED_TRACE(c.weapon);
        Key(c.key);
        ASSERT_EQ(InHand(), c.weapon);
        EXPECT_EQ(gm->droppedWeaponIndex, c.weapon);
        EXPECT_EQ(gm->orgActivedWeaponIndex, c.weapon);
        EXPECT_EQ(gm->preActivatedGunNum, c.weapon);
    }
    // A grenade brings back the weapon the key chose, not the one the match last chose.
    gm->Guns[kMp5]->SetActive(false);
    gm->Gernade->SetActive(true);
    Frames(5);
    EXPECT_EQ(gm->preActivatedGunNum, kMp5) << "mid-throw the record keeps the weapon to give back";
    gm->activatePreWeapon();
    Frames(40);
    EXPECT_EQ(InHand(), kMp5);
}

TEST_F(WeaponRecordTest, TheDeathDropIsTheWeaponInHandAndNothingOnceItWasThrownAway) {
    Key(KeyCode::Alpha3);
    ASSERT_EQ(InHand(), kMp5);
    // Dropped with X: the match no longer counts it as carried.
    engine->System<sv::InputSystem>().scripted().Tap("DropWeapon");
    Frames(40);
    EXPECT_EQ(InHand(), -1);
    EXPECT_EQ(gm->droppedWeaponIndex, -1);
    EXPECT_EQ(gm->preActivatedGunNum, -1);
    EXPECT_NE(gm->orgActivedWeaponIndex, kMp5) << "a picked-up weapon running dry must not bring it back";
    EXPECT_TRUE(gm->orgActivedWeaponIndex == kM4 || gm->orgActivedWeaponIndex == kPistol);
    const int lying = DeathDropsLying();
    gm->Player->object().Get<PlayerHealth>()->health = 0;
    Frames(3);
    ASSERT_TRUE(gm->levelFinished);
    EXPECT_EQ(DeathDropsLying(), lying) << "no weapon in hand, none falls";
}

TEST_F(WeaponRecordTest, ADeathDropsTheWeaponTheKeyPutInHand) {
    Key(KeyCode::Alpha1);
    ASSERT_EQ(InHand(), kPistol);
    gm->Player->object().Get<PlayerHealth>()->health = 0;
    Frames(3);
    ASSERT_TRUE(gm->levelFinished);
    bool pistol = false, other = false;
    for (sv::Rigidbody* rb : world().FindAll<sv::Rigidbody>()) {
        const std::string& name = rb->object().name();
        if (name.find("_Dropped") == std::string::npos) continue;
        (name.rfind(gm->PlayerDeathDropWeapons[kPistol].name, 0) == 0 ? pistol : other) = true;
    }
    EXPECT_TRUE(pistol);
    EXPECT_FALSE(other);
}

// With no pickups yet to restock, a weapon spent to its last round gives way to a carried one
// that still has rounds: the secondary, the primary, then the pistol.
TEST_F(WeaponRecordTest, AWeaponSpentToItsLastRoundGivesWayToACarriedLoadedOne) {
    Key(KeyCode::Alpha2);
    ASSERT_EQ(InHand(), kM4);
    // A magazine empty with rounds in reserve only reloads.
    Magazine(kM4).bulletCount = 0;
    Frames(40);
    EXPECT_EQ(InHand(), kM4);
    Magazine(kM4).bulletCount = 0;
    Magazine(kM4).clipCount = 0;
    Magazine(kM4).isReloading = false;
    Frames(40);
    EXPECT_EQ(InHand(), kMp5);
    Magazine(kMp5).bulletCount = 0;
    Magazine(kMp5).clipCount = 0;
    Magazine(kMp5).isReloading = false;
    Frames(40);
    EXPECT_EQ(InHand(), kPistol);
    // Nothing left anywhere: it keeps what it holds.
    Magazine(kPistol).bulletCount = 0;
    Magazine(kPistol).clipCount = 0;
    Magazine(kPistol).isReloading = false;
    Frames(40);
    EXPECT_EQ(InHand(), kPistol);
}

}  // namespace
