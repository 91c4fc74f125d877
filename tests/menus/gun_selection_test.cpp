// The in-match weapon panel and the HUD's weapon holders, in the real battle scene.
#include <gtest/gtest.h>

#include "match/GameManager.hpp"
#include "menus/GunSelection.hpp"
#include "menus/PrefKeys.hpp"
#include "menus/WeaponHolders.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"
#include "player/PlayerInventory.hpp"
#include "support/BattleWorld.hpp"
#include "weapons/WeaponReloadSystem.hpp"

namespace {
namespace key = menus::prefkey;

// Plays the weapon panel and the weapon holders in a real match, mostly through taps on named
// controls. Start writes the saved loadout, begins the match and lets the first weapon change
// settle; tests then tap, run frames and compare three views: the saved slots, the weapon in hand
// and the panel's own state. The panel stops game time while open, so weapon changes are checked
// after Done or a holder tap. Ammunition is read and set through the reload system on the weapon
// itself.
class GunSelectionTest : public svtest::BattleWorld {
  protected:
    // The slots are saved before the match begins, because it takes its weapons from them. With
    // the defaults, slot 1 holds weapon 7, which is the one in hand at the start.
    GameManager* Start(int s0 = 0, int s1 = 7, int s2 = 3) {
        engine->prefs.SetInt(key::SelectedWeapon0, s0);
        engine->prefs.SetInt(key::SelectedWeapon1, s1);
        engine->prefs.SetInt(key::SelectedWeapon2, s2);
        for (int n : {0, 3, 7}) engine->prefs.SetString(key::Weapon(n), "Unlocked");
        GameManager* gm = QuietMatch();
        Frames(30);  // the weapon change of the start settles
        return gm;
    }
    GunSelection& Panel() { return *GunSelection::instance; }
    // Returns false when the object is missing or nothing took the click, so ASSERT_TRUE(Tap(...))
    // also proves that the control could be reached. The extra frame lets the effects of the click
    // run.
    bool Tap(const std::string& name) {
        sv::SceneObject* o = world().Find(name);
        if (!o) return false;
        const bool took = engine->System<sv::UiSystem>().Click(*o) != nullptr;
        Frames(1);
        return took;
    }
    // Gives the index of the first active gun, which is its weapon number. The grenade sits in the
    // same list and is skipped; -1 means no gun is out.
    int InHand(GameManager& gm) {
        for (size_t i = 0; i < gm.Guns.size(); ++i)
            if (gm.Guns[i] && gm.Guns[i]->activeSelf() && gm.Guns[i].get() != gm.Gernade.get())
                return static_cast<int>(i);
        return -1;
    }
    std::array<int, 3> Saved() {
        return {engine->prefs.GetInt(key::SelectedWeapon0), engine->prefs.GetInt(key::SelectedWeapon1),
                engine->prefs.GetInt(key::SelectedWeapon2)};
    }
    WeaponReloadSystem& Reload(GameManager& gm, int n) {
        return *gm.Guns[static_cast<size_t>(n)]->Get<WeaponReloadSystem>();
    }
};

TEST_F(GunSelectionTest, MatchStartPutsThePrimaryInHandWithItsHolderActive) {
    GameManager* gm = Start();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(InHand(*gm), 7);
    EXPECT_TRUE(GunSelection::HolderActive(Panel().GunHolder.get()));
    EXPECT_FALSE(GunSelection::HolderActive(Panel().PistolHolder.get()));
    EXPECT_FALSE(GunSelection::HolderActive(Panel().GunHolder2.get()));
}

TEST_F(GunSelectionTest, PanelOpensPausedAndCancelResumesWithoutApplying) {
    GameManager* gm = Start();
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(Tap("SelectGun"));
    EXPECT_TRUE(gm->SelectGunsPanel->activeInHierarchy());
    EXPECT_EQ(engine->clock.TimeScale(), 0.0f);
    // Frames still run at time scale 0, so this checks that the panel stays open while paused.
    Frames(5);
    EXPECT_TRUE(gm->SelectGunsPanel->activeInHierarchy());
    ASSERT_TRUE(Tap("GunsCancel"));
    EXPECT_FALSE(gm->SelectGunsPanel->activeInHierarchy());
    EXPECT_EQ(engine->clock.TimeScale(), 1.0f);
}

TEST_F(GunSelectionTest, FirstEquipAfterDoneReplacesTheActiveSlotAndTheSecondShifts) {
    GameManager* gm = Start();
    ASSERT_NE(gm, nullptr);
    engine->prefs.SetString(key::Weapon(9), "Unlocked");
    engine->prefs.SetString(key::Weapon(5), "Unlocked");
    // The secondary holder in hand, as a tap on it does.
    ASSERT_TRUE(Tap("GunHolder2"));
    Frames(30);
    EXPECT_EQ(InHand(*gm), 3);
    ASSERT_TRUE(Tap("SelectGun"));
    ASSERT_TRUE(Tap("GunsNext"));
    ASSERT_TRUE(Tap("Guns_AK_47"));
    ASSERT_TRUE(Tap("GunsEquip"));
    // Slot 2 is in hand with weapon 3, so the first equip puts weapon 9 there and leaves slots 0
    // and 1 alone.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 7, 9}));
    ASSERT_TRUE(Tap("GunsPrevious"));
    ASSERT_TRUE(Tap("Guns_Double_Uzi"));
    ASSERT_TRUE(Tap("GunsEquip"));
    // On the second equip weapon 9 moves from slot 2 to slot 1, weapon 7 drops out and weapon 5
    // takes slot 2. The pistol slot keeps 0.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 9, 5}));
    ASSERT_TRUE(Tap("GunsDone"));
    EXPECT_EQ(engine->clock.TimeScale(), 1.0f);
    EXPECT_EQ(Panel().equipBtnClickCount, 0);
    Frames(30);
    // The secondary holder stays the active one, now with weapon 5; key 2 gives weapon 9.
    EXPECT_EQ(InHand(*gm), 5);
    auto* inv = gm->Player->object().GetInChildren<PlayerInventory>(true);
    ASSERT_NE(inv, nullptr);
    EXPECT_TRUE(inv->Holds(nullptr) == false);
    // After Done the count starts over: the next first equip replaces the slot in hand again.
    engine->prefs.SetString(key::Weapon(6), "Unlocked");
    ASSERT_TRUE(Tap("SelectGun"));
    ASSERT_TRUE(Tap("Guns_Scar_H"));
    ASSERT_TRUE(Tap("GunsEquip"));
    // Slot 2 goes from 5 to 6 and weapon 9 stays put. Had the count carried on, this equip would
    // have shifted 5 into slot 1.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 9, 6}));
}

TEST_F(GunSelectionTest, BuyingInTheMatchPaysOnceAndUnlocksTheButton) {
    GameManager* gm = Start();
    ASSERT_NE(gm, nullptr);
    const int price = Panel().weaponPrices[9];
    // Cash equal to the price must be enough, and the balance of 0 afterwards shows that the price
    // was taken in full and once.
    engine->prefs.SetInt(key::Cash, price);
    ASSERT_TRUE(Tap("SelectGun"));
    ASSERT_TRUE(Tap("GunsNext"));
    ASSERT_TRUE(Tap("Guns_AK_47"));
    ASSERT_TRUE(Tap("GunsBuy"));
    ASSERT_TRUE(Tap("GunsYes"));
    EXPECT_EQ(engine->prefs.GetInt(key::Cash), 0);
    EXPECT_EQ(engine->prefs.GetString(key::Weapon(9)), "Unlocked");
    EXPECT_TRUE(world().Find("GunsEquip")->activeInHierarchy());
    // The button's third child is its lock, which has to go once the weapon is bought.
    EXPECT_FALSE(world().Find("Guns_AK_47")->transform().GetChild(2)->object().activeSelf());
    // Buying does not equip.
    EXPECT_EQ(Saved(), (std::array<int, 3>{0, 7, 3}));
    // Too few coins: the not-enough message, nothing bought.
    ASSERT_TRUE(Tap("Guns_AWM_Sniper"));
    ASSERT_TRUE(Tap("GunsBuy"));
    EXPECT_TRUE(world().Find("GunsNotEnough")->activeInHierarchy());
    EXPECT_NE(engine->prefs.GetString(key::Weapon(14)), "Unlocked");
}

TEST_F(GunSelectionTest, AHolderOfASpentWeaponTurnsRedWithinTenFrames) {
    GameManager* gm = Start();
    ASSERT_NE(gm, nullptr);
    auto& r = Reload(*gm, 3);
    // Both the loaded rounds and the reserve must be zero for the weapon to count as spent.
    r.bulletCount = 0;
    r.clipCount = 0;
    Frames(10);
    // Weapon 3 is in slot 2, so its rounds show on GunHolder2. The label is the first child of the
    // holder's second child.
    sv::SceneObject* labels = &Panel().GunHolder2->transform().GetChild(1)->object();
    const sv::Color c = labels->transform().GetChild(0)->object().Get<sv::Text>()->color;
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.g, 0.4f);
    const sv::Color other = Panel()
                                .GunHolder->transform()
                                .GetChild(1)
                                ->object()
                                .transform()
                                .GetChild(0)
                                ->object()
                                .Get<sv::Text>()
                                ->color;
    // The primary holder still has rounds, so a high green value shows that its label did not turn
    // red too.
    EXPECT_GT(other.g, 0.9f);
}

TEST_F(GunSelectionTest, APickupLendsItsWeaponAndTheHolderTapGivesTheLoadoutRoundsBack) {
    // The loadout already holds weapon 6, the same as the pickup. Both use one reload system, so
    // the loadout's rounds have to be put aside while the pickup is in use.
    GameManager* gm = Start(0, 7, 6);
    ASSERT_NE(gm, nullptr);
    auto& r = Reload(*gm, 6);
    // 12 lies outside the 15 to 30 rounds a pickup gives, and 60 differs from its empty reserve,
    // so the checks can tell the two sets of rounds apart.
    r.bulletCount = 12;
    r.clipCount = 60;
    auto& pickupObj = sv::CreateObject("Pickup");
    auto& pickup = pickupObj.AddComponent<RotateObject>();
    pickup.gunNum = 6;
    pickup.isDestroy = false;
    auto* capsule = gm->Player->object().Get<sv::Collider>();
    ASSERT_NE(capsule, nullptr);
    // Calls the trigger directly with the player's collider, so the test does not depend on moving
    // the player into the pickup.
    pickup.OnTriggerBegin(*capsule);
    EXPECT_TRUE(gm->isScarPickedUp);
    EXPECT_TRUE(gm->GunHolder3->activeSelf());
    EXPECT_GE(r.bulletCount, 15);
    EXPECT_LE(r.bulletCount, 30);
    EXPECT_EQ(r.clipCount, 0);
    Frames(30);
    EXPECT_EQ(InHand(*gm), 6);
    ASSERT_TRUE(Tap("GunHolder2"));
    EXPECT_FALSE(gm->isScarPickedUp);
    EXPECT_EQ(r.bulletCount, 12);
    EXPECT_EQ(r.clipCount, 60);
    EXPECT_FALSE(gm->GunHolder3->activeSelf());
}

}  // namespace
